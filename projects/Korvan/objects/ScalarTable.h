#pragma once

// The sheet of a scalar: a two-by-two table whose cells are made from the
// scalar whenever they are asked for, so that it always shows the current
// value. Row 0 holds the heading "Value" over column 1, row 1 the scalar's
// name and its value; the corner is empty. Only the value cell can be
// edited: typed text is read as a number ("$", a sign and thousands commas
// allowed; NA when no number leads) and marks the scalar changed.

#include "Table.h"

class Scalar;

// The table kind of a scalar's sheet.
constexpr int kViewScalarSheet = 13;

class ScalarTable : public Table {
public:
    // The scalar outlives its sheet.
    explicit ScalarTable(Scalar& scalar);
    ~ScalarTable() override;

    // Null outside the grid and for the corner; the value cell keeps its
    // number format; the text cells are read-only and centred.
    cell* CellAt(int column, int row) override;
    // Text typed into a cell; every cell but the value cell ignores it.
    void EnterCellText(int column, int row, const char* text) override;
    // True only for the value cell (column 1, row 1).
    bool IsCellEditable(int column, int row) const;

    Scalar& ShownScalar() const { return m_scalar; }

private:
    Scalar& m_scalar;
};
