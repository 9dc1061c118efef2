#include "ScalarFunctionDispatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "AccurateElementary.h"
#include "BesselFunctions.h"
#include "BetaFunctions.h"
#include "DistributionFunctions.h"
#include "ErrorFunction.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "IncompleteBeta.h"
#include "IncompleteGamma.h"
#include "IncompleteGammaDerivatives.h"
#include "IntToStr.h"
#include "InverseIncompleteGamma.h"
#include "LogisticFamily.h"
#include "MatrixAlgebra.h"
#include "MathErrors.h"
#include "NormalDistribution.h"
#include "ParametricDensities.h"
#include "QuantileFunctions.h"
#include "RandomDraws.h"
#include "RandomGenerators.h"
#include "RoundDigits.h"
#include "ScalarFunctionCodes.h"
#include "StudentizedRange.h"
#include "TestPValues.h"
#include "krvcommon.h"

namespace {

constexpr int kErrBadDistribution = 281;
constexpr int kErrArgumentRange = 110;   // "Function argument out of range"
constexpr int kErrNegativeRoot = 111;    // "Log or square root of negative number"
constexpr int kErrLogNonPositive = 64;   // "Log of non positive number"
constexpr int kErrInvalidArgument = 194; // "Invalid argument"
constexpr int kErrBoundsOrder = 1584;

using Fn0 = double (*)();
using Fn1 = double (*)(double);
using Fn2 = double (*)(double, double);
using Fn3 = double (*)(double, double, double);
using Fn4 = double (*)(double, double, double, double);

template <class F>
struct Entry {
    int code;
    F fn;
};

// The @ forms of the draws share the routine of the form without @.
constexpr int kDrawAliases[][2] = {
    {kFnAtRbeta, kFnRbeta},         {kFnAtRbinom, kFnRbinom},   {kFnAtRchisq, kFnRchisq},
    {kFnAtRexp, kFnRexp},           {kFnAtRextreme, kFnRextreme}, {kFnAtRfdist, kFnRfdist},
    {kFnAtRgamma, kFnRgamma},       {kFnAtRged, kFnRged},       {kFnAtRlaplace, kFnRlaplace},
    {kFnAtRlogistic, kFnRlogistic}, {kFnAtRlognorm, kFnRlognorm}, {kFnAtRnegbin, kFnRnegbin},
    {kFnAtNrnd, kFnNrnd},           {kFnAtRpareto, kFnRpareto}, {kFnAtRpoisson, kFnRpoisson},
    {kFnAtRndint, kFnRndint},       {kFnAtRtdist, kFnRtdist},   {kFnAtRunif, kFnRunif},
    {kFnAtRnd, kFnRnd},             {kFnAtRweib, kFnRweib},
};

// The routines of one table indexed by code, so that a call finds its
// routine in constant time. Where a code is listed twice the first entry
// holds; with the draw aliases folded in, an @ form answers exactly what
// the form without @ answers.
template <class F>
class CodeIndex {
public:
    template <size_t N>
    CodeIndex(const Entry<F> (&table)[N], bool withAliases)
    {
        for (const Entry<F>& e : table)
            Widen(e.code);
        if (withAliases)
            for (const auto& alias : kDrawAliases)
                Widen(alias[0]);
        m_fns.assign(static_cast<size_t>(m_last - m_first + 1), nullptr);
        for (const Entry<F>& e : table) {
            F& slot = m_fns[Offset(e.code)];
            if (!slot)
                slot = e.fn;
        }
        if (withAliases)
            for (const auto& alias : kDrawAliases)
                m_fns[Offset(alias[0])] = Find(alias[1]);
    }

    // The routine of the code, or null when the table lacks it.
    F Find(int code) const { return code < m_first || code > m_last ? nullptr : m_fns[Offset(code)]; }

private:
    void Widen(int code)
    {
        if (m_first > m_last) {
            m_first = m_last = code;
            return;
        }
        m_first = std::min(m_first, code);
        m_last = std::max(m_last, code);
    }
    size_t Offset(int code) const { return static_cast<size_t>(code - m_first); }

