#pragma once

// Searches and edits on observation index lists that estimators use to walk
// samples and find contiguous stretches of observations for lags and
// recursions. Lists hold ascending observation numbers unless an operation
// says otherwise; kMissingObservation marks a dropped entry.

#include "IntVector.h"

// The first position >= from holding value; the length when none does.
int FindValue(const IntVector& list, int value, int from);
// The first position >= from holding a non-zero value; the length when
// none does.
int NextNonZero(const IntVector& list, int from);
// out := a new contiguous list of the entries at the listed positions, or
// a contiguous copy of every entry without positions; it shares nothing
// with the list.
void Select(const IntVector& list, IntVector& out, const IntVector* positions);
// list := first, first + 1, ..., last without the numbers that `except`
// holds (numbers outside the range are ignored), in order. Returns the
// number kept.
int RangeExcept(IntVector& list, const IntVector& except, int first, int last);

// The length of a run of consecutive observation numbers next to entry
// `pos` of an ascending list. Entry i has its lag when i >= lag and
// p[i] - p[i - lag] = lag. limit < 0 means no limit.
// Forward: from pos (at least lag), pos moves up to the first entry that
// has its lag; the run starts there and holds at most limit entries.
// Backward: pos moves down to the nearest entry at or below it that has its
// lag; the run ends there, and its stretch of consecutive numbers reaches
// back over lag entries of lag context plus at most limit counted entries;
// pos is set to the first counted entry and the result counts the entries
// from pos to the end. 0 (pos 0 backward) when there is no such run.
int ContiguousRun(const IntVector& list, int& pos, int lag, int limit, bool backward);
