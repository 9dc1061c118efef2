#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DistributionReference.h"
#include "ErrorState.h"
#include "LogisticFamily.h"
#include "StridedKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr bool kNA = true;

using LogisticFamilyTest = SpecialFunctionTest;

TEST_F(LogisticFamilyTest, MatchesReferenceValues)
{
    // Tail tolerances beyond 1e-10 are those of the closed forms: near x = 0
    // the derivative factors 1 - 2F and 1 - e^x keep an absolute error of
    // one rounding, and next to p = 0 or 1 tan(pi (p - 1/2)) magnifies the
    // rounding of its argument by about 1/p.
    const ReferenceFunction functions[] = {
        {"LogisticCdf", 2, [](const double* a) { return LogisticCdf(a[0], static_cast<int>(a[1])); },
         kBodyTolerance, kTailTolerance},
        {"LogisticPdf", 1, [](const double* a) { return LogisticPdf(a[0]); }, kBodyTolerance, kTailTolerance},
        {"LogisticPdfDeriv", 1, [](const double* a) { return LogisticPdfDeriv(a[0]); }, kBodyTolerance, 1e-12},
        {"LogisticPdfDeriv2", 1, [](const double* a) { return LogisticPdfDeriv2(a[0]); }, kBodyTolerance,
         kTailTolerance},
        {"Logit", 1, [](const double* a) { return Logit(a[0]); }, kBodyTolerance, kTailTolerance},
        {"LaplaceCdf", 2, [](const double* a) { return LaplaceCdf(a[0], static_cast<int>(a[1])); }, kBodyTolerance,
         kTailTolerance},
        {"LaplacePdf", 1, [](const double* a) { return LaplacePdf(a[0]); }, kBodyTolerance, kTailTolerance},
        {"LaplaceQuantile", 1, [](const double* a) { return LaplaceQuantile(a[0]); }, kBodyTolerance,
         kTailTolerance},
        {"ExtremePdf", 1, [](const double* a) { return ExtremePdf(a[0]); }, kBodyTolerance, kTailTolerance},
        {"ExtremePdfDeriv", 1, [](const double* a) { return ExtremePdfDeriv(a[0]); }, kBodyTolerance, 1e-12},
        {"ExtremePdfDeriv2", 1, [](const double* a) { return ExtremePdfDeriv2(a[0]); }, kBodyTolerance,
         kTailTolerance},
        {"CLogLog", 1, [](const double* a) { return CLogLog(a[0]); }, kBodyTolerance, kTailTolerance},
        {"CauchyQuantile", 3, [](const double* a) { return CauchyQuantile(a[0], a[1], a[2]); }, kBodyTolerance,
         1e-4},
    };
    CheckReferenceTable("logistic_family.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(LogisticFamilyTest, ValidAndInvalidArguments)
{
    const double e = std::exp(1.0);
    const CallCase cases[] = {
        {"LogisticCdf(709, lower)", [] { return LogisticCdf(709, 0); }, false, 1.0 - 1.0 / (std::exp(709.0) + 1), 0},
        {"LogisticCdf(709.5, lower)", [] { return LogisticCdf(709.5, 0); }, false, 1.0, 0},
        {"LogisticCdf(709.5, upper)", [] { return LogisticCdf(709.5, 1); }, false, 0.0, 0},
        {"LogisticCdf(-800, lower)", [] { return LogisticCdf(-800, 0); }, false, 0.0, 0},
        {"LogisticCdf(-800, upper)", [] { return LogisticCdf(-800, -3); }, false, 1.0, 0},
        {"LogisticCdf(+inf)", [] { return LogisticCdf(kInf, 0); }, kNA, 0, 0},
        {"LogisticPdf(0)", [] { return LogisticPdf(0); }, false, 0.25, 0},
        {"LogisticPdf(NaN)", [] { return LogisticPdf(kNaN); }, kNA, 0, 0},
        {"Logit(0.5)", [] { return Logit(0.5); }, false, 0.0, 0},
        {"Logit(0)", [] { return Logit(0); }, kNA, 0, 64},
        {"Logit(1)", [] { return Logit(1); }, kNA, 0, 0},
        {"Logit(1.5)", [] { return Logit(1.5); }, kNA, 0, 605},
        {"Logit(NA)", [] { return Logit(kNaValue); }, kNA, 0, 0},
        {"LaplaceCdf(0, lower)", [] { return LaplaceCdf(0, 0); }, false, 0.5, 0},
        {"LaplaceCdf(0, upper)", [] { return LaplaceCdf(0, 1); }, false, 0.5, 0},
        {"LaplaceCdf(-inf)", [] { return LaplaceCdf(-kInf, 0); }, kNA, 0, 0},
        {"LaplacePdf(+inf)", [] { return LaplacePdf(kInf); }, false, 0.0, 0},
        {"LaplaceQuantile(0.5)", [] { return LaplaceQuantile(0.5); }, false, 0.0, 0},
        {"LaplaceQuantile(0)", [] { return LaplaceQuantile(0); }, kNA, 0, 64},
        {"LaplaceQuantile(1)", [] { return LaplaceQuantile(1); }, kNA, 0, 64},
        {"LaplaceQuantile(-0.1)", [] { return LaplaceQuantile(-0.1); }, kNA, 0, 605},
        {"ExtremePdf(0)", [] { return ExtremePdf(0); }, false, 1.0 / e, 0},
        {"ExtremePdf(710)", [] { return ExtremePdf(710); }, false, 0.0, 0},
        {"ExtremePdf(-710)", [] { return ExtremePdf(-710); }, false, 0.0, 0},
        {"ExtremePdf(NaN)", [] { return ExtremePdf(kNaN); }, kNA, 0, 0},
        {"CLogLog(1 - 1/e)", [] { return CLogLog(-std::expm1(-1.0)); }, false, 0.0, 0},
        {"CLogLog(0)", [] { return CLogLog(0); }, kNA, 0, 60},
        {"CLogLog(1)", [] { return CLogLog(1); }, kNA, 0, 60},
        {"CLogLog(2)", [] { return CLogLog(2); }, kNA, 0, 605},
        {"CauchyQuantile(0.5, 3, 2)", [] { return CauchyQuantile(0.5, 3, 2); }, false, 3.0, 0},
        {"CauchyQuantile(0.75, 3, 2)", [] { return CauchyQuantile(0.75, 3, 2); }, false, 5.0, 0},
        {"CauchyQuantile(0.5, 3, 0)", [] { return CauchyQuantile(0.5, 3, 0); }, kNA, 0, 603},
        {"CauchyQuantile(2, 3, 0)", [] { return CauchyQuantile(2, 3, 0); }, kNA, 0, 605},
        {"CauchyQuantile(0, 3, 2)", [] { return CauchyQuantile(0, 3, 2); }, kNA, 0, 0},
        {"CauchyQuantile(1, 3, 2)", [] { return CauchyQuantile(1, 3, 2); }, kNA, 0, 0},
        {"LogisticPdfDeriv(0)", [] { return LogisticPdfDeriv(0); }, false, 0.0, 0},
        {"ExtremePdfDeriv(0)", [] { return ExtremePdfDeriv(0); }, false, 0.0, 0},
        {"LogisticPdfDeriv2(0)", [] { return LogisticPdfDeriv2(0); }, false, -0.125, 0},
        {"ExtremePdfDeriv2(0)", [] { return ExtremePdfDeriv2(0); }, false, -1.0 / e, 0},
        {"LogisticPdfDeriv(710)", [] { return LogisticPdfDeriv(710); }, false, 0.0, 0},
        {"LogisticPdfDeriv2(710)", [] { return LogisticPdfDeriv2(710); }, false, 0.0, 0},
        {"ExtremePdfDeriv2(710)", [] { return ExtremePdfDeriv2(710); }, false, 0.0, 0},
        // The density underflows to 0: no 0/0 in the second derivative.
        {"LogisticPdfDeriv2(-800)", [] { return LogisticPdfDeriv2(-800); }, false, 0.0, 0},
        {"ExtremePdfDeriv2(-800)", [] { return ExtremePdfDeriv2(-800); }, false, 0.0, 0},
        {"LogisticPdfDeriv(NA)", [] { return LogisticPdfDeriv(kNaValue); }, kNA, 0, 0},
        {"ExtremePdfDeriv2(-inf)", [] { return ExtremePdfDeriv2(-kInf); }, kNA, 0, 0},
    };
    ExpectCalls(cases);
}

// The logistic density is even: where F rounds to 1, F - F^2 would lose
// every digit, yet the right half matches the left.
TEST_F(LogisticFamilyTest, LogisticDensityIsEven)
{
    for (double x : {0.5, 4.0, 20.0, 37.0, 40.0, 300.0, 700.0}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(LogisticPdf(x), LogisticPdf(-x));
        EXPECT_GT(LogisticPdf(x), 0.0);
        EXPECT_NEAR(LogisticPdfDeriv(x) / LogisticPdfDeriv(-x), -1.0, 1e-14);
        EXPECT_NEAR(LogisticPdfDeriv2(x) / LogisticPdfDeriv2(-x), 1.0, 1e-13);
    }
}

// The quantiles invert the lower tails down to 1e-300.
TEST_F(LogisticFamilyTest, QuantilesInvertDistributionFunctions)
{
    for (double x = -690.0; x <= 0.0; x += 0.37) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(Logit(LogisticCdf(x, 0)), x, 1e-14 * std::fmax(1.0, std::fabs(x)));
        EXPECT_NEAR(LaplaceQuantile(LaplaceCdf(x, 0)), x, 1e-14 * std::fmax(1.0, std::fabs(x)));
        if (x > -36.0) {
            // Further down 1 - exp(-e^x) rounds to e^x, whose log is x.
            EXPECT_NEAR(CLogLog(-std::expm1(-std::exp(x))), x, 1e-13 * std::fmax(1.0, std::fabs(x)));
        }
    }
}

TEST_F(LogisticFamilyTest, ChecksKeepPendingError)
{
    SetError(603);
    EXPECT_TRUE(ISNA(CLogLog(0)));
    EXPECT_TRUE(ISNA(Logit(7)));
    EXPECT_EQ(ErrorCode(), 603);
}

} // namespace
