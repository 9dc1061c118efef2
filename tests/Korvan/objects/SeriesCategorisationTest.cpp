#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "Series.h"
#include "SeriesCategorisation.h"
#include "SeriesDimensionLabels.h"
#include "SeriesList.h"
#include "krvcommon.h"

namespace {

IntVector FirstObservations(int n)
{
    IntVector list(n);
    for (int i = 0; i < n; ++i)
        list[i] = i;
    return list;
}

std::string FullLabel(const NdStructure& table, int dimension, int category, int flags)
{
    char buffer[64];
    const int n = table.Labels(dimension)->FullLabel(buffer, sizeof buffer, category, flags);
    return std::string(buffer, static_cast<size_t>(n));
}

std::string Header(const NdStructure& table, int dimension, int flags, int capacity = 64)
{
    char buffer[64];
    const int n = table.Labels(dimension)->Header(buffer, capacity, flags);
    return std::string(buffer, static_cast<size_t>(n));
}

class SeriesCategorisationTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(SeriesCategorisationTest, DistinctValuesAreLabelledWithCommonDecimals)
{
    formulatest::FormulaPage page;
    const series* x = page.Series("X", {1.5, 2.25, 1.5, 3, 2.25, dNA});
    NdCategorisation table(6);
    ASSERT_TRUE(AddSeriesDimension(table, *x, 0, FirstObservations(6), kBinNone, 0, nullptr, kDimTotal));
    ASSERT_EQ(table.Size(0), 5);
    const std::vector<std::string> expected = {"X=1.50", "X=2.25", "X=3.00", "X=NA", "X=All"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(FullLabel(table, 0, c, 0), expected[static_cast<size_t>(c)]) << c;
    EXPECT_EQ(FullLabel(table, 0, 1, kLabelValueOnly), "2.25");
    EXPECT_EQ(table.CellOf(3), 2);
    EXPECT_EQ(table.CellOf(5), 3);
}

TEST_F(SeriesCategorisationTest, BinsAreHeadedByTheSeriesName)
{
    formulatest::FormulaPage page;
    const series* x = page.Series("Y", {1, 2, 3, 4, 5, 6, 7, 8});
    NdCategorisation table(8);
    ASSERT_TRUE(AddSeriesDimension(table, *x, 0, FirstObservations(8), kBinQuantile, 2, nullptr, 0));
    EXPECT_EQ(FullLabel(table, 0, 0, 0), "Y Q1");
    // Upper-case category values, lower-case names.
    EXPECT_EQ(FullLabel(table, 0, 1, (2 << 20) | (1 << 23)), "y Q2");
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SeriesCategorisationTest, StatisticDimensionNamesMembersAndStatistic)
{
    formulatest::FormulaPage page;
    page.Series("X");
    page.Series("Y");
    series_list group;
    ASSERT_EQ(group.AddMembersFromList("x y", false, false, 0), 2);
    NdStructure table;
    AggregationSpec mean{kStatMean};
    ASSERT_TRUE(AddStatisticDimension(table, group, mean, 0));
    ASSERT_EQ(table.Size(0), 2);
    EXPECT_TRUE(table.Labels(0)->IsStatisticDimension(2));
    EXPECT_EQ(FullLabel(table, 0, 1, 0), "Y");
    EXPECT_EQ(FullLabel(table, 0, 0, kLabelStatPrefix), "Mean of X");
    EXPECT_EQ(Header(table, 0, 0), "series");
    EXPECT_EQ(Header(table, 0, 0, 6), "");
    EXPECT_EQ(Header(table, 0, kLabelStatPrefix), "Means");

    AggregationSpec quantile{kStatQuantile};
    quantile.probability = 0.25;
    ASSERT_TRUE(AddStatisticDimension(table, group, quantile, 0));
    EXPECT_EQ(FullLabel(table, 1, 1, kLabelStatPrefix), "25 Quantile of Y");
    EXPECT_EQ(Header(table, 1, kLabelStatPrefix), "25 Quantiles");

    AggregationSpec raw{kStatRawData};
    ASSERT_TRUE(AddStatisticDimension(table, group, raw, 0));
    EXPECT_FALSE(table.Labels(2)->IsStatisticDimension(2));
    EXPECT_EQ(Header(table, 2, kLabelStatPrefix), "Categorization");
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
