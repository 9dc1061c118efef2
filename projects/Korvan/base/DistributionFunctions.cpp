#include "DistributionFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ArgumentChecks.h"
#include "BetaFunctions.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "IncompleteBeta.h"
#include "IncompleteGamma.h"
#include "NormalDistribution.h"
#include "ParametricDensities.h"
#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

// Both F degrees of freedom from here on: the normal approximation.
constexpr double kFNormalDf = 1000000.0;
// A degree of freedom is capped at this multiple of the other (F), or of
// t^2 (Student t).
constexpr double kDfCapRatio = 100000.0;
// Chi-square degrees of freedom from which the normal approximation holds.
constexpr double kChiSquareNormalDf = 1e14;
// Below this |t| the t probability is linear in t.
constexpr double kTLinearLimit = 0.01;
// exp(-709) is the last value kept above the double range's floor.
constexpr double kExpArgumentLimit = 709.0;
// Bound on the widening steps and on the bisection steps of the searches.
constexpr int kSearchSteps = 100;
// Half-width at which the continuous search has converged.
constexpr double kContinuousTolerance = 1e-8;

void SetErrorIfNone(int code)
{
    if (ErrorCode() == 0)
        SetError(code);
}

double SearchFailed()
{
    SetErrorIfNone(kErrPrecisionLoss);
    return kNaValue;
}

// I_x(a, b), or its upper tail, given x and its complement xc = 1 - x each
// formed by the caller without cancellation: the smaller of the two is
// passed on (with the parameters swapped for xc), so that 1 - x is never
// rounded where it carries all of the result's precision.
double IncompleteBetaOfPair(double x, double xc, double a, double b, bool upper)
{
    if (x <= 0.5)
        return IncompleteBeta(x, a, b, upper);
    return IncompleteBeta(xc, b, a, !upper);
}

// The bracketing and bisection shared by both searches. `discrete` selects
// integer steps and the integer end rule.
double QuantileSearch(QuantileCdf cdf, double p, double hi, double lo, double a, double b, bool discrete)
{
    if (ISNA(p) || ISNA(hi) || ISNA(lo) || ISNA(a) || ISNA(b) || ErrorCode() != 0)
        return kNaValue;
    double upperValue = cdf(hi, a, b);
    double lowerValue = cdf(lo, a, b);
    if (ISNA(upperValue) || ISNA(lowerValue))
        return kNaValue;
    if (p == upperValue)
        return hi;
    if (p == lowerValue)
        return lo;

    if (p > upperValue) {
        // hi is too low: move the bracket up.
        const double step = std::fabs(hi);
        for (int i = 0; i < kSearchSteps && p > upperValue; ++i) {
            const double next = discrete ? std::floor(std::fabs(hi) + hi) : hi + step;
            lo = hi;
            lowerValue = upperValue;
            hi = next;
            upperValue = cdf(next, a, b);
            if (ISNA(upperValue))
                return kNaValue;
        }
        if (p == upperValue)
            return hi;
        if (p > upperValue)
            return SearchFailed();
    }
    if (p < lowerValue) {
        // lo is too high: move the bracket down.
        if (lo == 0.0)
            return 0.0;
        const double step = std::fabs(lo);
        for (int i = 0; i < kSearchSteps && p < lowerValue; ++i) {
            const double next = discrete ? std::floor(lo - std::max(std::fabs(lo), 1.0)) : lo - step;
            hi = lo;
            upperValue = lowerValue;
            lo = next;
            lowerValue = cdf(next, a, b);
            if (ISNA(lowerValue))
                return kNaValue;
        }
        if (p == lowerValue)
            return lo;
        if (p < lowerValue)
            return SearchFailed();
    }
    if (ErrorCode() != 0)
        return kNaValue;

    for (int i = 0; i < kSearchSteps; ++i) {
        const double half = discrete ? std::floor((hi - lo) / 2.0) : (hi - lo) / 2.0;
        if (discrete ? half <= 0.0 : half <= kContinuousTolerance)
            break;
        const double mid = lo + half;
        const double value = cdf(mid, a, b);
        if (ISNA(value))
            return kNaValue;
        if (value == p)
            return mid;
        if (p < value) {
            hi = mid;
            upperValue = value;
        } else {
            lo = mid;
            lowerValue = value;
        }
    }
    if (discrete) {
        if (hi - lo == 1.0 && lowerValue < p && p < upperValue)
            return hi;
    } else if ((hi - lo) / 2.0 <= kContinuousTolerance) {
        return hi;
    }
    return SearchFailed();
}

} // namespace

