#include "RandomDraws.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ArgumentChecks.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "InverseIncompleteGamma.h"
#include "LogisticFamily.h"
#include "QuantileFunctions.h"
#include "RandomGenerators.h"
#include "krvcommon.h"

namespace {

double U()
{
    return CurrentRndGen().Uniform();
}

// tan(pi U): a standard Cauchy deviate, the envelope of both rejection
// samplers below.
double CauchyDeviate()
{
    return std::tan(std::numbers::pi * U());
}

// Below this many trials the binomial draw simulates each trial.
constexpr double kBinomialTrialLimit = 25.0;
// From this mean on the Poisson draw samples by rejection.
constexpr double kPoissonRejectionMean = 12.0;

// Binomial(n, q) for q <= 1/2 and n >= 0 an integer.
double BinomialCount(double n, double q)
{
    if (n < kBinomialTrialLimit) {
        int count = 0;
        for (int trial = 0; trial < static_cast<int>(n); ++trial) {
            if (U() < q)
                ++count;
        }
        return count;
    }
    const double m = n * q;
    if (m < 1.0) {
        // Few successes expected: the Poisson(m) count by the product of
        // uniforms, capped at n.
        const double g = std::exp(-m);
        double t = 1.0;
        double j = 0.0;
        for (; j <= n; j += 1.0) {
            t *= U();
            if (t < g)
                break;
        }
        return std::min(j, n);
    }
    const double s = std::sqrt(2.0 * m * (1.0 - q));
    const double logNFact = LogGamma(n + 1.0);
    const double logQ = std::log(q);
    const double logP = std::log(1.0 - q);
    for (;;) {
        double y;
        double e;
        do {
            y = CauchyDeviate();
            e = s * y + m;
        } while (e < 0.0 || e >= n + 1.0);
        e = std::floor(e);
        const double t = 1.2 * s * (1.0 + y * y) *
                         std::exp(logNFact - LogGamma(e + 1.0) - LogGamma(n - e + 1.0) + e * logQ + (n - e) * logP);
        if (U() <= t)
            return e;
    }
}

} // namespace

double FDraw(double df1, double df2)
{
    return FQuantile(U(), df1, df2);
}

double TDraw(double df)
{
    return TQuantile(U(), df);
}

double BetaDraw(double a, double b)
{
    return BetaQuantile(U(), a, b);
}

double CauchyDraw(double location, double scale)
{
    return CauchyQuantile(U(), location, scale);
}

double ChiSquareDraw(double df)
{
    return ChiSquareQuantile(U(), df);
}

double ExponentialDraw(double mean)
{
    return ExponentialQuantile(U(), mean);
}

double ExtremeDraw()
{
    return CLogLog(U());
}

double GammaDraw(double scale, double shape)
{
    return GammaQuantile(U(), scale, shape);
}

double GedDraw(double r)
{
    return GedQuantile(U(), r);
}

double LaplaceDraw()
{
    return LaplaceQuantile(U());
}

double LogisticDraw()
{
    return Logit(U());
}

double ParetoDraw(double k, double alpha)
{
    return ParetoQuantile(U(), k, alpha);
}

double UniformDraw(double lo, double hi)
{
    return ScaleUniform(U(), lo, hi);
}

double WeibullDraw(double b, double c)
{
    return WeibullQuantile(U(), b, c);
}

double LogNormalDraw(double mu, double sigma)
{
    const double z = CurrentRndGen().Normal();
    return std::exp(z * sigma + mu);
}

double BinomialDraw(double n, double p)
{
    if (CheckNonNegativeArg(n, true) || CheckProbabilityArg(p))
        return dNA;
    if (p > 0.5)
        return n - BinomialCount(n, 1.0 - p);
    return BinomialCount(n, p);
}

double PoissonDraw(double lambda)
{
    if (CheckPositiveArg(lambda))
        return dNA;
    if (lambda < kPoissonRejectionMean) {
        const double g = std::exp(-lambda);
        double t = U();
        double k = 0.0;
        while (g < t) {
            k += 1.0;
            t *= U();
        }
        return k;
    }
    const double s = std::sqrt(2.0 * lambda);
    const double logLambda = std::log(lambda);
    const double c = lambda * logLambda - LogGamma(lambda + 1.0);
    for (;;) {
        double y;
        do {
            y = CauchyDeviate();
        } while (s * y + lambda < 0.0);
        const double e = std::floor(s * y + lambda);
        const double t = 0.9 * (1.0 + y * y) * std::exp(e * logLambda - LogGamma(e + 1.0) - c);
        if (U() <= t)
            return e;
    }
}

double NegBinomialDraw(double n, double p)
{
    if (CheckPositiveArg(n) || CheckProbabilityArg(p))
        return dNA;
    if (p == 0.0) {
        if (ErrorCode() == 0)
            SetError(kErrProbabilityArg);
        return dNA;
    }
    double successes = 0.0;
    double failures = 0.0;
    while (successes < n) {
        if (U() <= p)
            successes += 1.0;
        else
            failures += 1.0;
    }
    return failures;
}

double RandomIntUpTo(double n)
{
    if (CheckPositiveArg(n))
        return dNA;
    double r;
    do {
        r = std::floor(U() * (n + 1.0));
    } while (r == n + 1.0);
    return r;
}
