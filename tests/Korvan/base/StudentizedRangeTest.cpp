#include <gtest/gtest.h>

#include <cmath>

#include "DistributionFunctions.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "StudentizedRange.h"
#include "krvcommon.h"

namespace {

constexpr bool kNA = true;

using StudentizedRangeTest = SpecialFunctionTest;

TEST_F(StudentizedRangeTest, MatchesReferenceValues)
{
    // Measured against R: 9e-7 for the distribution function (the 16-point
    // rules over 2 or 3 parts of the range integral set the accuracy) and
    // 2e-7 for the quantile, whose secant search stops at steps of 1e-4.
    const ReferenceFunction functions[] = {
        {"TukeyCdf", 5,
         [](const double* a) { return TukeyCdf(a[0], a[1], a[2], a[3], static_cast<int>(a[4])); }, 1e-6, 1e-7},
        {"TukeyQuantile", 5,
         [](const double* a) { return TukeyQuantile(a[0], a[1], a[2], a[3], static_cast<int>(a[4])); }, 5e-7,
         5e-7},
    };
    CheckReferenceTable("studentized_range.txt", functions);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(StudentizedRangeTest, SpecialCasesUseTheirClosedForms)
{
    // Two means: the range is sqrt(2) |t|.
    EXPECT_DOUBLE_EQ(TukeyCdf(2.7, 4, 2, 12, 0), 1.0 - TTwoSidedPValue(2.7 / std::sqrt(2.0), 12));
    EXPECT_DOUBLE_EQ(TukeyCdf(2.7, 1, 2, 12, 1), TTwoSidedPValue(2.7 / std::sqrt(2.0), 12));
    // Above 25000 degrees of freedom: the infinite-df limit.
    EXPECT_EQ(TukeyCdf(3.3, 2, 5, 30000, 0), TukeyRangeProb(3.3, 2, 5));
    EXPECT_NEAR(TukeyCdf(3.578, 1, 3, 20, 0), 0.95, 1e-4);
    EXPECT_NEAR(TukeyQuantile(0.95, 1, 3, 20, 0), 3.578, 1e-3);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(StudentizedRangeTest, ValidAndInvalidArguments)
{
    const CallCase cases[] = {
        {"cdf at 0, lower", [] { return TukeyCdf(0, 1, 3, 20, 0); }, false, 0.0, 0},
        {"cdf at 0, upper", [] { return TukeyCdf(0, 1, 3, 20, 1); }, false, 1.0, 0},
        {"df = 1", [] { return TukeyCdf(3, 1, 3, 1, 0); }, kNA, 0, 0},
        {"nmeans = 1", [] { return TukeyCdf(3, 1, 1, 20, 0); }, kNA, 0, 0},
        {"nranges = 0.5", [] { return TukeyCdf(3, 0.5, 3, 20, 0); }, kNA, 0, 0},
        {"NA q", [] { return TukeyCdf(kNaValue, 1, 3, 20, 0); }, kNA, 0, 0},
        {"quantile p = 1.2", [] { return TukeyQuantile(1.2, 1, 3, 20, 0); }, kNA, 0, 605},
        {"quantile df = 1", [] { return TukeyQuantile(0.5, 1, 3, 1, 0); }, kNA, 0, 0},
        {"start p = -0.1", [] { return TukeyQuantileStart(-0.1, 3, 20); }, kNA, 0, 605},
        {"range prob beyond 16", [] { return TukeyRangeProb(16.5, 1, 10); }, false, 1.0, 0},
    };
    ExpectCalls(cases);
}

} // namespace
