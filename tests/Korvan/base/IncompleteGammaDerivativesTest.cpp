#include <gtest/gtest.h>

#include <cmath>

#include "DistributionReference.h"
#include "ErrorState.h"
#include "ReferenceTable.h"
#include "IncompleteGamma.h"
#include "IncompleteGammaDerivatives.h"
#include "krvcommon.h"

namespace {

constexpr bool kNA = true;

using IncompleteGammaDerivativesTest = SpecialFunctionTest;

TEST_F(IncompleteGammaDerivativesTest, MatchesReferenceValues)
{
    // Measured: P itself to 5e-13 (the series and the fraction stop at a
    // relative step of 1e-12); the derivatives to 1.2e-8, limited by the
    // digamma and trigamma values they are built from, whose errors are
    // magnified where log x - digamma(a) cancels.
    const ReferenceFunction functions[] = {
        {"GammaIncDer", 3, [](const double* a) { return GammaIncDer(a[0], a[1], static_cast<int>(a[2])); }, 2e-8,
         1e-9},
    };
    CheckReferenceTable("incomplete_gamma_derivatives.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(IncompleteGammaDerivativesTest, RatioAgreesWithIncompleteGammaOnBothBranches)
{
    for (const auto& [a, x] : {std::pair{2.0, 0.5}, {2.0, 5.0}, {0.5, 0.2}, {7.0, 30.0}}) {
        SCOPED_TRACE(testing::Message() << "a = " << a << ", x = " << x);
        EXPECT_TRUE(RelativelyClose(GammaIncDer(a, x, kGammaIncValue), IncompleteGammaRatio(a, x, 0), 1e-12));
    }
}

TEST_F(IncompleteGammaDerivativesTest, ValidAndInvalidArguments)
{
    const CallCase cases[] = {
        {"density at a = 1", [] { return GammaIncDer(1, 2, kGammaIncDx); }, false, std::exp(-2.0), 0},
        {"second x-derivative at a = 1", [] { return GammaIncDer(1, 2, kGammaIncDx2); }, false, -std::exp(-2.0), 0},
        {"P(2, 1000)", [] { return GammaIncDer(2, 1000, kGammaIncValue); }, false, 1.0, 0},
        {"dP/da(2, 1000)", [] { return GammaIncDer(2, 1000, kGammaIncDa); }, false, 0.0, 0},
        {"a = 0", [] { return GammaIncDer(0, 1, kGammaIncValue); }, kNA, 0, 603},
        {"NA a", [] { return GammaIncDer(kNaValue, 1, kGammaIncValue); }, kNA, 0, 0},
        {"NA x", [] { return GammaIncDer(2, kNaValue, kGammaIncDa); }, kNA, 0, 0},
        {"type 0", [] { return GammaIncDer(2, 1, 0); }, kNA, 0, 194},
        {"type 7", [] { return GammaIncDer(2, 1, 7); }, kNA, 0, 194},
        // a just above x = 1e5: the series would need more than 250 terms.
        {"series too long", [] { return GammaIncDer(100001, 100000, kGammaIncValue); }, kNA, 0, 63},
    };
    ExpectCalls(cases);
}

} // namespace
