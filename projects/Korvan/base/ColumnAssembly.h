#pragma once

// Filling in the column pointers of a column-pointer matrix from vectors,
// one range of target columns at a time, and selecting columns. (The forms
// from other column-pointer matrices and from dense matrices, with their
// row shifts, are members of GroupMatrix and GroupMatrixL.)
//
// Target column first + i * step receives source i, or source list[i] when
// a list is given, for i below the count each form states; positions that
// fall outside the target or the source are passed over.

#include "DblVector.h"
#include "GroupMatrix.h"
#include "IndexRange.h"
#include "IntVector.h"

// After MakeOwned: column i of the range := v's data + i * rows, v cut into
// columns of `rows` values, for i below the range's count. v must be
// contiguous; a column that would reach past v's end is not set.
void SetColumnsFromVector(GroupMatrix& m, const IndexRange& range, const DblVector& v, int rows);
// One-row columns: column i of the range := the address of element s_i of
// v (its stride honoured), for i below the list's length, else v's length.
// Writes into the pointer array as it finds it (no copy on write), so every
// handle sharing the array sees the new pointers.
void SetColumnsFromElements(GroupMatrix& m, const IndexRange& range, const DblVector& v, const IntVector* list);
// A new matrix on the default allocator with m's rows and one column per
// entry of the list: column i is m's column list[i] (null when list[i] is
// not a column of m).
GroupMatrix SelectColumns(const GroupMatrix& m, const IntVector& list);
// No column pointer is null (true for no columns).
bool AllColumnsSet(const GroupMatrix& m);
