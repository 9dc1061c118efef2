// The estimation method codes: verbs, refinement by options, the estimator
// families, their verbs and method texts, and the iteration options that
// iterative estimators read.
#include "EquationMethods.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "CommandOptions.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "EstimationSettings.h"
#include "krvcommon.h"

namespace {

struct VerbRow {
    const char* verb;
    int code;
};

constexpr VerbRow kVerbs[] = {
    {"LS", 1},         {"TSLS", 2},       {"LOGIT", 3},     {"PROBIT", 4},     {"ARCH", 5},
    {"GMM", 6},        {"CENSORED", 12},  {"TOBIT", 12},    {"ORDERED", 13},   {"COUNT", 14},
    {"BINARY", 15},    {"QREG", 16},      {"STEPLS", 17},   {"GLM", 18},       {"LIML", 19},
    {"COINTREG", 20},  {"ROBUSTLS", 21},  {"BREAKLS", 22},  {"SWITCHREG", 23}, {"HECKIT", 24},
    {"ARDL", 25},      {"EXTREME", 26},   {"THRESHOLD", 43}, {"MIDAS", 44},    {"ENET", 47},
    {"FUNCOEF", 48},
};

// The "Method:" text of each refined code (empty for codes that are only
// families or kept for stored equations).
struct MethodTextRow {
    int code;
    const char* text;
};

constexpr MethodTextRow kMethodTexts[] = {
    {1, "Least Squares"},
    {2, "Two-Stage Least Squares"},
    {3, "ML - Binary Logit"},
    {4, "ML - Binary Probit"},
    {5, "ML - ARCH"},
    {6, "Generalized Method of Moments"},
    {7, "GLS (Variance Components)"},
    {8, "Seemingly Unrelated Regression"},
    {9, "GLS (Cross Section Weights)"},
    {10, "Pooled Least Squares"},
    {16, "Quantile Regression"},
    {17, "Stepwise Regression"},
    {18, "Generalized Linear Model"},
    {19, "LIML / K-Class"},
    {20, "Cointegrating Regression"},
    {21, "Robust Least Squares"},
    {22, "Least Squares with Breaks"},
    {23, "Switching Regression"},
    {24, "Heckman Selection"},
    {25, "ARDL"},
    {26, "ML - Binary Extreme Value"},
    {27, "ML - Censored Normal (TOBIT)"},
    {28, "ML - Censored Logistic"},
    {29, "ML - Censored Extreme Value"},
    {30, "ML - Ordered Probit"},
    {31, "ML - Ordered Logit"},
    {32, "ML - Ordered Extreme Value"},
    {33, "ML/QML - Poisson Count"},
    {34, "ML - Negative Binomial Count"},
    {35, "QML - Exponential Count"},
    {36, "QML - Normal Count"},
    {37, "QML - Negative Binomial Count"},
    {43, "Threshold Regression"},
    {44, "MIDAS"},
    {45, "Discrete Threshold Regression"},
    {46, "Smooth Threshold Regression"},
    {47, "Elastic Net Regularization"},
    {48, "Functional Coefficients"},
};

// The value of an option word (the text after its first "="), empty for a
// bare word.
vstring OptionValue(const vstring& option)
{
    const int equals = option.instr('=');
    if (equals <= 0)
        return vstring();
    return vstring(option.optr() + equals);
}

// The number an option value gives: a plain number directly, else the
// value of the text as an expression; NA for neither. An expression that
// fails leaves no error behind: the option is simply not numeric.
double OptionNumber(vstring value)
{
    if (value.IsEmpty())
        return dNA;
    if (value.isNumber())
        return value.number();
    ErrorSnapshot pending;
    pending.Capture();
    const double v = value.evaluate(nullptr);
    ClearError();
    pending.Restore();
    return v;
}

constexpr double kMinConvergence = 1e-24;
constexpr double kMaxConvergence = 0.2;

const char* const kIterationKeys[] = {"M", "MAXIT", "MAXITER", "MAXITERS"};
const char* const kConvergenceKeys[] = {"C", "CONVERGENCE", "CONVERGE", "CONV"};

vstring FirstPresentValue(const char* const* keys, int n, const vstring* options)
{
    for (int i = 0; i < n; ++i) {
        vstring value(GetOptionValue(keys[i], options, kEquationOptionCount, true));
        if (!value.IsEmpty())
            return value;
    }
    return vstring();
}

} // namespace

int EstimationMethodFromVerb(const vstring& verb, const vstring* options)
{
    for (const VerbRow& row : kVerbs)
        if (verb == row.verb)
            return RefineEstimationMethod(row.code, options);
    return 0;
}

