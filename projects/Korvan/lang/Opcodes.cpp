#include "Opcodes.h"

#include <iterator>

#include "ThreadState.h"
#include "vstring.h"

namespace {

// The name tables in code order; an empty word marks an internal code.
constexpr const char* kDatePartNames[] = {
    "YEAR", "QUARTER", "MONTH", "DAY", "WEEKDAY", "DATE", "ENDDATE", "HOUR", "MINUTE", "SECOND", "HOURF",
};
static_assert(std::size(kDatePartNames) == RPN_HOURF - RPN_YEAR + 1);

constexpr const char* kDrawAndPageNames[] = {
    "RNORM", "REXTREME", "RLOGISTIC", "RLAPLACE", "NOW", "OBSRANGE", "OBSSMPL", "DAYCOUNT0",
};
static_assert(std::size(kDrawAndPageNames) == RPN_DAYCOUNT0 - RPN_RNORM + 1);

// Shown without "@".
constexpr const char* kPlainNames[] = {
    "LOG", "SQR", "ABS", "EXP", "SIN", "COS",
};
static_assert(std::size(kPlainNames) == RPN_COS - RPN_LOG + 1);

constexpr const char* kFunctionNames[] = {
    "SQRT", "PCH", "PCHA", "PCHY", "PC", "PCA", "PCY", "ASIN", "ACOS", "TAN", "ATAN", "ASEC", "ACSC", "ACOT",
    "EXPM1", "FLOOR", "CEIL", "CEILING", "ISNA", "ISEMPTY", "ROUND", "LOGIT", "LOGITC", "INV", "CNORM", "CNORMU",
    "LOGCNORM", "LOGCNORMU", "DNORM", "QNORM", "CLOGISTIC", "CLOGISTICU", "DLOGISTIC", "QLOGISTIC", "CEXTREME",
    "CEXTREMEU", "DEXTREME", "QEXTREME", "CLOGLOG", "CLAPLACE", "CLAPLACEU", "DLAPLACE", "QLAPLACE", "FACT",
    "FACTLOG", "GAMMA", "GAMMALOG", "GAMMADER", "DIGAMMA", "ERF", "ERFC", "TRIGAMMA", "RTDIST", "REXP", "RPOISSON",
    "RCHISQ", "RGED", "LOG10", "LOG1P", "LOG1MEXP", "ASC", "CHR", "LEN", "LENGTH", "VAL", "STR", "LTRIM", "RTRIM",
    "TRIM", "UPPER", "LOWER", "STRIPQUOTES", "STRIPPARENS", "WCOUNT", "WUNIQUE", "WSORT", "STRDATE", "DATEPART",
    "DATEVAL", "DATESTR", "STRNOW", "ISPERIOD", "DAYCOUNT", "EVENT", "HOLIDAY", "SIGN", "DTOO", "OTOD", "OTODS",
    "COLUMNS", "RNAS", "ROBS", "RFIRST", "RLAST", "RSUM", "RMEAN", "RMIN", "RMAX", "RMINI", "RMAXI", "RIMIN",
    "RIMAX", "RIFIRST", "RILAST", "RSTDEV", "RSTDEVP", "RSTDEVS", "RVAR", "RVARP", "RVARS", "RSUMSQ", "RMEDIAN",
    "RPROD", "AFTER", "BEFORE", "DURING", "MAKEVALIDNAME", "UTC", "LOCALT", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "EQNA", "eqna", "NEQNA",
    "neqna", "TDIST", "DTDIST", "CTDIST", "CTDISTU", "QTDIST", "CHISQ", "CCHISQ", "CCHISQU", "DCHISQ", "QCHISQ",
    "CPOISSON", "DPOISSON", "QPOISSON", "BINOMIAL", "BINOMIALLOG", "BETA", "BETALOG", "GAMMAINC", "GAMMAINCU",
    "GAMMAINCINV", "NAN", "MODULUS", "MOD", "RFDIST", "RBETA", "RGAMMA", "RWEIB", "RBINOM", "RNEGBIN", "RLOGNORM",
    "RCAUCHY", "RPARETO", "CEXP", "CEXPU", "DEXP", "QEXP", "RUNIF", "CGED", "CGEDU", "DGED", "QGED", "DLOGGED",
    "LOGX", "LEFT", "RIGHT", "MID", "WLEFT", "WRIGHT", "WMID", "WORD", "WORDQ", "WFIND", "WFINDNC", "WKEEP",
    "WDROP", "WUNION", "WINTERSECT", "WNOTIN", "STR2", "INSTR", "RINSTR", "VAL2", "DATEPART2", "DATEVAL2",
    "DATESTR2", "MAKEDATE", "DATEFLOOR", "DATECEIL", "DATENEXT", "WSORT", "RVALCOUNT", "RQUANTILE", "LAG", "MOVAV",
    "MOVAVC", "MOVSUM", "MOVSTDEV", "MOVSTDEVP", "MOVSTDEVS", "MOVVAR", "MOVVARP", "MOVVARS", "MOVMAX", "MOVMIN",
    "MOVSUMSQ", "MOVSKEW", "MOVKURT", "MOVOBS", "MOVNAS", "MAV", "MAVC", "MSUM", "MSTDEV", "MSTDEVP", "MSTDEVS",
    "MVAR", "MVARP", "MVARS", "MMAX", "MMIN", "MSUMSQ", "MSKEW", "MKURT", "MOBS", "MNAS", "MMEDIAN", "INLIST",
    "STRINLIST", "EVENT2", "HOLIDAY2", "UTC", "LOCALT", "DROPCHARS", "CAGR", "PCCAGR", "POW", "POWM1", "POW1PM1",
    "PMAX", "PMIN", "ROUND2", "CEIL2", "CEILING2", "FLOOR2", "CNORM2", "LOGCNORM2", "CLOGISTIC2", "CEXTREME2",
    "CLAPLACE2", "", "", "", "MVGAMMA", "MVGAMMALOG", "ELEM2", "", "FDIST", "DFDIST", "CFDIST", "CFDISTU", "QFDIST",
    "CWEIB", "CWEIBU", "DWEIB", "QWEIB", "CBINOM", "DBINOM", "QBINOM", "CNEGBIN", "DNEGBIN", "QNEGBIN", "CLOGNORM",
    "CLOGNORMU", "DLOGNORM", "QLOGNORM", "BETADER", "BETAINC", "BETAINCU", "BETAINCINV", "BETALOGDER", "DBETA",
    "CBETA", "CBETAU", "QBETA", "GAMMAINCDER", "DGAMMA", "CGAMMA", "CGAMMAU", "QGAMMA", "RECODE", "RECODE", "IIF",
    "DUNIF", "CUNIF", "QUNIF", "CPARETO", "CPARETOU", "DPARETO", "QPARETO", "MID", "WMID", "INSTR", "RINSTR",
    "INSERT", "DATEADD", "DATEDIFF", "MAKEDATE3", "DATEFLOOR3", "DATECEIL3", "DATENEXT3", "CBVNORM", "DBVNORM",
    "REPLACE", "MOVCOV", "MOVCOVP", "MOVCOVS", "MOVCOR", "MOVINNER", "MCOV", "MCOVP", "MCOVS", "MCOR", "MINNER",
    "PV", "PMT", "FV", "RATE", "NPER", "WREPLACE", "BETWEEN", "TZ", "BOUNDS", "CTDIST2", "CCHISQ2", "GAMMAINC2",
    "CEXP2", "CGED2", "", "BETAINCDER", "MAKEDATE4", "REPLACE4", "PV4", "PMT4", "FV4", "RATE4", "NPER4", "CTUKEY",
    "CTUKEYU", "QTUKEY", "CFDIST2", "CWEIB2", "CLOGNORM2", "BETAINC2", "CBETA2", "CGAMMA2", "CPARETO2", "", "", "",
    "PV5", "PMT5", "FV5", "RATE5", "NPER5", "CTUKEY2", "", "LOG2PI", "PI", "OBS", "SUM", "MEAN", "MEAN1", "MIN",
    "MAX", "FIRST", "LAST", "MEDIAN", "VAR", "VARP", "VARS", "STDEV", "STDEVP", "STDEVS", "SUMSQ", "SKEW", "KURT",
    "NAS", "PROD", "GMEAN", "COV", "COVP", "COVS", "COR", "CROSS", "INNER", "RMSE", "MAE", "MAPE", "THEIL",
    "QUANTILE", "ELEM", "HMEAN", "OBSBY", "SUMSBY", "MEANSBY", "MINSBY", "MAXSBY", "MEDIANSBY", "VARSBY", "VARPSBY",
    "VARSSBY", "STDEVSBY", "STDEVPSBY", "STDEVSSBY", "SUMSQSBY", "QUANTILESBY", "SKEWSBY", "KURTSBY", "NASBY",
    "FIRSTSBY", "LASTSBY", "GROUPID", "CUMMEAN", "CUMSUM", "CUMPROD", "CUMSTDEV", "CUMSTDEVP", "CUMSTDEVS",
    "CUMVAR", "CUMVARP", "CUMVARS", "CUMMAX", "CUMMIN", "CUMSUMSQ", "CUMOBS", "CUMNAS", "CUMMEDIAN", "CUMQUANTILE",
    "CUMBMEAN", "CUMBSUM", "CUMBPROD", "CUMBSTDEV", "CUMBSTDEVP", "CUMBSTDEVS", "CUMBVAR", "CUMBVARP", "CUMBVARS",
    "CUMBMAX", "CUMBMIN", "CUMBSUMSQ", "CUMBOBS", "CUMBNAS", "CUMBMEDIAN", "CUMBQUANTILE", "PERIODTODATE", "YTD",
    "STDIZE", "STDIZEP", "FRACDIFF", "DEMEAN", "DEMEANBY", "DETREND", "TRENDCOEF", "INTERCEPT", "BRIDGE", "TRMEAN",
    "DUPSID", "DUPSOBS", "MAP", "UNMAP", "UNMAPTXT", "RANKS", "PCTILES", "MIDAS", "WLOOKUP", "WEXPAND",
};
static_assert(std::size(kFunctionNames) == RPN_WEXPAND - RPN_SQRT + 1);

bool IsUnassigned(int code)
{
    switch (code) {
    case 25030:
    case 25041:
    case 25042:
    case 25190:
    case 25216:
    case 25356:
    case 25438:
    case 25459:
    case 25466:
        return true;
    default:
        return false;
    }
}

} // namespace

