#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "AccurateElementary.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr bool kNA = true;

using AccurateElementaryTest = SpecialFunctionTest;

TEST_F(AccurateElementaryTest, MatchesReferenceValues)
{
    // Class t of Log1pMinusX and ExpM1MinusXOverHalfSq holds |x| <= 1e-3,
    // where their sinh form cancels to about 4e-16/|x|, and for Log1pMinusX
    // also x near -1, where its correction step divides a rounding error by
    // 1 + x; of the power forms, pow(a, b) - 1 near 0 outside the series
    // region.
    const ReferenceFunction functions[] = {
        {"Log1p", 1, [](const double* a) { return Log1p(a[0]); }, kBodyTolerance, kTailTolerance},
        {"LogOnePlusX", 1, [](const double* a) { return LogOnePlusX(a[0]); }, kBodyTolerance, kTailTolerance},
        {"Log1pMinusX", 1, [](const double* a) { return Log1pMinusX(a[0]); }, kBodyTolerance, 5e-10},
        {"ExpM1OverX", 2, [](const double* a) { return ExpM1OverX(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
        {"ExpM1MinusXOverHalfSq", 2, [](const double* a) { return ExpM1MinusXOverHalfSq(a[0], a[1]); },
         kBodyTolerance, 1e-10},
        {"SinhSeries", 2, [](const double* a) { return SinhSeries(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
        {"Log1mExp", 1, [](const double* a) { return Log1mExp(a[0]); }, kBodyTolerance, kTailTolerance},
        {"PowM1", 2, [](const double* a) { return PowM1(a[0], a[1]); }, kBodyTolerance, 1e-9},
        {"Pow1pM1", 2, [](const double* a) { return Pow1pM1(a[0], a[1]); }, kBodyTolerance, 1e-9},
        {"RatioPowM1", 3, [](const double* a) { return RatioPowM1(a[0], a[1], a[2]); }, kBodyTolerance,
         kTailTolerance},
    };
    CheckReferenceTable("accurate_elementary.txt", functions);
}

TEST_F(AccurateElementaryTest, DomainEdgesAndErrors)
{
    const CallCase cases[] = {
        // The logarithm of 0 goes through the math-error hook.
        {"Log1p(-1)", [] { return Log1p(-1); }, kNA, 0, 64},
        {"Log1p(-2)", [] { return Log1p(-2); }, kNA, 0, 64},
        {"Log1p(+inf)", [] { return Log1p(kInf); }, false, kInf, 0},
        {"Log1p(NaN)", [] { return Log1p(kNaN); }, kNA, 0, 0},
        {"Log1mExp(0)", [] { return Log1mExp(0); }, kNA, 0, 0},
        {"Log1mExp(3)", [] { return Log1mExp(3); }, kNA, 0, 0},
        {"Log1mExp(-inf)", [] { return Log1mExp(-kInf); }, false, 0.0, 0},
        {"PowM1(1, 7.5)", [] { return PowM1(1, 7.5); }, false, 0.0, 0},
        {"PowM1(1, -1e300)", [] { return PowM1(1, -1e300); }, false, 0.0, 0},
        {"PowM1(2, NA)", [] { return PowM1(2, kNaValue); }, kNA, 0, 0},
        {"PowM1(inf, 2)", [] { return PowM1(kInf, 2); }, kNA, 0, 0},
        {"PowM1(-8, 0.5)", [] { return PowM1(-8, 0.5); }, kNA, 0, 471},
        {"Pow1pM1(NaN, 1)", [] { return Pow1pM1(kNaN, 1); }, kNA, 0, 0},
        // (1 + a) = 0 under a negative power: the series would not end.
        {"Pow1pM1(-1, -5)", [] { return Pow1pM1(-1, -5); }, kNA, 0, 68},
        {"RatioPowM1(0, 0, 2)", [] { return RatioPowM1(0, 0, 2); }, kNA, 0, 0},
        {"RatioPowM1(1, 2, NA)", [] { return RatioPowM1(1, 2, kNaValue); }, kNA, 0, 0},
        {"RatioPowM1(2, 2, 1e300)", [] { return RatioPowM1(2, 2, 1e300); }, false, 0.0, 0},
        {"ExpM1OverX(0)", [] { return ExpM1OverX(0, 1e-15); }, false, 1.0, 0},
        {"ExpM1MinusXOverHalfSq(0)", [] { return ExpM1MinusXOverHalfSq(0, 1e-15); }, false, 1.0, 0},
        {"SinhSeries(0)", [] { return SinhSeries(0, 1e-15); }, false, 0.0, 0},
        {"LogOnePlusX(0)", [] { return LogOnePlusX(0); }, false, 0.0, 0},
    };
    ExpectCalls(cases);
}

TEST_F(AccurateElementaryTest, ElementWiseOperators)
{
    using Op = double (*)(double, double);
    struct OpCase {
        const char* call;
        Op op;
        double a, b;
        double expected;
    };
    const OpCase cases[] = {
        {"EDIV(1, 4)", ElementDiv, 1, 4, 0.25},
        {"EDIV(1, 0)", ElementDiv, 1, 0, kInf},
        {"EMULT(3, -2)", ElementMult, 3, -2, -6},
        {"EEQ(2, 2)", ElementEq, 2, 2, 1},
        {"EEQ(NA, NA)", ElementEq, kNaValue, kNaValue, 0},
        {"EEQ(inf, inf)", ElementEq, kInf, kInf, 1},
        {"ENEQ(NaN, 1)", ElementNeq, kNaN, 1, 1},
        {"ENEQ(1, 1)", ElementNeq, 1, 1, 0},
        {"EGE(2, 2)", ElementGe, 2, 2, 1},
        {"EGE(NaN, 2)", ElementGe, kNaN, 2, 0},
        {"EGT(inf, 1e308)", ElementGt, kInf, 1e308, 1},
        {"EGT(2, 2)", ElementGt, 2, 2, 0},
        {"ELE(-inf, 0)", ElementLe, -kInf, 0, 1},
        {"ELT(1, NaN)", ElementLt, 1, kNaN, 0},
        {"ELT(1, 2)", ElementLt, 1, 2, 1},
        {"EEQNA(NA, NA)", ElementEqNA, kNaValue, kNaValue, 1},
        {"EEQNA(NaN, inf)", ElementEqNA, kNaN, kInf, 1},
        {"EEQNA(1, NA)", ElementEqNA, 1, kNaValue, 0},
        {"EEQNA(3, 3)", ElementEqNA, 3, 3, 1},
        {"ENEQNA(1, NA)", ElementNeqNA, 1, kNaValue, 1},
        {"ENEQNA(NA, NA)", ElementNeqNA, kNaValue, kNaValue, 0},
        {"ENEQNA(3, 4)", ElementNeqNA, 3, 4, 1},
        {"ENEQNA(3, 3)", ElementNeqNA, 3, 3, 0},
    };
    for (const OpCase& c : cases)
        EXPECT_EQ(c.op(c.a, c.b), c.expected) << c.call;
}

} // namespace
