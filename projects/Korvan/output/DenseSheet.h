#pragma once

// The user-editable table: the table object created by the user, frozen
// views, copies of selections. A sheet takes typed entries (numbers and
// "=" formulas become numbers), draws rule rows through its cells, and
// keeps the used extent that its window scrolls over.

#include "DenseTable.h"

// The kind code of a sheet embedded in another object.
constexpr int kTypeEmbeddedSheet = 217;

class DenseSheet : public DenseTable {
public:
    DenseSheet(int columns, int rows, int columnWidth, bool header);
    // The frozen copy of another table's view: its shown rows from its
    // first data row on, with a rule row after its header row.
    explicit DenseSheet(Table& source);
    // The copy of a selection of shown rows (numbered among the rows that
    // counting mode 0 shows) and columns, with the header rows and columns
    // of the source when `withHeaders` is set.
    DenseSheet(Table& source, int firstRow, int rowCount, int firstColumn, int columnCount, bool withHeaders);

    void SetCellEntry(int column, int row, const char* text) override;
    // Every cell of the row carries the double rule.
    void MarkLineRow(int row) override;
    void GetSelection(TableSelection& selection, int& value) const override;
    void SetSelection(const TableSelection& selection, int value) override;
    int ExtraRows() const override { return m_lastUsedRow - RowCount() + 21; }
    int ExtraColumns() const override { return m_lastUsedColumn - ColumnCount() + 21; }
    void RefreshUsedExtent() override;
    void UsedExtent(int& rows, int& columns, int mode) override;
    int ShowsGridHeadings() const override { return 1; }
    int RefreshFromObject() override { return 1; }

    int LastUsedRow() const { return m_lastUsedRow; }
    int LastUsedColumn() const { return m_lastUsedColumn; }

protected:
    // Sheet settings after construction.
    void InitSheet();
    // Copies a row of the source into a sheet row: sheet column k takes
    // source column columns[k]. A rule row marks the cells from `ruleFrom`
    // on.
    void CopyRow(Table& source, int sourceRow, int sheetRow, const std::vector<int>& columns, int ruleFrom);
    // Puts every border of the grid on both cells that share it.
    void MirrorBorders();
    void OrRecordFlags(int column, int row, uint32_t bits);
    void MarkRuleCells(int row, int firstColumn);

private:
    int m_lastUsedRow = -1;
    int m_lastUsedColumn = -1;
    int m_selectionValue = 1;
};

class EmbeddedDenseSheet : public DenseSheet {
public:
    explicit EmbeddedDenseSheet(Table& source) : DenseSheet(source) {}

    int TypeCode() const override { return kTypeEmbeddedSheet; }
    int ViewMenuNumber() const override { return 162; }
    int ProcMenuNumber() const override { return 165; }
    int ObjectMenuNumber() const override { return 164; }
    Table* FrozenCopy() override { return new EmbeddedDenseSheet(static_cast<Table&>(*this)); }
};
