// Borders kept on both neighbours, range lines, justification and merged
// runs.

#include <gtest/gtest.h>

#include "DenseTable.h"
#include "ErrorState.h"

namespace {

class TableLinesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(ErrorCode(), 0);
        ClearError();
    }
    uint32_t Borders(int column, int row) { return table.GetCellFlags(column, row) & kCellAllBorders; }
    // Border sides set over the whole grid.
    int BorderSides()
    {
        int count = 0;
        for (int c = 0; c < table.ColumnCount(); ++c) {
            for (int r = 0; r < table.RowCount(); ++r) {
                const uint32_t b = Borders(c, r);
                count += !!(b & kCellLeftBorder) + !!(b & kCellRightBorder) + !!(b & kCellTopBorder) +
                         !!(b & kCellBottomBorder);
            }
        }
        return count;
    }
    DenseTable table{6, 6, 100, false};
};

} // namespace

TEST_F(TableLinesTest, BordersAreKeptOnBothNeighbours)
{
    table.AddLinesLinked(2, 3, kCellRightBorder);
    EXPECT_EQ(Borders(3, 3), kCellLeftBorder);
    table.AddLinesLinked(2, 3, kCellTopBorder);
    EXPECT_EQ(Borders(2, 3), kCellRightBorder | kCellTopBorder);
    EXPECT_EQ(Borders(2, 2), kCellBottomBorder);

    table.ReplaceCellLines(2, 3, kCellBottomBorder);
    EXPECT_EQ(Borders(2, 3), kCellBottomBorder);
    EXPECT_EQ(Borders(3, 3), 0u);
    EXPECT_EQ(Borders(2, 2), 0u);
    EXPECT_EQ(Borders(2, 4), kCellTopBorder);

    table.RemoveLinesLinked(2, 3, kCellBottomBorder);
    EXPECT_EQ(BorderSides(), 0);

    // A border on the last column or row does not grow the table.
    table.AddLinesLinked(5, 5, kCellRightBorder | kCellBottomBorder);
    EXPECT_EQ(table.ColumnCount(), 6);
    EXPECT_EQ(table.RowCount(), 6);
}

TEST_F(TableLinesTest, OutlineDrawsOnlyTheOuterSides)
{
    table.SetBorderLines(1, 1, 3, 3, 0x1, 0, 0);
    // Twelve sides on the range and twelve on the neighbours around it.
    EXPECT_EQ(BorderSides(), 24);
    EXPECT_EQ(Borders(2, 2), 0u);
    EXPECT_EQ(Borders(1, 1), kCellLeftBorder | kCellTopBorder);
    EXPECT_EQ(Borders(0, 2), kCellRightBorder);

    table.SetBorderLines(1, 1, 3, 3, 0, 0x1, 0);
    EXPECT_EQ(BorderSides(), 0);
}

TEST_F(TableLinesTest, InnerLinesSkipMergedRuns)
{
    table.MergeRow(1, 3, 1, 0);
    table.SetBorderLines(0, 0, 4, 1, 0x4, 0, 0);
    EXPECT_EQ(Borders(0, 0) & kCellRightBorder, kCellRightBorder);
    EXPECT_EQ(Borders(2, 0) & kCellRightBorder, 0u);
    EXPECT_EQ(Borders(3, 0) & kCellLeftBorder, 0u);
    EXPECT_EQ(Borders(3, 0) & kCellRightBorder, kCellRightBorder);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Borders(c, 1) & kCellRightBorder, kCellRightBorder) << c;
    EXPECT_EQ(Borders(4, 1) & kCellRightBorder, 0u);

    table.SetBorderLines(0, 0, 4, 2, 0x8, 0, 0);
    EXPECT_EQ(Borders(4, 1) & kCellBottomBorder, kCellBottomBorder);
    EXPECT_EQ(Borders(4, 2) & kCellBottomBorder, 0u);
}

TEST_F(TableLinesTest, MergeAndUnmerge)
{
    table.MergeRow(1, 3, 1, 2);
    EXPECT_EQ(table.GetCellFlags(1, 2) & 0x700, kCellMergeAnchor | kCellMergeRight);
    EXPECT_EQ(table.GetCellFlags(2, 2) & 0x700, kCellMergeRight);
    EXPECT_EQ(table.GetCellFlags(3, 2) & 0x700, kCellMergeRight);
    EXPECT_EQ(table.GetCellFlags(4, 2) & 0x700, 0u);
    table.MergeRow(1, 3, 1, 2);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(table.GetCellFlags(c, 2) & 0x700, 0u) << c;

    table.MergeRow(1, 3, 3, 4);
    EXPECT_EQ(table.GetCellFlags(1, 4) & 0x700, kCellMergeLeft);
    EXPECT_EQ(table.GetCellFlags(3, 4) & 0x700, kCellMergeAnchor | kCellMergeLeft);
    table.MergeRow(2, 3, 3, 4);
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(table.GetCellFlags(c, 4) & 0x700, 0u) << c;
}

TEST_F(TableLinesTest, JustificationCodes)
{
    table.SetCellString(0, 0, "x");
    table.SetCellString(1, 0, "y");
    struct Case {
        uint32_t code;
        int horizontal;
        uint32_t expected;
    };
    const Case cases[] = {
        {2, 1, 2},
        {3, 1, 2},
        {4, 1, 4},
        {0x8000, 0, 0x8004},
        {0x18000, 0, 0x8004},
        {0x10000, 0, 0x10004},
        {0, 0, 4},
        {0, 1, 0},
    };
    for (const Case& test : cases) {
        table.SetRangeJustification(0, 0, 1, 0, test.code, test.horizontal);
        EXPECT_EQ(table.GetCellFlags(1, 0) & 0x18007, test.expected) << std::hex << test.code;
    }
}

TEST_F(TableLinesTest, RuleRows)
{
    table.SetRowFlags(1, kRowRule);
    EXPECT_EQ(table.IsRuleRow(1, 0, 5), 1);
    table.AddRuleLine(2, 0, 5);
    EXPECT_EQ(table.IsRuleRow(2, 0, 5), 1);
    EXPECT_EQ(table.IsRuleRow(3, 0, 5), 0);
}
