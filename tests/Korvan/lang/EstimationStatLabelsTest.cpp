// The labels of the estimation statistics: found by code wherever a row
// stands, and the number format each kind of statistic gets.

#include <string>

#include <gtest/gtest.h>

#include "EstimationStatLabels.h"

namespace {

struct LabelCase {
    int code;
    const char* label; // null: no row
    int kind;
    int summary;
};

TEST(EstimationStatLabelsTest, CodesFindTheirRowsWhereverTheyStand)
{
    const LabelCase cases[] = {
        {0, "R-squared", kStatRatio, 1},
        {11, "Durbin-Watson stat", kStatReal, 1},
        {14, "Unconditional Var", kStatReal, 0},
        {16, "Observations", kStatCount, 0},
        // Every code below 19 has its row, 18 with an empty label.
        {18, "", kStatReal, 0},
        // 107 stands between 104 and 106.
        {107, "Instrument rank", kStatCount, 1},
        {106, "McFadden R-squared", kStatRatio, 1},
        {125, "Quasi-log likelihood", kStatReal, 1},
        {139, "Prob(Wald F-statistic)", kStatRatio, 1},
        {390, "Root MSE", kStatReal, 1},
        {19, nullptr, 0, 0},
        {105, nullptr, 0, 0},
        {391, nullptr, 0, 0},
        {392, nullptr, 0, 0},
        {-1, nullptr, 0, 0},
    };
    for (const LabelCase& c : cases) {
        const EstimationStatLabel* row = FindEstimationStat(c.code);
        if (!c.label) {
            EXPECT_EQ(row, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->code, c.code);
        EXPECT_STREQ(row->label, c.label);
        EXPECT_EQ(row->kind, c.kind) << c.code;
        EXPECT_EQ(row->summary, c.summary) << c.code;
    }
}

TEST(EstimationStatLabelsTest, EveryRowIsTheOneItsCodeFinds)
{
    for (const EstimationStatLabel* row = EstimationStatLabels; row->code != kEstimationStatEndCode; ++row)
        EXPECT_EQ(FindEstimationStat(row->code), row) << row->code;
}

TEST(EstimationStatLabelsTest, KindTurnsTheDigitCountIntoTheCellFormat)
{
    // The format is width.decimals: a ratio of width 9 keeps six decimals.
    struct {
        int kind;
        int digits;
        float format;
    } const cases[] = {
        {kStatCount, 7, 7.0f},    {kStatCount, 9, 9.0f},    {kStatCount, 0, 0.0f},  {kStatRatio, 9, 9.6f},
        {kStatRatio, 7, 7.4f},    {kStatRatio, 4, 4.1f},    {kStatRatio, 13, 14.0f}, {kStatRatio, 23, 25.0f},
        {kStatRatio, 3, -3.0f},   {kStatRatio, 2, -2.0f},   {kStatReal, 7, -7.0f},  {kStatReal, 9, -9.0f},
        {5, 7, -7.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(EstimationStatNumberFormat(c.kind, c.digits), c.format) << c.kind << " " << c.digits;
}

} // namespace
