// The routines output builders write tables with: wrapped notes, sample
// lines, rule lines, hidden surplus rows and matrix blocks.

#include "TableOutput.h"

#include <string>

#include <gtest/gtest.h>

#include "DblMatrix.h"
#include "DenseTable.h"
#include "ErrorState.h"
#include "PackedSym.h"

namespace {

class TableOutputTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(ErrorCode(), 0);
        ClearError();
    }
    std::string Text(int column, int row)
    {
        const vstring* text = table.CellDisplayText(column, row);
        return text ? text->optr() : "";
    }
    // Two columns of ten characters: lines hold at most 18 characters.
    DenseTable table{2, 1, 100, false};
};

} // namespace

TEST_F(TableOutputTest, ShortTextTakesOneRow)
{
    int row = 0;
    table.AddWrappedText(row, "A short note");
    EXPECT_EQ(row, 0);
    EXPECT_EQ(Text(0, 0), "A short note");
    EXPECT_EQ(table.GetCellFlags(0, 0), 0u);
}

TEST_F(TableOutputTest, LongTextWrapsWithIndentedContinuations)
{
    int row = 0;
    table.AddWrappedText(row, "Coefficients estimated by maximum likelihood-based methods");
    // A break at a blank drops the blank; a break at '-' keeps it.
    const char* expected[] = {"Coefficients", "        estimated", "        by maximum",
                              "        likelihood", "        -based",    "        methods"};
    EXPECT_EQ(row, 5);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(Text(0, r), expected[r]) << r;
}

TEST_F(TableOutputTest, NarrowTablesStillEnd)
{
    DenseTable narrow(1, 1, 60, false);
    int row = 0;
    narrow.AddWrappedText(row, "a text far wider than six characters");
    EXPECT_EQ(row, 0);
    const vstring* text = narrow.CellDisplayText(0, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->optr(), "a text far wider than six characters");
}

TEST_F(TableOutputTest, WrappedLinesEndOnTheLastRowWritten)
{
    int row = 0;
    table.AddWrappedLines(row, "first\r\nsecond\nthird");
    EXPECT_EQ(row, 2);
    EXPECT_EQ(Text(0, 2), "third");
}

TEST_F(TableOutputTest, SampleLines)
{
    int row = 0;
    table.AddSampleLines("1990 2020", 31, row, true);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(Text(0, 0).rfind("Date: ", 0), 0u);
    EXPECT_EQ(Text(0, 1), "Sample: 1990 2020");
    EXPECT_EQ(Text(0, 2), "Included observations: 31");
    EXPECT_EQ(table.GetRowFlags(3), kRowRule);

    int header = 0;
    DenseTable other(2, 1, 100, false);
    other.WriteTableHeader({"Sample: 1 10", "", "Weights: none"}, header, false);
    EXPECT_EQ(header, 3);
}

TEST_F(TableOutputTest, HideRowsFromReplacesRowFlags)
{
    DenseTable rows(1, 4, 100, false);
    rows.SetRowFlags(1, kRowSpanning);
    rows.HideRowsFrom(rows.RowCount());
    EXPECT_EQ(rows.CountVisibleRows(2), 4);
    rows.HideRowsFrom(0);
    EXPECT_EQ(rows.CountVisibleRows(2), 0);
    EXPECT_EQ(rows.GetRowFlags(1), kRowHidden);
}

TEST_F(TableOutputTest, RuleLineSpan)
{
    DenseTable five(5, 1, 100, false);
    five.AddRuleLine(0, 0, 4);
    EXPECT_EQ(five.ColumnCount(), 5);
    EXPECT_EQ(five.IsRuleRow(0, 0, 4), 1);
    five.AddRuleLine(0, 0, 5);
    EXPECT_EQ(five.ColumnCount(), 6);
    EXPECT_EQ(five.GetCellFlags(5, 0) & kCellDoubleRule, kCellDoubleRule);
}

TEST_F(TableOutputTest, NumbersTakeTheTableDefaults)
{
    table.defaultFormat = kDisplayFixed | 2;
    table.defaultCellBits = kCellJustifyCentre;
    table.defaultIndent = 3;
    table.SetCellFlags(1, 0, kCellBottomBorder | kCellJustifyLeft);
    table.PutNumber(1, 0, 3.14159);
    EXPECT_EQ(Text(1, 0), " 3.14");
    EXPECT_EQ(table.GetCellFlags(1, 0), kCellBottomBorder | kCellJustifyCentre);
    EXPECT_EQ(table.GetCellIndent(1, 0), 3);
}

TEST_F(TableOutputTest, Blocks)
{
    DblMatrix matrix;
    matrix.SetSize(2, 3);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
            matrix(r, c) = 10 * r + c;
    }
    TableBlock block;
    block.table = &table;
    block.firstRow = 1;
    block.firstColumn = 1;
    block.PutMatrix(matrix);
    EXPECT_EQ(table.GetCellValue(3, 2), 12);
    EXPECT_EQ(table.GetCellValue(1, 1), 0);

    DenseTable sym(1, 1, 100, false);
    PackedSym packed(3);
    for (int i = 0; i < 6; ++i)
        packed.Data()[i] = i + 1;
    TableBlock lower{&sym, 0, 2, 1, 0, 2, 1};
    lower.PutSymmetric(packed);
    int numbers = 0;
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            numbers += sym.RecordAt(c, r)->kind == kCellNumber ? 1 : 0;
    }
    EXPECT_EQ(numbers, 6);
    EXPECT_EQ(sym.GetCellValue(0, 2), 3);
    EXPECT_EQ(sym.GetCellValue(1, 2), 5);

    lower.SetRangeFormatCode(kDisplayFixed | 1);
    EXPECT_EQ(sym.RecordAt(2, 2)->format, kDisplayFixed | 1);
    lower.DrawBlockRules(1, 1, 0, 0);
    EXPECT_EQ(sym.GetCellFlags(2, 0) & kCellBottomBorder, kCellBottomBorder);
    EXPECT_EQ(sym.GetCellFlags(0, 2) & kCellRightBorder, kCellRightBorder);
    lower.MergeRows(false);
    EXPECT_EQ(sym.GetCellFlags(0, 1) & 0x300, kCellMergeAnchor | kCellMergeRight);
}