    // first > last while no code is known.
    int m_first = 1;
    int m_last = 0;
    std::vector<F> m_fns;
};

double Fail(int code)
{
    SetError(code);
    return kNaValue;
}

double BadCode(int code, const char* before, const char* after)
{
    vstring suffix(before);
    suffix += IntToStr(code);
    suffix += after;
    SetErrorText(kErrBadDistribution, vstring(), suffix);
    return kNaValue;
}

// The integer part of a type argument, kept within int range so that an
// absurd value reaches the routine as an invalid type.
int TypeArgument(double t)
{
    return std::fabs(t) < 1e9 ? static_cast<int>(t) : 0;
}

double LogOf(double x, double (*log)(double))
{
    if (ISNA(x))
        return kNaValue;
    return x > 0.0 ? log(x) : Fail(kErrLogNonPositive);
}

double LogBase(double a, double b)
{
    if (ISNA(a) && ISNA(b))
        return kNaValue;
    if (ISNA(a) || !(a > 0.0))
        return Fail(kErrLogNonPositive);
    if (ISNA(b) || !(b > 1.0)) {
        SetErrorText(kErrInvalidArgument, vstring(), vstring("for base of logarithm"));
        return kNaValue;
    }
    return std::log(a) / std::log(b);
}

bool InUnitRange(double x)
{
    return !ISNA(x) && x >= -1.0 && x <= 1.0;
}

bool OutsideUnitRange(double x)
{
    return !ISNA(x) && (x <= -1.0 || x >= 1.0);
}

const Entry<Fn0> kFunctions0[] = {
    {kFnRextreme, [] { return ExtremeDraw(); }},
    {kFnRlaplace, [] { return LaplaceDraw(); }},
    {kFnRlogistic, [] { return LogisticDraw(); }},
    {kFnNrnd, [] { return CurrentRndGen().Normal(); }},
    {kFnRnd, [] { return CurrentRndGen().Uniform(); }},
};

const Entry<Fn1> kFunctions1[] = {
    {kFnRchisq, [](double x) { return ChiSquareDraw(x); }},
    {kFnRexp, [](double x) { return ExponentialDraw(x); }},
    {kFnRged, [](double x) { return GedDraw(x); }},
    {kFnRpoisson, [](double x) { return PoissonDraw(x); }},
    {kFnRndint, [](double x) { return RandomIntUpTo(x); }},
    {kFnRtdist, [](double x) { return TDraw(x); }},
    {kFnAbs, [](double x) { return std::fabs(x); }},
    {kFnAcos, [](double x) { return InUnitRange(x) ? std::acos(x) : Fail(kErrArgumentRange); }},
    {kFnAsin, [](double x) { return InUnitRange(x) ? std::asin(x) : Fail(kErrArgumentRange); }},
    {kFnAtan, [](double x) { return std::atan(x); }},
    {kFnAsec, [](double x) { return OutsideUnitRange(x) ? std::acos(1.0 / x) : Fail(kErrArgumentRange); }},
    {kFnAcsc, [](double x) { return OutsideUnitRange(x) ? std::asin(1.0 / x) : Fail(kErrArgumentRange); }},
    {kFnAcot, [](double x) { return std::atan(1.0 / x); }},
    {kFnCeil, [](double x) { return std::ceil(x); }},
    {kFnCos, [](double x) { return std::cos(x); }},
    {kFnCextreme, [](double x) { return ExtremeValueCdf(x, false); }},
    {kFnCextremeu, [](double x) { return ExtremeValueCdf(x, true); }},
    {kFnClaplace, [](double x) { return LaplaceCdf(x, 0); }},
    {kFnClaplaceu, [](double x) { return LaplaceCdf(x, 1); }},
    {kFnClogistic, [](double x) { return LogisticCdf(x, 0); }},
    {kFnClogisticu, [](double x) { return LogisticCdf(x, 1); }},
    {kFnCnorm, [](double x) { return NormalCdf(x, 0); }},
    {kFnCnormu, [](double x) { return NormalCdf(x, 1); }},
    {kFnDextreme, [](double x) { return ExtremePdf(x); }},
    {kFnDigamma, [](double x) { return Digamma(x); }},
    {kFnDlaplace, [](double x) { return LaplacePdf(x); }},
    {kFnDlogistic, [](double x) { return LogisticPdf(x); }},
    {kFnDnorm, [](double x) { return NormalPdf(x); }},
    {kFnErf, [](double x) { return Erf(x); }},
    {kFnErfc, [](double x) { return Erfc(x); }},
    {kFnExp, [](double x) { return CheckedExp(x); }},
    {kFnExpm1, [](double x) { return std::expm1(x); }},
    {kFnFact, [](double x) { return Factorial(x); }},
    {kFnFactlog, [](double x) { return LogFactorial(x); }},
    {kFnFloor, [](double x) { return std::floor(x); }},
    {kFnGamma, [](double x) { return GammaFunction(x); }},
    {kFnGammalog, [](double x) { return LogGamma(x); }},
    {kFnGammader, [](double x) { return GammaDer(x); }},
    {kFnLog, [](double x) { return LogOf(x, [](double v) { return std::log(v); }); }},
    {kFnLog10, [](double x) { return LogOf(x, [](double v) { return std::log(v) / std::log(10.0); }); }},
    {kFnLog1p, [](double x) { return Log1pSeries(x); }},
    {kFnLog1mexp, [](double x) { return Log1mExp(x); }},
    {kFnLogcnorm, [](double x) { return LogCNorm(x, false); }},
    {kFnLogcnormu, [](double x) { return LogCNorm(x, true); }},
    {kFnSign, [](double x) { return ISNA(x) ? kNaValue : x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0; }},
    {kFnCloglog, [](double x) { return CLogLog(x); }},
    {kFnQlaplace, [](double x) { return LaplaceQuantile(x); }},
    {kFnQlogistic, [](double x) { return Logit(x); }},
    {kFnQnorm, [](double x) { return NormalQuantile(x); }},
    // Half away from zero at 0 places.
    {kFnRound, [](double x) { return std::copysign(std::floor(std::fabs(x) + 0.5), x); }},
    {kFnSin, [](double x) { return std::sin(x); }},
    {kFnSqrt, [](double x) { return ISNA(x) ? kNaValue : x >= 0.0 ? std::sqrt(x) : Fail(kErrNegativeRoot); }},
    {kFnTan, [](double x) { return std::tan(x); }},
    {kFnTrigamma, [](double x) { return Trigamma(x); }},
    {kFnNegate, [](double x) { return -x; }},
};

// Flag f: NA for an NA flag, else the upper tail when it is not 0.
#define FLAGGED(f, expr) (ISNA(f) ? kNaValue : (expr))

const Entry<Fn2> kFunctions2[] = {
    {kFnCeil, [](double a, double b) { return RoundUpDigitsNA(a, b); }},
    {kFnFloor, [](double a, double b) { return RoundDownDigitsNA(a, b); }},
    {kFnRound, [](double a, double b) { return RoundDigitsNA(a, b); }},
    {kFnRbeta, [](double a, double b) { return BetaDraw(a, b); }},
    {kFnRbinom, [](double a, double b) { return BinomialDraw(a, b); }},
    {kFnRfdist, [](double a, double b) { return FDraw(a, b); }},
    {kFnRgamma, [](double a, double b) { return GammaDraw(a, b); }},
    {kFnRlognorm, [](double a, double b) { return LogNormalDraw(a, b); }},
    {kFnRnegbin, [](double a, double b) { return NegBinomialDraw(a, b); }},
    {kFnRpareto, [](double a, double b) { return ParetoDraw(a, b); }},
    {kFnRunif, [](double a, double b) { return UniformDraw(a, b); }},
    {kFnRweib, [](double a, double b) { return WeibullDraw(a, b); }},
    {kFnBeta, [](double a, double b) { return Beta(a, b); }},
    {kFnBetalog, [](double a, double b) { return LogBeta(a, b); }},
    {kFnBinom, [](double a, double b) { return BinomialCoef(a, b); }},
    {kFnBinomlog, [](double a, double b) { return BinomialLogCoef(a, b); }},
    {kFnChisq, [](double a, double b) { return ChiSquarePValue(a, b); }},
    {kFnCchisq, [](double a, double b) { return ChiSquareCdf(a, b, false); }},
    {kFnCchisqu, [](double a, double b) { return ChiSquareCdf(a, b, true); }},
    {kFnCexp, [](double a, double b) { return ExponentialCdf(a, b, false); }},
    {kFnCexpu, [](double a, double b) { return ExponentialCdf(a, b, true); }},
    {kFnCextreme, [](double a, double b) { return FLAGGED(b, ExtremeValueCdf(a, b != 0.0)); }},
    {kFnCged, [](double a, double b) { return GedCdf(a, b, false); }},
    {kFnCgedu, [](double a, double b) { return GedCdf(a, b, true); }},
    {kFnClaplace, [](double a, double b) { return FLAGGED(b, LaplaceCdf(a, b != 0.0)); }},
    {kFnClogistic, [](double a, double b) { return FLAGGED(b, LogisticCdf(a, b != 0.0)); }},
    {kFnCnorm, [](double a, double b) { return FLAGGED(b, NormalCdf(a, b != 0.0)); }},
    {kFnCpoisson, [](double a, double b) { return PoissonCdf(a, b); }},
    {kFnCtdist, [](double a, double b) { return TCdf(a, b, false); }},
    {kFnCtdistu, [](double a, double b) { return TCdf(a, b, true); }},
    {kFnDchisq, [](double a, double b) { return ChiSquarePdf(a, b); }},
    {kFnDexp, [](double a, double b) { return ExponentialPdf(a, b); }},
    {kFnDged, [](double a, double b) { return GedPdf(a, b); }},
    {kFnDlogged, [](double a, double b) { return GedLogPdf(a, b); }},
    {kFnDpoisson, [](double a, double b) { return PoissonPmf(a, b); }},
    {kFnDtdist, [](double a, double b) { return TPdf(a, b); }},
    {kFnGammainc, [](double a, double b) { return IncompleteGammaRatio(b, a, 0); }},
    {kFnGammaincu, [](double a, double b) { return IncompleteGammaRatio(b, a, 1); }},
    {kFnGammaincinv, [](double a, double b) { return GammaIncInv(b, a); }},
    {kFnMvgamma, [](double a, double b) { return CheckedExp(MvLogGamma(b, a)); }},
    {kFnMvgammalog, [](double a, double b) { return MvLogGamma(b, a); }},
    {kFnLogx, [](double a, double b) { return LogBase(a, b); }},
    {kFnLogcnorm, [](double a, double b) { return LogCNormByValue(a, b); }},
    {kFnMod, [](double a, double b) { return std::fmod(a, b); }},
    {kFnPow, [](double a, double b) { return CheckedPow(a, b); }},
    {kFnPowm1, [](double a, double b) { return PowM1(a, b); }},
    {kFnPow1pm1, [](double a, double b) { return Pow1pM1(a, b); }},
    {kFnQchisq, [](double a, double b) { return ChiSquareQuantile(a, b); }},
    {kFnQexp, [](double a, double b) { return ExponentialQuantile(a, b); }},
    {kFnQged, [](double a, double b) { return GedQuantile(a, b); }},
    {kFnQpoisson, [](double a, double b) { return PoissonQuantile(a, b); }},
    {kFnQtdist, [](double a, double b) { return TQuantile(a, b); }},
    {kFnTdist, [](double a, double b) { return TTwoSidedPValue(a, b); }},
    {kFnEdiv, [](double a, double b) { return ElementDiv(a, b); }},
    {kFnEeq, [](double a, double b) { return ElementEq(a, b); }},
    {kFnEeqna, [](double a, double b) { return ElementEqNA(a, b); }},
    {kFnEge, [](double a, double b) { return ElementGe(a, b); }},
    {kFnEgt, [](double a, double b) { return ElementGt(a, b); }},
    {kFnEle, [](double a, double b) { return ElementLe(a, b); }},
    {kFnElt, [](double a, double b) { return ElementLt(a, b); }},
    {kFnEmult, [](double a, double b) { return ElementMult(a, b); }},
    {kFnEneq, [](double a, double b) { return ElementNeq(a, b); }},
    {kFnEneqna, [](double a, double b) { return ElementNeqNA(a, b); }},
    {kFnEmin, [](double a, double b) { return a < b ? a : b; }},
    {kFnEmax, [](double a, double b) { return a > b ? a : b; }},
};

const Entry<Fn3> kFunctions3[] = {
    {kFnBesseli, [](double a, double b, double c) { return BesselI(b, a, c); }},
    {kFnBesselk, [](double a, double b, double c) { return BesselK(b, a, c); }},
    {kFnBetader, [](double a, double b, double c) { return BetaDer(a, b, TypeArgument(c)); }},
    {kFnBetalogder, [](double a, double b, double c) { return LogBetaDer(a, b, TypeArgument(c)); }},
    {kFnBetainc, [](double a, double b, double c) { return IncompleteBeta(a, b, c, false); }},
    {kFnBetaincu, [](double a, double b, double c) { return IncompleteBeta(a, b, c, true); }},
    {kFnBetaincinv, [](double a, double b, double c) { return InverseIncompleteBeta(a, b, c, nullptr); }},
    {kFnBounds, [](double a, double b, double c) { return Bounds(a, b, c); }},
    {kFnCbinom, [](double a, double b, double c) { return BinomialCdf(a, b, c); }},
    {kFnCbeta, [](double a, double b, double c) { return BetaCdf(a, b, c, false); }},
    {kFnCbetau, [](double a, double b, double c) { return BetaCdf(a, b, c, true); }},
    {kFnDbvnorm, [](double a, double b, double c) { return BivariateNormalPdf(a, b, c); }},
    {kFnCchisq, [](double a, double b, double c) { return FLAGGED(c, ChiSquareCdf(a, b, c != 0.0)); }},
    {kFnCexp, [](double a, double b, double c) { return FLAGGED(c, ExponentialCdf(a, b, c != 0.0)); }},
    {kFnCfdist, [](double a, double b, double c) { return FCdf(a, b, c, false); }},
    {kFnCfdistu, [](double a, double b, double c) { return FCdf(a, b, c, true); }},
    {kFnFdist, [](double a, double b, double c) { return FCdf(a, b, c, true); }},
    {kFnCgamma, [](double a, double b, double c) { return GammaCdf(a, b, c, false); }},
    {kFnCgammau, [](double a, double b, double c) { return GammaCdf(a, b, c, true); }},
    {kFnCged, [](double a, double b, double c) { return FLAGGED(c, GedCdf(a, b, c != 0.0)); }},
    {kFnClognorm, [](double a, double b, double c) { return LogNormalCdf(a, b, c, 0); }},
    {kFnClognormu, [](double a, double b, double c) { return LogNormalCdf(a, b, c, 1); }},
    {kFnCnegbin, [](double a, double b, double c) { return NegBinomialCdf(a, b, c); }},
    {kFnCpareto, [](double a, double b, double c) { return ParetoCdf(a, b, c, 0); }},
    {kFnCtdist, [](double a, double b, double c) { return FLAGGED(c, TCdf(a, b, c != 0.0)); }},
    {kFnCunif, [](double a, double b, double c) { return UniformCdf(a, b, c); }},
    {kFnCweib, [](double a, double b, double c) { return WeibullCdf(a, b, c, 0); }},
    {kFnCweibu, [](double a, double b, double c) { return WeibullCdf(a, b, c, 1); }},
    {kFnDbeta, [](double a, double b, double c) { return BetaPdf(a, b, c); }},
    {kFnDbinom, [](double a, double b, double c) { return BinomialPmf(a, b, c); }},
    {kFnDfdist, [](double a, double b, double c) { return FPdf(a, b, c); }},
    {kFnDgamma, [](double a, double b, double c) { return GammaPdf(a, b, c); }},
    {kFnDlognorm, [](double a, double b, double c) { return LogNormalPdf(a, b, c); }},
    {kFnDnegbin, [](double a, double b, double c) { return NegBinomialPmf(a, b, c); }},
    {kFnDpareto, [](double a, double b, double c) { return ParetoPdf(a, b, c); }},
    {kFnDunif, [](double a, double b, double c) { return UniformPdf(a, b, c); }},
    {kFnDweib, [](double a, double b, double c) { return WeibullPdf(a, b, c); }},
    {kFnGammainc, [](double a, double b, double c) { return IncompleteGammaRatioByFlag(b, a, c); }},
    {kFnGammaincder,
     [](double a, double b, double c) { return ISNA(c) ? kNaValue : GammaIncDer(b, a, TypeArgument(c)); }},
    {kFnQbeta, [](double a, double b, double c) { return BetaQuantile(a, b, c); }},
    {kFnQbinom, [](double a, double b, double c) { return BinomialQuantile(a, b, c); }},
    {kFnQfdist, [](double a, double b, double c) { return FQuantile(a, b, c); }},
    {kFnQgamma, [](double a, double b, double c) { return GammaQuantile(a, b, c); }},
    {kFnQlognorm, [](double a, double b, double c) { return LogNormalQuantile(a, b, c); }},
    {kFnQnegbin, [](double a, double b, double c) { return NegBinomialQuantile(a, b, c); }},
    {kFnQpareto, [](double a, double b, double c) { return ParetoQuantile(a, b, c); }},
    {kFnQunif, [](double a, double b, double c) { return ScaleUniform(a, b, c); }},
    {kFnQweib, [](double a, double b, double c) { return WeibullQuantile(a, b, c); }},
    {kFnErecode, [](double a, double b, double c) { return ISNA(a) ? kNaValue : a == 0.0 ? c : b; }},
};

const Entry<Fn4> kFunctions4[] = {
    {kFnBetainc, [](double a, double b, double c, double d) { return FLAGGED(d, IncompleteBeta(a, b, c, d != 0.0)); }},
    {kFnBetaincder,
     [](double a, double b, double c, double d) {
         return ISNA(d) ? kNaValue : IncompleteBetaDer(a, b, c, TypeArgument(d));
     }},
    {kFnCbeta, [](double a, double b, double c, double d) { return FLAGGED(d, BetaCdf(a, b, c, d != 0.0)); }},
    {kFnCbetau, [](double a, double b, double c, double) { return BetaCdf(a, b, c, true); }},
    {kFnCfdist, [](double a, double b, double c, double d) { return FLAGGED(d, FCdf(a, b, c, d != 0.0)); }},
    {kFnCgamma, [](double a, double b, double c, double d) { return FLAGGED(d, GammaCdf(a, b, c, d != 0.0)); }},
    {kFnClognorm,
     [](double a, double b, double c, double d) { return FLAGGED(d, LogNormalCdf(a, b, c, d != 0.0)); }},
    {kFnCpareto, [](double a, double b, double c, double d) { return FLAGGED(d, ParetoCdf(a, b, c, d != 0.0)); }},
    // The @ forms take q (or p), df, nmeans, nranges.
    {kFnCtukey, [](double a, double b, double c, double d) { return TukeyCdf(a, d, c, b, 0); }},
    {kFnCtukeyu, [](double a, double b, double c, double d) { return TukeyCdf(a, d, c, b, 1); }},
    {kFnCweib, [](double a, double b, double c, double d) { return FLAGGED(d, WeibullCdf(a, b, c, d != 0.0)); }},
    {kFnQtukey, [](double a, double b, double c, double d) { return TukeyQuantile(a, d, c, b, 0); }},
};

#undef FLAGGED

} // namespace

