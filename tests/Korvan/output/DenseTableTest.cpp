// Dense storage: typed cells through the table interface, growth as cells
// are written, resizing and trimming, sheet entries, and copies.

#include "DenseSheet.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../krvcommon/FakeHost.h"
#include "ErrorState.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

class DenseTableTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(ErrorCode(), 0);
        ClearError();
    }
    static std::string Text(Table& table, int column, int row)
    {
        const vstring* text = table.CellDisplayText(column, row);
        return text ? text->optr() : "<empty>";
    }
};

} // namespace

TEST_F(DenseTableTest, TextRecordsByLength)
{
    DenseTable table(2, 2, 100, false);
    table.SetCellString(0, 0, "123456789");
    table.SetCellString(1, 0, "a twelve chr");
    EXPECT_EQ(table.RecordAt(0, 0)->kind, kCellInline);
    EXPECT_EQ(table.RecordAt(1, 0)->kind, kCellText);
    EXPECT_EQ(table.CountTextCells(), 1);

    table.SetCellString(1, 0, "abc");
    EXPECT_EQ(table.RecordAt(1, 0)->kind, kCellInline);
    EXPECT_EQ(table.CountTextCells(), 0);
    EXPECT_EQ(Text(table, 1, 0), "abc");
}

TEST_F(DenseTableTest, NumberOverTextKeepsTheCellsAttributes)
{
    DenseTable table(2, 2, 100, false);
    table.SetCellStringFlagged(0, 0, "a long heading text", kCellJustifyRight | kCellTopBorder);
    table.SetRangeTextColor(0, 0, 0, 0, 0x0000FF, 0, 1);
    const CellRecord before = *table.RecordAt(0, 0);
    table.SetCellNumber(0, 0, 2.5, 0);
    const CellRecord* after = table.RecordAt(0, 0);
    EXPECT_EQ(after->kind, kCellNumber);
    EXPECT_EQ(after->Number(), 2.5);
    EXPECT_EQ(after->flags, before.flags);
    EXPECT_EQ(after->colour, before.colour);
    EXPECT_EQ(after->font, before.font);
    EXPECT_EQ(table.CountTextCells(), 0);
    EXPECT_EQ(table.GetCellTextColor(0, 0), 0x0000FFu);
}

TEST_F(DenseTableTest, NumbersLeaveGraphAndComboCellsAlone)
{
    DenseTable table(2, 2, 100, false);
    graphCell graph;
    graph.SetMark(graphCell::kPoint, 100);
    table.PutCell(0, 0, graph);
    ComboCell* combo = table.CreateComboCell(1, 0);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(table.FindComboCell(1, 0), combo);

    table.SetCellNumber(0, 0, 7, 0);
    table.SetCellNumberFlagged(1, 0, 7, 0, kCellRightBorder);
    EXPECT_EQ(table.RecordAt(0, 0)->kind, kCellGraph);
    EXPECT_EQ(table.RecordAt(0, 0)->payload[graphCell::kPoint], 100);
    EXPECT_EQ(table.RecordAt(1, 0)->kind, kCellCombo);
    EXPECT_EQ(table.RecordAt(1, 0)->flags, kCellRightBorder);
}

TEST_F(DenseTableTest, FlagsOnAnEmptyCellMakeAnEmptyInlineText)
{
    DenseTable table(2, 2, 100, false);
    table.SetCellFlags(1, 1, kCellJustifyRight | kCellBottomBorder);
    EXPECT_EQ(table.RecordAt(1, 1)->kind, kCellInline);
    EXPECT_EQ(table.RecordAt(1, 1)->flags, kCellJustifyRight | kCellBottomBorder);
    EXPECT_EQ(table.CellDisplayText(1, 1), nullptr);
}

TEST_F(DenseTableTest, WritingBeyondTheGridGrowsIt)
{
    DenseTable table(3, 3, 100, false);
    table.SetCellString(0, 0, "kept");
    table.PutNumber(5, 9, 1.5);
    EXPECT_EQ(table.ColumnCount(), 6);
    EXPECT_EQ(table.RowCount(), 10);
    EXPECT_EQ(table.WidthColumnCount(), 6);
    EXPECT_EQ(table.GetColumnWidth(5), 100);
    EXPECT_EQ(table.GetRowHeight(9), 10);
    EXPECT_EQ(Text(table, 0, 0), "kept");
    EXPECT_EQ(table.GetCellValue(5, 9), 1.5);
    const CellRecord* fresh = table.RecordAt(4, 8);
    EXPECT_EQ(fresh->kind, kCellEmpty);
    EXPECT_EQ(fresh->flags, 4u);
    EXPECT_EQ(fresh->indent, 1);
    EXPECT_EQ(fresh->font, 255);

    // Reading never grows the table; negative indices fail.
    EXPECT_EQ(table.GetCellFlags(20, 20), 0u);
    EXPECT_EQ(table.CellAt(-1, 0), nullptr);
    EXPECT_EQ(table.ColumnCount(), 6);
}

TEST_F(DenseTableTest, RawDataKinds)
{
    DenseTable table(3, 1, 100, false);
    const DisplayFormatCode date = kDisplayDate;
    table.SetCellNumberFormatted(0, 0, -1, date);
    table.SetCellNumberFormatted(1, 0, 1, date);
    table.SetCellString(2, 0, "abc");
    const void* data = nullptr;
    int length = 0;
    EXPECT_EQ(table.CellRawData(0, 0, &data, &length), 6);
    EXPECT_EQ(table.CellRawData(1, 0, &data, &length), 7);
    EXPECT_EQ(table.CellRawData(2, 0, &data, &length), 2);
    EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(length)), "abc");
}

