// The descriptive statistics functions run as program statements on an
// annual page 1990-1999: series over the current sample, a sample
// argument, the lag offset of x(k), the matrix kinds over all elements,
// quantiles by type, positions, dimensions and the errors of the family.
//
// Every expected value is worked out by hand from the data below.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "CompiledConditionEvaluator.h"
#include "DataCommandFixture.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "ObjectExpressionCommands.h"
#include "Scalar.h"
#include "Series.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class DescriptiveStatisticsTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        InstallCompiledConditionEvaluator();
        RegisterObjectCommands();
        // x = 0, 1, ..., 9 over 1990-1999; y = x with 1992 and 1993 NA;
        // z all NA; v the column (1, 2, 3); m the 2 x 3 matrix with
        // columns (1, 4), (2, 5), (3, NA); one the vector (7).
        RunAll({"wfcreate a 1990 1999", "series x = @trend", "series y = @trend", "series z = na"});
        auto* y = dynamic_cast<series*>(FindInPage("Y"));
        ASSERT_NE(y, nullptr);
        y->Data()[2] = NA;
        y->Data()[3] = NA;
        for (const char* line : {"vector(3) v", "matrix(2,3) m", "vector(1) one", "v(1) = 1", "v(2) = 2",
                                 "v(3) = 3", "m(1,1) = 1", "m(2,1) = 4", "m(1,2) = 2", "m(2,2) = 5", "m(1,3) = 3",
                                 "m(2,3) = na", "one(1) = 7"})
            ASSERT_EQ(Line(line), "") << line;
    }
    void TearDown() override
    {
        InstallConditionEvaluator(nullptr);
        DataCommandTest::TearDown();
    }

    // Runs a statement line as the command window would; the error
    // message it showed, empty when it succeeded. The error code stays in
    // `error`.
    std::string Line(const std::string& line)
    {
        ClearError();
        host.shown.clear();
        ExecuteCommandText(vstring(line.c_str()), 0);
        error = ErrorCode();
        return host.LastText();
    }

    // The value "scalar s = expression" stores; NA when it fails.
    double Value(const std::string& expression)
    {
        message = Line("scalar s = " + expression);
        if (!message.empty())
            return NA;
        auto* s = dynamic_cast<Scalar*>(FindInPage("S"));
        return s ? s->Value() : NA;
    }

    int error = 0;
    std::string message;
};

struct ValueCase {
    const char* expression;
    double expected;
};

