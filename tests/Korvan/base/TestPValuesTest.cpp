#include <gtest/gtest.h>

#include <limits>

#include "ArgumentChecks.h"
#include "DistributionReference.h"
#include "ErrorState.h"
#include "ReferenceTable.h"
#include "TestPValues.h"
#include "krvcommon.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class TestPValuesTest : public SpecialFunctionTest {};

// Reference p-values by mpmath (distribution_functions.txt): Student t with
// 10 degrees of freedom at 2, and the chi-square(1) upper tail at its 95%
// point.
constexpr double kT10At2Upper = 0.03669401738537018;
constexpr double kT10At2Lower = 0.9633059826146299;
constexpr double kT10At2TwoSided = 0.07338803477074037;

TEST_F(TestPValuesTest, PValuesOfEachTail)
{
    struct Case {
        double estimate, standardError;
        int tail;
        double statistic, tPValue, normalPValue;
    };
    // The normal p-values at 1.959963984540054, the 97.5% point, and at 2.
    const Case cases[] = {
        {4.0, 2.0, kTailTwoSided, 2.0, kT10At2TwoSided, 0.04550026389635842},
        {4.0, 2.0, kTailUpper, 2.0, kT10At2Upper, 0.02275013194817921},
        {4.0, 2.0, kTailLower, 2.0, kT10At2Lower, 0.9772498680518208},
        {-4.0, 2.0, kTailTwoSided, -2.0, kT10At2TwoSided, 0.04550026389635842},
        {-4.0, 2.0, kTailUpper, -2.0, kT10At2Lower, 0.9772498680518208},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.estimate << " / " << c.standardError << ", tail " << c.tail);
        double t = 0.0;
        EXPECT_TRUE(RelativelyClose(TTestPValue(c.estimate, c.standardError, 10.0, t, c.tail), c.tPValue, 1e-13));
        EXPECT_EQ(t, c.statistic);
        double z = 0.0;
        EXPECT_TRUE(RelativelyClose(NormalTestPValue(c.estimate, c.standardError, z, c.tail), c.normalPValue, 1e-13));
        EXPECT_EQ(z, c.statistic);
    }
    double z = 0.0;
    EXPECT_TRUE(RelativelyClose(NormalTestPValue(1.959963984540054, 1.0, z, kTailTwoSided), 0.05, 1e-14));
    EXPECT_TRUE(RelativelyClose(NormalTestPValue(1.959963984540054, 1.0, z, kTailUpper), 0.025, 1e-14));
    EXPECT_TRUE(RelativelyClose(ChiSquarePValue(3.841458820694124, 1.0), 0.05000000000000006, 1e-13));
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(TestPValuesTest, StandardErrorsThatGiveNoStatistic)
{
    struct Case {
        const char* name;
        double estimate, standardError;
        int tail;
        bool na;
        double pValue;
        int tCode, normalCode;
    };
    const Case cases[] = {
        {"zero estimate, zero se", 0.0, 0.0, kTailTwoSided, false, 1.0, 0, 0},
        {"estimate 2, zero se", 2.0, 0.0, kTailUpper, false, 0.0, 0, 0},
        {"negative se", 1.0, -1.0, kTailTwoSided, true, 0, kErrNonNegativeArg, kErrNonNegativeArg},
        {"NA estimate", kNaN, 1.0, kTailTwoSided, true, 0, 0, 0},
        {"NA se", 1.0, kNaN, kTailTwoSided, true, 0, 0, 0},
        // An unknown tail: quietly NA for t, an internal error for z; the
        // statistic is still formed.
        {"tail 7", 1.0, 2.0, 7, true, 0, 0, kErrInternal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool formed = c.standardError > 0.0 && c.estimate == c.estimate;
        for (bool normal : {false, true}) {
            ResetErrorRecord(CurrentError());
            double statistic = 5.0;
            const double p = normal ? NormalTestPValue(c.estimate, c.standardError, statistic, c.tail)
                                    : TTestPValue(c.estimate, c.standardError, 4.0, statistic, c.tail);
            if (c.na)
                EXPECT_TRUE(ISNA(p)) << p;
            else
                EXPECT_EQ(p, c.pValue);
            EXPECT_EQ(ErrorCode(), normal ? c.normalCode : c.tCode);
            if (formed)
                EXPECT_EQ(statistic, c.estimate / c.standardError);
            else
                EXPECT_TRUE(ISNA(statistic)) << statistic;
        }
    }
}

} // namespace
