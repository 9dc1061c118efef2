#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CompiledConditionEvaluator.h"
#include "CompiledPageFixture.h"
#include "RPNCompiler.h"
#include "RPNequation.h"

// Expressions as the series arguments of moving-window functions: allowed
// in series assignments, where they become series of their own, and
// refused elsewhere.

namespace {

const double NA = kNaValue;

// The series of an expression is a formula series, compiled by the
// program's condition evaluator.
class WindowExpressionArgumentsTest : public CompiledPageFixture {
protected:
    void SetUp() override { InstallCompiledConditionEvaluator(); }
};

TEST_F(WindowExpressionArgumentsTest, AnExpressionArgumentIsComputedAsASeries)
{
    MakePage(8);
    const std::vector<double> x = {1, 4, 2, 8, 5, 7, NA, 3};
    const std::vector<double> z = {2, 1, 3, 0, 1, 2, 4, 1};
    MakeSeries("X", x);
    MakeSeries("Z", z);

    RPNequation assignment;
    ASSERT_NE(assignment.AssignToSeries("Y = @MOVMAX(X + Z, 3) + @MOVSUM(X, 1)", nullptr, false), nullptr)
        << FormatErrorMessage().optr();
    const double* y = Find("Y")->Data();
    for (int t = 0; t < 8; ++t) {
        double expected = NA;
        if (t >= 2 && !ISNA(x[size_t(t)])) {
            double top = -1e300;
            bool missing = false;
            for (int k = t - 2; k <= t; ++k) {
                missing = missing || ISNA(x[size_t(k)]);
                top = std::max(top, x[size_t(k)] + z[size_t(k)]);
            }
            expected = missing ? NA : top + x[size_t(t)];
        }
        if (ISNA(expected))
            EXPECT_TRUE(ISNA(y[t])) << t << ": " << y[t];
        else
            EXPECT_EQ(y[t], expected) << t;
    }

    // Moving covariances take two expressions.
    RPNequation covariance;
    ASSERT_NE(covariance.AssignToSeries("W = @MOVCOV(X * 2, Z + 1, 3)", nullptr, false), nullptr)
        << FormatErrorMessage().optr();
    // Population covariance of (2, 8, 4) and (3, 2, 4): the means are
    // 14/3 and 3, the products of deviations 0, -10/3 and -2/3.
    EXPECT_NEAR(Find("W")->Data()[2], -4.0 / 3.0, 1e-14);
}

TEST_F(WindowExpressionArgumentsTest, AnExpressionOfTheTargetSeesEachNewValue)
{
    MakePage(6);
    MakeSeries("Y", {1, 0, 0, 0, 0, 0});
    sample tail(page, "2 6");
    RPNequation assignment;
    ASSERT_NE(assignment.AssignToSeries("Y = @MOVMAX(Y(-1) * 2, 1)", &tail, false), nullptr)
        << FormatErrorMessage().optr();
    const double* y = Find("Y")->Data();
    const double expected[] = {1, 2, 4, 8, 16, 32};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(y[t], expected[t]) << t;
}

TEST_F(WindowExpressionArgumentsTest, OutsideASeriesAssignmentExpressionsAreRefused)
{
    MakePage(5);
    MakeSeries("X", {1, 2, 3, 4, 5});
    RPNequation formula;
    formula.Compile("@MOVMAX(X + 1, 2)", kCompileValueTarget);
    EXPECT_EQ(ErrorCode(), compilererr::kNoExpressions) << FormatErrorMessage().optr();
    ClearError();
    // A plain series is accepted anywhere.
    formula.Compile("@MOVMAX(X, 2)", kCompileValueTarget);
    EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
}

} // namespace
