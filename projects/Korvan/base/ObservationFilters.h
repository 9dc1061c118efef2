#pragma once

// Thinning observation index lists: drop the rows where a value is NA or
// fails a comparison with a constant, keep the rows flagged in a bit mask
// or inside bounds, keep the rows at which every lagged or led column
// exists, intersect or subtract lists.
//
// Two modes side by side:
// - remove mode: the kept entries are packed to the front of the output in
//   their input order and the output's length becomes their count; the
//   result is the number removed. Missing entries (below 0 for the value
//   filters, kMissingObservation for the restrictions) are removed without
//   reading any value; the mask, bound and set filters judge every entry by
//   its number;
// - mark mode: the output has the input's length and every entry that does
//   not pass becomes kMissingObservation; entries already missing are
//   copied unchanged and not counted; the result is the number newly
//   marked.
// Output and input may be the same list. An output that is too short for
// the input is replaced by a new list.

#include "BitVector.h"
#include "DblVector.h"
#include "GroupMatrix.h"
#include "ILagContext.h"
#include "IntVector.h"

// How a value v is compared with the constant a.
enum ValueTest {
    kTestNA = 0,           // v is NA: a NaN or an infinity
    kTestNaN = 1,          // v is a NaN (infinities do not satisfy)
    kTestEqual = 2,        // v = a (a NaN never satisfies)
    kTestNotEqual = 3,     // v != a (a NaN always satisfies)
    kTestLess = 4,         // v < a; ordered tests: a NaN satisfies none
    kTestGreaterEqual = 5, // v >= a
    kTestGreater = 6,      // v > a
    kTestLessEqual = 7,    // v <= a
};

// The largest and the smallest column offset of a set of lagged columns;
// smallest > largest (as in GroupMatrixL's unset pair) means no columns.
struct OffsetPair {
    int largest;
    int smallest;
};

// With invert 0 the entries whose value satisfies the test go; with any
// other invert value the entries whose value does not satisfy it go. A
// value is read at position (entry + offset) of the values.

// Remove mode, tests 2 to 7 on int values; any other test removes every
// entry.
int FilterByInts(IntVector& out, const IntVector& in, int invert, const IntVector& values, int test, int a,
                 int offset);
// Remove mode: keepSet non-zero keeps the entries whose bit is set, 0 those
// whose bit is clear (an entry beyond the mask has a clear bit).
int FilterByMask(IntVector& out, const IntVector& in, int keepSet, const BitVector& mask);
// Tests 0 to 7 in either mode; no value satisfies any other test.
int FilterByValues(IntVector& out, const IntVector& in, int invert, const DblVector& values, int test, double a,
                   int offset, bool mark);
// The test over every column (null columns are passed over): an entry
// satisfies it when at least one column does, so test 0 with invert 0 is
// listwise NA exclusion. Mark mode returns 0. A test outside 0 to 7
// removes every entry in remove mode and leaves the output unwritten in
// mark mode.
int FilterByGroupNA(IntVector& out, const IntVector& in, int invert, const GroupMatrix& matrix, int test, double a,
                    int offset, bool mark);
// Remove mode: keepInside non-zero keeps the entries e with lo <= e <= hi,
// 0 keeps the others.
int FilterByBounds(IntVector& out, const IntVector& in, int keepInside, int lo, int hi);
// In place: with `difference` keeps exactly the entries that `other` does
// not hold, else exactly those it holds. `sorted` says that both lists are
// ascending. Returns the number removed.
int SetFilter(IntVector& list, const IntVector& other, bool difference, bool sorted);
// Keeps the entries e at which every lagged column exists inside 0 .. n-1:
// e + smallest >= 0 and e + largest < n. Without a restriction (no columns,
// or only offset 0) every entry passes, or with invert none does (then in
// mark mode every entry is marked and counted).
int RestrictToRange(IntVector& out, const IntVector& in, int invert, int n, OffsetPair offsets, bool mark);
// The same decided by the page's lag context: the lagged observation must
// exist (IsValidLag of the entry and the offset).
int RestrictToSample(IntVector& out, const IntVector& in, int invert, const ILagContext& context,
                     OffsetPair offsets, bool mark);
// Removes every missing entry from the list and the entries at the same
// positions from `second` and `third` (each when given and not the list
// itself). Returns the number removed.
int CompactMissing(IntVector& list, IntVector* second, IntVector* third);
// out := the distinct values of the list that lie from range.first to
// range.last, ascending.
void DistinctInRange(IntVector& out, const IndexRange& range, const IntVector& list);
