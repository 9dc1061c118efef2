#pragma once

// The integer twin of DblVector, above all a list of observation numbers (an
// observation index list) or a permutation. A missing observation number is
// kMissingObservation.

#include <climits>

#include "StridedVector.h"

constexpr int kMissingObservation = INT_MIN;

class Calendar;
class DblVector;
class GroupMatrixL;
struct DateTimeVal;
struct OffsetPair;

class IntVector : public StridedVector<int> {
public:
    // Empty: the thread's empty block, no data, length 0.
    IntVector() = default;
    // n integers, stride 1, values not set.
    explicit IntVector(int n, IAllocator* allocator = DefaultAllocator);
    // The range's count of positions filled with first, first + step, ...
    explicit IntVector(const IndexRange& range, IAllocator* allocator = DefaultAllocator);

    // A view over integers owned outside the numeric containers; they must
    // outlive the view.
    static IntVector View(int* data, int length, int stride = 1);

    // A contiguous copy.
    IntVector Clone() const;
    // A view of the selected positions (shares the block).
    IntVector SubVector(const IndexRange& range) const;
    // Moves the values to a block of n integers shifted up by `shift` places
    // (shift < 0 drops the first values); false, unchanged, on failure.
    bool Resize(int n, int shift, IAllocator* allocator = nullptr) { return ResizeShifted(n, shift, allocator); }
    // Writes first, first + step, ... into the first range-count positions.
    void FillRange(const IndexRange& range);
    // Moves the elements first..last so that they start at `target`, those
    // between shifting to make room. Error 119 and nothing when the block or
    // its new place is not inside the vector (ContainerShifts.cpp).
    void MoveBlock(int first, int last, int target);

    // ---- observation lists ----
    // A new list of the source list's length filled by the value filter
    // with the same arguments (ObservationFilters.h).
    static IntVector FilteredCopy(const IntVector& list, const DblVector& values, int invert, int test, double a,
                                  int offset, bool mark);
    // Keeps the entries of `input` at which every lagged column of the
    // matrix exists: the matrix's offset pair, widened by `extra` when it is
    // valid, decides through the matrix's lag context, or over its rows
    // without one. Answers the number removed or marked.
    static int RestrictToLagGroup(IntVector& result, const IntVector& input, int invert, const GroupMatrixL& matrix,
                                  const OffsetPair& extra, bool mark);

    // ---- gappy lags (LastValidOffset.cpp) ----
    // One entry per observation d (positions[i], or i over the matrix's
    // rows without positions): 1 when every column of the lagged matrix
    // reads a value at d, or when d with the matrix's smallest and largest
    // offsets leaves its rows; else 1 + o for the nearest earlier valid
    // row d + o, o = -1, -2, ... down to `lowest` (<= 0), or `lowest` when
    // none lies within that bound. A row is valid when no column is NA.
    void LastValidOffset(const GroupMatrixL& matrix, const IntVector* positions, int lowest);

    // ---- date maps (DateMapLists.cpp) ----
    // This := classCount entries of kMissingObservation; then for each row
    // (rows[i] >= 0, or 0 .. classOf's length - 1 without a list) the
    // first row met of each class in [0, classCount) fills its slot. Stops
    // once every class has a row; answers the number of classes filled.
    int FillFromClassifier(const IntVector& classOf, int classCount, const IntVector* rows);
    // Each entry a >= 0 becomes the position on the axis of dates[a];
    // negative entries stay. True when any entry changed.
    bool RemapByDate(const DateTimeVal* dates, const Calendar& axis);
};
