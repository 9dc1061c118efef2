#pragma once

// Small loops that move values between the numeric containers: gathers and
// scatters through index lists, rows of column-pointer matrices, sub-matrix
// selections, and running sums and lag differences. Index values are
// trusted: a position outside a container is the caller's error. Nothing
// here sets an error.
//
// x[i] is element i of a strided vector; a target vector is written for
// the count each operation states and is not resized; a target matrix is
// given the shape of its result first.

#include "DblMatrix.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

// One observation row of a column-pointer matrix. A null column reads as NA
// and is skipped when written.
struct GroupRow {
    const GroupMatrix& matrix;
    int row;

    // Column i at the row := v[i], for i below min(cols, v's length).
    void Assign(const DblVector& v) const;
};

// ---- copies, gathers and scatters ----

// target[i] := ints[i] (as double), *= ints[i], /= ints[i], for i below
// the target's length.
void AssignInts(DblVector& target, const IntVector& ints);
void MulInts(DblVector& target, const IntVector& ints);
void DivInts(DblVector& target, const IntVector& ints);
// target[i] := source[index[i]] for i below the index length.
void Gather(DblVector& target, const DblVector& source, const IntVector& index);
// target[index[i]] := source[i] for i below the index length.
void Scatter(DblVector& target, const IntVector& index, const DblVector& source);
// target[i] := column (columns[i], or i) of the row, for i below the
// target's length.
void CopyFromGroupRow(DblVector& target, const GroupRow& row, const IntVector* columns);
// target[i] += factor x column i of the row, for i below the target's
// length (factor 1 adds, -1 subtracts, any other multiplies first).
// Returns the last value written, 0 when none.
double AddGroupRow(DblVector& target, const GroupRow& row, double factor);
// target[i] := source[index[i]] for i below the index length.
void GatherInto(IntVector& target, const IntVector& source, const IntVector& index);
// target[index[i]] := first + i x step for i below the index length.
void ScatterRange(IntVector& target, const IntVector& index, const IndexRange& range);

// Every element := value.
void Fill(IntMatrix& target, int value);
// target := source (shape and values), one block copy when both are
// compact.
void Assign(IntMatrix& target, const IntMatrix& source);
// Element (j, i) := source(rows[j], columns[i]).
void GatherRowsCols(DblMatrix& target, const DblMatrix& source, const IntVector& rows, const IntVector& columns);
// Element (j, i) := source(rows[j], first + i x step).
void GatherRowsColRange(DblMatrix& target, const DblMatrix& source, const IntVector& rows,
                        const IndexRange& columns);
// Element (j, i) := source(first + j x step, columns[i]).
void GatherRowRangeCols(DblMatrix& target, const DblMatrix& source, const IndexRange& rows,
                        const IntVector& columns);
// target := source[index, index], of order the index length.
void SelectRowsCols(PackedSym& target, const PackedSym& source, const IntVector& index);
// target[index, index] := source, the inverse of SelectRowsCols.
void ScatterRowsCols(PackedSym& target, const IntVector& index, const PackedSym& source);

// ---- running sums and differences ----

// Inclusive: x_i := start + x_0 + ... + x_i; exclusive: start + x_0 + ...
// + x_(i-1).
void CumulativeSum(DblVector& x, double start, bool exclusive);
// The same over ints (wrapping on overflow).
void CumulativeSum(IntVector& x, int start, bool exclusive);
// The same over the squares of the elements.
void CumulativeSumSquares(DblVector& x, double start, bool exclusive);
// target[i] := v[index_i] - v[index_i - k]; NA when either position lies
// outside v.
void LagDifference(DblVector& target, const DblVector& v, const IntVector& index, int k);
// target[outIndex_i] := v[index_i] - v[index_i - k], NA as above.
void LagDifferenceAt(DblVector& target, const IntVector& outIndex, const DblVector& v, const IntVector& index,
                     int k);
// target[i] := log v[index_i] - log v[index_i - k], NA as above.
void LogLagDifference(DblVector& target, const DblVector& v, const IntVector& index, int k);
// Elements e != 0 with |e| >= x |first element|: the numerical rank of a
// diagonal whose largest magnitude comes first.
int RankCount(const DblVector& v, double x);
