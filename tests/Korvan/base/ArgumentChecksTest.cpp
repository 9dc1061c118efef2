#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "ArgumentChecks.h"
#include "DistributionReference.h"
#include "ErrorMessages.h"
#include "ErrorState.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using ArgumentChecksTest = SpecialFunctionTest;

struct CheckCase {
    const char* call;
    std::function<bool()> check;
    int pending; // code set before the check, 0 for none
    bool returnsNA;
    int code; // code pending afterwards
};

TEST_F(ArgumentChecksTest, ValidAndInvalidArguments)
{
    const CheckCase cases[] = {
        {"NonNegative(NA)", [] { return CheckNonNegativeArg(kNaValue, false); }, 0, true, 0},
        {"NonNegative(+inf)", [] { return CheckNonNegativeArg(kInf, false); }, 0, true, 0},
        {"NonNegative(0)", [] { return CheckNonNegativeArg(0, false); }, 0, false, 0},
        {"NonNegative(-0)", [] { return CheckNonNegativeArg(-0.0, true); }, 0, false, 0},
        {"NonNegative(2.5)", [] { return CheckNonNegativeArg(2.5, false); }, 0, false, 0},
        {"NonNegative(3, integer)", [] { return CheckNonNegativeArg(3, true); }, 0, false, 0},
        {"NonNegative(2.5, integer)", [] { return CheckNonNegativeArg(2.5, true); }, 0, true, 606},
        {"NonNegative(-1)", [] { return CheckNonNegativeArg(-1, false); }, 0, true, 603},
        {"NonNegative(-1e-300, integer)", [] { return CheckNonNegativeArg(-1e-300, true); }, 0, true, 603},
        // The first failure decides the message, except that 606 is written
        // over whatever is pending.
        {"NonNegative(-1) after 605", [] { return CheckNonNegativeArg(-1, false); }, 605, true, 605},
        {"NonNegative(2.5, integer) after 605", [] { return CheckNonNegativeArg(2.5, true); }, 605, true, 606},
        {"Positive(NaN)", [] { return CheckPositiveArg(kNaN); }, 0, true, 0},
        {"Positive(+inf)", [] { return CheckPositiveArg(kInf); }, 0, true, 0},
        {"Positive(1e-300)", [] { return CheckPositiveArg(1e-300); }, 0, false, 0},
        {"Positive(0)", [] { return CheckPositiveArg(0); }, 0, true, 603},
        {"Positive(-3)", [] { return CheckPositiveArg(-3); }, 0, true, 603},
        {"Positive(0) after 605", [] { return CheckPositiveArg(0); }, 605, true, 605},
        {"Probability(0)", [] { return CheckProbabilityArg(0); }, 0, false, 0},
        {"Probability(1)", [] { return CheckProbabilityArg(1); }, 0, false, 0},
        {"Probability(NA)", [] { return CheckProbabilityArg(kNaValue); }, 0, true, 0},
        {"Probability(1.0000001)", [] { return CheckProbabilityArg(1.0000001); }, 0, true, 605},
        {"Probability(-1e-300)", [] { return CheckProbabilityArg(-1e-300); }, 0, true, 605},
        {"Probability(2) after 603", [] { return CheckProbabilityArg(2); }, 603, true, 603},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.call);
        ResetErrorRecord(CurrentError());
        if (c.pending)
            SetError(c.pending);
        EXPECT_EQ(c.check(), c.returnsNA);
        EXPECT_EQ(ErrorCode(), c.code);
    }
}

TEST_F(ArgumentChecksTest, MessagesOfTheCheckCodes)
{
    EXPECT_STREQ(ErrorMessageText(603), "Positive or non-negative argument to function expected");
    EXPECT_STREQ(ErrorMessageText(605), "Probabilities must be between 0 and 1");
    EXPECT_STREQ(ErrorMessageText(606), "Integer argument expected");
}

TEST_F(ArgumentChecksTest, ChebyshevSumMatchesDirectSum)
{
    const double c[5] = {0.8, -0.3, 0.25, 0.1, -0.05};
    for (double t : {-1.0, -0.4, 0.0, 0.7, 1.0}) {
        SCOPED_TRACE(t);
        const double theta = std::acos(t);
        for (int n = 0; n <= 4; ++n) {
            double direct = c[0] / 2;
            for (int k = 1; k <= n; ++k)
                direct += c[k] * std::cos(k * theta); // T_k(cos theta) = cos(k theta)
            EXPECT_NEAR(ChebyshevSum(n, t, c), direct, 1e-15) << "n = " << n;
        }
    }
}

TEST_F(ArgumentChecksTest, GammaExpansionsMatchReferenceValues)
{
    const ReferenceFunction functions[] = {
        {"RecipGamma1pCore", 1, [](const double* a) { return RecipGamma1pCore(a[0]); }, kBodyTolerance,
         kTailTolerance},
        {"LogGamma1pCore", 1, [](const double* a) { return LogGamma1pCore(a[0]); }, kBodyTolerance,
         kTailTolerance},
    };
    CheckReferenceTable("series_helpers.txt", functions);
}

TEST_F(ArgumentChecksTest, GammaExpansionEnds)
{
    EXPECT_EQ(LogGamma1pCore(0.0), -0.5772156649015329);
    EXPECT_EQ(LogGamma1pCore(1e-310), -0.5772156649015329);
    EXPECT_EQ(LogGamma1pCore(1.0), -0.42278433509846713);
    EXPECT_EQ(LogGamma1pCore(-1.5), 1.7976931348623156e305);
    EXPECT_TRUE(std::isnan(LogGamma1pCore(kInf)));
    EXPECT_TRUE(std::isnan(RecipGamma1pCore(kNaN)));
    EXPECT_TRUE(std::isnan(RecipGamma1pCore(-1e300)));
}

TEST_F(ArgumentChecksTest, IncGammaAlphaBound)
{
    EXPECT_DOUBLE_EQ(IncGammaAlpha(0.25), 0.5);
    EXPECT_DOUBLE_EQ(IncGammaAlpha(0.26), 0.51);
    EXPECT_DOUBLE_EQ(IncGammaAlpha(3), 3.25);
    EXPECT_DOUBLE_EQ(IncGammaAlpha(0), std::log(0.5) / std::log(2.2250738585072014e-307));
    EXPECT_DOUBLE_EQ(IncGammaAlpha(-1), IncGammaAlpha(0));
}

TEST_F(ArgumentChecksTest, RationalCoefsEvaluate)
{
    // (1 + 2r + 3r^7)/(2 - r^2) at r = 0.5, scaled by 4.
    const RationalCoefs f = {{1, 2, 0, 0, 0, 0, 0, 3}, {2, 0, -1, 0, 0, 0, 0, 0}};
    EXPECT_DOUBLE_EQ(f.Evaluate(4, 0.5), 4 * (1 + 1 + 3 * std::pow(0.5, 7)) / 1.75);
}

TEST_F(ArgumentChecksTest, BoxCoxRoundTrip)
{
    EXPECT_EQ(BoxCox(2.5, 0), std::log(2.5));
    EXPECT_EQ(BoxCoxInverse(0.3, 0), std::exp(0.3));
    for (double x : {0.5, 0.9, 1.0, 2.0, 5.0}) {
        for (double lambda : {-1.5, -0.5, 0.0, 0.3, 1.0, 2.5}) {
            EXPECT_NEAR(BoxCoxInverse(BoxCox(x, lambda), lambda), x, 1e-13 * x)
                << "x = " << x << ", lambda = " << lambda;
        }
    }
    EXPECT_TRUE(std::isnan(BoxCox(-1, 0.5)));
}

} // namespace
