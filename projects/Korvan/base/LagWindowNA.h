#pragma once

// Dropping the observations whose lag window holds a missing value, before
// an estimator takes lags of its series. Observation t needs the values at
// t + offset for every offset from firstOffset to lastOffset (either order;
// lags are negative offsets), so lags 0 to 2 are the offsets -2 .. 0. A
// value counts as missing when it is NA (NaN or infinite) or lies outside
// the data (row below 0 or past the end). Entries already missing
// (kMissingObservation) are left alone and not counted.

#include "DblVector.h"
#include "GroupMatrix.h"
#include "IntVector.h"

// Over one series. With `mark` a dropped entry becomes kMissingObservation
// in place, else the list is compacted (its length shrinks). Returns the
// number dropped.
int DropNAInLagWindow(IntVector& observations, const DblVector& series, int firstOffset, int lastOffset, bool mark);
// The same where a value is missing when it is in any column of x.
int DropNAInLagWindowGroup(IntVector& observations, const GroupMatrix& x, int firstOffset, int lastOffset,
                           bool mark);
