#pragma once

// vmatrix: the column-access interface through which numeric code reads any
// matrix-shaped data object column by column: dense matrices, vectors,
// symmetric matrices, series, groups and string vectors alike. It is a
// second base of each such class beside its object chain.
//
// Columns and rows count from 0. A column table is an array of one start
// pointer per column; `base` is a row offset applied to every start
// pointer, so that table[j][i] reads row i + base of column j (for series,
// observation i + base of the page: see IndexOrigin).
//
// ColumnCount and RowCount are plain field reads meant for inner loops.

#include "vstring.h"

class vmatrix {
public:
    virtual ~vmatrix() = default;

    // The cached table when base is 0 and one is cached, else a new one
    // (BuildColumnTable). Null with internal error 200 for classes that
    // have no dense columns.
    virtual double** ColumnTable(int base) = 0;
    // Builds the table for a row offset and caches it only for base 0.
    virtual double** BuildColumnTable(int base) = 0;
    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    // 1 when (col, row) lies inside the object; otherwise 0 and, with
    // report, error 119 ("Matrix-Vector index is out of range").
    virtual int CheckIndex(int col, int row, bool report) const;
    // 1 when the row lies inside the object; otherwise 0 and, with report,
    // error 119.
    virtual int CheckRow(int row, bool report) const;
    // The observation number of the first stored row (series); 0 for
    // objects that are not observation-based.
    virtual int IndexOrigin() const { return 0; }
    // The smallest and largest member lag and the lag of one column
    // (groups); 0 for everything else.
    virtual int MinLag() const { return 0; }
    virtual int MaxLag() const { return 0; }
    virtual int ColumnLag(int) const { return 0; }
    // "C" followed by col + 1; a ring temporary.
    virtual vstring& ColumnName(int col) const;
    // The heading of a column; the interface's default is ColumnName. A
    // ring temporary.
    virtual vstring& ColumnLabel(int col, bool useName) const;
    // The address of element (col, row), null when the object has none.
    virtual double* ElementAddress(int col, int row) = 0;
};

// "C" followed by col + 1, as a ring temporary.
vstring& DefaultColumnName(int col);
