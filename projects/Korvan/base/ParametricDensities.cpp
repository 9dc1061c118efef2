#include "ParametricDensities.h"

#include <cfloat>
#include <cmath>
#include <numbers>

#include "AccurateElementary.h"
#include "ArgumentChecks.h"
#include "BetaFunctions.h"
#include "DistributionFunctions.h"
#include "ErrorFunction.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "IncompleteGamma.h"
#include "NormalDistribution.h"
#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

constexpr int kErrOverflow = 60;
constexpr double kInvSqrt2Pi = 0.3989422804014327;
// Below this t = x^2/df the t density takes log(1 + t) as t - t^2/2.
constexpr double kTSeriesLimit = 1e-5;
// From here on the t density's gamma ratio takes its large-df limit.
constexpr double kTLargeDf = 10000000.0;

bool Fails(int code)
{
    if (ErrorCode() == 0)
        SetError(code);
    return true;
}

// exp(m) for a log density m: 0 below -708, error 60 above 709. Only a NaN
// m gives NA; m = -infinity (a density far below the double range) gives 0.
double ExpOfLogDensity(double m)
{
    if (std::isnan(m))
        return kNaValue;
    if (m < -708)
        return 0.0;
    if (m > 709) {
        Fails(kErrOverflow);
        return kNaValue;
    }
    return std::exp(m);
}

// a log b, taken as 0 when a is 0 whatever b is (a probability of 0 raised
// to the power 0 contributes the factor 1).
double TimesLog(double a, double b) { return a == 0 ? 0.0 : a * std::log(b); }

bool IsWhole(double x) { return std::floor(x) == x; }

// log r + log 1/2 + log Gamma(3/r)/2 - 1.5 log Gamma(1/r) - |x / s|^r, the
// GED log density with s chosen for unit variance; a power that would
// overflow is held at the logarithm of the largest double.
double GedLogDensity(double x, double r)
{
    const double e = LogGamma(3.0 / r);
    const double f = LogGamma(1.0 / r);
    double g = 0.0;
    if (x != 0) {
        const double l = (e - f) / 2.0;
        const double t = (std::log(std::fabs(x)) + l) * r;
        const double logMax = std::log(DBL_MAX);
        g = t > logMax ? logMax : std::exp(t);
    }
    return std::log(r) + std::log(0.5) + e / 2.0 - 1.5 * f - g;
}

} // namespace

double FPdf(double x, double df1, double df2)
{
    if (ISNA(x) || CheckPositiveArg(df1) || CheckPositiveArg(df2))
        return kNaValue;
    if (x <= 0)
        return 0.0;
    const double half1 = df1 / 2.0;
    const double half2 = df2 / 2.0;
    double m = LogGamma(half1 + half2) - LogGamma(half1) - LogGamma(half2);
    if (ErrorCode() != 0)
        return kNaValue;
    m += half2 * std::log(df2) + half1 * std::log(df1) + (half1 - 1.0) * std::log(x) -
         (half1 + half2) * std::log(df1 * x + df2);
    return ExpOfLogDensity(m);
}

double TPdf(double x, double df)
{
    if (CheckPositiveArg(df) || ISNA(x))
        return kNaValue;
    double g = x * x / df;
    g = std::fabs(g) >= kTSeriesLimit ? std::log(g + 1.0) : g - g * g / 2.0;
    double l = (df + 1.0) * g;
    if (df < kTLargeDf)
        l += std::log(df) + 2.0 * (LnGamma(df / 2.0) - LnGamma(df / 2.0 + 0.5));
    else
        l += std::numbers::ln2;
    return ExpOfLogDensity(-(std::log(std::numbers::pi) + l) / 2.0);
}

double BetaPdf(double x, double a, double b)
{
    if (ISNA(x))
        return kNaValue;
    if (x <= 0 || x >= 1)
        return 0.0;
    return std::exp((a - 1.0) * std::log(x) + (b - 1.0) * std::log(1.0 - x) - LogBeta(a, b));
}

double BinomialPmf(double k, double n, double p)
{
    if (ISNA(k) || CheckNonNegativeArg(n, true) || CheckProbabilityArg(p))
        return kNaValue;
    if (k < 0 || k > n || !IsWhole(k))
        return 0.0;
    // At p = 0 or 1 the outcome is certain: the zero power of log 0 counts
    // as the factor 1.
    return std::exp(BinomialLogCoef(n, k) + TimesLog(k, p) + TimesLog(n - k, 1.0 - p));
}

double ChiSquarePdf(double x, double df)
{
    if (ISNA(x) || CheckPositiveArg(df))
        return kNaValue;
    if (x <= 0)
        return 0.0;
    return GammaPdf(x, 2.0, df / 2.0);
}

double ExponentialPdf(double x, double m)
{
    if (ISNA(x) || CheckPositiveArg(m))
        return kNaValue;
    if (x < 0)
        return 0.0;
    return std::exp(-std::log(m) - x / m);
}

double GammaPdf(double x, double b, double c)
{
    if (ISNA(x) || CheckPositiveArg(b) || CheckPositiveArg(c))
        return kNaValue;
    if (x <= 0)
        return 0.0;
    return std::exp((c - 1.0) * std::log(x) - x / b - c * std::log(b) - LogGamma(c));
}

double GedPdf(double x, double r)
{
    if (ISNA(x) || CheckPositiveArg(r))
        return kNaValue;
    return std::exp(GedLogDensity(x, r));
}

double GedLogPdf(double x, double r)
{
    if (ISNA(x) || CheckPositiveArg(r))
        return kNaValue;
    return GedLogDensity(x, r);
}

