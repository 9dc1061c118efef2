#pragma once

// Sorting and shuffling runs of an index list. A run is a stretch of the
// list; its end is marked by a flag byte (a non-zero flag ends the run at
// its position), by a break bit, or told by a run-end query. Entries past
// the last mark form a final run of their own.

#include <functional>

#include "BitVector.h"
#include "ByteVector.h"
#include "DblVector.h"
#include "IntShuffle.h"
#include "IntVector.h"

// Bit 0 of a sort's flags: descending order. Bit 0x80: the breaks vector
// already marks run ends (from earlier keys), so only those runs are
// refined; without it the whole list is one run.
constexpr int kSortDescending = 0x01;
constexpr int kSortWithinRuns = 0x80;

// Sorts the entries of each run ascending (descending when asked).
void SortSegments(IntVector& list, const ByteVector& flags, bool descending);
// The same with runs told by `runEnd`, which maps the first position of a
// run to its last position.
void SortRuns(IntVector& list, const std::function<int(int)>& runEnd, bool descending);
// Sorts each run by the keys its entries point at (keys[entry]), then sets
// in `breaks` every position j whose key differs from the key at j + 1, on
// top of the run ends; the last position always ends a run. Without
// kSortWithinRuns `breaks` is first cleared with only its last bit set; it
// is replaced by a new vector of the list's length when it is shorter. Two
// NaN keys count as equal.
void SortSegmentsByKeys(IntVector& list, BitVector& breaks, const IntVector& keys, int flags);
void SortSegmentsByValues(IntVector& list, BitVector& breaks, const DblVector& keys, int flags);
// Sorts the list by the values its entries point at (values[entry]).
void SortByValues(IntVector& list, const DblVector& values, bool descending);
// Moves the entries whose bit (bit number = the entry) is clear ahead of
// those whose bit is set, by swaps from both ends (order within each group
// not kept); with bit 0 of `flag` the whole list is reversed afterwards.
// Returns the number of entries whose bit is set.
int PartitionByBits(IntVector& list, const BitVector& bits, int flag);

// Calls visit(first, last) for each run of a list of n entries ended by
// non-zero flags (and by the list's end).
template <class Visit>
void ForEachFlaggedRun(int n, const ByteVector& flags, Visit visit)
{
    int first = 0;
    for (int j = 0; j < n; ++j) {
        if (flags[j] != 0 || j == n - 1) {
            visit(first, j);
            first = j + 1;
        }
    }
}

// Shuffles the entries of each run in place with the generator.
template <std::uniform_random_bit_generator Generator>
void ShuffleSegments(IntVector& list, const ByteVector& flags, Generator& generator)
{
    ForEachFlaggedRun(list.Length(), flags, [&](int first, int last) {
        ShuffleInts(last - first + 1, &list[first], list.Stride(), generator);
    });
}
