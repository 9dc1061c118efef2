#pragma once

// Running medians and quantiles of a series: for each observation in turn,
// the statistic of every value seen so far, kept in O(log n) per step by a
// max-heap of the lower order statistics and a min-heap of the rest.
//
// Observations are taken in order through `positions` (values[positions[i]])
// or as values[0 ..]; result i goes to out[outPositions[i]] or out[i]. A
// missing value (NaN of any kind, the NA value among them; infinities are
// numbers) or a missing observation index adds nothing and repeats the
// previous result (NA before the first value). A list or vector too short
// for the walk raises the internal error (500) and writes nothing.

#include "DblVector.h"
#include "IntVector.h"

// The median of the values so far: the middle one, or the mean of the
// middle pair.
void CumulativeMedian(DblVector& out, const IntVector* outPositions, const DblVector& values,
                      const IntVector* positions);

// The q-quantile of the values so far by a plotting-position method (0 to
// 5, as in OrderStatistics.h): with k values the 1-based rank is
// h = (k + b) q + a, kept within 1 .. k, and the result interpolates
// linearly between order statistics floor(h) and floor(h) + 1. When the
// rank for the whole walk's values lies outside 1 .. n, or the method is
// unknown, every result is NA.
void CumulativeQuantile(DblVector& out, const IntVector* outPositions, const DblVector& values,
                        const IntVector* positions, double q, int method);
