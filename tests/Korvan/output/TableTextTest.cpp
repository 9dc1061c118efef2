// The plain-text form of tables, checked against small golden files.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "DenseSheet.h"
#include "ErrorState.h"
#include "TableOutput.h"
#include "TestSupport.h"
#include "krvcommon.h"

namespace {

std::string Golden(const char* name)
{
    std::ifstream in(TestDataDir() / "tables" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Render(Table& table) { return table.RenderAsText(-1, -1, -1, -1, false).optr(); }

// A results table as an estimator builds it: title, header row, a merged
// heading over two columns, numbers in the default format, in fixed
// decimals and in parentheses, a rule line and a hidden surplus row.
void BuildResults(DenseTable& table)
{
    table.SetTitle("Least Squares");
    table.SetColumnWidth(0, 120);
    int row = 0;
    table.SetCellText(0, row, "Variable");
    table.PutText(1, row, "Estimate", kCellJustifyCentre);
    table.MergeRow(1, 2, 1, row);
    table.PutText(3, row, "Prob.", kCellJustifyRight);
    table.headerRowStart = row++;
    table.SetCellText(0, row, "C");
    table.PutNumber(1, row, 1.2345678);
    table.PutNumber(2, row, 0.0123);
    table.SetCellFormat(2, row, kDisplayFixed | 4);
    table.PutNumber(3, row, 0.0412);
    table.AddCellFlags(3, row, kCellParentheses);
    ++row;
    table.SetCellText(0, row, "LOG(INCOME)");
    table.PutNumber(1, row, -250.5);
    table.PutNumber(2, row, 17.25);
    table.SetCellFormat(2, row, kDisplayFixed | 4);
    table.PutNumber(3, row, dNA);
    table.AddCellFlags(3, row, kCellParentheses);
    ++row;
    table.AddRuleLine(row++, 0, 3);
    table.SetCellText(0, row, "R-squared");
    table.PutText(1, row, "centred", kCellJustifyCentre);
    table.PutNumber(3, row, 0.9876);
    ++row;
    table.SetCellText(0, row, "not shown");
    table.HideRowsFrom(row);
}

} // namespace

TEST(TableText, ResultsTableMatchesGolden)
{
    DenseTable table(4, 2, 100, false);
    BuildResults(table);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Render(table), Golden("results.txt"));
}

TEST(TableText, FrozenCopyRendersLikeItsSource)
{
    DenseTable table(4, 2, 100, false);
    BuildResults(table);
    std::unique_ptr<Table> frozen(table.FrozenCopy());
    ASSERT_NE(frozen, nullptr);
    EXPECT_EQ(frozen->viewKind, kViewFrozenSheet);
    EXPECT_EQ(Render(*frozen), Render(table));
}

TEST(TableText, LayoutMatchesGolden)
{
    // Spanning rows, a run anchored at its right end, a graph cell, UTF-8
    // text and a header row already followed by a rule row.
    DenseTable table(4, 1, 100, false);
    table.SetColumnWidth(3, 150);
    table.SetCellText(0, 0, "Größe");
    table.PutText(2, 0, "Résumé", kCellJustifyRight);
    table.MergeRow(1, 2, 2, 0);
    table.PutText(3, 0, "Histogram", kCellJustifyCentre);
    table.headerRowStart = 0;
    table.MarkLineRow(1);
    table.PutText(1, 2, "centred over the rest", 0);
    table.SetRowFlags(2, kRowSpanning);
    table.SetCellText(0, 3, "Mean");
    table.PutNumber(1, 3, 2.5);
    graphCell bar;
    bar.SetMark(graphCell::kZeroMark, 0);
    bar.SetMark(graphCell::kBarStart, 0);
    bar.SetMark(graphCell::kBarEnd, 180);
    table.PutCell(3, 3, bar);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Render(table), Golden("layout.txt"));
}

TEST(TableText, WideTablesAreCappedAt1024Characters)
{
    DenseTable table(12, 1, 1000, false);
    table.SetCellText(0, 0, "x");
    const std::string text = Render(table);
    EXPECT_EQ(text.find('\n'), 1024u);
}

TEST(TableText, PartialRenderingWithHeaders)
{
    DenseTable table(3, 4, 100, true);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c)
            table.SetCellText(c, r, (std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1)).c_str());
    }
    const std::string text = table.RenderAsText(2, 2, 2, 3, true).optr();
    EXPECT_EQ(text, "====================\n"
                    "A1        C1\n"
                    "====================\n"
                    "A3        C3\n"
                    "A4        C4\n"
                    "====================\n");
}
