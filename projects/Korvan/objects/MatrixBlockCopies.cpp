// Block copies that estimators use to move values between matrix objects:
// column ranges over a sample, packed blocks and sub-matrices, full blocks
// into packed storage and back, one line of a matrix, and whole vectors
// into plain arrays. Indexes count from 0. A block that would reach outside
// either object is error 19 and nothing is copied.

#include <algorithm>

#include "DblArray.h"
#include "ErrorState.h"
#include "Matrix.h"
#include "Sample.h"
#include "SymMatrix.h"
#include "krvcommon.h"

namespace {

constexpr int kErrSizeMismatch = 16; // "Matrix size mismatch"
constexpr int kErrMissingValue = 704; // "Missing value found"

// Whether [first, first + count) lies inside 0 .. limit - 1; else error 19.
bool Inside(int first, int count, int limit)
{
    if (first >= 0 && count >= 0 && first + static_cast<int64_t>(count) <= limit)
        return true;
    SetError(kMatErrSize);
    return false;
}

// Whether a page observation lies in the rows the object stores.
bool Stores(const vmatrix& m, int obs)
{
    const int row = obs - m.IndexOrigin();
    return row >= 0 && row < m.RowCount();
}

} // namespace

void Matrix::CopyColumnRange(vmatrix& source, const sample& s, int targetColumn, int sourceColumn,
                             int firstObservation)
{
    if (ErrorCode())
        return;
    const int last = s.last;
    if (!Inside(targetColumn, 1, ColumnCount()) || !Inside(sourceColumn, 1, source.ColumnCount()))
        return;
    if (last >= firstObservation &&
        (!Stores(*this, firstObservation) || !Stores(*this, last) || !Stores(source, firstObservation) ||
         !Stores(source, last))) {
        SetError(kMatErrSize);
        return;
    }
    double* const* from = source.ColumnTable(0);
    double** to = ColumnTable(0);
    for (int t = firstObservation; from && to && t <= last; ++t)
        to[targetColumn][t] = from[sourceColumn][t];
}

void Matrix::CopyBlockFromPacked(TriangularMatrix& source, int columnOffset, int rowOffset, bool transposed)
{
    if (ErrorCode())
        return;
    const int rows = RowCount();
    const int cols = ColumnCount();
    const int sourceRows = transposed ? cols : rows;
    const int sourceCols = transposed ? rows : cols;
    if (!Inside(rowOffset, sourceRows, source.Order()) || !Inside(columnOffset, sourceCols, source.Order()))
        return;
    double* values = Values();
    for (int j = 0; j < cols; ++j) {
        for (int i = 0; i < rows; ++i) {
            const double* element = transposed ? source.PackedElement(rowOffset + j, columnOffset + i)
                                               : source.PackedElement(rowOffset + i, columnOffset + j);
            values[static_cast<ptrdiff_t>(j) * rows + i] = *element;
        }
    }
    Touch();
}

void Matrix::PutVectorLine(BaseMatrix& vector, int index, bool asColumn)
{
    if (ErrorCode())
        return;
    const int rows = RowCount();
    if (!Inside(index, 1, asColumn ? ColumnCount() : rows))
        return;
    const int n = std::min(vector.GetElementCount(), asColumn ? rows : ColumnCount());
    const double* from = vector.Values();
    double* values = Values();
    for (int k = 0; k < n; ++k) {
        if (asColumn)
            values[static_cast<ptrdiff_t>(index) * rows + k] = from[k];
        else
            values[static_cast<ptrdiff_t>(k) * rows + index] = from[k];
    }
    Touch();
}

void Matrix::CopyToValueArray(dblArray& array, bool asVector)
{
    if (ErrorCode())
        return;
    const int rows = RowCount();
    const int cols = ColumnCount();
    if (rows != 1 && cols != 1) {
        SetError(kErrSizeMismatch);
        return;
    }
    const double* values = Values();
    double* out = array.Values();
    bool missing = false;
    if (rows == 1 && cols == 1 && !asVector) {
        array.Fill(values[0]);
        missing = ISNA(values[0]) && array.Count() > 0;
    } else {
        const int n = GetElementCount();
        if (n != array.Count()) {
            SetError(kErrSizeMismatch);
            return;
        }
        for (int k = 0; k < n; ++k) {
            out[k] = values[k];
            missing = missing || ISNA(values[k]);
        }
    }
    if (missing)
        SetError(kErrMissingValue);
}

void TriangularMatrix::CopyPackedBlock(const TriangularMatrix& source, int offset)
{
    const int n = Order();
    if (ErrorCode() || n == 0 || !Inside(offset, n, source.Order()))
        return;
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i)
            *PackedElement(i, j) = *source.PackedElement(offset + i, offset + j);
    }
    Touch();
}

void TriangularMatrix::PutPackedSubmatrix(const TriangularMatrix& source, int offset)
{
    const int n = source.Order();
    if (ErrorCode() || n == 0 || !Inside(offset, n, Order()))
        return;
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i)
            *PackedElement(offset + i, offset + j) = *source.PackedElement(i, j);
    }
    Touch();
}

void TriangularMatrix::PutBlock(BaseMatrix& source, int columnOffset, int rowOffset, bool transposed)
{
    if (ErrorCode())
        return;
    const int rows = source.RowCount();
    const int cols = source.ColumnCount();
    if (transposed && rows != cols) {
        SetError(kMatErrSize);
        return;
    }
    if (!Inside(rowOffset, rows, Order()) || !Inside(columnOffset, cols, Order()))
        return;
    const double* values = source.Values();
    for (int j = 0; j < cols; ++j) {
        for (int i = 0; i < rows; ++i) {
            const ptrdiff_t at = transposed ? static_cast<ptrdiff_t>(i) * rows + j : static_cast<ptrdiff_t>(j) * rows + i;
            *PackedElement(rowOffset + i, columnOffset + j) = values[at];
        }
    }
    Touch();
}
