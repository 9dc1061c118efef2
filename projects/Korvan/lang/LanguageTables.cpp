// The smaller keyword tables of the language: equation statistics, program
// statement words, subroutine parameter types, the user object's views and
// procedures, and the names of the operator and function reference.

#include <iterator>

#include "LanguageTables.h"

namespace {

// Equation statistics whose value is a scalar, or a vector or matrix.
constexpr KeywordRecord ScalarStat(const char* name) { return KeywordSameCode(name, kTokenScalarMember); }
constexpr KeywordRecord MatrixStat(const char* name) { return KeywordSameCode(name, kTokenMatrixMember); }

// A declaration word answers the type code of the object it declares; a
// statement-like procedure the function code of its evaluator.
constexpr KeywordRecord Declaration(const char* name, int typeCode)
{
    return Keyword(name, kTokenDeclarationWord, typeCode);
}

constexpr KeywordRecord Procedure(const char* name, int functionCode)
{
    return Keyword(name, kTokenProcedureStatement, functionCode);
}

constexpr KeywordRecord Reference(const char* name) { return KeywordRecord{name, 0, 0, 0}; }

} // namespace

// Codes equal the token except for the standard errors (304) and the t
// statistics (305).
constexpr KeywordRecord EquationStatKeywords[] = {
    ScalarStat("@AIC"), MatrixStat("@COEFCOVA"), MatrixStat("@COEFS"), MatrixStat("@COV"), MatrixStat("@COVARIANCE"),
    ScalarStat("@DW"), ScalarStat("@F"), ScalarStat("@JSTAT"), ScalarStat("@LOGL"), ScalarStat("@MEANDEP"),
    ScalarStat("@NCOEF"), ScalarStat("@R2"), ScalarStat("@RBAR2"), ScalarStat("@REGOBS"), ScalarStat("@SC"),
    ScalarStat("@SCHWARZ"), ScalarStat("@SDDEP"), ScalarStat("@SE"), ScalarStat("@SSR"),
    Keyword("@STDERRS", kTokenMatrixMember, 304), Keyword("@TSTAT", kTokenMatrixMember, 305),
    Keyword("@TSTATS", kTokenMatrixMember, 305),
    {nullptr, 0, 0, 0},
};

constexpr KeywordRecord ProgramStatementKeywords[] = {
    KeywordSameCode("CALL", kTokenCallWord), Declaration("COEF", 1401), Declaration("COEFFICIENT", 1401),
    Procedure("COLPLACE", 603), Keyword("ELSE", kTokenBlockEndWord, 1201), Keyword("ENDIF", kTokenBlockEndWord, 1202),
    KeywordSameCode("FOR", kTokenForWord), KeywordSameCode("IF", kTokenIfWord), Procedure("MATPLACE", 634),
    Declaration("MATRIX", 1406), Declaration("SVECTOR", 1429), Procedure("NRND", 625),
    Keyword("NEXT", kTokenBlockEndWord, 1206), Procedure("RBETA", 600), Procedure("RBINOM", 601),
    Procedure("RCHISQ", 602), Procedure("REXP", 605), Procedure("REXTREME", 607), Procedure("RFDIST", 608),
    Procedure("RIWISH", 612), Procedure("RIWISHI", 613), Procedure("RIWISHC", 614), Procedure("RIWISHIC", 615),
    Procedure("RGAMMA", 609), Procedure("RGED", 610), Procedure("RLAPLACE", 616), Procedure("RLOGISTIC", 617),
    Procedure("RLOGNORM", 618), Procedure("RMVNORM", 620), Procedure("RMVNORMI", 621), Procedure("RMVNORMC", 622),
    Procedure("RMVNORMIC", 623), Procedure("RND", 640), Procedure("RNDINT", 629), Procedure("RNEGBIN", 624),
    Procedure("RNORM", 625), Procedure("RPARETO", 626), Procedure("RPOISSON", 627), Procedure("RTDIST", 638),
    Procedure("RUNIF", 639), Procedure("RWEIB", 641), Procedure("RWISH", 642), Procedure("RWISHI", 643),
    Procedure("RWISHC", 644), Procedure("RWISHIC", 645), Procedure("ROWPLACE", 630), Declaration("ROWVECTOR", 1413),
    Declaration("SCALAR", 1414), Procedure("SETCELL", 631), Procedure("SETCOLWIDTH", 633), Procedure("SETLINE", 632),
    Declaration("SYM", 1418), Declaration("SYMMETRICMATRIX", 1418), Procedure("TABPLACE", 637),
    Declaration("TABLE", 1420), Declaration("VECTOR", 1402), Declaration("STRING", 1428),
    KeywordSameCode("WHILE", kTokenWhileWord),
    {nullptr, 0, 0, 0},
};

