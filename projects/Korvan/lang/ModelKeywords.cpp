// The model's tables: its views, the procedures that solve and edit it, and
// the lists of its variables and equations (the lists are class 263 members:
// they answer texts).

#include <iterator>

#include "EstimationKeywords.h"
#include "ObjectKeywordTables.h"

constexpr ViewKeyword ModelViewKeywords[] = {
    ViewWord("EQS", 0), ViewWord("EQUATIONS", 0, kHelpSynonym),
    ViewWord("VARS", 1), ViewWord("VARIABLES", 1, kHelpSynonym),
    ViewWord("TEXT", 2), ViewWord("SPEC", 2),
    ViewWord("BLOCK", 6), ViewWord("BLOCKS", 6, kHelpSynonym),
    ViewWord("TRACE", 7),
    ViewWord("MSG", 9), ViewWord("MSGS", 9, kHelpSynonym), ViewWord("MESSAGES", 9, kHelpSynonym),
    ViewWord("COMPARE", 12),
    ViewWord("PRINTVIEW", 40),
    ViewWord("SCENLIST", 41),
    ViewWord("BOUNDSCHECK", 43, kHelpHidden),
    ViewWord("DIGRAPH", 44),
    ViewWord("SOLVE", 201),
    ViewWord("SOLVEOPT", 202),
    ViewWord("APPEND", 203), ViewWord("ADD", 203, kHelpSynonym),
    ViewWord("SCENARIO", 204),
    ViewWord("MAKEGRAPH", 205), ViewWord("GRAPH", 205),
    ViewWord("MAKEGROUP", 206), ViewWord("TABLE", 206, kHelpSynonym),
    ViewWord("MERGE", 207),
    ViewWord("OVERRIDE", 208),
    ViewWord("EXCLUDE", 209),
    ViewWord("MAKERESIDS", 210, kHelpHidden),
    ViewWord("CONTROL", 211),
    ViewWord("ADDASSIGN", 212),
    ViewWord("ADDINIT", 213),
    ViewWord("UNLINK", 214),
    ViewWord("STOCHASTIC", 215), ViewWord("STOCHASTICOPT", 215, kHelpSynonym),
    ViewWord("TRACK", 216),
    ViewWord("SETTRACE", 217),
    ViewWord("INNOV", 218), ViewWord("@INNOV", 218, kHelpSynonym),
    ViewWord("ADJUST", 219), ViewWord("ADJ", 219, kHelpSynonym),
    ViewWord("DROP", 220),
    ViewWord("REPLACE", 221),
    ViewWord("DROPLINK", 222),
    ViewWord("REPLACELINK", 223),
    ViewWord("REPLACEVAR", 224),
    ViewWord("RELEASE", 225, kHelpHidden),
    ViewWord("REVERT", 226),
    ViewWord("REINCLUDE", 227),
    ViewWord("ADDOVER", 228),
    ViewWord("UPDATE", 229),
    ViewWord("SETBOUNDS", 230),
    ViewWord("CLEARSMPL", 231, kHelpHidden),
    kViewTableEnd,
};
static_assert(std::size(ModelViewKeywords) == 54 + 1, "every word has its row");

constexpr KeywordRecord ModelMemberKeywords[] = {
    Keyword("@VARLIST", kTokenScalarMember, 1355),
    Keyword("@ENDOGLIST", kTokenScalarMember, 1356),
    Keyword("@EXOGLIST", kTokenScalarMember, 1357),
    Keyword("@ADDFACTORS", kTokenScalarMember, 1358), Keyword("@AFLIST", kTokenScalarMember, 1358, kHelpSynonym),
    Keyword("@OVERRIDELIST", kTokenScalarMember, 1359),
    Keyword("@OVERRIDES", kTokenScalarMember, 1359, kHelpSynonym),
    Keyword("@OLIST", kTokenScalarMember, 1359, kHelpSynonym),
    Keyword("@EXCLUDES", kTokenScalarMember, 1360, kHelpSynonym), Keyword("@EXCLUDELIST", kTokenScalarMember, 1360),
    Keyword("@LINKLIST", kTokenScalarMember, 1361),
    Keyword("@SPEC", kTokenScalarMember, 1362),
    Keyword("@STOCHASTIC", kTokenScalarMember, 1363),
    Keyword("@IDENTITY", kTokenScalarMember, 1364),
    Keyword("@SCENARIOS", kTokenScalarMember, 1365),
    Keyword("@DEPENDS", kTokenScalarMember, 1371, kHelpHidden),
    Keyword("@BOUNDS", kTokenScalarMember, 1787, kHelpHidden),
    Keyword("@UPENDS", kTokenScalarMember, 1820, kHelpHidden),
    kMemberTableEnd,
};
static_assert(std::size(ModelMemberKeywords) == 18 + 1, "every word has its row");
