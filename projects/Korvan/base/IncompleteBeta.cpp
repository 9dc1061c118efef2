#include "IncompleteBeta.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ErrorFunction.h"
#include "IncompleteGamma.h"
#include "VectorKernels.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Four double epsilons: the relative change that ends the continued fraction.
constexpr double kFractionTolerance = 8.881784197001252e-16;
// Degrees of freedom from which FProb and ChiSquareProb approximate.
constexpr double kLargeDf = 1000000.0;
// FProb caps each degrees of freedom at this multiple of the other.
constexpr double kDfCapRatio = 100000.0;

} // namespace

double BetaContinuedFraction(double x, double a, double b)
{
    double am = 1.0;
    double bm = 1.0;
    double az = 1.0;
    double bz = 1.0 - (a + b) * x / (a + 1.0);
    for (int m = 1; m <= kBetaFractionMaxSteps; ++m) {
        const double t = 2.0 * m;
        const double even = m * (b - m) * x / ((a - 1.0 + t) * (a + t));
        const double ap = az + even * am;
        const double bp = bz + even * bm;
        const double odd = -(a + m) * (a + b + m) * x / ((a + 1.0 + t) * (a + t));
        const double app = ap + odd * az;
        const double bpp = bp + odd * bz;
        const double previous = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0;
        if (std::isnan(az))
            return kNaValue;
        if (std::fabs(az - previous) <= kFractionTolerance * std::fabs(az))
            return az;
    }
    return kNaValue;
}

double IncBetaRatioByLogNorm(double x, double a, double b, double logNorm, bool upper)
{
    const double front = std::exp(logNorm + a * std::log(x) + b * std::log(1.0 - x));
    if (x < (a + 1.0) / (a + b + 2.0)) {
        const double v = BetaContinuedFraction(x, a, b) * front / a;
        return upper ? 1.0 - v : v;
    }
    const double v = BetaContinuedFraction(1.0 - x, b, a) * front / b;
    return upper ? v : 1.0 - v;
}

double IncBetaRatio(double x, double a, double b, bool upper)
{
    if (x == 0.0)
        return upper ? 1.0 : 0.0;
    if (x == 1.0)
        return upper ? 0.0 : 1.0;
    if (x < 0.0 || x > 1.0 || a <= 0.0 || b <= 0.0)
        return std::numeric_limits<double>::quiet_NaN();
    if (a == kInfinity || b == kInfinity)
        return kNaValue;
    return IncBetaRatioByLogNorm(x, a, b, LnGamma(a + b) - LnGamma(a) - LnGamma(b), upper);
}

double FProb(double x, double df1, double df2, bool upper)
{
    if (x < 0.0 || df1 <= 0.0 || df2 <= 0.0)
        return kNaValue;
    if (df1 >= kLargeDf && df2 >= kLargeDf) {
        // F is then close to normal with the exact mean and variance.
        const double m = df2 / (df2 - 2.0);
        const double s = m * std::sqrt(2.0 * (df1 + df2 - 2.0) / ((df2 - 4.0) * df1));
        if (s > 0.0)
            return NormalTailProb((x - m) / s, upper);
        if (m > x)
            return upper ? 1.0 : 0.0;
        if (m == x)
            return 0.5;
        return upper ? 0.0 : 1.0;
    }
    const double d2 = std::min(df2, kDfCapRatio * df1);
    const double d1 = std::min(df1, kDfCapRatio * df2);
    const double e = d2 / (d1 * x + d2);
    double r = IncBetaRatio(e, d2 / 2.0, d1 / 2.0, !upper);
    if (df1 > d1 && r > 0.0 && r < 1.0) {
        // F tends to df2 / chi-square(df2) as df1 grows without bound.
        const double h = ChiSquareProb(df2 / x, df2, !upper);
        r = (r - h) * (d1 / df1) + h;
    }
    if (df2 > d2 && r > 0.0 && r < 1.0) {
        // df1 F tends to chi-square(df1) as df2 grows without bound.
        const double h = ChiSquareProb(x * df1, df1, upper);
        r = (r - h) * (d2 / df2) + h;
    }
    return r;
}