constexpr KeywordRecord ArgumentTypeKeywords[] = {
    KeywordSameCode("COEF", 1401), KeywordSameCode("COEFFICIENT", 1401), KeywordSameCode("EQUATION", 1403),
    KeywordSameCode("GRAPH", 1404), KeywordSameCode("GROUP", 1405), KeywordSameCode("MATRIX", 1406),
    KeywordSameCode("MODEL", 1407), KeywordSameCode("POOL", 1410), KeywordSameCode("ROWVECTOR", 1413),
    KeywordSameCode("SAMPLE", 1416), KeywordSameCode("SCALAR", 1414), KeywordSameCode("SERIES", 1415),
    KeywordSameCode("STRING", 1428), KeywordSameCode("SVECTOR", 1429), KeywordSameCode("SYM", 1418),
    KeywordSameCode("SYMMETRICMATRIX", 1418), KeywordSameCode("SYSTEM", 1419), KeywordSameCode("TABLE", 1420),
    KeywordSameCode("TEXT", 1421), KeywordSameCode("VAR", 1422), KeywordSameCode("VECTOR", 1402),
    KeywordSameCode("ALPHA", 1423), KeywordSameCode("LOGL", 1424), KeywordSameCode("SSPACE", 1425),
    KeywordSameCode("SPOOL", 1426), KeywordSameCode("FACTOR", 1427),
    {nullptr, 0, 0, 0},
};

constexpr ViewKeyword UserObjViewKeywords[] = {
    {"MEMBERS", 2, 0},   {"ADDMEMBER", 201, 0}, {"DROPMEMBER", 202, 0}, {"CLEARMEMBERS", 203, 0}, {"ADD", 201, 0},
    {"DROP", 202, 0},    {"CLEAR", 203, 0},     {"EXTRACT", 204, 0},    {"DEFAULT", 1, 0},        {nullptr, -1, 0},
};

