#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ArgumentChecks.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "IncompleteGamma.h"
#include "InverseIncompleteGamma.h"
#include "ReferenceTable.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class InverseIncompleteGammaTest : public SpecialFunctionTest {};

// Rows: GammaIncInv a p x and GammaQuantile p scale shape x, over every
// start form, both tails and shapes from 0.01 to 1e4.
TEST_F(InverseIncompleteGammaTest, MatchesReferenceValues)
{
    static const ReferenceFunction functions[] = {
        {"GammaIncInv", 2, [](const double* v) { return GammaIncInv(v[0], v[1]); }, kBodyTolerance, kTailTolerance},
        {"GammaQuantile", 3, [](const double* v) { return GammaQuantile(v[0], v[1], v[2]); }, kBodyTolerance,
         kTailTolerance},
    };
    CheckReferenceTable("inverse_incomplete_gamma.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

// P(a, GammaIncInv(a, p)) = p, measured on the smaller tail.
TEST_F(InverseIncompleteGammaTest, RoundTripsThroughTheRatio)
{
    for (double a : {0.003, 0.08, 0.6, 1.0, 1.7, 4.0, 9.99, 10.5, 200.0, 3e5}) {
        for (double p : {1e-250, 1e-30, 1e-7, 0.02, 0.45, 0.5, 0.63, 0.97, 1.0 - 1e-9}) {
            SCOPED_TRACE(testing::Message() << "a = " << a << ", p = " << p);
            const double x = GammaIncInv(a, p);
            if (x < 1e-300) // the root lies below the double range
                continue;
            const bool lower = p < 0.5;
            const double back = IncompleteGammaRatio(a, x, lower ? 0 : 1);
            // The ratio's own slope bounds what one rounding of x can give.
            EXPECT_TRUE(RelativelyClose(back, lower ? p : 1.0 - p, 1e-10));
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(InverseIncompleteGammaTest, ArgumentsAndEnds)
{
    const CallCase cases[] = {
        {"p = 0", [] { return GammaIncInv(2.0, 0.0); }, false, 0.0, 0},
        {"p = 1", [] { return GammaIncInv(2.0, 1.0); }, true, 0.0, 60},
        {"a = 0", [] { return GammaIncInv(0.0, 0.5); }, true, 0.0, kErrNonNegativeArg},
        {"a < 0", [] { return GammaIncInv(-1.0, 0.5); }, true, 0.0, kErrNonNegativeArg},
        {"p > 1", [] { return GammaIncInv(2.0, 1.5); }, true, 0.0, kErrProbabilityArg},
        {"p < 0", [] { return GammaIncInv(2.0, -0.1); }, true, 0.0, kErrProbabilityArg},
        {"NA a", [] { return GammaIncInv(kNaN, 0.5); }, true, 0.0, 0},
        {"NA p", [] { return GammaIncInv(2.0, kNaValue); }, true, 0.0, 0},
        {"a = 1, median", [] { return GammaIncInv(1.0, 0.5); }, false, std::log(2.0), 0},
        {"a = 1, q = 0.3", [] { return GammaIncInv(1.0, 0.7); }, false, -std::log(0.3), 0},
        {"shape 0", [] { return GammaQuantile(0.5, 1.0, 0.0); }, true, 0.0, kErrNonNegativeArg},
        {"scale 0", [] { return GammaQuantile(0.5, 0.0, 2.0); }, true, 0.0, kErrNonNegativeArg},
        {"quantile p = 1", [] { return GammaQuantile(1.0, 2.0, 2.0); }, true, 0.0, 60},
        {"exponential", [] { return GammaQuantile(0.5, 3.0, 1.0); }, false, 3.0 * std::log(2.0), 0},
    };
    ExpectCalls(cases);
}

TEST_F(InverseIncompleteGammaTest, PendingErrorGivesNAAndStays)
{
    SetError(61);
    EXPECT_TRUE(ISNA(GammaIncInv(2.0, 0.5)));
    EXPECT_EQ(ErrorCode(), 61);
}

// The pieces of the uniform inversion against their defining relations.
TEST_F(InverseIncompleteGammaTest, UniformInversionPieces)
{
    for (double eta : {-30.0, -3.0, -1.2, -0.5, -0.01, 0.02, 0.7, 1.0, 5.0, 39.0}) {
        SCOPED_TRACE(eta);
        const double lambda = LambdaEta(eta);
        EXPECT_NEAR((lambda - 1.0 - std::log(lambda)) / (eta * eta / 2.0), 1.0, 1e-7);
        EXPECT_EQ(lambda > 1.0, eta > 0.0);
    }
    EXPECT_EQ(LambdaEta(0.0), 1.0);
    for (double x : {1e-300, 1e-20, 0.003, 0.4, 1.0, 1.3, 1.999}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(RelativelyClose(ErrorFunctionGst(InverseErfc(x), true), x, 1e-12));
    }
    // The correction terms change little across the borders of their fits
    // (a wrong coefficient shows as a jump).
    const auto jumpAt = [](double (*eps)(double), double border) {
        return std::fabs(eps(std::nextafter(border, -1e9)) / eps(border) - 1.0);
    };
    for (double border : {-5.0, -2.0, 2.0, 1000.0})
        EXPECT_LT(jumpAt(Eps2, border), 1e-3) << border;
    // Far out (eta = 100) the last fit and the asymptotic form differ by a
    // factor near 2, on a term of 4e-7 that is divided by a^3.
    for (double border : {-8.0, -4.0, -2.0, 2.0, 10.0})
        EXPECT_LT(jumpAt(Eps3, border), 1e-2) << border;
    EXPECT_NEAR(Eps1(0.999999), Eps1(1.0), 1e-7);
    const Quartic one = {1.0, 0.0, 0.0, 0.0, 0.0};
    const Quartic cubic = {0.0, 0.0, 0.0, 2.0, 0.0};
    EXPECT_EQ(Ratio44(3.0, cubic, one), 54.0);
    EXPECT_NEAR(NormalTailStart(0.025), 1.959963984540054, 4.5e-4);
}

} // namespace