double FCdf(double x, double df1, double df2, bool upper)
{
    if (ISNA(x))
        return kNaValue;
    if (CheckPositiveArg(df1) || CheckPositiveArg(df2))
        return kNaValue;
    if (x <= 0.0)
        return upper ? 1.0 : 0.0;
    if (df1 >= kFNormalDf && df2 >= kFNormalDf) {
        // Both in the millions: the unchecked form's normal approximation
        // with the exact mean and variance (the arguments are valid here).
        return FProb(x, df1, df2, upper);
    }
    const double d2 = std::min(df2, kDfCapRatio * df1);
    const double d1 = std::min(df1, kDfCapRatio * df2);
    const double denominator = d1 * x + d2;
    double r = IncompleteBetaOfPair(d2 / denominator, d1 * x / denominator, d2 / 2.0, d1 / 2.0, !upper);
    if (df1 > d1 && r > 0.0 && r < 1.0) {
        // F tends to df2 / chi-square(df2) as df1 grows without bound.
        const double h = ChiSquareCdf(df2 / x, df2, !upper);
        r = (r - h) * (d1 / df1) + h;
    }
    if (df2 > d2 && r > 0.0 && r < 1.0) {
        // df1 F tends to chi-square(df1) as df2 grows without bound.
        const double h = ChiSquareCdf(x * df1, df1, upper);
        r = (r - h) * (d2 / df2) + h;
    }
    return r;
}

double FCdfUpper(double x, double df1, double df2) { return FCdf(x, df1, df2, true); }

double TCdf(double t, double df, bool upper)
{
    if (ISNA(t))
        return kNaValue;
    if (CheckNonNegativeArg(df, false))
        return kNaValue;
    if (std::fabs(t) < kTLinearLimit) {
        if (t == 0.0)
            return 0.5;
        const double f0 = TPdf(0.0, df);
        if (ISNA(f0))
            return kNaValue;
        return upper ? 0.5 - f0 * t : 0.5 + f0 * t;
    }
    const double t2 = t * t;
    const double f = std::min(df, kDfCapRatio * t2);
    const double g = f / (f + t2);
    const double gc = t2 / (f + t2);
    // I_g(f/2, 1/2) is the two-sided tail P(|T| > |t|).
    double r;
    if (upper == (t < 0.0))
        r = 0.5 + 0.5 * IncompleteBetaOfPair(g, gc, f / 2.0, 0.5, true);
    else
        r = 0.5 * IncompleteBetaOfPair(g, gc, f / 2.0, 0.5, false);
    if (f < df) {
        // The capped value moves towards the normal limit with weight f/df.
        const double n = NormalCdf(t, upper);
        r = (r - n) * (f / df) + n;
    }
    return r;
}

double TTwoSidedPValue(double t, double df) { return 2.0 * TCdf(std::fabs(t), df, true); }

double ChiSquareCdf(double x, double df, bool upper)
{
    if (CheckPositiveArg(df) || CheckNonNegativeArg(x, false))
        return kNaValue;
    if (df < kChiSquareNormalDf)
        return IncompleteGammaRatio(df / 2.0, x / 2.0, upper);
    return NormalCdf((x - df) / std::sqrt(2.0 * df), upper);
}

