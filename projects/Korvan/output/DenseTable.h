#pragma once

// The table every output builder creates: a Table whose cells are stored
// densely, one packed CellRecord for every position of a columns x rows
// grid (row-major: column c of row r at c + r x columns). Writing a cell
// outside the grid grows it: the validity tests append the missing columns
// at the right and rows at the bottom, so builders write row after row
// without sizing the table first; only negative indices fail.
//
// DenseSheet is the user's table object (typed entries with numbers and
// formulas, rule rows through cells, the used extent of a sheet window),
// also made as the frozen copy of another view and as the copy of a window
// selection. ActiveDenseTable follows the sample; EmbeddedDenseSheet is a
// sheet held inside another object.

#include <memory>
#include <vector>

#include "ColorMapMgr.h"
#include "Table.h"

class DenseTable : public Table {
public:
    // With `header`: one header column and row, header rows from row 0 and
    // the grid shown. Row heights are variable (every row 10).
    DenseTable(int columns, int rows, int columnWidth, bool header);
    // An empty (0 x 0) table.
    DenseTable();
    ~DenseTable() override;

    int IsValidCell(int column, int row, int report) override;
    int IsValidRow(int row, int report) override;
    ColorMapMgr* CellColorMapManager() const override { return m_colorMaps.get(); }
    const ColorMap* CellColorMap(int column, int row, bool forText) override;
    cell* CellAt(int column, int row) override;
    cell* PrepareTextCell(int column, int row, int length) override;
    cell* PrepareNumberCell(int column, int row) override;
    void StoreCell(int column, int row, const cell& source) override;
    void SetCellMapColor(bool forText, cell* target, const ColorMap& map, bool cloneMap) override;
    ComboCell* CreateComboCell(int column, int row) override;

    // Stores a copy of the caller's cell (its list and text stay the
    // caller's).
    void PutCell(int column, int row, const cell& source);
    // A new size keeping the cells, widths, heights and row flags of the
    // overlap; error 136 for a count below 1.
    void Resize(int columns, int rows);

    // The packed record of a position inside the grid, null outside.
    const CellRecord* RecordAt(int column, int row) const;

    int CountAttributedCells() const;
    int CountTextCells() const;
    int CountComments() const;
    void CountPrefixSuffix(int& suffixes, int& prefixes, int& either) const;
    // The grid without its blank trailing columns and rows (a cell is not
    // blank when it has content, a double rule or a colour combination);
    // both at least 1.
    void TrimmedExtent(int& rows, int& columns) const;
    // Removes the blank trailing columns and rows; 1 when the table shrank.
    int TrimBlankEdges();

protected:
    CellRecord& Record(int column, int row) { return m_grid[Index(column, row)]; }
    const CellRecord& Record(int column, int row) const { return m_grid[Index(column, row)]; }
    // Whether the record shows content (text, number, graph or choice).
    static bool HasContent(const CellRecord& record);
    // Grows the grid to at least columns x rows; false (error 4) when the
    // memory cannot be had.
    bool GrowTo(int columns, int rows);

private:
    size_t Index(int column, int row) const
    {
        return static_cast<size_t>(column) + static_cast<size_t>(row) * static_cast<size_t>(ColumnCount());
    }
    void AllocateGrid(int columns, int rows);
    void ReleaseGrid();
    // Carries the attributes of the cell at (column, row) over to a scratch
    // cell about to take new contents.
    void TakeAttributes(cell& target, int column, int row);

    std::vector<CellRecord> m_grid;
    strCell m_stringScratch;
    inlineCell m_inlineScratch;
    std::unique_ptr<ColorMapMgr> m_colorMaps;
};

class ActiveDenseTable : public DenseTable {
public:
    ActiveDenseTable(int columns, int rows, int columnWidth, bool header)
        : DenseTable(columns, rows, columnWidth, header)
    {
    }
    int UsesSample() const override { return 1; }
};
