#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DistributionReference.h"
#include "ErrorFunction.h"
#include "ErrorState.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using ErrorFunctionTest = SpecialFunctionTest;

TEST_F(ErrorFunctionTest, MatchesReferenceValues)
{
    const ReferenceFunction functions[] = {
        {"Erf", 1, [](const double* a) { return Erf(a[0]); }, kBodyTolerance, kTailTolerance},
        {"Erfc", 1, [](const double* a) { return Erfc(a[0]); }, kBodyTolerance, kTailTolerance},
        {"NormalTailProb", 2, [](const double* a) { return NormalTailProb(a[0], a[1] != 0); }, kBodyTolerance,
         kTailTolerance},
        {"LogCNorm", 2, [](const double* a) { return LogCNorm(a[0], a[1] != 0); }, kBodyTolerance, kTailTolerance},
        {"LnGamma", 1, [](const double* a) { return LnGamma(a[0]); }, kBodyTolerance, kTailTolerance},
        {"Log1pSeries", 1, [](const double* a) { return Log1pSeries(a[0]); }, kBodyTolerance, kTailTolerance},
    };
    CheckReferenceTable("error_function.txt", functions);
}

// Limits, saturation and NA; none of these functions touches the error
// record, whatever the argument (every code is 0).
TEST_F(ErrorFunctionTest, SpecialArguments)
{
    const CallCase cases[] = {
        {"Erf(+inf)", [] { return Erf(kInf); }, false, 1.0, 0},
        {"Erf(-inf)", [] { return Erf(-kInf); }, false, -1.0, 0},
        {"Erfc(+inf)", [] { return Erfc(kInf); }, false, 0.0, 0},
        {"Erfc(-inf)", [] { return Erfc(-kInf); }, false, 2.0, 0},
        {"Erfc(31)", [] { return Erfc(31); }, false, 0.0, 0},
        {"Erfc(-31)", [] { return Erfc(-31); }, false, 2.0, 0},
        {"Erf(NaN)", [] { return Erf(kNaN); }, true, 0, 0},
        {"Erfc(NA)", [] { return Erfc(kNaValue); }, true, 0, 0},
        {"NormalTailProb(0, lower)", [] { return NormalTailProb(0, false); }, false, 0.5, 0},
        {"NormalTailProb(0, upper)", [] { return NormalTailProb(0, true); }, false, 0.5, 0},
        {"NormalTailProb(NaN)", [] { return NormalTailProb(kNaN, true); }, true, 0, 0},
        {"LogCNorm(40, lower)", [] { return LogCNorm(40, false); }, false, 0.0, 0},
        {"LogCNorm(-2e10, lower)", [] { return LogCNorm(-2e10, false); }, false, -2e20, 0},
        {"LogCNorm(2e10, lower)", [] { return LogCNorm(2e10, false); }, false, 0.0, 0},
        {"LogCNorm(-inf, lower)", [] { return LogCNorm(-kInf, false); }, false, -kInf, 0},
        {"LogCNorm(NaN)", [] { return LogCNorm(kNaN, false); }, true, 0, 0},
        {"LogCNormByValue(1, NaN)", [] { return LogCNormByValue(1, kNaN); }, true, 0, 0},
        {"LogCNormByValue(1, inf)", [] { return LogCNormByValue(1, kInf); }, false, LogCNorm(1, true), 0},
        {"LogCNormByValue(1, 0)", [] { return LogCNormByValue(1, 0); }, false, LogCNorm(1, false), 0},
        {"LnGamma(0)", [] { return LnGamma(0); }, false, kInf, 0},
        {"LnGamma(-0.5)", [] { return LnGamma(-0.5); }, true, 0, 0},
        {"LnGamma(1e-17)", [] { return LnGamma(1e-17); }, false, -std::log(1e-17), 0},
        {"LnGamma(3e305)", [] { return LnGamma(3e305); }, false, kInf, 0},
        {"LnGamma(NaN)", [] { return LnGamma(kNaN); }, true, 0, 0},
        {"Log1pSeries(+inf)", [] { return Log1pSeries(kInf); }, false, kInf, 0},
        {"Log1pSeries(0)", [] { return Log1pSeries(0); }, false, 0.0, 0},
    };
    ExpectCalls(cases);
}

// log Gamma vanishes at 1 and 2; Cody's forms give zero to within a few
// units in the last place there.
TEST_F(ErrorFunctionTest, LnGammaZeros)
{
    EXPECT_LE(std::fabs(LnGamma(1.0)), 4e-16);
    EXPECT_LE(std::fabs(LnGamma(2.0)), 4e-16);
}

} // namespace