int RefineEstimationMethod(int code, const vstring* options)
{
    if (code >= kEqMethodCensored && code <= kEqMethodBinary) {
        char d = 0;
        if (options) {
            for (int i = 0; i < kEquationOptionCount; ++i) {
                const vstring& option = options[i];
                if (option.IsEmpty())
                    continue;
                if (option[0] == 'D') {
                    const vstring value(OptionValue(option));
                    if (!value.IsEmpty() && std::strchr("LNXGBPE", value[0]))
                        d = value[0];
                } else if (option[0] == 'V') {
                    const double v = OptionNumber(OptionValue(option));
                    if (code == kEqMethodCount && d == 'B' && !ISNA(v))
                        code = 37;
                }
            }
        }
        switch (code) {
        case kEqMethodCensored: return d == 'L' ? 28 : d == 'X' ? 29 : 27;
        case kEqMethodOrdered: return d == 'L' ? 31 : d == 'X' ? 32 : 30;
        case kEqMethodCount: return d == 'B' ? 34 : d == 'E' ? 35 : d == 'N' ? 36 : 33;
        case kEqMethodBinary: return d == 'L' ? 3 : d == 'X' ? 26 : 4;
        default: return code; // 37 stays
        }
    }
    if (code == kEqMethodARCH) {
        int refined = kEqMethodArchNormal;
        if (options) {
            for (int i = 0; i < kEquationOptionCount; ++i) {
                vstring key(options[i].instr('=') > 0 ? options[i].left_of_equal() : options[i]);
                if (key.caselessEqual("TDIST"))
                    refined = kEqMethodArchT;
                else if (key.caselessEqual("GED"))
                    refined = kEqMethodArchGed;
            }
        }
        return refined;
    }
    if (code == kEqMethodTHRESHOLD) {
        vstring type(GetOptionValue("type", options, kEquationOptionCount, true));
        return type.caselessEqual("smooth") ? kEqMethodThresholdSmooth : kEqMethodThresholdDiscrete;
    }
    return code;
}

bool UsesNormalCoefficientTests(int baseMethod)
{
    switch (baseMethod) {
    case kEqMethodARCH:
    case kEqMethodCensored:
    case kEqMethodOrdered:
    case kEqMethodCount:
    case kEqMethodBinary:
    case kEqMethodGLM:
    case kEqMethodROBUSTLS:
    case kEqMethodSWITCHREG:
        return true;
    default:
        return false;
    }
}

int BaseEstimationMethod(int code)
{
    if (code == 3 || code == 4 || code == 26)
        return kEqMethodBinary;
    if (code >= 27 && code <= 29)
        return kEqMethodCensored;
    if (code >= 30 && code <= 32)
        return kEqMethodOrdered;
    if (code >= 33 && code <= 37)
        return kEqMethodCount;
    if (code >= 38 && code <= 40)
        return kEqMethodARCH;
    if (code == kEqMethodLegacyLS42)
        return kEqMethodLegacyLS;
    if (code == 45 || code == 46)
        return kEqMethodTHRESHOLD;
    return code;
}

const char* EstimationVerb(int code)
{
    switch (BaseEstimationMethod(code)) {
    case 1: return "LS";
    case 2: return "TSLS";
    case 5: return "ARCH";
    case 6: return "GMM";
    case 7:
    case 8:
    case 9:
    case 10: return "EST";
    case 12: return "CENSORED";
    case 13: return "ORDERED";
    case 14: return "COUNT";
    case 15: return "BINARY";
    case 16: return "QREG";
    case 17: return "STEPLS";
    case 18: return "GLM";
    case 19: return "LIML";
    case 20: return "COINTREG";
    case 21: return "ROBUSTLS";
    case 22: return "BREAKLS";
    case 23: return "SWITCHREG";
    case 24: return "HECKIT";
    case 25: return "ARDL";
    case 43: return "THRESHOLD";
    case 44: return "MIDAS";
    case 47: return "ENET";
    case 48: return "FUNCOEF";
    default: return "";
    }
}

const char* MethodTextOfCode(int code)
{
    for (const MethodTextRow& row : kMethodTexts)
        if (row.code == code)
            return row.text;
    return "";
}

void ReadIterationOptions(const vstring* options)
{
    const EstimationDefaults defaults = EstimationDefaults::FromSettings();
    CurrentIterationLimits limits{defaults.maxIterations, defaults.convergence};
    if (options) {
        vstring iterations(FirstPresentValue(kIterationKeys, static_cast<int>(std::size(kIterationKeys)), options));
        if (!iterations.IsEmpty()) {
            const double value = iterations.number();
            if (!ISNA(value) && std::floor(value) > 0)
                limits.maxIterations = value >= 2147483647.0 ? 2147483647 : static_cast<int>(std::floor(value));
        }
        vstring convergence(
            FirstPresentValue(kConvergenceKeys, static_cast<int>(std::size(kConvergenceKeys)), options));
        if (!convergence.IsEmpty()) {
            const double value = convergence.number();
            limits.convergence =
                ISNA(value) ? kMinConvergence : std::clamp(value, kMinConvergence, kMaxConvergence);
        }
    }
    CurrentIterationSettings() = limits;
}