double Bounds(double x, double lo, double hi)
{
    if (ISNA(x) || ISNA(lo) || ISNA(hi))
        return kNaValue;
    if (lo > hi)
        return Fail(kErrBoundsOrder);
    return x < lo ? lo : x > hi ? hi : x;
}

double EvalScalarFunction0(int code)
{
    static const CodeIndex<Fn0> index(kFunctions0, true);
    if (const Fn0 fn = index.Find(code))
        return fn();
    return BadCode(code, "distribution(", ")");
}

double EvalScalarFunction1(double x, int code)
{
    static const CodeIndex<Fn1> index(kFunctions1, true);
    if (const Fn1 fn = index.Find(code))
        return fn(x);
    return BadCode(code, "distribution(", ")");
}

double EvalScalarFunction2(double a, double b, int code)
{
    static const CodeIndex<Fn2> index(kFunctions2, true);
    if (const Fn2 fn = index.Find(code))
        return fn(a, b);
    return BadCode(code, "- distribution(", ")");
}

double EvalScalarFunction3(double a, double b, double c, int code)
{
    static const CodeIndex<Fn3> index(kFunctions3, false);
    if (const Fn3 fn = index.Find(code))
        return fn(a, b, c);
    return BadCode(code, "- distribution(", ")");
}

double EvalScalarFunction4(double a, double b, double c, double d, int code)
{
    static const CodeIndex<Fn4> index(kFunctions4, false);
    if (const Fn4 fn = index.Find(code))
        return fn(a, b, c, d);
    return BadCode(code, "- distribution ", "");
}