double BinomialCdf(double x, double n, double p)
{
    if (ISNA(x))
        return kNaValue;
    if (CheckNonNegativeArg(n, true) || CheckProbabilityArg(p))
        return kNaValue;
    if (x < 0.0)
        return 0.0;
    if (x >= n || p == 0.0)
        return 1.0;
    if (p == 1.0)
        return 0.0;
    const double k = std::floor(x);
    return IncompleteBetaOfPair(1.0 - p, p, n - k, k + 1.0, false);
}

double BinomialLogCoef(double n, double k)
{
    if (CheckNonNegativeArg(n, true) || CheckNonNegativeArg(k, true))
        return kNaValue;
    if (k > n) {
        SetErrorIfNone(kErrIllegalFunctionCall);
        return kNaValue;
    }
    if (k == 0.0 || k == n)
        return 0.0;
    if (k == 1.0 || k == n - 1.0)
        return std::log(n);
    return LogFactorial(n) - LogFactorial(k) - LogFactorial(n - k);
}

double BinomialCoef(double n, double k)
{
    const double logCoef = BinomialLogCoef(n, k);
    if (ISNA(logCoef))
        return kNaValue;
    return std::floor(std::exp(logCoef) + 0.5);
}

double ExponentialCdf(double x, double mean, bool upper)
{
    if (ISNA(x))
        return kNaValue;
    if (CheckPositiveArg(mean))
        return kNaValue;
    if (upper)
        return ExponentialUpper(x, mean);
    return x <= 0.0 ? 0.0 : -std::expm1(-x / mean);
}

double ExponentialUpper(double x, double mean)
{
    if (ISNA(x))
        return kNaValue;
    if (CheckPositiveArg(mean))
        return kNaValue;
    if (x <= 0.0)
        return 1.0;
    const double z = x / mean;
    return z > kExpArgumentLimit ? 0.0 : std::exp(-z);
}

double ExtremeValueCdf(double x, bool upper)
{
    if (ISNA(x))
        return kNaValue;
    if (upper)
        return ExtremeValueUpper(x);
    return -std::expm1(-std::exp(x));
}

double ExtremeValueUpper(double x)
{
    if (ISNA(x))
        return kNaValue;
    return x > kExpArgumentLimit ? 0.0 : std::exp(-std::exp(x));
}

double GammaCdf(double x, double scale, double shape, bool upper)
{
    if (ISNA(x))
        return kNaValue;
    if (x <= 0.0)
        return upper ? 1.0 : 0.0;
    return IncompleteGammaRatio(shape, x / scale, upper);
}

double GedUpperTail(double x, double r)
{
    if (x != 0.0) {
        // (x sqrt(Gamma(3/r)/Gamma(1/r)))^r, bounded by sqrt of the largest
        // double so that it cannot overflow.
        const double logScale = 0.5 * (LogGamma(3.0 / r) - LogGamma(1.0 / r));
        const double bound = 0.5 * std::log(std::numeric_limits<double>::max());
        const double m = std::exp(std::min(r * (std::log(x) + logScale), bound));
        if (m != 0.0)
            return 0.5 * IncompleteGammaRatio(1.0 / r, m, true);
    }
    return 0.5 - GedPdf(x, r) * x;
}

double GedCdf(double x, double r, bool upper)
{
    if (ISNA(x) || CheckPositiveArg(r))
        return kNaValue;
    if (upper)
        return x >= 0.0 ? GedUpperTail(x, r) : 1.0 - GedUpperTail(-x, r);
    return x < 0.0 ? GedUpperTail(-x, r) : 1.0 - GedUpperTail(x, r);
}

double DiscreteQuantileSearch(QuantileCdf cdf, double p, double hi, double lo, double param1, double param2)
{
    return QuantileSearch(cdf, p, hi, lo, param1, param2, true);
}

double ContinuousQuantileSearch(QuantileCdf cdf, double p, double hi, double lo, double param1, double param2)
{
    return QuantileSearch(cdf, p, hi, lo, param1, param2, false);
}