// Sums and moments of x = 0..9: sum 45, sum of squares 285, mean 4.5,
// squared deviations 82.5 (divisor 10: 8.25, divisor 9: 9.1666...).
TEST_F(DescriptiveStatisticsTest, SeriesStatisticsOverTheCurrentSample)
{
    const ValueCase cases[] = {
        {"@obs(x)", 10},
        {"@nas(x)", 0},
        {"@sum(x)", 45},
        {"@sumsq(x)", 285},
        {"@mean(x)", 4.5},
        {"@mean1(x)", 4.5},
        {"@var(x)", 8.25},
        {"@varp(x)", 8.25},
        {"@vars(x)", 82.5 / 9},
        {"@stdev(x)", std::sqrt(82.5 / 9)},
        {"@stdevs(x)", std::sqrt(82.5 / 9)},
        {"@stdevp(x)", std::sqrt(8.25)},
        {"@min(x)", 0},
        {"@max(x)", 9},
        {"@median(x)", 4.5},
        {"@med(x)", 4.5},
        // A symmetric sample has no skew; the kurtosis of 0..9 is
        // (sum of (x - 4.5)^4 / 10) / 8.25^2 = 1208.625 / 10 / 68.0625.
        {"@skew(x)", 0},
        {"@kurt(x)", 120.8625 / 68.0625},
        // y: 0, 1, 4, 5, 6, 7, 8, 9 (two NA): sum 40, mean 5.
        {"@obs(y)", 8},
        {"@nas(y)", 2},
        {"@mean(y)", 5},
        {"@median(y)", 5.5},
        {"@min(y)", 0},
        // Products and means of 1..5 through the sample argument.
        {"@prod(x, \"1991 1995\")", 120},
        {"@gmean(x, \"1991 1995\")", std::pow(120.0, 0.2)},
        {"@hmean(x, \"1991 1995\")", 5 / (1 + 0.5 + 1.0 / 3 + 0.25 + 0.2)},
        {"@gmean(x)", 0},
    };
    for (const auto& c : cases) {
        const double got = Value(c.expression);
        EXPECT_EQ(message, "") << c.expression;
        EXPECT_NEAR(got, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << c.expression;
    }
}

TEST_F(DescriptiveStatisticsTest, SampleArgumentAndCurrentSample)
{
    // 1991-1995 holds x = 1..5.
    EXPECT_EQ(Value("@mean(x, \"1991 1995\")"), 3);
    EXPECT_EQ(Value("@obs(x, \"1991 1995\")"), 5);
    EXPECT_EQ(Value("@nas(y, \"1991 1995\")"), 2);
    EXPECT_EQ(Value("@first(y, \"1992 1999\")"), 4);
    EXPECT_EQ(Value("@ifirst(y, \"1992 1999\")"), 5);
    EXPECT_EQ(Value("@imax(x, \"1990 1994\")"), 5);
    EXPECT_EQ(Value("@quantile(x, 0.5, 1, \"1991 1995\")"), 3);
    // The page's sample is what the functions read without the argument.
    RunAll({"smpl 1995 1999"});
    EXPECT_EQ(Value("@mean(x)"), 7);
    EXPECT_EQ(Value("@first(x)"), 5);
    EXPECT_EQ(Value("@ifirst(x)"), 6);
    EXPECT_EQ(Value("@ilast(x)"), 10);
    EXPECT_EQ(Value("@imin(x)"), 6);
    RunAll({"smpl @all"});
    // A sample argument is only for what is read over a sample.
    EXPECT_TRUE(std::isnan(Value("@mean(v, \"1991 1995\")")));
    EXPECT_EQ(message, "Too many arguments");
    // A number is no sample.
    EXPECT_TRUE(std::isnan(Value("@mean(x, 3)")));
    EXPECT_EQ(message, "Too many arguments");
}

TEST_F(DescriptiveStatisticsTest, AllNaSeries)
{
    EXPECT_EQ(Value("@obs(z)"), 0);
    EXPECT_EQ(Value("@nas(z)"), 10);
    EXPECT_TRUE(std::isnan(Value("@mean(z)")));
    EXPECT_EQ(message, "");
    EXPECT_TRUE(std::isnan(Value("@first(z)")));
    EXPECT_EQ(Value("@ifirst(z)"), 0);
    EXPECT_EQ(Value("@ilast(z)"), 0);
}

TEST_F(DescriptiveStatisticsTest, LagOffsetOfAnElementReference)
{
    // x(-1) reads 1989 for 1990 (outside the page: left out), so the
    // values are 0..8.
    EXPECT_EQ(Value("@mean(x(-1))"), 4);
    EXPECT_EQ(Value("@obs(x(-1))"), 9);
    EXPECT_EQ(Value("@nas(x(-1))"), 1);
    // x(1) reads 1..9 and, for 1999, 2000 (left out).
    EXPECT_EQ(Value("@sum(x(1))"), 45);
    EXPECT_EQ(Value("@first(x(2))"), 2);
    // Offsets beyond the page leave nothing to read.
    EXPECT_TRUE(std::isnan(Value("@first(x(-100), \"1991 1995\")")));
    EXPECT_EQ(Value("@ifirst(x(20), \"1990 1999\")"), 0);
    EXPECT_EQ(Value("@obs(x(20))"), 0);
    EXPECT_EQ(Value("@ilast(x(-20))"), 0);
    // On a matrix the offset is not read.
    EXPECT_EQ(Value("@sum(v(2))"), 6);
}

TEST_F(DescriptiveStatisticsTest, MatrixKindsUseAllElements)
{
    for (const char* line : {"sym(2) q", "q(1,1) = 1", "q(2,1) = 2", "q(2,2) = 3"})
        ASSERT_EQ(Line(line), "") << line;
    const ValueCase cases[] = {
        // v = 1, 2, 3.
        {"@var(v)", 2.0 / 3},
        {"@vars(v)", 1},
        {"@stdev(v)", 1},
        {"@stdevp(v)", std::sqrt(2.0 / 3)},
        {"@median(v)", 2},
        {"@sumsq(v)", 14},
        // m holds 1, 2, 3, 4, 5 and one NA.
        {"@obs(m)", 5},
        {"@nas(m)", 1},
        {"@sum(m)", 15},
        {"@mean(m)", 3},
        {"@max(m)", 5},
        {"@rows(m)", 2},
        {"@columns(m)", 3},
        {"@rows(v)", 3},
        {"@columns(v)", 1},
        {"@stdevp(one)", 0},
        {"@first(v)", 1},
        {"@last(v)", 3},
        {"@imax(v)", 3},
        {"@ifirst(v)", 1},
        {"@rows(x)", 10},
        {"@quantile(m, 0.5)", 3},
        {"@quantile(m, 1, 6)", 5},
        {"@quantile(m, 0.25, 3)", 1.5}, // r = 6 * 0.25 = 1.5
        // The sym q = [1 2; 2 3] is read in its full form.
        {"@sum(q)", 8},
        {"@obs(q)", 4},
        {"@mean(q)", 2},
        {"@rows(q)", 2},
    };
    for (const auto& c : cases) {
        const double got = Value(c.expression);
        EXPECT_EQ(message, "") << c.expression;
        EXPECT_NEAR(got, c.expected, 1e-14) << c.expression;
    }
    // One value has no divisor n - 1.
    EXPECT_TRUE(std::isnan(Value("@stdev(one)")));
    EXPECT_EQ(message, "");
}

// x = 0..9 sorted: X(j) = j - 1. Positions by type for n = 10:
// 0: 10 p + 0.5, 1: 10 p, 2: 11 p, 3: 10.25 p + 0.375, 4: (10 + 1/3) p +
// 1/3, 5: 9 p + 1.
TEST_F(DescriptiveStatisticsTest, QuantilesByType)
{
    const ValueCase cases[] = {
        {"@quantile(x, 0.5)", 4.5},          // r 5.5
        {"@quantile(x, 0.5, 1)", 4.5},       // type 0 written as 1
        {"@quantile(x, 0.25, 2)", 1.5},      // r 2.5
        {"@quantile(x, 0.25, \"o\")", 1.5},
        {"@quantile(x, 0.25, 3)", 1.75},     // r 2.75
        {"@quantile(x, 0.25, \"v\")", 1.75},
        {"@quantile(x, 0.25, 4)", 1.9375},   // r 2.9375
        {"@quantile(x, 0.25, \"b\")", 1.9375},
        {"@quantile(x, 0.25, 5)", 1 + 11.0 / 12}, // r 35 / 12
        {"@quantile(x, 0.25, \"t\")", 1 + 11.0 / 12},
        {"@quantile(x, 0.25, 6)", 2.25},     // r 3.25
        {"@quantile(x, 0.25, \"g\")", 2.25},
        // Upper-case letters are not type letters: type 0, r 3.
        {"@quantile(x, 0.25, \"B\")", 2},
        {"@quantile(x, 0.25, \"2\")", 1.5},
        {"@quantile(x, 0.25, na)", 2},
        {"@quantile(v, 0.5)", 2},
        // v = 1, 2, 3, 4 is not at hand; 1..4 of x through the sample:
        // r = 2.5, (2 + 3) / 2.
        {"@quantile(x, 0.5, 1, \"1991 1994\")", 2.5},
    };
    for (const auto& c : cases) {
        const double got = Value(c.expression);
        EXPECT_EQ(message, "") << c.expression;
        EXPECT_NEAR(got, c.expected, 1e-14) << c.expression;
    }
    // Positions outside 1..n give NA: p = 0 with type 1 is r = 0, p = 1
    // with type 2 is r = 11.
    for (const char* e : {"@quantile(x, 0, 2)", "@quantile(x, 1, 3)", "@quantile(x, na)", "@quantile(z, 0.5)"}) {
        EXPECT_TRUE(std::isnan(Value(e))) << e;
        EXPECT_EQ(message, "") << e;
    }
}

// The messages the user reads; the error is shown and cleared by the
// command window.
TEST_F(DescriptiveStatisticsTest, Errors)
{
    ASSERT_EQ(Line("group g x y"), "");
    ASSERT_EQ(Line("table(4,3) t"), "");
    const struct {
        const char* expression;
        const char* message;
    } cases[] = {
        {"@quantile(x)", "More arguments required"},
        {"@mean(x, \"1991 1995\", 2)", "Too many arguments"},
        {"@mean(v, v)", "Too many arguments"},
        {"@rows(x, \"1991 1995\")", "Too many arguments"},
        {"@quantile(x, 0.5, 1, \"1991 1995\", 2)", "Too many arguments"},
        {"@quantile(x, 0.5, 7)", "Invalid argument value for quantile type."},
        {"@quantile(x, 0.5, 0)", "Positive or non-negative argument to function expected"},
        {"@quantile(x, 0.5, 2.5)", "Integer argument expected"},
        // An argument that fails to evaluate is reported as a bad type.
        {"@quantile(x, 0.5, nothere)", "Invalid argument for quantile type."},
        {"@quantile(x, 1.5)", "Probabilities must be between 0 and 1"},
        {"@quantile(m, -0.5)", "Probabilities must be between 0 and 1"},
        {"@quantile(x, \"a\")", "Non numeric argument"},
        // Positions need one column.
        {"@imax(m)", "Bad argument to function"},
        {"@first(m)", "Bad argument to function"},
        {"@ifirst(g)", "Bad argument to function"},
        {"@sum(3)", "Scalar sent to function which operates on a matrix."},
        {"@sum(\"abc\")", "String sent to function which operates on a matrix."},
        {"@sum(t)", "Table sent to function which operates on a matrix."},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(std::isnan(Value(c.expression))) << c.expression;
        EXPECT_EQ(message, c.message) << c.expression;
    }
}

TEST_F(DescriptiveStatisticsTest, GroupsTablesAndSampleObjects)
{
    ASSERT_EQ(Line("group g x y"), "");
    ASSERT_EQ(Line("table(4,3) t"), "");
    ASSERT_EQ(Line("sample early 1991 1995"), "");
    const ValueCase cases[] = {
        // The cells of x and y over the sample: 20, two of them NA.
        {"@obs(g)", 18},
        {"@nas(g)", 2},
        {"@sum(g)", 85},
        {"@rows(g)", 10},
        {"@columns(g)", 2},
        // 1991-1995: x 1..5, y 1, 4, 5.
        {"@sum(g, \"1991 1995\")", 25},
        {"@rows(t)", 4},
        {"@columns(t)", 3},
        {"@mean(x, early)", 3},
        {"@ilast(y, early)", 6},
    };
    for (const auto& c : cases) {
        const double got = Value(c.expression);
        EXPECT_EQ(message, "") << c.expression;
        EXPECT_EQ(got, c.expected) << c.expression;
    }
}

} // namespace
