#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "ComplexArithmetic.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

using ComplexArithmeticTest = SpecialFunctionTest;

struct ComplexCase {
    const char* call;
    std::function<void(Complex&)> f;
    double re, im;
    int code; // 0: the result must be (re, im); else NA with this code
};

TEST_F(ComplexArithmeticTest, OperationsTable)
{
    const Complex na{kNaValue, 0.0};
    const Complex inf{0.0, std::numeric_limits<double>::infinity()};
    const ComplexCase cases[] = {
        {"(1+2i)+(3-i)", [](Complex& z) { ComplexAdd({1, 2}, {3, -1}, z); }, 4, 1, 0},
        {"(1+2i)-(3-i)", [](Complex& z) { ComplexSub({1, 2}, {3, -1}, z); }, -2, 3, 0},
        {"(1+2i)(3-i)", [](Complex& z) { ComplexMul({1, 2}, {3, -1}, z); }, 5, 5, 0},
        {"(5+5i)/(3-i)", [](Complex& z) { ComplexDiv({5, 5}, {3, -1}, z); }, 1, 2, 0},
        {"(5+5i)/(1+3i)", [](Complex& z) { ComplexDiv({5, 5}, {1, 3}, z); }, 2, -1, 0},
        {"1/(2i)", [](Complex& z) { ComplexReciprocal({0, 2}, z); }, 0, -0.5, 0},
        {"1/(3+4i)", [](Complex& z) { ComplexReciprocal({3, 4}, z); }, 0.12, -0.16, 0},
        {"sqrt(-4)", [](Complex& z) { ComplexSqrt({-4, 0}, z); }, 0, 2, 0},
        {"sqrt(-2i)", [](Complex& z) { ComplexSqrt({0, -2}, z); }, 1, -1, 0},
        {"sqrt(3+4i)", [](Complex& z) { ComplexSqrt({3, 4}, z); }, 2, 1, 0},
        {"sqrt(-3-4i)", [](Complex& z) { ComplexSqrt({-3, -4}, z); }, 1, -2, 0},
        {"sqrt(0)", [](Complex& z) { ComplexSqrt({0, 0}, z); }, 0, 0, 0},
        {"2.5 (1-2i)", [](Complex& z) { ComplexScale(2.5, {1, -2}, z); }, 2.5, -5, 0},
        {"1e101 * 1", [](Complex& z) { ComplexMul({1e101, 0}, {1, 0}, z); }, 0, 0, 60},
        {"1 * 1e101i", [](Complex& z) { ComplexMul({1, 0}, {0, -1e101}, z); }, 0, 0, 60},
        {"NA + 1", [&](Complex& z) { ComplexAdd(na, {1, 0}, z); }, 0, 0, 469},
        {"1 - NA", [&](Complex& z) { ComplexSub({1, 0}, na, z); }, 0, 0, 469},
        {"inf i * 1", [&](Complex& z) { ComplexMul(inf, {1, 0}, z); }, 0, 0, 469},
        {"1 / NA", [&](Complex& z) { ComplexDiv({1, 0}, na, z); }, 0, 0, 469},
        {"1 / NA (reciprocal)", [&](Complex& z) { ComplexReciprocal(na, z); }, 0, 0, 469},
        {"sqrt(NA)", [&](Complex& z) { ComplexSqrt(na, z); }, 0, 0, 469},
    };
    for (const ComplexCase& c : cases) {
        SCOPED_TRACE(c.call);
        ResetErrorRecord(CurrentError());
        Complex z{7, 7};
        c.f(z);
        EXPECT_EQ(ErrorCode(), c.code);
        if (c.code == 0) {
            EXPECT_NEAR(z.re, c.re, 1e-15);
            EXPECT_NEAR(z.im, c.im, 1e-15);
        } else {
            // NA results carry the NA pattern in both parts.
            EXPECT_EQ(std::bit_cast<uint64_t>(z.re), std::bit_cast<uint64_t>(kNaValue));
            EXPECT_EQ(std::bit_cast<uint64_t>(z.im), std::bit_cast<uint64_t>(kNaValue));
        }
    }
}

TEST_F(ComplexArithmeticTest, AbsoluteValueAvoidsOverflow)
{
    EXPECT_DOUBLE_EQ(ComplexAbs({3e200, 4e200}), 5e200);
    EXPECT_DOUBLE_EQ(ComplexAbs({-3e-200, 4e-200}), 5e-200);
    EXPECT_EQ(ComplexAbs({0, -2}), 2.0);
    EXPECT_EQ(ComplexAbs({-7, 0}), 7.0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(ISNA(ComplexAbs({1, kNaValue})));
    EXPECT_EQ(ErrorCode(), 469);
}

TEST_F(ComplexArithmeticTest, PendingErrorGivesNAWithoutReplacingIt)
{
    SetError(60);
    Complex z;
    ComplexAdd({1, 1}, {2, 2}, z);
    EXPECT_TRUE(ISNA(z.re) && ISNA(z.im));
    EXPECT_TRUE(ComplexIsNA({1, 1}));
    ComplexAdd({kNaValue, 1}, {2, 2}, z);
    EXPECT_EQ(ErrorCode(), 60);
}

TEST_F(ComplexArithmeticTest, ArrayHoldsZeroFilledPairs)
{
    complexArray values(3);
    ASSERT_EQ(values.Count(), 3);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(values.Values()[k], 0.0);
    values[1] = {2.0, -3.0};
    EXPECT_EQ(values.Values()[2], 2.0);
    EXPECT_EQ(values.Values()[3], -3.0);

    complexArray empty(0);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.Values(), nullptr);
}

} // namespace
