#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BaseDate.h"
#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "FrequencyCodes.h"
#include "MatrixAssignment.h"
#include "PageStructure.h"
#include "Series.h"
#include "SeriesValueTransfer.h"
#include "krvcommon.h"

namespace {

const double NA = dNA;

basedate Axis(int code, const char* start)
{
    basedate axis;
    EXPECT_TRUE(axis.SetFromText(code, start, nullptr)) << code << " " << start;
    return axis;
}

DblVector Values(const std::vector<double>& values)
{
    DblVector v(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        v[static_cast<int>(i)] = values[i];
    return v;
}

void ExpectValues(const DblVector& actual, const std::vector<double>& expected, const char* label)
{
    ASSERT_EQ(actual.Length(), static_cast<int>(expected.size())) << label;
    for (int i = 0; i < actual.Length(); ++i) {
        const double e = expected[static_cast<size_t>(i)];
        if (std::isnan(e))
            EXPECT_TRUE(ISNA(actual[i])) << label << " at " << i << ": " << actual[i];
        else
            EXPECT_DOUBLE_EQ(actual[i], e) << label << " at " << i;
    }
}

class SeriesValueTransferTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// Quarters of 2000 and 2001 (and a page starting in 2000Q3) into the years
// 2000 to 2002; 2002 has no quarter and becomes NA.
TEST_F(SeriesValueTransferTest, QuarterlyToAnnualByContraction)
{
    const WFStructure annual(nullptr, Axis(kFreqAnnual, "2000"), 3);
    const WFStructure fromQ1(nullptr, Axis(kFreqQuarterly, "2000Q1"), 8);
    const WFStructure fromQ3(nullptr, Axis(kFreqQuarterly, "2000Q3"), 6);
    const DblVector full = Values({1, 2, 3, 4, 5, 6, 7, 8});
    const DblVector late = Values({3, 4, 5, NA, 7, 8});
    struct Case {
        const WFStructure* page;
        const DblVector* values;
        int code;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {&fromQ1, &full, kStatMean, {2.5, 6.5, NA}},
        {&fromQ1, &full, kStatSum, {10, 26, NA}},
        {&fromQ1, &full, kStatLast, {4, 8, NA}},
        {&fromQ1, &full, kStatDefault, {2.5, 6.5, NA}},
        // A missing quarter is skipped.
        {&fromQ3, &late, kStatMean, {3.5, 20.0 / 3.0, NA}},
        {&fromQ3, &late, kStatSum, {7, 20, NA}},
        {&fromQ3, &late, kStatLast, {4, 8, NA}},
    };
    for (const Case& c : cases) {
        DblVector years = Values({-1, -1, -1});
        PageTransferOptions options;
        options.contraction.code = c.code;
        TransferAcrossPages(years, annual, *c.values, *c.page, options);
        ExpectValues(years, c.expected, StatisticKeyword(c.code));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SeriesValueTransferTest, AnnualToQuarterlyByConstant)
{
    const WFStructure annual(nullptr, Axis(kFreqAnnual, "2000"), 2);
    const WFStructure quarterly(nullptr, Axis(kFreqQuarterly, "1999Q4"), 10);
    const DblVector years = Values({10, 20});
    DblVector quarters(10);
    PageTransferOptions options;
    options.expansion = 4;
    TransferAcrossPages(quarters, quarterly, years, annual, options);
    ExpectValues(quarters, {NA, 10, 10, 10, 10, 20, 20, 20, 20, NA}, "constant");
    // The default expansion is the same.
    options.expansion = 0;
    DblVector again(10);
    TransferAcrossPages(again, quarterly, years, annual, options);
    ExpectValues(again, {NA, 10, 10, 10, 10, 20, 20, 20, 20, NA}, "default");
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SeriesValueTransferTest, SeriesOfQuarterlyPageIntoSeriesOfAnnualPage)
{
    formulatest::FormulaPage quarterly(kFreqQuarterly, "2000q1", "2001q4");
    const series* x = quarterly.Series("X", {1, 2, 3, 4, 5, 6, 7, 8});
    formulatest::FormulaPage annual(kFreqAnnual, "2000", "2002");
    series* y = annual.Series("Y", {1, 1, 1});
    PageTransferOptions options;
    options.contraction.code = kStatSum;
    TransferSeriesValues(*y, *annual.page->Structure(), *x, *quarterly.page->Structure(), options);
    EXPECT_EQ(ErrorCode(), 0);
    ExpectValues(DblVector::View(y->Data(), y->ObservationCount()), {10, 26, NA}, "sum");

    // The page's constant series takes no values.
    auto* constant = dynamic_cast<series*>(annual.page->ConstSeries());
    ASSERT_NE(constant, nullptr);
    TransferSeriesValues(*constant, *annual.page->Structure(), *x, *quarterly.page->Structure(), options);
    EXPECT_EQ(ErrorCode(), kAsgErrNotModifiable);
    EXPECT_EQ(constant->Data()[0], 1.0);
}

} // namespace