constexpr KeywordRecord OperatorReferenceNames[] = {
    Reference("@EQNA"), Reference("@ISNA"), Reference("@NEQNA"), Reference("@LOG2PI"), Reference("@PI"),
    Reference("@ABS"), Reference("@BOUNDS"), Reference("@CEILING"), Reference("@EXP"), Reference("@EXPM1"),
    Reference("@FACT"), Reference("@FACTLOG"), Reference("@FLOOR"), Reference("@IFF"), Reference("@INV"),
    Reference("@MOD"), Reference("@LOG"), Reference("@LOG1P"), Reference("@LOG1MEXP"), Reference("@LOG10"),
    Reference("@LOGX"), Reference("@NAN"), Reference("@PMAX"), Reference("@PMIN"), Reference("@POW"),
    Reference("@POWM1"), Reference("@POW1PM1"), Reference("@RECODE"), Reference("@ROUND"), Reference("@SIGN"),
    Reference("@SQRT"), Reference("@BRIDGE"), Reference("D"), Reference("DLOG"), Reference("@DEMEAN"),
    Reference("@DEANBY"), Reference("@DETREND"), Reference("@FRACDIFF"), Reference("@LAG"), Reference("@PC"),
    Reference("@PCH"), Reference("@PCA"), Reference("@PCHA"), Reference("@PCY"), Reference("@PCHY"),
    Reference("@PERIODTODATE"), Reference("@YTD"), Reference("@FV"), Reference("@NPER"), Reference("@PV"),
    Reference("@PMT"), Reference("@RATE"), Reference("@COR"), Reference("@COV"), Reference("@COVP"),
    Reference("@COVS"), Reference("@DUPSID"), Reference("@DUPSOB"), Reference("@GMEAN"), Reference("@HMEAN"),
    Reference("@IMAX"), Reference("@IMIN"), Reference("@INNER"), Reference("@INTERCEPT"), Reference("@KURT"),
    Reference("@MAE"), Reference("@MAPE"), Reference("@MAX"), Reference("@MAXES"), Reference("@MEAN"),
    Reference("@MEDIAN"), Reference("@MIN"), Reference("@MINS"), Reference("@MSE"), Reference("@NAS"),
    Reference("@PCTILES"), Reference("@PROD"), Reference("@OBS"), Reference("@QUANTILE"), Reference("@RANKS"),
    Reference("@RMSE"), Reference("@SKEW"), Reference("@SMAPE"), Reference("@STDEV"), Reference("@STDEVP"),
    Reference("@STDEVS"), Reference("@STDIZE"), Reference("@STDIZEP"), Reference("@SUM"), Reference("@SUMSQ"),
    Reference("@THEIL"), Reference("@TRENDCOEF"), Reference("@TRMEAN"), Reference("@VAR"), Reference("@VARP"),
    Reference("@VARS"), Reference("@CUMSUM"), Reference("@CUMPROD"), Reference("@CUMMEAN"), Reference("@CUMSTDEV"),
    Reference("@CUMSTDEVP"), Reference("@CUMSTDEVS"), Reference("@CUMVAR"), Reference("@CUMVARP"),
    Reference("@CUMVARS"), Reference("@CUMMAX"), Reference("@CUMMIN"), Reference("@CUMSUMSQ"), Reference("@CUMOBS"),
    Reference("@CUMNAS"), Reference("@CUMQUANTILE"), Reference("@CUMMEDIAN"), Reference("@CUMBSUM"),
    Reference("@CUMBPROD"), Reference("@CUMBMEAN"), Reference("@CUMBSTDEV"), Reference("@CUMBSTDEVP"),
    Reference("@CUMBSTDEVS"), Reference("@CUMBVAR"), Reference("@CUMBVARP"), Reference("@CUMBVARS"),
    Reference("@CUMBMAX"), Reference("@CUMBMIN"), Reference("@CUMBSUMSQ"), Reference("@CUMBOBS"),
    Reference("@CUMBNAS"), Reference("@CUMBQUANTILE"), Reference("@CUMBMEDIAN"), Reference("@MOVSUM"),
    Reference("@MOVAV"), Reference("@MOVAVC"), Reference("@MOVSTDEV"), Reference("@MOVSTDEVS"),
    Reference("@MOVSTDEVP"), Reference("@MOVVAR"), Reference("@MOVVARS"), Reference("@MOVVARP"), Reference("@MOVCOV"),
    Reference("@MOVCOVS"), Reference("@MOVCOVP"), Reference("@MOVCOR"), Reference("@MOVMAX"), Reference("@MOVMIN"),
    Reference("@MOVSUMSQ"), Reference("@MOVSKEW"), Reference("@MOVKURT"), Reference("@MOVOBS"), Reference("@MOVNAS"),
    Reference("@MOVINNER"), Reference("@MSUM"), Reference("@MAV"), Reference("@MAVC"), Reference("@MSTDEV"),
    Reference("@MSTDEVS"), Reference("@MSTDEVP"), Reference("@MVAR"), Reference("@MVARS"), Reference("@MVARP"),
    Reference("@MCOV"), Reference("@MCOVS"), Reference("@MCOVP"), Reference("@MCOR"), Reference("@MMAX"),
    Reference("@MMIN"), Reference("@MSUMSQ"), Reference("@MSKEW"), Reference("@MKURT"), Reference("@MOBS"),
    Reference("@MNAS"), Reference("@MINNER"), Reference("@COLUMNS"), Reference("@RNAS"), Reference("@ROBS"),
    Reference("@RVALCOUNT"), Reference("@RSUM"), Reference("@RMEAN"), Reference("@RMEDIAN"), Reference("@RPROD"),
    Reference("@RQUANTILE"), Reference("@RSTDEV"), Reference("@RSTDEVP"), Reference("@RSTDEVS"), Reference("@RVAR"),
    Reference("@RVARP"), Reference("@RVARS"), Reference("@RSUMSQ"), Reference("@RFIRST"), Reference("@RIFIRST"),
    Reference("@RILAST"), Reference("@RIMAX"), Reference("@RIMIN"), Reference("@RLAST"), Reference("@RMAX"),
    Reference("@RMIN"), Reference("@OBSBY"), Reference("@NASBY"), Reference("@SUMSBY"), Reference("@MEANSBY"),
    Reference("@MINSBY"), Reference("@MAXSBY"), Reference("@MEDIANSBY"), Reference("@VARSBY"), Reference("@VARSSBY"),
    Reference("@VARPSBY"), Reference("@STDEVSBY"), Reference("@STDEVSSBY"), Reference("@STDEVPSBY"),
    Reference("@SUMSQSBY"), Reference("@QUANTILESBY"), Reference("@SKEWSBY"), Reference("@KURTSBY"),
    Reference("@FIRSTSBY"), Reference("@LASTSBY"), Reference("@BETA"), Reference("@BETAINC"),
    Reference("@BETAINCDER"), Reference("@BETAINCINV"), Reference("@BETALOG"), Reference("@BINOM"),
    Reference("@BINOMLOG"), Reference("@CLOGLOG"), Reference("@DIGAMMA"), Reference("@ERF"), Reference("@ERFC"),
    Reference("@GAMMA"), Reference("@GAMMADER"), Reference("@GAMMAINC"), Reference("@GAMMAINCDER"),
    Reference("@GAMMAINCINV"), Reference("@GAMMALOG"), Reference("@LOGIT"), Reference("@PSI"), Reference("@TRIGAMMA"),
    Reference("@ACOS"), Reference("@ASIN"), Reference("@ATAN"), Reference("@COS"), Reference("@SIN"),
    Reference("@TAN"), Reference("@CBETA"), Reference("@DBETA"), Reference("@QBETA"), Reference("@RBETA"),
    Reference("@CBINOM"), Reference("@DBINOM"), Reference("@QBINOM"), Reference("@RBINOM"), Reference("@CCHISQ"),
    Reference("@DCHISQ"), Reference("@QCHISQ"), Reference("@RCHISQ"), Reference("@CEXP"), Reference("@DEXP"),
    Reference("@QEXP"), Reference("@REXP"), Reference("@CEXTREME"), Reference("@DEXTREME"), Reference("@QEXTREME"),
    Reference("@CLOGLOG"), Reference("@REXTREME"), Reference("@CFDIST"), Reference("@DFDIST"), Reference("@QFDIST"),
    Reference("@RFDIST"), Reference("@CGAMMA"), Reference("@DGAMMA"), Reference("@QGAMMA"), Reference("@RGAMMA"),
    Reference("@CGED"), Reference("@DGED"), Reference("@QGED"), Reference("@RGED"), Reference("@CLAPLACE"),
    Reference("@DLAPLACE"), Reference("@QLAPLACE"), Reference("@RLAPLACE"), Reference("@CLOGISTIC"),
    Reference("@DLOGISTIC"), Reference("@QLOGISTIC"), Reference("@RLOGISTIC"), Reference("@CLOGNORM"),
    Reference("@DLOGNORM"), Reference("@QLOGNORM"), Reference("@RLOGNORM"), Reference("@CNEGBIN"),
    Reference("@DNEGBIN"), Reference("@QNEGBIN"), Reference("@RNEGBIN"), Reference("@CNORM"), Reference("@DNORM"),
    Reference("@QNORM"), Reference("@RNORM"), Reference("NRND"), Reference("@LOGCNORM"), Reference("@CPOISSON"),
    Reference("@DPOISSON"), Reference("@QPOISSON"), Reference("@RPOISSON"), Reference("@CPARETO"),
    Reference("@DPARETO"), Reference("@QPARETO"), Reference("@RPARETO"), Reference("@CTDIST"), Reference("@DTDIST"),
    Reference("@QTDIST"), Reference("@RTDIST"), Reference("@CUNIF"), Reference("@DUNIF"), Reference("@QUNIF"),
    Reference("@RUNIF"), Reference("RND"), Reference("@CWEIB"), Reference("@DWEIB"), Reference("@QWEIB"),
    Reference("@RWEIB"), Reference("@RMVNORM"), Reference("@RMVNORM"), Reference("@RMVNORMC"), Reference("@RMVNORMC"),
    Reference("@RMVNORMI"), Reference("@RMVNORMI"), Reference("@RMVNORMIC"), Reference("@RMVNORMIC"),
    Reference("@DMVNORM"), Reference("@DMVNORMC"), Reference("@DMVNORMI"), Reference("@DMVNORMIC"),
    Reference("@RWISH"), Reference("@RWISH"), Reference("@RWISHC"), Reference("@RWISHC"), Reference("@RWISHI"),
    Reference("@RWISHI"), Reference("@RWISHIC"), Reference("@RWISHIC"), Reference("@DWISH"), Reference("@DWISHC"),
    Reference("@DWISHI"), Reference("@DWISHIC"), Reference("@RIWISH"), Reference("@RIWISH"), Reference("@RIWISHC"),
    Reference("@RIWISHC"), Reference("@RIWISHI"), Reference("@RIWISHI"), Reference("@RIWISHIC"),
    Reference("@RIWISHIC"), Reference("@DIWISH"), Reference("@DIWISHC"), Reference("@DIWISHI"),
    Reference("@DIWISHIC"), Reference("@CHISQ"), Reference("@FDIST"), Reference("@TDIST"),
    {nullptr, 0, 0, 0},
};

static_assert(std::size(EquationStatKeywords) == 22 + 1, "every equation statistic has its row");
static_assert(std::size(ProgramStatementKeywords) == 58 + 1, "every program statement word has its row");
static_assert(std::size(ArgumentTypeKeywords) == 26 + 1, "every parameter type word has its row");
static_assert(std::size(UserObjViewKeywords) == 9 + 1, "every user-object word has its row");
static_assert(std::size(OperatorReferenceNames) == 354 + 1, "every reference name has its row");
