// The table object's own state: geometry, row flags and visible rows,
// validity tests and the cell interface of a table without cells.

#include "Table.h"

#include <gtest/gtest.h>

#include "DenseTable.h"
#include "ErrorState.h"

namespace {

class TableTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }
};

} // namespace

TEST_F(TableTest, NewTableGeometry)
{
    Table table(3, 5, 100);
    EXPECT_EQ(table.GetColumnWidth(2), 100);
    EXPECT_EQ(table.GetColumnWidth(3), 0);
    EXPECT_EQ(table.GetRowHeight(0), 10);
    EXPECT_EQ(table.GetRowFlags(5), 0);
    EXPECT_EQ(table.viewKind, kViewPlainTable);
    EXPECT_EQ(table.headerRowStart, -1);
    EXPECT_EQ(table.SumColumnWidths(0, -1, false, false), 300);
    table.SetColumnWidth(0, 50);
    EXPECT_EQ(table.SumColumnWidths(1, 5, false, true), 250);
}

TEST_F(TableTest, ATableWithoutCellsReportsError200)
{
    Table table(3, 5, 100);
    EXPECT_EQ(table.CellAt(0, 0), nullptr);
    EXPECT_EQ(ErrorCode(), kErrNoCells);
    ClearError();
    table.SetCellString(1, 1, "ignored");
    EXPECT_EQ(ErrorCode(), kErrNoCells);
}

TEST_F(TableTest, ValidityTestsReportOneBasedPositions)
{
    Table table(3, 3, 100);
    table.SetNameRaw("RESULTS");
    EXPECT_EQ(table.IsValidCell(4, 2, 0), 0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(table.IsValidCell(4, 2, 1), 0);
    EXPECT_EQ(ErrorCode(), kErrBadTableIndex);
    EXPECT_STREQ(CurrentError().prefix.optr(), "(3,5)");
    EXPECT_STREQ(CurrentError().suffix.optr(), "table RESULTS");
    EXPECT_STREQ(FormatErrorMessage().optr(), "(3,5) is not a valid index for table RESULTS.");
    ClearError();
    EXPECT_EQ(table.IsValidRow(3, 1), 0);
    EXPECT_STREQ(CurrentError().prefix.optr(), "Row 4");
}

TEST_F(TableTest, RowFlagsOutsideTheGrid)
{
    Table plain(2, 3, 100);
    plain.SetRowFlags(3, kRowRule);
    EXPECT_EQ(plain.RowCount(), 3);
    DenseTable dense(2, 3, 100, false);
    dense.SetRowFlags(3, kRowRule);
    EXPECT_EQ(dense.RowCount(), 4);
    EXPECT_EQ(dense.GetRowFlags(3), kRowRule);
}

TEST_F(TableTest, VisibleRows)
{
    Table table(1, 6, 100);
    table.SetRowFlags(0, kRowHidden);
    table.SetRowFlags(1, kRowHidden);
    table.SetRowFlags(3, kRowSkipMode0);
    table.SetRowFlags(4, kRowSkipMode1);
    EXPECT_EQ(table.VisibleToRow(0, 2), 2);
    EXPECT_EQ(table.VisibleToRow(2, 2), 4);
    EXPECT_EQ(table.VisibleToRow(1, 0), 4);
    EXPECT_EQ(table.VisibleToRow(2, 1), 5);
    EXPECT_EQ(table.VisibleToRow(0, 1), 2);
    EXPECT_EQ(table.CountVisibleRows(0), 3);
    EXPECT_EQ(table.CountVisibleRows(2), 4);

    table.BeginRowIteration(0, 0);
    EXPECT_EQ(table.RowCursor(), 2);
    EXPECT_EQ(table.NextVisibleRow(0), 4);
    EXPECT_EQ(table.NextVisibleRow(0), 5);
    EXPECT_EQ(table.NextVisibleRow(0), 6);
    EXPECT_EQ(table.NextVisibleRow(0), 6);

    table.noRowMapping = 1;
    EXPECT_EQ(table.VisibleToRow(0, 2), 0);
}

TEST_F(TableTest, ResizingContinuesTheSpareWidths)
{
    Table table(3, 2, 100);
    table.SetColumnWidth(2, 70);
    table.ResizeGrid(5, 2, 40, 10);
    EXPECT_EQ(table.ColumnCount(), 5);
    EXPECT_EQ(table.WidthColumnCount(), 5);
    EXPECT_EQ(table.GetColumnWidth(2), 70);
    EXPECT_EQ(table.GetColumnWidth(3), 100);
    EXPECT_EQ(table.GetColumnWidth(4), 100);
    EXPECT_EQ(table.SumColumnWidths(0, 11, false, false), 500 - 30);

    table.ResizeGrid(20, 2, 40, 10);
    EXPECT_EQ(table.GetColumnWidth(19), 100);
    table.ResizeGrid(0, 0, 40, 10);
    EXPECT_EQ(table.ColumnCount(), 0);
    EXPECT_EQ(table.GetColumnWidth(0), 0);
}
