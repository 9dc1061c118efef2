#include "QuantileFunctions.h"

#include <algorithm>
#include <cmath>

#include "AccurateElementary.h"
#include "ArgumentChecks.h"
#include "BetaFunctions.h"
#include "DistributionFunctions.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "IncompleteGamma.h"
#include "InverseIncompleteGamma.h"
#include "NormalDistribution.h"
#include "ParametricDensities.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr int kErrOverflow = 60;
constexpr double kSmallestNormal = 2.2250738585072014e-308;
// Degrees of freedom beyond which the t and F quantiles blend towards their
// limits instead of inverting the incomplete beta directly.
constexpr double kTDfCap = 100000.0;
constexpr double kFDfCap = 1000000.0;

// NA for p = 1 with error 60 (an infinite quantile); true when handled.
bool InfiniteAtOne(double p, double& result)
{
    if (p != 1.0)
        return false;
    SetError(kErrOverflow);
    result = kNaValue;
    return true;
}

// The ends of a quantile on [0, infinity): p = 1 as above, p = 0 gives 0.
bool AtTheEnds(double p, double& result)
{
    if (InfiniteAtOne(p, result))
        return true;
    result = 0.0;
    return p == 0.0;
}

double OrNA(double x) { return ISNA(x) ? kNaValue : x; }

// The Poisson distribution function in the shape the quantile search calls.
double PoissonCdfOfMean(double k, double lambda, double /*unused*/) { return PoissonCdf(k, lambda); }

// The AS 91 start for df <= 0.32: Newton steps on a rational approximation
// of the lower tail, to 1% relative.
double SmallDfStart(double p, double c, double g)
{
    const double a = Log1p(-p);
    double ch = 0.4;
    for (int step = 0; step < 1000; ++step) {
        const double q = ch;
        const double p1 = 1.0 + ch * (4.67 + ch);
        const double p2 = ch * (6.73 + ch * (6.66 + ch));
        const double t = -0.5 + (4.67 + 2.0 * ch) / p1 - (6.73 + ch * (13.32 + 3.0 * ch)) / p2;
        ch -= (1.0 - std::exp(a + g + 0.5 * ch + (c - 1.0) * std::log(2.0)) * p2 / p1) / t;
        if (std::fabs(q / ch - 1.0) <= 0.01)
            break;
    }
    return ch;
}

} // namespace

double TQuantile(double p, double df)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(df))
        return kNaValue;
    if (p == 0.5)
        return 0.0;
    if (p == 0.0 || p == 1.0)
        return kNaValue;
    const double f = std::min(df, kTDfCap);
    int complemented = 0;
    const double g = InverseIncompleteBeta(2.0 * std::min(p, 1.0 - p), f / 2.0, 0.5, &complemented);
    if (ISNA(g))
        return kNaValue;
    double t;
    if (complemented) {
        if (!(g < 1.0))
            return kNaValue;
        t = std::sqrt(g * f / (1.0 - g));
    } else {
        if (!(g >= kSmallestNormal))
            return kNaValue;
        t = std::sqrt((1.0 - g) * f / g);
    }
    if (p <= 0.5)
        t = -t;
    if (df > kTDfCap) {
        const double z = NormalQuantile(p);
        return z + (t - z) * (kTDfCap / df);
    }
    return t;
}

