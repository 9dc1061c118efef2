// The statement and command words of the language.

#include <algorithm>
#include <string>
#include <iterator>

#include "LanguageTables.h"

namespace {

constexpr KeywordRecord Command(const char* name, int help = kHelpListed)
{
    return KeywordSameCode(name, kTokenCommandWord, help);
}

} // namespace

// Help classes: 12 graph commands, 20 object declarations; 1 and 2 keep a
// word out of the help index. The order is the caseless order the
// statement lookup's binary search relies on.
constexpr KeywordRecord StatementKeywords[] = {
    Command("ADD", kHelpHidden), Command("ADDIN"), Command("ADDUO"), Command("ADF", kHelpHidden),
    Command("ALPHA", kHelpDeclaration), Command("ARCH"), Command("ARCHTEST"), Command("ARDL"),
    Command("AREA", kHelpGraphType), Command("ASSOCIATEF", kHelpHidden), Command("AUTO"),
    Command("AUTOCAST", kHelpHidden), Command("BAND", kHelpGraphType), Command("BAR", kHelpGraphType),
    Command("BINARY"), Command("BOXPLOT", kHelpGraphType), Command("BREAK", kHelpHidden), Command("BREAKLS"),
    Command("CAUSE"), Command("CCOPY"), Command("CD"), Command("CENSORED"), Command("CFETCH"),
    Command("CH", kHelpHidden), Command("CHANGE", kHelpHidden), Command("CHDIR"), Command("CHECKKRVMSG", kHelpHidden),
    Command("CHECKKRVUPDATE", kHelpHidden), Command("CHOW"), Command("CLABEL"), Command("CLEARERRS", kHelpHidden),
    Command("CLOSE"), Command("CLOSEALL", kHelpHidden), Command("CLOUDCACHECLEAR", kHelpHidden),
    Command("COEFCOV", kHelpHidden), Command("COINT"), Command("COINTREG"), Command("COMMANDCAP"),
    Command("COMTIMEOUT", kHelpHidden), Command("COPY"), Command("COPYATTR", kHelpHidden), Command("COR"),
    Command("COUNT"), Command("COV"), Command("CREATE"), Command("CROSS"), Command("CROSSTAB", kHelpHidden),
    Command("CTHEME", kHelpHidden), Command("CTIME", kHelpHidden), Command("D", kHelpHidden), Command("DATA"),
    Command("DB"), Command("DBCOMPARE", kHelpHidden), Command("DBCOPY"), Command("DBCREATE"), Command("DBDELETE"),
    Command("DBDETAILS", kHelpHidden), Command("DBFLUSH", kHelpHidden), Command("DBOPEN"), Command("DBPACK"),
    Command("DBPASSWORD", kHelpHidden), Command("DBREBUILD"), Command("DBRENAME"), Command("DBREPAIR", kHelpHidden),
    Command("DBSELECT", kHelpHidden), Command("DELETE"), Command("DISTPLOT", kHelpGraphType), Command("DO"),
    Command("DO_", kHelpHidden), Command("DOT", kHelpGraphType), Command("DROP", kHelpHidden),
    Command("EDIT", kHelpHidden), Command("ENET"), Command("EQUATION", kHelpDeclaration),
    Command("ERRBAR", kHelpGraphType), Command("EST", kHelpHidden), Command("ESTIMATE", kHelpHidden), Command("EXEC"),
    Command("EXIT"), Command("EXPAND"), Command("EXTREME", kHelpHidden), Command("FACBREAK"), Command("FACTEST"),
    Command("FACTOR", kHelpDeclaration), Command("FETCH"), Command("FIT"), Command("FIX", kHelpHidden),
    Command("FORCST", kHelpHidden), Command("FORECAST"), Command("FORMULA", kHelpHidden), Command("FREEZE"),
    Command("FREMEM", kHelpHidden), Command("FRML"), Command("FUNCOEF"), Command("GENR"),
    Command("GEOMAP", kHelpDeclaration), Command("GETSIZE", kHelpHidden), Command("GLM"),
    Command("GLOBAL", kHelpHidden), Command("GMM"), Command("GRAPH", kHelpDeclaration),
    Command("GROUP", kHelpDeclaration), Command("HECKIT"), Command("HILO", kHelpGraphType),
    Command("HIST", kHelpGraphType), Command("HPF"), Command("IDENT", kHelpHidden), Command("IMPORT"),
    Command("IMPORTATTR"), Command("IMPORTMAT"), Command("IMPORTSVEC"), Command("IMPORTTBL"),
    Command("KRVUPDATE", kHelpHidden), Command("LIML"), Command("LINE", kHelpGraphType), Command("LINK", kHelpHidden),
    Command("LOAD"), Command("LOADPRGINI", kHelpHidden), Command("LOCAL", kHelpHidden), Command("LOGCLEAR"),
    Command("LOGCLOSE"), Command("LOGIT"), Command("LOGL", kHelpHidden), Command("LOGMODE"), Command("LOGMSG"),
    Command("LOGSAVE"), Command("LS"), Command("MFVAR"), Command("MIDAS"), Command("MODE", kHelpHidden),
    Command("MODEL", kHelpDeclaration), Command("MTOS", kHelpHidden), Command("NEW", kHelpHidden),
    Command("NLS", kHelpHidden), Command("OLELOG", kHelpHidden), Command("ONEWAY", kHelpHidden), Command("OPEN"),
    Command("OPTSAVE"), Command("OPTSET"), Command("ORDERED"), Command("OUTPUT"), Command("PAGEAPPEND"),
    Command("PAGECONTRACT"), Command("PAGECOPY"), Command("PAGECREATE"), Command("PAGEDELETE"), Command("PAGELOAD"),
    Command("PAGEREFRESH"), Command("PAGERENAME"), Command("PAGESAVE"), Command("PAGESELECT"),
    Command("PAGESELECTID", kHelpHidden), Command("PAGESORT"), Command("PAGESTACK"), Command("PAGESTRUCT"),
    Command("PAGEUNLINK"), Command("PAGEUNSTACK"), Command("PARAM"), Command("PIE", kHelpGraphType), Command("PLOT"),
    Command("POFF", kHelpHidden), Command("PON", kHelpHidden), Command("POOL", kHelpDeclaration), Command("PREVIEW"),
    Command("PRINT"), Command("PROBIT"), Command("PROGRAM"), Command("QQPLOT", kHelpGraphType), Command("QREG"),
    Command("QVXCONVERT"), Command("R", kHelpHidden), Command("RANGE"), Command("READ"),
    Command("REASSOCIATE", kHelpSynonym), Command("RENAME"), Command("RESET"), Command("RESETLAYOUT", kHelpHidden),
    Command("RESIDS", kHelpHidden), Command("RLS", kHelpHidden), Command("RNDSEED"), Command("ROBUSTLS"),
    Command("RUN"), Command("SAMPLE", kHelpDeclaration), Command("SAVE"), Command("SAVEPRGINI", kHelpHidden),
    Command("SCAT", kHelpGraphType), Command("SCATMAT", kHelpGraphType), Command("SCATPAIR", kHelpGraphType),
    Command("SEAS"), Command("SEASPLOT", kHelpGraphType), Command("SENDKEYS", kHelpHidden),
    Command("SERIES", kHelpDeclaration), Command("SETERR", kHelpHidden), Command("SETERRCOUNT", kHelpHidden),
    Command("SETMAXERRS", kHelpHidden), Command("SETSIZE", kHelpHidden), Command("SHELL"), Command("SHOW"),
    Command("SLEEP", kHelpHidden), Command("SMOOTH"), Command("SMPL"), Command("SOLVE"), Command("SORT"),
    Command("SPAWN"), Command("SPEC", kHelpHidden), Command("SPIKE", kHelpGraphType),
    Command("SPOOL", kHelpDeclaration), Command("SSPACE", kHelpDeclaration), Command("STATESPACE", kHelpHidden),
    Command("STATS"), Command("STATUSLINE"), Command("STEPLS"), Command("STOM", kHelpHidden),
    Command("STOMNA", kHelpHidden), Command("STORE", kHelpHidden), Command("SUPPORTINFO", kHelpSynonym),
    Command("SWITCHREG", kHelpHidden), Command("SWITCHVAR", kHelpHidden), Command("SYS", kHelpHidden),
    Command("SYSTEM", kHelpDeclaration), Command("TABULATE", kHelpHidden), Command("TEST", kHelpHidden),
    Command("TESTADD"), Command("TESTDROP"), Command("TESTFIT", kHelpHidden), Command("TEXT", kHelpDeclaration),
    Command("THRESHOLD"), Command("TIC"), Command("TIC1", kHelpHidden), Command("TOBIT", kHelpHidden), Command("TOC"),
    Command("TOC1", kHelpHidden), Command("TSDFETCH", kHelpHidden), Command("TSDLOAD", kHelpHidden),
    Command("TSDSAVE", kHelpHidden), Command("TSDSTORE", kHelpHidden), Command("TSLS"),
    Command("TSPTEST", kHelpHidden), Command("TTOM", kHelpHidden), Command("TTOSVEC", kHelpSynonym),
    Command("UNASSOCIATEF", kHelpSynonym), Command("UNLINK"), Command("UPDATE", kHelpHidden), Command("UROOT"),
    Command("USEFILEBUFFER", kHelpHidden), Command("USELOCALWFSAVE", kHelpHidden), Command("USEROBJ", kHelpHidden),
    Command("USESMARTREFRESH", kHelpHidden), Command("VALMAP", kHelpDeclaration), Command("VAR", kHelpDeclaration),
    Command("VAREST"), Command("VRATIO", kHelpHidden), Command("WALD", kHelpHidden),
    Command("WEBSTART", kHelpSynonym), Command("WEBSTOP", kHelpSynonym), Command("WF", kHelpHidden),
    Command("WFCLOSE"), Command("WFCOMPARE"), Command("WFCREATE"), Command("WFDELETE", kHelpHidden),
    Command("WFDETAILS"), Command("WFDIR"), Command("WFEXTRACT", kHelpHidden), Command("WFFILTER", kHelpHidden),
    Command("WFLOAD", kHelpHidden), Command("WFOPEN"), Command("WFORDER"), Command("WFREFRESH"),
    Command("WFRENAME", kHelpHidden), Command("WFSAVE"), Command("WFSELECT"), Command("WFSNAPSHOT"),
    Command("WFSTATISTICS", kHelpHidden), Command("WFSTATS"), Command("WFSTRUCTURE", kHelpHidden),
    Command("WFUNLINK"), Command("WFUSE"), Command("WHITE", kHelpHidden), Command("WINCLOSE"), Command("WINMAXIMIZE"),
    Command("WINMINIMIZE"), Command("WINNORMAL"), Command("WINRESTORE"), Command("WORKFILE"), Command("WRITE"),
    Command("X11", kHelpHidden), Command("XTAB", kHelpHidden), Command("XY", kHelpSynonym),
    Command("XYAREA", kHelpGraphType), Command("XYBAR", kHelpGraphType), Command("XYLINE", kHelpGraphType),
    Command("XYPAIR", kHelpGraphType),
    {nullptr, 0, 0, 0},
};

namespace {

constexpr int kStatementRows = static_cast<int>(std::size(StatementKeywords)) - 1;
static_assert(kStatementRows == 292, "every statement word has its row");

constexpr int LongestName()
{
    int longest = 0;
    for (int i = 0; i < kStatementRows; ++i)
        longest = std::max(longest, static_cast<int>(std::char_traits<char>::length(StatementKeywords[i].name)));
    return longest;
}

} // namespace

int StatementKeywordCount() { return kStatementRows; }

int LongestStatementKeyword()
{
    static constexpr int longest = LongestName();
    return longest;
}
