#pragma once

// A block of a table that output builders fill in one go: matrices and
// vectors placed at an offset, format codes, rules around the block and
// merged headings. The routines that write single lines, numbers, wrapped
// notes and the standard sample lines are operations of Table.

#include "Table.h"

class DblMatrix;
class DblVector;
class PackedSym;

struct TableBlock {
    Table* table = nullptr;
    int firstRow = 0;
    int lastRow = 0;
    int rowStep = 1;
    int firstColumn = 0;
    int lastColumn = 0;
    int columnStep = 1;

    // Element (r, c) goes to cell (first column + c, first row + r); every
    // number takes the table's default format.
    void PutMatrix(const DblMatrix& matrix);
    void PutMatrix(const double* data, int rows, int columns, int leadingDimension);
    // Element i goes to (first column, first row + i).
    void PutColumnVector(const DblVector& vector);
    // Element i goes to (first column + i, first row).
    void PutRowVector(const DblVector& vector);
    // The lower triangle: element (j, i), j >= i, goes to (first column + i,
    // first row + j); cells above the diagonal are not written.
    void PutSymmetric(const PackedSym& packed);
    // Every existing cell of the block takes the format code.
    void SetRangeFormatCode(DisplayFormatCode format);
    // Rules at offsets from the block's sides (0: none): a bottom border on
    // row first + top - 1, a right border on column first + left - 1, a top
    // border on row last - bottom + 1, a left border on column last -
    // right + 1. A rule is drawn only while its offset is below the number
    // of block rows (top, bottom) or block columns (left, right).
    void DrawBlockRules(int top, int left, int bottom, int right);
    // Merges each row of the block, anchored at its last column when
    // `anchorAtRight`, else at its first.
    void MergeRows(bool anchorAtRight);

    int BlockRows() const;
    int BlockColumns() const;
};
