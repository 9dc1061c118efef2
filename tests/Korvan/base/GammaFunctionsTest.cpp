#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

#include "DistributionReference.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr bool kNA = true;

using GammaFunctionsTest = SpecialFunctionTest;

TEST_F(GammaFunctionsTest, MatchesReferenceValues)
{
    // Gamma's tail class is |x| >= 120, where exp of Stirling's form loses
    // digits in proportion to x log x (and Factorial's is n >= 100, through
    // exp of log n!). Digamma and trigamma keep the ten-digit constants and
    // short asymptotic series of AS 103 and AS 121 (about 2e-10 and 2e-8).
    const ReferenceFunction functions[] = {
        {"GammaFunction", 1, [](const double* a) { return GammaFunction(a[0]); }, kBodyTolerance, 5e-13},
        {"LogGamma", 1, [](const double* a) { return LogGamma(a[0]); }, kBodyTolerance, kTailTolerance},
        {"Digamma", 1, [](const double* a) { return Digamma(a[0]); }, 5e-10, 5e-10},
        {"Trigamma", 1, [](const double* a) { return Trigamma(a[0]); }, 5e-8, 5e-8},
        {"GammaDer", 1, [](const double* a) { return GammaDer(a[0]); }, 5e-10, 5e-10},
        {"Factorial", 1, [](const double* a) { return Factorial(a[0]); }, kBodyTolerance, kTailTolerance},
        {"LogFactorial", 1, [](const double* a) { return LogFactorial(a[0]); }, kBodyTolerance, kTailTolerance},
        {"MvLogGamma", 2, [](const double* a) { return MvLogGamma(a[0], a[1]); }, kBodyTolerance, kTailTolerance},
        {"GammaStar", 1, [](const double* a) { return GammaStar(a[0]); }, kBodyTolerance, kTailTolerance},
        {"StirlingSeries", 1, [](const double* a) { return StirlingSeries(a[0]); }, kBodyTolerance,
         kTailTolerance},
    };
    CheckReferenceTable("gamma_functions.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(GammaFunctionsTest, ValidAndInvalidArguments)
{
    const CallCase cases[] = {
        {"Gamma(5)", [] { return GammaFunction(5); }, false, 24, 0},
        {"Gamma(4.5)", [] { return GammaFunction(4.5); }, false, std::sqrt(std::numbers::pi) * 6.5625, 0},
        {"Gamma(-0.5)", [] { return GammaFunction(-0.5); }, false, -2 * std::sqrt(std::numbers::pi), 0},
        {"Gamma(0)", [] { return GammaFunction(0); }, kNA, 0, 0},
        {"Gamma(-3)", [] { return GammaFunction(-3); }, kNA, 0, 0},
        {"Gamma(-inf)", [] { return GammaFunction(-kInf); }, kNA, 0, 0},
        {"Gamma(+inf)", [] { return GammaFunction(kInf); }, false, kInf, 0},
        {"Gamma(NaN)", [] { return GammaFunction(kNaN); }, kNA, 0, 0},
        {"LogGamma(1)", [] { return LogGamma(1); }, false, 0, 0},
        {"LogGamma(2)", [] { return LogGamma(2); }, false, 0, 0},
        {"LogGamma(1e-310)", [] { return LogGamma(1e-310); }, false, -std::log(1e-310), 0},
        {"LogGamma(+inf)", [] { return LogGamma(kInf); }, false, kInf, 0},
        {"LogGamma(3e305)", [] { return LogGamma(3e305); }, kNA, 0, 0},
        {"LogGamma(NA)", [] { return LogGamma(kNaValue); }, kNA, 0, 0},
        {"LogGamma(0)", [] { return LogGamma(0); }, kNA, 0, 603},
        {"LogGamma(-2.5)", [] { return LogGamma(-2.5); }, kNA, 0, 603},
        {"Digamma(1e-6)", [] { return Digamma(1e-6); }, false, -0.5772156649 - 1e6, 0},
        {"Digamma(0)", [] { return Digamma(0); }, kNA, 0, 603},
        {"Trigamma(1e-5)", [] { return Trigamma(1e-5); }, false, 1e10, 0},
        {"Trigamma(-1)", [] { return Trigamma(-1); }, kNA, 0, 603},
        {"GammaDer(-1)", [] { return GammaDer(-1); }, kNA, 0, 603},
        {"Factorial(0)", [] { return Factorial(0); }, false, 1, 0},
        {"Factorial(1)", [] { return Factorial(1); }, false, 1, 0},
        {"Factorial(2.5)", [] { return Factorial(2.5); }, kNA, 0, 606},
        {"Factorial(-1)", [] { return Factorial(-1); }, kNA, 0, 603},
        {"Factorial(NA)", [] { return Factorial(kNaValue); }, kNA, 0, 0},
        {"LogFactorial(0)", [] { return LogFactorial(0); }, false, 0, 0},
        {"LogFactorial(-0.5)", [] { return LogFactorial(-0.5); }, kNA, 0, 603},
        {"MvLogGamma(1, 2.7)", [] { return MvLogGamma(1, 2.7); }, false, LogGamma(2.7), 0},
        {"MvLogGamma(3, 1)", [] { return MvLogGamma(3, 1); }, kNA, 0, 998},
        {"MvLogGamma(2.5, 3)", [] { return MvLogGamma(2.5, 3); }, kNA, 0, 606},
        {"MvLogGamma(0, 3)", [] { return MvLogGamma(0, 3); }, kNA, 0, 603},
        {"MvLogGamma(2, NA)", [] { return MvLogGamma(2, kNaValue); }, kNA, 0, 0},
        {"GammaGst(-2)", [] { return GammaGst(-2); }, false, kGammaGiant, 0},
        {"GammaStar(0)", [] { return GammaStar(0); }, false, kGammaGiant, 0},
        {"LogGammaGst(-1)", [] { return LogGammaGst(-1); }, false, kGammaGiant, 0},
    };
    ExpectCalls(cases);
}

TEST_F(GammaFunctionsTest, RelationErrorShowsItsText)
{
    EXPECT_TRUE(ISNA(MvLogGamma(3, 1)));
    EXPECT_EQ(ErrorCode(), 998);
    EXPECT_EQ(CurrentError().prefix, "Multivariate gamma parameters must satisfy the relation n < 2x + 1");
}

TEST_F(GammaFunctionsTest, PendingErrorGivesNA)
{
    SetError(605);
    EXPECT_TRUE(ISNA(GammaFunction(5)));
    EXPECT_TRUE(ISNA(GammaDer(2)));
    // The relation error does not replace the first one.
    EXPECT_TRUE(ISNA(MvLogGamma(3, 1)));
    EXPECT_EQ(ErrorCode(), 605);
}

TEST_F(GammaFunctionsTest, BinomialCoefficients)
{
    struct BinomialCase {
        int n, k;
        int64_t expected;
    };
    const BinomialCase cases[] = {
        {10, 3, 120},
        {10, 7, 120},
        {0, 0, 1},
        {5, 5, 1},
        {61, 30, 232714176627630544},
        // From n = 62 on each step is guarded, and the guard trips on the
        // intermediate product even where the result would fit.
        {62, 31, -1},
        {62, 20, 9206478467454345},
        {100, 50, -1},
        {3, 5, 0},
        {5, -1, 0},
    };
    for (const BinomialCase& c : cases)
        EXPECT_EQ(BinomialCoefficient(c.n, c.k), c.expected) << c.n << " choose " << c.k;
}

} // namespace