double ChiSquareQuantile(double p, double df)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(df))
        return kNaValue;
    double result;
    if (AtTheEnds(p, result))
        return result;
    if (df >= 1e14)
        return OrNA(NormalQuantile(p) * std::sqrt(df) * std::sqrt(2.0) + df);
    const double c = df / 2.0;
    const double g = LogGamma(c);
    if (ISNA(g))
        return kNaValue;
    const double cm1 = c - 1.0;
    double ch;
    if (df < -1.24 * std::log(p)) {
        ch = std::pow(p * c * std::exp(g + c * std::log(2.0)), 1.0 / c);
        if (ISNA(ch))
            return kNaValue;
        if (ch < 5e-7)
            return ch;
    } else if (df > 0.32) {
        const double z = NormalQuantile(p);
        if (ISNA(z))
            return kNaValue;
        const double w = 0.222222 / df;
        ch = df * std::pow(z * std::sqrt(w) + 1.0 - w, 3.0);
        if (ch > 2.2 * df + 6.0)
            ch = -2.0 * (Log1p(-p) - cm1 * std::log(ch / 2.0) + g);
    } else {
        ch = SmallDfStart(p, c, g);
    }
    // Seventh-order Taylor steps. The residual is taken on the smaller tail:
    // above p = 0.5, p - P equals Q - (1 - p) with 1 - p exact, where p - P
    // would cancel to nothing near p = 1.
    const bool upperTail = p > 0.5;
    const double q = 1.0 - p;
    for (int step = 0; step < 50; ++step) {
        // From a start far from the root (the cube-root start deep in the
        // lower tail) the high-order step can overshoot to a negative or
        // infinite value; the guarded inversion of the gamma ratio settles
        // from any start.
        if (!(ch > 0.0 && std::isfinite(ch)))
            return OrNA(2.0 * InvIncGamma(c, p, q));
        const double previous = ch;
        double lowerRatio = 0.0, upperRatio = 0.0;
        IncGammaPQ(c, ch / 2.0, lowerRatio, upperRatio);
        const double p2 = upperTail ? upperRatio - q : p - lowerRatio;
        const double t = p2 * std::exp(c * std::log(2.0) + g + ch / 2.0 - cm1 * std::log(ch));
        const double b = t / ch;
        const double a = t / 2.0 - b * cm1;
        const double s1 = (210.0 + a * (140.0 + a * (105.0 + a * (84.0 + a * (70.0 + 60.0 * a))))) / 420.0;
        const double s2 = (420.0 + a * (735.0 + a * (966.0 + a * (1141.0 + 1278.0 * a)))) / 2520.0;
        const double s3 = (210.0 + a * (462.0 + a * (707.0 + 932.0 * a))) / 2520.0;
        const double s4 = (252.0 + a * (672.0 + 1182.0 * a) + cm1 * (294.0 + a * (889.0 + 1740.0 * a))) / 5040.0;
        const double s5 = (84.0 + 2264.0 * a + cm1 * (1175.0 + 606.0 * a)) / 2520.0;
        const double s6 = (120.0 + cm1 * (346.0 + 127.0 * cm1)) / 5040.0;
        ch += t * (1.0 + t * s1 / 2.0 - b * cm1 * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
        if (std::fabs(previous / ch - 1.0) < 5e-7)
            return ch;
    }
    return OrNA(2.0 * InvIncGamma(c, p, q));
}

double FQuantile(double p, double df1, double df2)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(df1) || CheckPositiveArg(df2))
        return kNaValue;
    double result;
    if (AtTheEnds(p, result))
        return result;
    if (df1 > kFDfCap && df2 > kFDfCap) {
        const double g = df2 / (df2 - 2.0);
        const double h = g * std::sqrt(2.0 * (df1 + df2 - 2.0) / ((df2 - 4.0) * df1));
        return OrNA(NormalQuantile(p) * h + g);
    }
    const double f1 = std::min(df1, kFDfCap);
    const double f2 = std::min(df2, kFDfCap);
    int complemented = 0;
    const double l = InverseIncompleteBeta(p, f1 / 2.0, f2 / 2.0, &complemented);
    if (ISNA(l))
        return kNaValue;
    const double F = complemented ? (1.0 - l) * (f2 / f1) / l : (f2 / f1) * l / (1.0 - l);
    if (df1 > f1) {
        const double m = df2 / ChiSquareQuantile(1.0 - p, df2);
        return OrNA(m + (F - m) * (f1 / df1));
    }
    if (df2 > f2) {
        const double m = ChiSquareQuantile(p, df1) / df1;
        return OrNA(m + (F - m) * (f2 / df2));
    }
    return OrNA(F);
}

double BetaQuantile(double p, double a, double b)
{
    return InverseIncompleteBeta(p, a, b, nullptr);
}

