#pragma once

// Scans that estimators run over their inputs: which values are missing,
// whether a vector holds only integers or only values in [0, 1), where the
// non-missing span of a vector lies, whether the columns of a lagged
// column-pointer matrix share one missing-value pattern, whether a lagged
// observation exists, and the shape of an observation index list.
//
// Two missing tests are used, each operation naming its own: NA (ISNA:
// every NaN and both infinities) and NaN (std::isnan: infinities are
// ordinary values). Index lists hold ascending observation numbers;
// kMissingObservation marks a missing one.

#include "DblVector.h"
#include "GroupMatrix.h"
#include "IndexRange.h"
#include "IntVector.h"
#include "ObservationFilters.h"

// Bit 1 when every element is an integer, bit 2 when every element lies in
// [0, 1); 0 as soon as an element is NA. 3 for an empty vector.
constexpr int kAllIntegers = 1;
constexpr int kAllUnitInterval = 2;
int ClassifyValues(const DblVector& v);

int CountNA(const DblVector& v);
int CountNaN(const DblVector& v);

// Narrows `range` to the span from the first to the last non-NaN element
// (step 1) and returns the number of NaN elements strictly inside it. The
// scan covers the whole vector, or with `useRange` the part of it that the
// range covers. When every scanned element is NaN the range becomes empty
// (first, first - 1) and the count is that of the scanned elements.
int TrimNaNEnds(const DblVector& v, IndexRange& range, bool useRange);

// Whether some column is NA (NaN) at observation t; null columns are
// passed over.
bool RowHasNA(const GroupMatrix& m, int t);
bool RowHasNaN(const GroupMatrix& m, int t);

// Whether observation t shifted by `offset` exists: always for offset 0;
// else the matrix's lag context decides, or without one t + offset must
// lie in 0 .. rows - 1.
bool LagValid(const GroupMatrixL& m, int t, int offset);

// True when at every listed observation either all columns or none are
// NA. An observation at which a column's lag does not exist (the extreme
// offsets tell) is consistent only when every column whose lag exists
// there is NA. Missing entries of the list are passed over.
bool SameNAPattern(const GroupMatrixL& m, const IntVector& observations);

// The list is start, start + 1, ...; kMissingObservation as start means
// "from the list's own first element".
bool IsConsecutiveFrom(const IntVector& list, int start);
// Every element larger than the one before (true for 0 or 1 elements).
bool IsStrictlyIncreasing(const IntVector& list);
// s when the list is s, 2s, 3s, ... (every difference equals the first
// element), else 0; the element of a one-element list; 1 for no elements.
int MultipleStep(const IntVector& list);
// The product of the elements, wrapping as 32-bit ints do in two's
// complement (1 for no elements).
int Product(const IntVector& list);

// The largest and the smallest offset over the columns of anything with
// Cols() and Offset(j) (a GroupMatrixL); {INT_MIN, INT_MAX} without
// columns.
template <class LaggedColumns>
OffsetPair LagBounds(const LaggedColumns& columns)
{
    OffsetPair pair{GroupMatrixL::kNoLargest, GroupMatrixL::kNoSmallest};
    for (int j = 0; j < columns.Cols(); ++j) {
        const int offset = columns.Offset(j);
        if (offset > pair.largest)
            pair.largest = offset;
        if (offset < pair.smallest)
            pair.smallest = offset;
    }
    return pair;
}
