#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>

#include "DistributionReference.h"
#include "ErrorState.h"
#include "NormalDistribution.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
constexpr bool kNA = true;

using NormalDistributionTest = SpecialFunctionTest;

TEST_F(NormalDistributionTest, MatchesReferenceValues)
{
    // The bivariate density's tail class is |rho| >= 0.999, where
    // x^2 + y^2 - 2 rho x y and 1 - rho^2 cancel.
    const ReferenceFunction functions[] = {
        {"NormalCdf", 2, [](const double* a) { return NormalCdf(a[0], static_cast<int>(a[1])); }, kBodyTolerance,
         kTailTolerance},
        {"NormalPdf", 1, [](const double* a) { return NormalPdf(a[0]); }, kBodyTolerance, kTailTolerance},
        {"NormalPdfDeriv", 1, [](const double* a) { return NormalPdfDeriv(a[0]); }, kBodyTolerance, kTailTolerance},
        {"NormalPdfDeriv2", 1, [](const double* a) { return NormalPdfDeriv2(a[0]); }, kBodyTolerance,
         kTailTolerance},
        {"NormalQuantile", 1, [](const double* a) { return NormalQuantile(a[0]); }, kBodyTolerance,
         kTailTolerance},
        {"BivariateNormalPdf", 3, [](const double* a) { return BivariateNormalPdf(a[0], a[1], a[2]); },
         kBodyTolerance, 1e-9},
    };
    CheckReferenceTable("normal_distribution.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

// Quantile(cdf(x)) = x from the far lower tail (cdf near 1e-300) to where
// the upper half of the cdf still resolves x, through either tail. The allowance is the
// quantile's own 1e-13 plus the rounding of p, a few eps * p, carried
// through dx = dp/phi(x).
TEST_F(NormalDistributionTest, QuantileInvertsCdf)
{
    for (double x = -37.0; x <= 5.0; x += 0.0625) {
        // The lower tail at x and the upper tail at -x hold the same p.
        for (int upper : {0, 1}) {
            const double p = NormalCdf(upper ? -x : x, upper);
            const double allowed = 1e-13 * std::fmax(1.0, std::fabs(x)) + 4 * kEpsilon * p / NormalPdf(x);
            const double back = NormalQuantile(p);
            if (!(std::fabs(back - x) <= allowed)) {
                char text[160];
                std::snprintf(text, sizeof text, "x = %.17g, upper = %d: p = %.17g, quantile = %.17g", x, upper, p,
                              back);
                ADD_FAILURE() << text;
            }
        }
    }
}

TEST_F(NormalDistributionTest, ValidAndInvalidArguments)
{
    const CallCase cases[] = {
        {"NormalCdf(0, lower)", [] { return NormalCdf(0, 0); }, false, 0.5, 0},
        {"NormalCdf(0, upper)", [] { return NormalCdf(0, 1); }, false, 0.5, 0},
        {"NormalCdf(-40, lower)", [] { return NormalCdf(-40, 0); }, false, 0.0, 0},
        {"NormalCdf(-40, upper)", [] { return NormalCdf(-40, 1); }, false, 1.0, 0},
        {"NormalCdf(2, -7)", [] { return NormalCdf(2, -7); }, false, NormalCdf(2, 1), 0},
        {"NormalCdf(+inf)", [] { return NormalCdf(kInf, 0); }, kNA, 0, 0},
        {"NormalCdf(NaN)", [] { return NormalCdf(kNaN, 1); }, kNA, 0, 0},
        {"NormalPdf(0)", [] { return NormalPdf(0); }, false, 0.3989422804014327, 0},
        {"NormalPdf(37.64)", [] { return NormalPdf(37.64); }, false, 0.0, 0},
        {"NormalPdf(-inf)", [] { return NormalPdf(-kInf); }, kNA, 0, 0},
        {"NormalPdfDeriv(NA)", [] { return NormalPdfDeriv(kNaValue); }, kNA, 0, 0},
        {"NormalPdfDeriv2(1)", [] { return NormalPdfDeriv2(1); }, false, 0.0, 0},
        {"NormalPdfDeriv2(-1)", [] { return NormalPdfDeriv2(-1); }, false, 0.0, 0},
        {"NormalQuantile(0.5)", [] { return NormalQuantile(0.5); }, false, 0.0, 0},
        {"NormalQuantile(0.975)", [] { return NormalQuantile(0.975); }, false, 1.9599639845400536, 0},
        {"NormalQuantile(0)", [] { return NormalQuantile(0); }, kNA, 0, 0},
        {"NormalQuantile(1)", [] { return NormalQuantile(1); }, kNA, 0, 0},
        {"NormalQuantile(NaN)", [] { return NormalQuantile(kNaN); }, kNA, 0, 0},
        {"NormalQuantile(1.5)", [] { return NormalQuantile(1.5); }, kNA, 0, 605},
        {"NormalQuantile(-1e-300)", [] { return NormalQuantile(-1e-300); }, kNA, 0, 605},
        {"BivariateNormalPdf(0, 0, 0)", [] { return BivariateNormalPdf(0, 0, 0); }, false, 0.5 / std::numbers::pi,
         0},
        {"BivariateNormalPdf(0, 0, 1)", [] { return BivariateNormalPdf(0, 0, 1); }, kNA, 0, 0},
        {"BivariateNormalPdf(0, 0, -1)", [] { return BivariateNormalPdf(0, 0, -1); }, kNA, 0, 0},
        {"BivariateNormalPdf(NA, 0, 0)", [] { return BivariateNormalPdf(kNaValue, 0, 0); }, kNA, 0, 0},
        {"BivariateNormalPdf(0, 0, NaN)", [] { return BivariateNormalPdf(0, 0, kNaN); }, kNA, 0, 0},
        // x^2 + y^2 and 2 rho x y overflow alike; the density is 0.
        {"BivariateNormalPdf(1e200, 1e200, 0.5)", [] { return BivariateNormalPdf(1e200, 1e200, 0.5); }, false, 0.0,
         0},
        {"BivariateNormalPdf(1e200, 1e200, 0)", [] { return BivariateNormalPdf(1e200, 1e200, 0); }, false, 0.0, 0},
    };
    ExpectCalls(cases);
    // The density's last positive value just below its cut.
    EXPECT_GT(NormalPdf(37.62), 0.0);
}

TEST_F(NormalDistributionTest, QuantileKeepsPendingError)
{
    SetError(603);
    EXPECT_TRUE(ISNA(NormalQuantile(2)));
    EXPECT_EQ(ErrorCode(), 603);
}

} // namespace
