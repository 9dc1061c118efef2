// Widening table columns so that the fixed-width text form keeps blanks
// between neighbouring texts.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "DenseTable.h"
#include "ErrorState.h"
#include "TextColumnFit.h"

namespace {

std::vector<std::string> Lines(Table& table)
{
    std::vector<std::string> lines;
    std::istringstream in(table.RenderAsText(-1, -1, -1, -1, false).optr());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class TextColumnFitTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(TextColumnFitTest, RightJustifiedTextMovesWithItsOwnColumn)
{
    // "Coefficient" overflows its 10-character column into the
    // right-justified "Std. Error" next to it.
    DenseTable table(3, 1, 100, false);
    table.SetCellStringFlagged(0, 0, "Coefficient", kCellJustifyLeft);
    table.SetCellStringFlagged(1, 0, "Std. Error", kCellJustifyRight);
    table.SetCellNumberFlagged(2, 0, 1.5, -9.0f, kCellJustifyRight);
    WidenColumnsForText(table, 2);
    EXPECT_EQ(table.GetColumnWidth(0), 100);
    EXPECT_EQ(table.GetColumnWidth(1), 130);
    EXPECT_EQ(table.GetColumnWidth(2), 100);
    EXPECT_EQ(Lines(table)[1], "Coefficient  Std. Error  1.500000");
}

TEST_F(TextColumnFitTest, LeftJustifiedTextMovesWithTheColumnBefore)
{
    DenseTable table(3, 1, 50, false);
    table.SetCellStringFlagged(0, 0, "abcdefgh", kCellJustifyLeft);
    table.SetCellStringFlagged(1, 0, "x", kCellJustifyLeft);
    table.SetCellStringFlagged(2, 0, "y", kCellJustifyLeft);
    WidenColumnsForText(table, 1);
    EXPECT_EQ(table.GetColumnWidth(0), 90);
    EXPECT_EQ(table.GetColumnWidth(1), 50);
    EXPECT_EQ(Lines(table)[1], "abcdefgh x    y");
}

TEST_F(TextColumnFitTest, FittingTextsAndRuleRowsChangeNothing)
{
    DenseTable table(2, 3, 100, false);
    table.SetCellStringFlagged(0, 0, "short", kCellJustifyLeft);
    table.SetCellStringFlagged(1, 0, "right", kCellJustifyRight);
    // A text alone on its row may run across the table.
    table.SetCellStringFlagged(0, 1, "a long note that runs across every column", kCellJustifyLeft);
    table.MarkLineRow(2);
    WidenColumnsForText(table, 2);
    EXPECT_EQ(table.GetColumnWidth(0), 100);
    EXPECT_EQ(table.GetColumnWidth(1), 100);
}

TEST_F(TextColumnFitTest, HiddenRowsAreLeftOut)
{
    DenseTable table(2, 1, 50, false);
    table.SetCellStringFlagged(0, 0, "overflowing", kCellJustifyLeft);
    table.SetCellStringFlagged(1, 0, "b", kCellJustifyLeft);
    table.HideRowsFrom(0);
    WidenColumnsForText(table, 2);
    EXPECT_EQ(table.GetColumnWidth(0), 50);
}

TEST_F(TextColumnFitTest, WideningStopsAtTheWidestLine)
{
    DenseTable table(2, 1, 100, false);
    table.SetCellStringFlagged(0, 0, std::string(3000, 'x').c_str(), kCellJustifyLeft);
    table.SetCellStringFlagged(1, 0, "y", kCellJustifyLeft);
    WidenColumnsForText(table, 2);
    EXPECT_EQ(table.GetColumnWidth(0), 10240);
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
