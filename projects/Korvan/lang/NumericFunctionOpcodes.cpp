// Numeric function opcodes and the operators outside the fast set: the
// functions of one argument that apply a rule directly, the probability
// and special functions, and the logical, comparison and NA operators.
//
// Most probability and special functions are those of the scalar function
// dispatch, which the element-wise matrix functions share: an opcode names
// the dispatch code and its argument count. The others call their routine
// here, where the opcode's argument order or NA rule differs.

#include <algorithm>
#include <cmath>

#include "AccurateElementary.h"
#include "BetaFunctions.h"
#include "BivariateNormal.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "MathErrors.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "ParametricDensities.h"
#include "ScalarFunctionCodes.h"
#include "ScalarFunctionDispatch.h"
#include "StudentizedRange.h"

namespace {

constexpr int kErrIllegalFunctionCall = 61;
constexpr int kErrLogNonPositive = 64;
constexpr int kErrInvalidArgument = 194; // with "for base of logarithm"

// ---- handler shapes ----

template <int Fn>
void Dispatch1(EvalFrame& f, int)
{
    f.Top() = EvalScalarFunction1(f.Top(), Fn);
}

template <int Fn>
void Dispatch2(EvalFrame& f, int)
{
    const double b = f.Pop();
    f.Top() = EvalScalarFunction2(f.Top(), b, Fn);
}

template <int Fn>
void Dispatch3(EvalFrame& f, int)
{
    const double c = f.Pop();
    const double b = f.Pop();
    f.Top() = EvalScalarFunction3(f.Top(), b, c, Fn);
}

template <int Fn>
void Dispatch4(EvalFrame& f, int)
{
    const double d = f.Pop();
    const double c = f.Pop();
    const double b = f.Pop();
    f.Top() = EvalScalarFunction4(f.Top(), b, c, d, Fn);
}

template <double (*F)(double)>
void Apply1(EvalFrame& f, int)
{
    f.Top() = F(f.Top());
}

template <double (*F)(double, double)>
void Apply2(EvalFrame& f, int)
{
    const double b = f.Pop();
    f.Top() = F(f.Top(), b);
}

template <double (*F)(double, double, double)>
void Apply3(EvalFrame& f, int)
{
    const double c = f.Pop();
    const double b = f.Pop();
    f.Top() = F(f.Top(), b, c);
}

template <double (*F)(double, double, double, double)>
void Apply4(EvalFrame& f, int)
{
    const double d = f.Pop();
    const double c = f.Pop();
    const double b = f.Pop();
    f.Top() = F(f.Top(), b, c, d);
}

template <double (*F)(double, double, double, double, double)>
void Apply5(EvalFrame& f, int)
{
    const double e = f.Pop();
    const double d = f.Pop();
    const double c = f.Pop();
    const double b = f.Pop();
    f.Top() = F(f.Top(), b, c, d, e);
}

double Truth(bool b) { return b ? 1.0 : 0.0; }

// ---- functions of one argument ----

double IsNA(double x) { return Truth(ISNA(x)); }

double Inverse(double x)
{
    if (ISNA(x))
        return kNaValue;
    if (x == 0.0) {
        SetError(kErrDivisionByZero);
        return kNaValue;
    }
    return 1.0 / x;
}

double Not(double x) { return ISNA(x) ? kNaValue : Truth(x == 0.0); }

// ---- functions of two arguments ----

double RPower(double below, double top) { return CheckedPow(top, below); }

double LogOfBase(double below, double top)
{
    if (ISNA(below) || ISNA(top))
        return kNaValue;
    if (below <= 0.0 || top <= 0.0) {
        SetError(kErrIllegalFunctionCall);
        return kNaValue;
    }
    return std::log(below) / std::log(top);
}

double And(double a, double b)
{
    if ((!ISNA(a) && a == 0.0) || (!ISNA(b) && b == 0.0))
        return 0.0;
    return ISNA(a) || ISNA(b) ? kNaValue : 1.0;
}

double Or(double a, double b)
{
    if ((!ISNA(a) && a != 0.0) || (!ISNA(b) && b != 0.0))
        return 1.0;
    return ISNA(a) || ISNA(b) ? kNaValue : 0.0;
}

template <bool (*Compare)(double, double)>
double Comparison(double a, double b)
{
    return ISNA(a) || ISNA(b) ? kNaValue : Truth(Compare(a, b));
}

bool Equal(double a, double b) { return a == b; }
bool Greater(double a, double b) { return a > b; }
bool Less(double a, double b) { return a < b; }
bool GreaterEqual(double a, double b) { return a >= b; }
bool LessEqual(double a, double b) { return a <= b; }
bool NotEqual(double a, double b) { return a != b; }

double NaReplace(double a, double b) { return ISNA(a) ? b : a; }

double LogX(double x, double base)
{
    if (ISNA(x) || ISNA(base))
        return kNaValue;
    if (x <= 0.0) {
        SetError(kErrLogNonPositive);
        return kNaValue;
    }
    if (base <= 1.0) {
        SetErrorText(kErrInvalidArgument, vstring(), vstring("for base of logarithm"));
        return kNaValue;
    }
    return std::log(x) / std::log(base);
}

double MaxOf(double a, double b) { return ISNA(a) || ISNA(b) ? kNaValue : std::max(a, b); }
double MinOf(double a, double b) { return ISNA(a) || ISNA(b) ? kNaValue : std::min(a, b); }

// @MVGAMMA takes the dimension first, @MVGAMMALOG (the dispatch form) second.
double MvGamma(double dimension, double x) { return CheckedExp(MvLogGamma(dimension, x)); }

double LogCNormFlag(double x, double flag) { return ISNA(x) ? kNaValue : EvalScalarFunction2(x, flag, kFnLogcnorm); }

// ---- functions of three or more arguments ----

double ParetoUpper(double x, double k, double alpha) { return ParetoCdf(x, k, alpha, 1); }

double Between(double x, double lo, double hi)
{
    return ISNA(x) || ISNA(lo) || ISNA(hi) ? kNaValue : Truth(lo <= x && x <= hi);
}

double BivariateNormalCdf(double a, double b, double rho)
{
    return ISNA(a) || ISNA(b) || ISNA(rho) ? kNaValue : bvnd(-a, -b, rho);
}

// The derivative selector of @BETADER and @BETALOGDER, truncated; NA
// selects nothing.
double BetaDerivative(double a, double b, double type)
{
    return ISNA(type) ? kNaValue : BetaDer(a, b, static_cast<int>(std::clamp(std::trunc(type), -1e9, 1e9)));
}

double LogBetaDerivative(double a, double b, double type)
{
    return ISNA(type) ? kNaValue : LogBetaDer(a, b, static_cast<int>(std::clamp(std::trunc(type), -1e9, 1e9)));
}

// The studentized range forms take (q or p, number of means, degrees of
// freedom, number of ranges) in the language and pass the degrees of
// freedom truncated.
template <int Tail>
double TukeyProbability(double q, double df, double means, double ranges)
{
    return ISNA(df) ? kNaValue : TukeyCdf(q, ranges, means, std::trunc(df), Tail);
}

double TukeyProbabilityFlag(double q, double df, double means, double ranges, double flag)
{
    if (ISNA(flag) || ISNA(df))
        return kNaValue;
    return TukeyCdf(q, ranges, means, std::trunc(df), flag != 0.0 ? 1 : 0);
}

double TukeyQuantileOf(double p, double df, double means, double ranges)
{
    return ISNA(df) ? kNaValue : TukeyQuantile(p, ranges, means, std::trunc(df), 0);
}

const OpcodeHandler kHandlers[] = {
    // One argument.
    {RPN_NOT, Apply1<Not>},
    {RPN_SIN, Dispatch1<kFnSin>},
    {RPN_COS, Dispatch1<kFnCos>},
    {RPN_ASIN, Apply1<CheckedAsin>},
    {RPN_ACOS, Apply1<CheckedAcos>},
    {RPN_TAN, Dispatch1<kFnTan>},
    {RPN_ATAN, Dispatch1<kFnAtan>},
    {RPN_ASEC, Dispatch1<kFnAsec>},
    {RPN_ACSC, Dispatch1<kFnAcsc>},
    {RPN_ACOT, Dispatch1<kFnAcot>},
    {RPN_EXPM1, Dispatch1<kFnExpm1>},
    {RPN_FLOOR, Dispatch1<kFnFloor>},
    {RPN_CEIL, Dispatch1<kFnCeil>},
    {RPN_CEILING, Dispatch1<kFnCeil>},
    {RPN_ISNA, Apply1<IsNA>},
    {RPN_ROUND, Dispatch1<kFnRound>},
    {RPN_LOGIT, Dispatch1<kFnClogistic>},
    {RPN_LOGITC, Dispatch1<kFnClogisticu>},
    {RPN_INV, Apply1<Inverse>},
    {RPN_CNORM, Dispatch1<kFnCnorm>},
    {RPN_CNORMU, Dispatch1<kFnCnormu>},
    {RPN_LOGCNORM, Dispatch1<kFnLogcnorm>},
    {RPN_LOGCNORMU, Dispatch1<kFnLogcnormu>},
    {RPN_DNORM, Dispatch1<kFnDnorm>},
    {RPN_QNORM, Dispatch1<kFnQnorm>},
    {RPN_CLOGISTIC, Dispatch1<kFnClogistic>},
    {RPN_CLOGISTICU, Dispatch1<kFnClogisticu>},
    {RPN_DLOGISTIC, Dispatch1<kFnDlogistic>},
    {RPN_QLOGISTIC, Dispatch1<kFnQlogistic>},
    {RPN_CEXTREME, Dispatch1<kFnCextreme>},
    {RPN_CEXTREMEU, Dispatch1<kFnCextremeu>},
    {RPN_DEXTREME, Dispatch1<kFnDextreme>},
    {RPN_QEXTREME, Dispatch1<kFnCloglog>},
    {RPN_CLAPLACE, Dispatch1<kFnClaplace>},
    {RPN_CLAPLACEU, Dispatch1<kFnClaplaceu>},
    {RPN_DLAPLACE, Dispatch1<kFnDlaplace>},
    {RPN_QLAPLACE, Dispatch1<kFnQlaplace>},
    {RPN_FACT, Dispatch1<kFnFact>},
    {RPN_FACTLOG, Dispatch1<kFnFactlog>},
    {RPN_GAMMA, Dispatch1<kFnGamma>},
    {RPN_GAMMALOG, Dispatch1<kFnGammalog>},
    {RPN_GAMMADER, Dispatch1<kFnGammader>},
    {RPN_DIGAMMA, Dispatch1<kFnDigamma>},
    {RPN_ERF, Dispatch1<kFnErf>},
    {RPN_ERFC, Dispatch1<kFnErfc>},
    {RPN_TRIGAMMA, Dispatch1<kFnTrigamma>},
    {RPN_LOG10, Dispatch1<kFnLog10>},
    {RPN_LOG1P, Apply1<Log1p>},
    {RPN_LOG1MEXP, Dispatch1<kFnLog1mexp>},
    {RPN_SIGN, Dispatch1<kFnSign>},

    // Operators of two arguments.
    {RPN_RPOWER, Apply2<RPower>},
    {RPN_LOGBASE, Apply2<LogOfBase>},
    {RPN_AND, Apply2<And>},
    {RPN_OR, Apply2<Or>},
    {RPN_EQ, Apply2<Comparison<Equal>>},
    {RPN_GT, Apply2<Comparison<Greater>>},
    {RPN_LT, Apply2<Comparison<Less>>},
    {RPN_GE, Apply2<Comparison<GreaterEqual>>},
    {RPN_LE, Apply2<Comparison<LessEqual>>},
    {RPN_NE, Apply2<Comparison<NotEqual>>},
    {RPN_EQNA, Apply2<ElementEqNA>},
    {RPN_NEQNA, Apply2<ElementNeqNA>},
    {RPN_NAN, Apply2<NaReplace>},
    {RPN_LOGX, Apply2<LogX>},

    // Functions of two arguments.
    {RPN_TDIST, Dispatch2<kFnTdist>},
    {RPN_DTDIST, Dispatch2<kFnDtdist>},
    {RPN_CTDIST, Dispatch2<kFnCtdist>},
    {RPN_CTDISTU, Dispatch2<kFnCtdistu>},
    {RPN_QTDIST, Dispatch2<kFnQtdist>},
    {RPN_CHISQ, Dispatch2<kFnChisq>},
    {RPN_CCHISQ, Dispatch2<kFnCchisq>},
    {RPN_CCHISQU, Dispatch2<kFnCchisqu>},
    {RPN_DCHISQ, Dispatch2<kFnDchisq>},
    {RPN_QCHISQ, Dispatch2<kFnQchisq>},
    {RPN_CPOISSON, Dispatch2<kFnCpoisson>},
    {RPN_DPOISSON, Dispatch2<kFnDpoisson>},
    {RPN_QPOISSON, Dispatch2<kFnQpoisson>},
    {RPN_BINOMIAL, Dispatch2<kFnBinom>},
    {RPN_BINOMIALLOG, Dispatch2<kFnBinomlog>},
    {RPN_BETA, Dispatch2<kFnBeta>},
    {RPN_BETALOG, Dispatch2<kFnBetalog>},
    {RPN_GAMMAINC, Dispatch2<kFnGammainc>},
    {RPN_GAMMAINCU, Dispatch2<kFnGammaincu>},
    {RPN_GAMMAINCINV, Dispatch2<kFnGammaincinv>},
    {RPN_MODULUS, Dispatch2<kFnMod>},
    {RPN_MOD, Dispatch2<kFnMod>},
    {RPN_CEXP, Dispatch2<kFnCexp>},
    {RPN_CEXPU, Dispatch2<kFnCexpu>},
    {RPN_DEXP, Dispatch2<kFnDexp>},
    {RPN_QEXP, Dispatch2<kFnQexp>},
    {RPN_CGED, Dispatch2<kFnCged>},
    {RPN_CGEDU, Dispatch2<kFnCgedu>},
    {RPN_DGED, Dispatch2<kFnDged>},
    {RPN_QGED, Dispatch2<kFnQged>},
    {RPN_DLOGGED, Dispatch2<kFnDlogged>},
    {RPN_POW, Dispatch2<kFnPow>},
    {RPN_POWM1, Dispatch2<kFnPowm1>},
    {RPN_POW1PM1, Dispatch2<kFnPow1pm1>},
    {RPN_PMAX, Apply2<MaxOf>},
    {RPN_PMIN, Apply2<MinOf>},
    {RPN_ROUND2, Dispatch2<kFnRound>},
    {RPN_CEIL2, Dispatch2<kFnCeil>},
    {RPN_CEILING2, Dispatch2<kFnCeil>},
    {RPN_FLOOR2, Dispatch2<kFnFloor>},
    {RPN_CNORM2, Dispatch2<kFnCnorm>},
    {RPN_LOGCNORM2, Apply2<LogCNormFlag>},
    {RPN_CLOGISTIC2, Dispatch2<kFnClogistic>},
    {RPN_CEXTREME2, Dispatch2<kFnCextreme>},
    {RPN_CLAPLACE2, Dispatch2<kFnClaplace>},
    {RPN_MVGAMMA, Apply2<MvGamma>},
    {RPN_MVGAMMALOG, Dispatch2<kFnMvgammalog>},

    // Three arguments.
    {RPN_FDIST, Dispatch3<kFnFdist>},
    {RPN_DFDIST, Dispatch3<kFnDfdist>},
    {RPN_CFDIST, Dispatch3<kFnCfdist>},
    {RPN_CFDISTU, Dispatch3<kFnCfdistu>},
    {RPN_QFDIST, Dispatch3<kFnQfdist>},
    {RPN_CWEIB, Dispatch3<kFnCweib>},
    {RPN_CWEIBU, Dispatch3<kFnCweibu>},
    {RPN_DWEIB, Dispatch3<kFnDweib>},
    {RPN_QWEIB, Dispatch3<kFnQweib>},
    {RPN_CBINOM, Dispatch3<kFnCbinom>},
    {RPN_DBINOM, Dispatch3<kFnDbinom>},
    {RPN_QBINOM, Dispatch3<kFnQbinom>},
    {RPN_CNEGBIN, Dispatch3<kFnCnegbin>},
    {RPN_DNEGBIN, Dispatch3<kFnDnegbin>},
    {RPN_QNEGBIN, Dispatch3<kFnQnegbin>},
    {RPN_CLOGNORM, Dispatch3<kFnClognorm>},
    {RPN_CLOGNORMU, Dispatch3<kFnClognormu>},
    {RPN_DLOGNORM, Dispatch3<kFnDlognorm>},
    {RPN_QLOGNORM, Dispatch3<kFnQlognorm>},
    {RPN_BETADER, Apply3<BetaDerivative>},
    {RPN_BETAINC, Dispatch3<kFnBetainc>},
    {RPN_BETAINCU, Dispatch3<kFnBetaincu>},
    {RPN_BETAINCINV, Dispatch3<kFnBetaincinv>},
    {RPN_BETALOGDER, Apply3<LogBetaDerivative>},
    {RPN_DBETA, Dispatch3<kFnDbeta>},
    {RPN_CBETA, Dispatch3<kFnCbeta>},
    {RPN_CBETAU, Dispatch3<kFnCbetau>},
    {RPN_QBETA, Dispatch3<kFnQbeta>},
    {RPN_GAMMAINCDER, Dispatch3<kFnGammaincder>},
    {RPN_DGAMMA, Dispatch3<kFnDgamma>},
    {RPN_CGAMMA, Dispatch3<kFnCgamma>},
    {RPN_CGAMMAU, Dispatch3<kFnCgammau>},
    {RPN_QGAMMA, Dispatch3<kFnQgamma>},
    {RPN_RECODE, Dispatch3<kFnErecode>},
    {RPN_DUNIF, Dispatch3<kFnDunif>},
    {RPN_CUNIF, Dispatch3<kFnCunif>},
    {RPN_QUNIF, Dispatch3<kFnQunif>},
    {RPN_CPARETO, Dispatch3<kFnCpareto>},
    {RPN_CPARETOU, Apply3<ParetoUpper>},
    {RPN_DPARETO, Dispatch3<kFnDpareto>},
    {RPN_QPARETO, Dispatch3<kFnQpareto>},
    {RPN_CBVNORM, Apply3<BivariateNormalCdf>},
    {RPN_DBVNORM, Dispatch3<kFnDbvnorm>},
    {RPN_BETWEEN, Apply3<Between>},
    {RPN_BOUNDS, Dispatch3<kFnBounds>},
    {RPN_CTDIST2, Dispatch3<kFnCtdist>},
    {RPN_CCHISQ2, Dispatch3<kFnCchisq>},
    {RPN_GAMMAINC2, Dispatch3<kFnGammainc>},
    {RPN_CEXP2, Dispatch3<kFnCexp>},
    {RPN_CGED2, Dispatch3<kFnCged>},

    // Four and five arguments.
    {RPN_BETAINCDER, Dispatch4<kFnBetaincder>},
    {RPN_CTUKEY, Apply4<TukeyProbability<0>>},
    {RPN_CTUKEYU, Apply4<TukeyProbability<1>>},
    {RPN_QTUKEY, Apply4<TukeyQuantileOf>},
    {RPN_CFDIST2, Dispatch4<kFnCfdist>},
    {RPN_CWEIB2, Dispatch4<kFnCweib>},
    {RPN_CLOGNORM2, Dispatch4<kFnClognorm>},
    {RPN_BETAINC2, Dispatch4<kFnBetainc>},
    {RPN_CBETA2, Dispatch4<kFnCbeta>},
    {RPN_CGAMMA2, Dispatch4<kFnCgamma>},
    {RPN_CPARETO2, Dispatch4<kFnCpareto>},
    {RPN_CTUKEY2, Apply5<TukeyProbabilityFlag>},
};

} // namespace

std::span<const OpcodeHandler> NumericFunctionHandlers() { return kHandlers; }