double BinomialQuantile(double p, double n, double q)
{
    if (CheckProbabilityArg(p) || CheckNonNegativeArg(n, true) || CheckProbabilityArg(q))
        return kNaValue;
    if (q == 0.0)
        return 0.0;
    if (q == 1.0)
        return n;
    if (p == 0.0)
        return 0.0;
    if (p == 1.0)
        return n;
    if (BinomialPmf(0.0, n, q) > p)
        return 0.0;
    if (BinomialPmf(n, n, q) > 1.0 - p)
        return n;
    double t = std::floor(std::sqrt((1.0 - q) * n * q) * NormalQuantile(p) + 0.5 + n * q);
    if (ISNA(t))
        return kNaValue;
    t = std::max(t - 1.0, 0.0);
    return DiscreteQuantileSearch(BinomialCdf, p, std::min(t + 1.0, n), t, n, q);
}

double ExponentialQuantile(double p, double m)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(m))
        return kNaValue;
    double result;
    if (AtTheEnds(p, result))
        return result;
    return -Log1p(-p) * m;
}

double GedQuantile(double p, double r)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(r))
        return kNaValue;
    if (p == 0.5)
        return 0.0;
    constexpr double kEpsilon = 2.220446049250313e-16;
    constexpr int kMaxSteps = 200;
    double x = 0.0;
    for (int step = 1;; ++step) {
        const double d = GedCdf(x, r, false) - p;
        if (ErrorCode() != 0)
            return kNaValue;
        const double f = GedPdf(x, r);
        const double next = x - d / f;
        // The tolerance widens slowly after 30 steps, for shapes where the
        // last digits of the distribution function keep the step alive.
        const double e = (step <= 30 ? 1.0 : (step - 25) / 5.0) * kEpsilon;
        if (std::fabs(d) <= e || std::fabs(d / f / next) <= e || step >= kMaxSteps || ISNA(next))
            return OrNA(next);
        x = next;
    }
}

double LogNormalQuantile(double p, double mu, double sigma)
{
    if (CheckPositiveArg(sigma))
        return kNaValue;
    const double z = NormalQuantile(p);
    if (ISNA(z))
        return kNaValue;
    return OrNA(std::exp(z * sigma + mu));
}

double NegBinomialQuantile(double p, double n, double q)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(n) || CheckProbabilityArg(q))
        return kNaValue;
    if (p == 1.0 || p == 0.0 || q == 0.0) {
        SetError(kErrOverflow);
        return kNaValue;
    }
    if (q == 1.0)
        return 0.0;
    const double mean = (1.0 - q) * n / q;
    double o = std::floor(std::sqrt(mean / q) * NormalQuantile(p) + mean);
    if (ISNA(o))
        return kNaValue;
    o = std::max(o - 1.0, 0.0);
    // The mean is rarely a whole number; the search's bracket must hold two
    // whole ends for its last step to land on neighbouring integers.
    return DiscreteQuantileSearch(NegBinomialCdf, p, std::ceil(o + mean), o, n, q);
}

double ParetoQuantile(double p, double k, double alpha)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(k) || CheckPositiveArg(alpha))
        return kNaValue;
    double result;
    if (InfiniteAtOne(p, result))
        return result;
    // (1 - p)^(-1/alpha) through log1p, so that a small p keeps its digits.
    return OrNA(k * std::exp(-Log1p(-p) / alpha));
}

double PoissonQuantile(double p, double lambda)
{
    if (CheckProbabilityArg(p) || CheckPositiveArg(lambda))
        return kNaValue;
    if (p == 0.0 || p == 1.0)
        SetError(kErrOverflow);
    if (ErrorCode() != 0)
        return kNaValue;
    double g = std::floor(NormalQuantile(p) * std::sqrt(lambda) + lambda);
    if (ISNA(g))
        return kNaValue;
    g = std::max(g - 1.0, 0.0);
    return DiscreteQuantileSearch(PoissonCdfOfMean, p, g + 1.0, g, lambda, 0.0);
}

double ScaleUniform(double p, double lo, double hi)
{
    if (CheckProbabilityArg(p) || ISNA(lo) || ISNA(hi))
        return kNaValue;
    if (lo >= hi) {
        SetError(kErrUniformLimits);
        return kNaValue;
    }
    return lo + (hi - lo) * p;
}

double WeibullQuantile(double p, double b, double c)
{
    if (CheckPositiveArg(c) || CheckPositiveArg(b) || CheckProbabilityArg(p))
        return kNaValue;
    double result;
    if (AtTheEnds(p, result))
        return result;
    return OrNA(std::exp((std::log(-Log1p(-p)) + c * std::log(b)) / c));
}