int OpcodeOperandWords(int code)
{
    if (code >= RPN_SERIES && code <= RPN_HOURF)
        return 1;
    if (code >= RPN_SEAS && code <= RPN_SERIES_LOGRATIO)
        return 2;
    if ((code >= RPN_ISPERIOD && code <= RPN_HOLIDAY) || (code >= RPN_AFTER && code <= RPN_DURING))
        return 1;
    switch (code) {
    case RPN_DAYCOUNT0:
    case RPN_EVENT2:
    case RPN_HOLIDAY2:
    case RPN_STOREREG:
        return 1;
    default:
        return 0;
    }
}

int OpcodeArgumentCount(int code)
{
    if (IsUnassigned(code))
        return -1;
    if (code >= RPN_NEG && code <= RPN_ADDFACTOR_EITHER_ADD)
        return 1;
    if (code >= RPN_ADD && code <= RPN_ELEM2)
        return 2;
    if (code >= RPN_FDIST && code <= RPN_CGED2)
        return 3;
    if (code >= RPN_BETAINCDER && code <= RPN_DATEDIFF4)
        return 4;
    if (code >= RPN_PV5 && code <= RPN_CTUKEY2)
        return 5;
    if (code == RPN_LOG2PI || code == RPN_PI)
        return 0;
    return -1;
}

const char* OpcodeTableName(int code)
{
    if (code >= RPN_YEAR && code <= RPN_HOURF)
        return kDatePartNames[code - RPN_YEAR];
    if (code >= RPN_RNORM && code <= RPN_DAYCOUNT0)
        return kDrawAndPageNames[code - RPN_RNORM];
    if (code >= RPN_LOG && code <= RPN_COS)
        return kPlainNames[code - RPN_LOG];
    if (code >= RPN_SQRT && code <= RPN_WEXPAND)
        return kFunctionNames[code - RPN_SQRT];
    return "";
}

vstring& OpcodeDisplayName(int code)
{
    vstring& out = NextRingString();
    const bool named = (code >= RPN_YEAR && code <= RPN_HOURF) || (code >= RPN_RNORM && code <= RPN_DAYCOUNT0) ||
                       (code >= RPN_SQRT && code <= RPN_WEXPAND);
    if (named) {
        out = "@";
        out += OpcodeTableName(code);
    } else {
        out = OpcodeTableName(code);
    }
    return out;
}