TEST_F(DenseTableTest, TrimmedExtent)
{
    DenseTable table(8, 10, 100, false);
    table.SetCellString(0, 0, "x");
    int rows = 0;
    int columns = 0;
    table.TrimmedExtent(rows, columns);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(columns, 1);

    table.SetRangeBackColor(4, 7, 4, 7, 0x00FF00, 0, 0, 1);
    table.TrimmedExtent(rows, columns);
    EXPECT_EQ(rows, 8);
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(table.TrimBlankEdges(), 1);
    EXPECT_EQ(table.ColumnCount(), 5);
    EXPECT_EQ(table.RowCount(), 8);
    EXPECT_EQ(table.TrimBlankEdges(), 0);
}

TEST_F(DenseTableTest, ResizeKeepsTheOverlap)
{
    DenseTable table(3, 3, 100, false);
    table.SetColumnWidth(1, 150);
    table.SetCellString(1, 1, "a long text cell");
    table.SetCellFlags(2, 2, kCellLeftBorder);
    table.SetRowFlags(1, kRowSpanning);
    table.Resize(2, 5);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(table.ColumnCount(), 2);
    EXPECT_EQ(table.RowCount(), 5);
    EXPECT_EQ(table.WidthColumnCount(), 3);
    EXPECT_EQ(table.GetColumnWidth(1), 150);
    EXPECT_EQ(Text(table, 1, 1), "a long text cell");
    EXPECT_EQ(table.GetRowFlags(1), kRowSpanning);
    EXPECT_EQ(table.modifiedState, 1);

    table.Resize(0, 4);
    EXPECT_EQ(ErrorCode(), kErrTableDimension);
    ClearError();
    EXPECT_EQ(table.ColumnCount(), 2);
}

TEST_F(DenseTableTest, SheetEntries)
{
    FakeHost host;
    host.evaluate = [](const vstring& text, int*) { return std::string(text.optr()) == "1/3" ? 1.0 / 3 : dNA; };
    krvcommon_initialize(&host);
    DenseSheet sheet(2, 2, 100, false);
    sheet.SetCellFormat(0, 0, kDisplayFixed | 2);
    sheet.SetCellEntry(0, 0, "=1/3");
    sheet.SetCellEntry(1, 0, "=");
    sheet.SetCellEntry(0, 1, "12.5");
    sheet.SetCellEntry(1, 1, "text");
    krvcommon_initialize(&TheKrvCommonCallback());

    EXPECT_EQ(sheet.RecordAt(0, 0)->kind, kCellNumber);
    EXPECT_EQ(sheet.RecordAt(0, 0)->Number(), 0.333333333333);
    EXPECT_EQ(sheet.RecordAt(0, 0)->format, kDisplayFixed | 2);
    EXPECT_EQ(Text(sheet, 1, 0), "=");
    EXPECT_EQ(sheet.GetCellValue(0, 1), 12.5);
    EXPECT_EQ(Text(sheet, 1, 1), "text");
    EXPECT_EQ(sheet.LastUsedRow(), 1);
    EXPECT_EQ(sheet.LastUsedColumn(), 1);
}

TEST_F(DenseTableTest, FreezingSkipsHiddenRowsAndMirrorsBorders)
{
    DenseTable table(3, 3, 100, false);
    table.SetCellString(0, 0, "first");
    table.SetCellString(0, 1, "hidden");
    table.SetRowFlags(1, kRowHidden);
    table.SetCellString(1, 2, "third");
    table.SetCellFlags(1, 2, kCellRightBorder | kCellTopBorder | kCellLeftBorder);
    table.SetRangeBackColor(1, 2, 1, 2, 0x123456, 0, 0, 1);
    table.SetTitle("Frozen");

    std::unique_ptr<Table> frozen(table.FrozenCopy());
    auto* sheet = dynamic_cast<DenseSheet*>(frozen.get());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->RowCount(), 2);
    EXPECT_EQ(sheet->TitleText(), "Frozen");
    EXPECT_EQ(Text(*sheet, 0, 1), "<empty>");
    EXPECT_EQ(Text(*sheet, 1, 1), "third");
    EXPECT_EQ(sheet->GetCellFlags(2, 1) & kCellLeftBorder, kCellLeftBorder);
    EXPECT_EQ(sheet->GetCellFlags(0, 1) & kCellRightBorder, kCellRightBorder);
    EXPECT_EQ(sheet->GetCellFlags(1, 0) & kCellBottomBorder, kCellBottomBorder);
    EXPECT_EQ(sheet->GetCellBackColor(1, 1), 0x123456u);
    EXPECT_EQ(sheet->pruneUnused, 1);
}

TEST_F(DenseTableTest, SelectionCopyTakesHeaders)
{
    DenseTable table(4, 4, 100, true);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            const std::string text = std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
            table.SetCellString(c, r, text.c_str());
        }
    }
    DenseSheet copy(table, 1, 2, 1, 2, true);
    ASSERT_EQ(copy.ColumnCount(), 3);
    ASSERT_EQ(copy.RowCount(), 3);
    const char* expected[3][3] = {{"A1", "B1", "C1"}, {"A2", "B2", "C2"}, {"A3", "B3", "C3"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Text(copy, c, r), expected[r][c]) << c << "," << r;
    }
    EXPECT_EQ(copy.headerRowStart, 0);
    EXPECT_EQ(copy.headerColumnCount, 1);
}

TEST_F(DenseTableTest, PutCellStoresACopy)
{
    DenseTable table(1, 1, 100, false);
    {
        strCell text;
        text.SetText("owned by the caller");
        SetComment(text, "remark");
        table.PutCell(0, 0, text);
    }
    EXPECT_EQ(Text(table, 0, 0), "owned by the caller");
    EXPECT_EQ(table.CountComments(), 1);
}
