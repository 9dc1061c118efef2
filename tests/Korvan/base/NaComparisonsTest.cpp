#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ErrorState.h"
#include "NaComparisons.h"
#include "NumericTestData.h"
#include "StridedKernels.h"

namespace {

constexpr double NA = kNaValue;
constexpr double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

// An expected language result: 1, 0 or NA.
void ExpectTruth(double got, double expected, const char* what, double a, double b)
{
    EXPECT_TRUE(SameValue(got, expected)) << what << "(" << a << ", " << b << ") = " << got;
    if (ISNA(expected)) {
        EXPECT_TRUE(std::isnan(got)) << what << ": NA must be a NaN, not an infinity";
    }
}

class NaComparisonsTest : public NumericTest {};

TEST_F(NaComparisonsTest, LanguageFormsPropagateOrAbsorbNA)
{
    struct Case {
        double a, b;
        double eq, ne, gt, ge, lt, le, andv, orv, eqna, neqna;
    } cases[] = {
        {1, 2, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1},
        {2, 2, 1, 0, 0, 1, 0, 1, 1, 1, 1, 0},
        {0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0},
        {0, NA, NA, NA, NA, NA, NA, NA, NA, NA, 0, 1},
        {NA, 0, NA, NA, NA, NA, NA, NA, NA, NA, 0, 1},
        {1, NA, NA, NA, NA, NA, NA, NA, NA, 1, 0, 1},
        {NA, 3, NA, NA, NA, NA, NA, NA, NA, 1, 0, 1},
        {NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, 1, 0},
        // Every NaN and both infinities count as NA.
        {Inf, NA, NA, NA, NA, NA, NA, NA, NA, NA, 1, 0},
        {-Inf, 5, NA, NA, NA, NA, NA, NA, NA, 1, 0, 1},
        {NaN, 0, NA, NA, NA, NA, NA, NA, NA, NA, 0, 1},
    };
    for (const Case& c : cases) {
        ExpectTruth(CmpEqual(c.a, c.b), c.eq, "CmpEqual", c.a, c.b);
        ExpectTruth(CmpNotEqual(c.a, c.b), c.ne, "CmpNotEqual", c.a, c.b);
        ExpectTruth(CmpGreater(c.a, c.b), c.gt, "CmpGreater", c.a, c.b);
        ExpectTruth(CmpGreaterEq(c.a, c.b), c.ge, "CmpGreaterEq", c.a, c.b);
        ExpectTruth(CmpLess(c.a, c.b), c.lt, "CmpLess", c.a, c.b);
        ExpectTruth(CmpLessEq(c.a, c.b), c.le, "CmpLessEq", c.a, c.b);
        ExpectTruth(LogicalAnd(c.a, c.b), c.andv, "LogicalAnd", c.a, c.b);
        ExpectTruth(LogicalOr(c.a, c.b), c.orv, "LogicalOr", c.a, c.b);
        ExpectTruth(EqualWithNA(c.a, c.b), c.eqna, "EqualWithNA", c.a, c.b);
        ExpectTruth(NotEqualWithNA(c.a, c.b), c.neqna, "NotEqualWithNA", c.a, c.b);
    }
}

TEST_F(NaComparisonsTest, BooleanFormsAreFalseOnNA)
{
    struct Case {
        double a, b;
        int gt, ge, lt, le, eq, ne;
    } cases[] = {
        {1, 2, 0, 0, 1, 1, 0, 1},
        {2, 1, 1, 1, 0, 0, 0, 1},
        {2, 2, 0, 1, 0, 1, 1, 0},
        {NA, 1, 0, 0, 0, 0, 0, 1},
        {1, NA, 0, 0, 0, 0, 0, 1},
        {NA, Inf, 0, 0, 0, 0, 1, 0},
        {NaN, NA, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsGreater(c.a, c.b), c.gt) << c.a << " " << c.b;
        EXPECT_EQ(IsGreaterEq(c.a, c.b), c.ge) << c.a << " " << c.b;
        EXPECT_EQ(IsLess(c.a, c.b), c.lt) << c.a << " " << c.b;
        EXPECT_EQ(IsLessEq(c.a, c.b), c.le) << c.a << " " << c.b;
        EXPECT_EQ(IsEqualWithNA(c.a, c.b), c.eq) << c.a << " " << c.b;
        EXPECT_EQ(IsNotEqualWithNA(c.a, c.b), c.ne) << c.a << " " << c.b;
    }
}

TEST_F(NaComparisonsTest, RoundToSignificant)
{
    struct Case {
        double x;
        int digits;
        double tol;
        double expected;
    } cases[] = {
        {123456, 2, 0, 120000},
        {-2.5, 1, 0, -3},      // halves go away from zero
        {2.5, 1, 0, 3},
        {0.25, 1, 0, 0.3},     // no leading digit below 1: 0.25 keeps 1 decimal
        {1e-12, 3, 1e-10, 0},  // within the tolerance
        {0.5, 2, 0.5, 0},      // tol >= |x|
        {1000, 1, 0, 1000},    // an exact power of ten counts one digit more
        {999.96, 4, 0, 1000},
        {0.0012345, 3, 0, 0.0012},
        {987.654, 0, 0, 987.654}, // no digits: unchanged
        {-987.654, -2, 0, -987.654},
        {1.23456789e15, 3, 0, 1.23e15},
        {9.87654321e-7, 2, 0, 1e-6}, // below 1 the digit count truncates toward zero
        {4.5e-3, 1, 0, 0},
        {45, 1, 0, 50},
        {1.5e300, 1, 0, 2e300},
    };
    for (const Case& c : cases) {
        const double got = RoundToSignificant(c.x, c.digits, c.tol);
        EXPECT_NEAR(got, c.expected, std::fabs(c.expected) * 1e-15)
            << c.x << " to " << c.digits << " digits, tol " << c.tol;
    }
    EXPECT_TRUE(IsExactNA(RoundToSignificant(NA, 3, 0)));
    EXPECT_TRUE(std::isinf(RoundToSignificant(Inf, 3, 0)));
}

TEST_F(NaComparisonsTest, InverseTrigonometricFunctions)
{
    EXPECT_EQ(ArcSecant(1), 0);
    EXPECT_DOUBLE_EQ(ArcSecant(-1), M_PI);
    EXPECT_DOUBLE_EQ(ArcSecant(2), std::acos(0.5));
    EXPECT_DOUBLE_EQ(ArcCosecant(2), std::asin(0.5));
    EXPECT_DOUBLE_EQ(ArcCotangent(0), M_PI / 2);
    EXPECT_DOUBLE_EQ(ArcCotangent(-2), std::atan(-0.5));
    EXPECT_TRUE(ISNA(ArcCotangent(NA)));
    EXPECT_EQ(ErrorCode(), 0);

    const double outside[] = {0.5, 0, -0.999, NA, NaN};
    for (double x : outside) {
        ClearError();
        EXPECT_TRUE(ISNA(ArcSecant(x))) << x;
        EXPECT_EQ(ErrorCode(), 110) << x;
        ClearError();
        EXPECT_TRUE(ISNA(ArcCosecant(x))) << x;
        EXPECT_EQ(ErrorCode(), 110) << x;
    }
    // A pending error decides the message.
    ClearError();
    SetError(61);
    EXPECT_TRUE(ISNA(ArcSecant(0.5)));
    EXPECT_EQ(ErrorCode(), 61);
}

} // namespace
