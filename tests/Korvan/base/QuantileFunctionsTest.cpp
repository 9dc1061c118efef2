#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ArgumentChecks.h"
#include "BetaFunctions.h"
#include "DistributionFunctions.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "NormalDistribution.h"
#include "ParametricDensities.h"
#include "QuantileFunctions.h"
#include "ReferenceTable.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class QuantileFunctionsTest : public SpecialFunctionTest {};

// Rows: NAME CLASS ARGS... QUANTILE, computed at 60 digits from the exact
// double p (the upper tail from the exact 1 - p).
TEST_F(QuantileFunctionsTest, MatchesReferenceValues)
{
    // The t quantile inherits the inverse incomplete beta's accuracy rule,
    // which at large degrees of freedom ends near 3e-11 relative.
    static const ReferenceFunction functions[] = {
        {"TQuantile", 2, [](const double* v) { return TQuantile(v[0], v[1]); }, 5e-11, kTailTolerance},
        {"ChiSquareQuantile", 2, [](const double* v) { return ChiSquareQuantile(v[0], v[1]); }, kBodyTolerance,
         kTailTolerance},
        {"FQuantile", 3, [](const double* v) { return FQuantile(v[0], v[1], v[2]); }, kBodyTolerance,
         kTailTolerance},
        {"BetaQuantile", 3, [](const double* v) { return BetaQuantile(v[0], v[1], v[2]); }, kBodyTolerance,
         kTailTolerance},
        {"GedQuantile", 2, [](const double* v) { return GedQuantile(v[0], v[1]); }, kBodyTolerance, kTailTolerance},
        {"ExponentialQuantile", 2, [](const double* v) { return ExponentialQuantile(v[0], v[1]); }, kBodyTolerance,
         kTailTolerance},
        {"LogNormalQuantile", 3, [](const double* v) { return LogNormalQuantile(v[0], v[1], v[2]); },
         kBodyTolerance, kTailTolerance},
        {"ParetoQuantile", 3, [](const double* v) { return ParetoQuantile(v[0], v[1], v[2]); }, kBodyTolerance,
         kTailTolerance},
        {"WeibullQuantile", 3, [](const double* v) { return WeibullQuantile(v[0], v[1], v[2]); }, kBodyTolerance,
         kTailTolerance},
        {"BinomialQuantile", 3, [](const double* v) { return BinomialQuantile(v[0], v[1], v[2]); }, 0.0, 0.0},
        {"NegBinomialQuantile", 3, [](const double* v) { return NegBinomialQuantile(v[0], v[1], v[2]); }, 0.0, 0.0},
        {"PoissonQuantile", 2, [](const double* v) { return PoissonQuantile(v[0], v[1]); }, 0.0, 0.0},
    };
    CheckReferenceTable("quantiles.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

// cdf(quantile(p)) = p for the continuous families, on the smaller tail.
TEST_F(QuantileFunctionsTest, RoundTripsThroughTheDistributionFunctions)
{
    struct Family {
        const char* name;
        double (*quantile)(double p);
        double (*cdf)(double x, bool upper);
    };
    static const Family families[] = {
        {"t(3.5)", [](double p) { return TQuantile(p, 3.5); }, [](double x, bool u) { return TCdf(x, 3.5, u); }},
        {"chi-square(7)", [](double p) { return ChiSquareQuantile(p, 7.0); },
         [](double x, bool u) { return ChiSquareCdf(x, 7.0, u); }},
        {"F(4, 9)", [](double p) { return FQuantile(p, 4.0, 9.0); },
         [](double x, bool u) { return FCdf(x, 4.0, 9.0, u); }},
        {"beta(2.5, 0.8)", [](double p) { return BetaQuantile(p, 2.5, 0.8); },
         [](double x, bool u) { return IncompleteBeta(x, 2.5, 0.8, u ? 1 : 0); }},
        {"GED(1.3)", [](double p) { return GedQuantile(p, 1.3); }, [](double x, bool u) { return GedCdf(x, 1.3, u); }},
        {"exponential(2)", [](double p) { return ExponentialQuantile(p, 2.0); },
         [](double x, bool u) { return ExponentialCdf(x, 2.0, u); }},
        {"Weibull(2, 1.5)", [](double p) { return WeibullQuantile(p, 2.0, 1.5); },
         [](double x, bool u) { return WeibullCdf(x, 2.0, 1.5, u ? 1 : 0); }},
        {"lognormal(0.5, 2)", [](double p) { return LogNormalQuantile(p, 0.5, 2.0); },
         [](double x, bool u) { return LogNormalCdf(x, 0.5, 2.0, u ? 1 : 0); }},
    };
    for (const Family& family : families) {
        for (double p : {1e-9, 0.003, 0.2, 0.45, 0.55, 0.9, 0.99999}) {
            SCOPED_TRACE(testing::Message() << family.name << " at p = " << p);
            const bool upper = p > 0.5;
            const double back = family.cdf(family.quantile(p), upper);
            EXPECT_TRUE(RelativelyClose(back, upper ? 1.0 - p : p, 1e-9));
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

// Deep in the lower tail at moderate degrees of freedom the cube-root start
// lies far below the root and the Taylor step used to overshoot to a
// negative value; within a few units of p = 1 the lower ratio cannot
// resolve p - P. A dense grid over both regions must round-trip.
TEST_F(QuantileFunctionsTest, ChiSquareRoundTripsInTheFarTails)
{
    for (double df = 20.0; df <= 80.0; df += 0.5) {
        for (double p = 1e-8; p >= 1e-16; p *= 0.3) {
            SCOPED_TRACE(testing::Message() << "p = " << p << ", df = " << df);
            EXPECT_TRUE(RelativelyClose(ChiSquareCdf(ChiSquareQuantile(p, df), df, false), p, 1e-12));
            ASSERT_EQ(ErrorCode(), 0);
        }
    }
    for (double df : {0.3, 1.11, 2.0, 7.5, 33.0}) {
        for (int ulps = 1; ulps <= 4096; ulps *= 2) {
            const double q = ulps * 0x1p-53;
            SCOPED_TRACE(testing::Message() << "1 - p = " << q << ", df = " << df);
            EXPECT_TRUE(RelativelyClose(ChiSquareCdf(ChiSquareQuantile(1.0 - q, df), df, true), q, 1e-12));
            ASSERT_EQ(ErrorCode(), 0);
        }
    }
}

// The discrete quantile is the smallest k whose distribution function
// reaches p.
TEST_F(QuantileFunctionsTest, DiscreteQuantilesAreSmallestReachingValue)
{
    for (double p : {0.01, 0.3, 0.5, 0.8, 0.995}) {
        SCOPED_TRACE(p);
        const double b = BinomialQuantile(p, 25.0, 0.3);
        EXPECT_GE(BinomialCdf(b, 25.0, 0.3), p);
        EXPECT_LT(BinomialCdf(b - 1.0, 25.0, 0.3), p);
        const double k = PoissonQuantile(p, 12.5);
        EXPECT_GE(PoissonCdf(k, 12.5), p);
        EXPECT_LT(PoissonCdf(k - 1.0, 12.5), p);
        const double m = NegBinomialQuantile(p, 4.5, 0.35);
        EXPECT_GE(NegBinomialCdf(m, 4.5, 0.35), p);
        EXPECT_LT(NegBinomialCdf(m - 1.0, 4.5, 0.35), p);
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(QuantileFunctionsTest, ArgumentsEndsAndLimits)
{
    const double tCauchy = std::tan(0.475 * std::numbers::pi);
    const CallCase cases[] = {
        {"t median", [] { return TQuantile(0.5, 3.0); }, false, 0.0, 0},
        {"t Cauchy", [] { return TQuantile(0.975, 1.0); }, false, tCauchy, 0},
        {"t p = 0", [] { return TQuantile(0.0, 3.0); }, true, 0.0, 0},
        {"t p = 1", [] { return TQuantile(1.0, 3.0); }, true, 0.0, 0},
        {"t df = 0", [] { return TQuantile(0.3, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"t NA df", [] { return TQuantile(0.3, kNaN); }, true, 0.0, 0},
        {"t p > 1", [] { return TQuantile(1.2, 3.0); }, true, 0.0, kErrProbabilityArg},
        {"chi-square p = 1", [] { return ChiSquareQuantile(1.0, 3.0); }, true, 0.0, 60},
        {"chi-square p = 0", [] { return ChiSquareQuantile(0.0, 3.0); }, false, 0.0, 0},
        {"chi-square df < 0", [] { return ChiSquareQuantile(0.5, -1.0); }, true, 0.0, kErrNonNegativeArg},
        {"F p = 1", [] { return FQuantile(1.0, 3.0, 4.0); }, true, 0.0, 60},
        {"F p = 0", [] { return FQuantile(0.0, 3.0, 4.0); }, false, 0.0, 0},
        {"F df2 = 0", [] { return FQuantile(0.5, 3.0, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"beta b = 0", [] { return BetaQuantile(0.5, 1.0, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"beta median", [] { return BetaQuantile(0.5, 2.0, 2.0); }, false, 0.5, 0},
        {"binomial median", [] { return BinomialQuantile(0.5, 10.0, 0.5); }, false, 5.0, 0},
        {"binomial q = 1", [] { return BinomialQuantile(0.01, 10.0, 1.0); }, false, 10.0, 0},
        {"binomial q = 0", [] { return BinomialQuantile(0.99, 10.0, 0.0); }, false, 0.0, 0},
        {"binomial p = 1", [] { return BinomialQuantile(1.0, 10.0, 0.4); }, false, 10.0, 0},
        {"binomial n = 0", [] { return BinomialQuantile(0.7, 0.0, 0.4); }, false, 0.0, 0},
        {"binomial n = 4.5", [] { return BinomialQuantile(0.5, 4.5, 0.4); }, true, 0.0, kErrIntegerArg},
        {"exponential p = 1", [] { return ExponentialQuantile(1.0, 2.0); }, true, 0.0, 60},
        {"exponential p = 0", [] { return ExponentialQuantile(0.0, 2.0); }, false, 0.0, 0},
        {"exponential m = 0", [] { return ExponentialQuantile(0.5, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"GED median", [] { return GedQuantile(0.5, 0.7); }, false, 0.0, 0},
        {"GED r = 0", [] { return GedQuantile(0.3, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"lognormal sigma = 0", [] { return LogNormalQuantile(0.3, 0.0, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"lognormal p > 1", [] { return LogNormalQuantile(2.0, 0.0, 1.0); }, true, 0.0, kErrProbabilityArg},
        {"lognormal median", [] { return LogNormalQuantile(0.5, 1.0, 3.0); }, false, std::exp(1.0), 0},
        {"negative binomial p = 0", [] { return NegBinomialQuantile(0.0, 3.0, 0.5); }, true, 0.0, 60},
        {"negative binomial q = 0", [] { return NegBinomialQuantile(0.5, 3.0, 0.0); }, true, 0.0, 60},
        {"negative binomial q = 1", [] { return NegBinomialQuantile(0.5, 3.0, 1.0); }, false, 0.0, 0},
        {"negative binomial n = 0", [] { return NegBinomialQuantile(0.5, 0.0, 0.5); }, true, 0.0, kErrNonNegativeArg},
        {"Pareto median", [] { return ParetoQuantile(0.75, 2.0, 2.0); }, false, 4.0, 0},
        {"Pareto p = 1", [] { return ParetoQuantile(1.0, 2.0, 2.0); }, true, 0.0, 60},
        {"Pareto alpha = 0", [] { return ParetoQuantile(0.5, 2.0, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"Poisson p = 0", [] { return PoissonQuantile(0.0, 3.0); }, true, 0.0, 60},
        {"Poisson p = 1", [] { return PoissonQuantile(1.0, 3.0); }, true, 0.0, 60},
        {"Poisson lambda = 0", [] { return PoissonQuantile(0.5, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"uniform", [] { return ScaleUniform(0.25, 2.0, 6.0); }, false, 3.0, 0},
        {"uniform lo = hi", [] { return ScaleUniform(0.25, 2.0, 2.0); }, true, 0.0, kErrUniformLimits},
        {"uniform NA hi", [] { return ScaleUniform(0.25, 2.0, kNaN); }, true, 0.0, 0},
        {"uniform p < 0", [] { return ScaleUniform(-0.25, 2.0, 6.0); }, true, 0.0, kErrProbabilityArg},
        {"Weibull p = 1", [] { return WeibullQuantile(1.0, 2.0, 3.0); }, true, 0.0, 60},
        {"Weibull p = 0", [] { return WeibullQuantile(0.0, 2.0, 3.0); }, false, 0.0, 0},
        {"Weibull c = 0 before p", [] { return WeibullQuantile(7.0, 2.0, 0.0); }, true, 0.0, kErrNonNegativeArg},
    };
    ExpectCalls(cases);
}

// Beyond their caps the t and F quantiles blend towards their limits, and
// at the largest degrees of freedom use the normal forms.
TEST_F(QuantileFunctionsTest, LargeDegreesOfFreedom)
{
    const double z = NormalQuantile(0.9);
    EXPECT_NEAR(TQuantile(0.9, 2e5), z + (TQuantile(0.9, 1e5) - z) * 0.5, 1e-14);
    EXPECT_NEAR(FQuantile(0.5, 2e6, 2e6), 1.0 + 1e-6, 1e-9);
    EXPECT_NEAR(ChiSquareQuantile(0.95, 1.0), 3.841458820694124, 1e-11);
    EXPECT_NEAR(ChiSquareQuantile(0.84134474606854293, 1e14), 1e14 + std::sqrt(2e14), 1e2);
    EXPECT_LT(ChiSquareQuantile(1e-10, 2.0), 5e-7);
    // GED with r = 2 is the standard normal.
    EXPECT_TRUE(RelativelyClose(GedQuantile(0.975, 2.0), NormalQuantile(0.975), 1e-13));
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
