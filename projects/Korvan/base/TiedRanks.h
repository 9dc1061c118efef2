#pragma once

// Ranks with a choice of tie treatment, optionally weighted, over a sorted
// order of observations; the ranking of a vector with missing values; a
// multi-key ordering that reports its tie runs; and a counter of byte
// codes.
//
// A sorted order is a list of observation positions in ascending order of
// their values. Its tie flags (one byte per entry) mark with a non-zero
// byte the last entry of every run of equal values (a run of one is
// flagged at once).
//
// With weights, an observation's "count" is its weight (read at weights
// [weightMap[obs]] or weights[obs]), so ranks are cumulative weights;
// without them every observation counts 1. A rank is written at out[obs],
// or out[outputMap[obs]] with an output map.

#include "ByteVector.h"
#include "DblVector.h"
#include "IntVector.h"

enum TieRule : int {
    kTieLowest = 0,    // the rank of the run's first member
    kTieHighest = 1,   // the cumulative count through the end of the run
    kTieMean = 2,      // count before the run + (run count + 1) / 2
    kTieRandom = 3,    // runs shuffled with the thread's generator, then in order
    kTiePosition = 4,  // runs sorted by observation position, then in order
    kTieNone = 5,      // ranks follow the given order
};

// Assigns the ranks of every observation of the sorted order by the tie
// rule. Rules 3 and 4 reorder the entries of each run in `order` first;
// rules 3 to 5 give sequential ranks (1 for the first, then the previous
// rank plus the previous member's count). An unknown rule sets error 500
// and writes nothing.
void AssignRanks(DblVector& out, const IntVector* outputMap, IntVector& order, const ByteVector& tieFlags, int rule,
                 const DblVector* weights, const IntVector* weightMap);

// Ranks of values[positions[j]]: sorts `positions` (ascending, or
// descending with the flag) with NA values last (every NaN and infinity),
// gives every NA position the rank NA and the others ranks by AssignRanks
// as if the NA positions were absent, with rule 5 when there are no ties
// and no weights. `tieFlags` is work space, replaced by a new vector when
// shorter than the positions. Answers the number of tie runs among the
// values that are not NA.
int Ranks(DblVector& out, const IntVector* outputMap, const DblVector& values, IntVector& positions,
          ByteVector& tieFlags, bool descending, int rule, const DblVector* weights, const IntVector* weightMap);

// Sorts `positions` by values[position], ascending or descending, with the
// NA positions (every NaN and infinity) behind the others in their former
// order; tieFlags (replaced by a new vector when shorter) marks the end of
// every run of equal values, and every NA position. Answers the number of
// positions that are not NA.
int SortWithTieFlags(const DblVector& values, IntVector& positions, ByteVector& tieFlags, bool descending);

// Sorts `positions` by the keys in list order (keys[0] first, each key's
// values read at keys[k][position]), each key ascending or descending by
// descending[k]; tieFlags receives, per entry, 1 when the entry ends a run
// of positions equal in every key. Two NaN keys count as equal. Nothing
// for an empty key list.
void MultiKeyOrder(IntVector& positions, const DblVector* keys, const bool* descending, int keyCount,
                   ByteVector& tieFlags);

// out is zero-filled, then for every byte c of `codes`: unless skipMask is
// non-zero and (mask & c & skipMask) is non-zero, out[(mask & c) - base]
// += 1. Codes whose slot falls outside out are not counted.
void CountCodes(IntVector& out, const ByteVector& codes, int base, int mask, int skipMask);