double LogNormalPdf(double x, double mu, double sigma)
{
    if (ISNA(x) || CheckPositiveArg(sigma))
        return kNaValue;
    if (x <= 0)
        return 0.0;
    const double z = (std::log(x) - mu) / sigma;
    const double e = std::exp(-z * z / 2.0);
    // With e = 0 the product x sigma may have underflowed as well.
    return e == 0 ? 0.0 : e * kInvSqrt2Pi / (x * sigma);
}

double LogNormalCdf(double x, double mu, double sigma, int upper)
{
    if (ISNA(x) || CheckPositiveArg(sigma))
        return kNaValue;
    if (x <= 0)
        return upper ? 1.0 : 0.0;
    return NormalCdf((std::log(x) - mu) / sigma, upper);
}

double NegBinomialPmf(double k, double n, double p)
{
    if (ISNA(k) || CheckPositiveArg(n) || CheckProbabilityArg(p) || (p == 0 && Fails(kErrProbabilityArg)))
        return kNaValue;
    if (k < 0 || !IsWhole(k))
        return 0.0;
    // Every trial succeeds: no failures at all. (log(1 - p) is log 0 here.)
    if (p == 1)
        return k == 0 ? 1.0 : 0.0;
    return std::exp(LogGamma(k + n) - LogGamma(n) - LogGamma(k + 1.0) + n * std::log(p) + k * Log1p(-p));
}

double NegBinomialCdf(double x, double n, double p)
{
    if (ISNA(x) || CheckPositiveArg(n) || CheckProbabilityArg(p) || (p == 0 && Fails(kErrProbabilityArg)))
        return kNaValue;
    if (x < 0)
        return 0.0;
    return IncompleteBeta(p, n, std::floor(x) + 1.0, false);
}

double ParetoPdf(double x, double k, double alpha)
{
    if (CheckPositiveArg(k) || CheckPositiveArg(alpha))
        return kNaValue;
    if (x < k)
        return 0.0;
    const double num = std::pow(k, alpha);
    const double den = std::pow(x, alpha + 1.0);
    if (std::isfinite(num) && std::isfinite(den) && num >= DBL_MIN && den >= DBL_MIN)
        return alpha * (num / den);
    // k^alpha or x^(alpha + 1) is out of range on its own; their ratio
    // need not be.
    return alpha / x * std::pow(k / x, alpha);
}

double ParetoCdf(double x, double k, double alpha, int upper)
{
    if (CheckPositiveArg(k) || CheckPositiveArg(alpha))
        return kNaValue;
    if (upper)
        return ParetoSurvival(x, k, alpha);
    if (x < k)
        return 0.0;
    return -RatioPowM1(k, x, alpha);
}

double ParetoSurvival(double x, double k, double alpha)
{
    if (CheckPositiveArg(k) || CheckPositiveArg(alpha))
        return kNaValue;
    if (x < k)
        return 1.0;
    return std::pow(k / x, alpha);
}

double PoissonPmf(double k, double lambda)
{
    if (ISNA(k) || CheckPositiveArg(lambda))
        return kNaValue;
    if (k < 0 || !IsWhole(k))
        return 0.0;
    if (k == 0)
        return std::exp(-lambda);
    if (k == 1)
        return std::exp(std::log(lambda) - lambda);
    return std::exp(k * std::log(lambda) - lambda - LogFactorial(k));
}

double PoissonCdf(double k, double lambda)
{
    if (ISNA(k) || CheckPositiveArg(lambda))
        return kNaValue;
    if (k <= 0)
        return PoissonPmf(k, lambda);
    // P(X <= k) = Q(floor(k) + 1, lambda).
    return IncompleteGammaRatio(std::floor(k + 1.0), lambda, 1);
}

namespace {

// The checks of the uniform family: true (give NA) for an NA argument and
// for lo >= hi (632).
bool UniformArgsFail(double x, double lo, double hi)
{
    if (ISNA(x) || ISNA(lo) || ISNA(hi))
        return true;
    return lo >= hi && Fails(kErrUniformLimits);
}

bool WeibullArgsFail(double x, double b, double c)
{
    return CheckPositiveArg(c) || CheckPositiveArg(b) || ISNA(x);
}

} // namespace

double UniformPdf(double x, double lo, double hi)
{
    if (UniformArgsFail(x, lo, hi))
        return kNaValue;
    if (x < lo || x > hi)
        return 0.0;
    return 1.0 / (hi - lo);
}

double UniformCdf(double x, double lo, double hi)
{
    if (UniformArgsFail(x, lo, hi))
        return kNaValue;
    if (x <= lo)
        return 0.0;
    if (x >= hi)
        return 1.0;
    return (x - lo) / (hi - lo);
}

double WeibullPdf(double x, double b, double c)
{
    if (WeibullArgsFail(x, b, c))
        return kNaValue;
    if (x <= 0)
        return 0.0;
    return std::exp(std::log(c) - c * std::log(b) + (c - 1.0) * std::log(x) - std::pow(x / b, c));
}

double WeibullCdf(double x, double b, double c, int upper)
{
    if (WeibullArgsFail(x, b, c))
        return kNaValue;
    if (upper)
        return WeibullSurvival(x, b, c);
    if (x <= 0)
        return 0.0;
    return -std::expm1(-std::pow(x / b, c));
}

double WeibullSurvival(double x, double b, double c)
{
    if (WeibullArgsFail(x, b, c))
        return kNaValue;
    if (x <= 0)
        return 1.0;
    return std::exp(-std::pow(x / b, c));
}
