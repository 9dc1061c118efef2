#pragma once

// Sorting, ranking and value-transform operations over the values of a
// vector or of a series' observations, as plain containers. The object
// operations (type checks of the target, samples, resizing) call these.
//
// Orderings are lists of positions; `sample` lists the positions of the
// values taken part (all positions when null). Failures set the calling
// thread's error record; every operation does nothing when an error is
// already pending.

#include "ByteVector.h"
#include "DblVector.h"
#include "IntVector.h"

// values[i] := former values[order[i]] for every position of the order.
// Error 19 when the vector has fewer elements than the order, error 119
// when an entry of the order is not a position of the vector.
void ReorderBy(DblVector& values, const IntVector& order);

// Gathers the values at `from` and scatters them to `to` (so values may
// be exchanged). Error 500 when the lists differ in length, 119 when an
// entry is not a position of the vector; nothing is moved then.
void MoveValues(DblVector& values, const IntVector& from, const IntVector& to);

// Sorts the values (ascending, or descending with the flag; NA values
// last, equal values in no particular order).
void SortValues(DblVector& values, bool descending);
// Reorders the values by the order of the key's values. Error 19 when the
// key's length differs.
void SortByKey(DblVector& values, const DblVector& key, bool descending);

// target[p] := the number of p's tie group in sorted order, counting from
// 0 (or 1 with `baseOne`), for every position p of the sample; NA values
// get NA and no group. Answers the number of distinct values.
int GroupNumbersInto(DblVector& target, const DblVector& values, const IntVector* sample, bool descending,
                     bool baseOne);

// The ranks of the sample's values by the tie rule (TiedRanks.h), NA
// values ranked NA; with `percent` every rank is scaled by 100 / the
// number of ranked values. Answers the number of tie groups.
int RankInto(DblVector& target, const DblVector& values, const IntVector* sample, bool descending, int tieRule,
             const DblVector* weights, bool percent);

// target := the first value of every tie group in sorted order, resized to
// their number; NA values are left out.
void DistinctValuesInto(DblVector& target, const DblVector& values, const IntVector* sample, bool descending);

// Linear interpolation over sorted positions: for the positions start ..
// start + count - 1 of `inputOrder` (the input's positions in ascending
// order of value), out[p] for input value v = in[p] is NA below the first
// knot and beyond the last, the last knot's y at the last knot, else the
// straight line between the two knots (knotX, knotY through the ascending
// knotOrder) that enclose v. Error 16 when the knot vectors or the knot
// order differ in length, 33 when start and count do not lie inside the
// input order.
void InterpolateSorted(DblVector& out, const DblVector& in, const IntVector& inputOrder, const DblVector& knotX,
                       const DblVector& knotY, const IntVector& knotOrder, int start, int count);

// In the order's positions start .. start + count - 1: positions before the
// first known one (non-zero flag) and after the last become NA; between two
// known positions each unmarked one gets the straight-line value by x, or,
// when the two known x are equal, values spaced evenly between the two
// known values. Error 16 when x, the flags or the order are shorter than
// the values, 33 when start and count do not lie inside the order.
void FillBetweenKnown(DblVector& values, const DblVector& x, const ByteVector& known, const IntVector& order,
                      int start, int count);

// Transform codes of TransformValues.
enum ValueTransform : int {
    kTransformNone = 0,
    kTransformLog = 1,
    kTransformReciprocal = 2,
    kTransformPower = 3,
    kTransformBoxCox = 4,
    kTransformNoneAlso = 5,
};
// Applies the transform to the sample's values that are not NA: log,
// 1 / x, x^parameter, or Box-Cox with lambda = parameter (log x when it is
// 0). Types 0 and 5, and unknown types, change nothing.
void TransformValues(DblVector& values, int type, double parameter, const IntVector* sample);

// destination[i] := source[order[i]] for every position of the order.
// Error 19 when the destination is shorter than the order.
void GatherByOrdering(DblVector& destination, const DblVector& source, const IntVector& order);

// Empirical distribution of the sample's values. A quantile method is a
// plotting-position method of OrderStatistics.h: the rank x of the
// probability q is (n + b) q + a, so a cumulative count c stands for the
// probability (c - a) / (n + b). With weights (non-negative integers read at
// weights[position]) counts are weights and n is their total. NA values
// take no part. A total weight that is not positive, or weights that are
// not non-negative integers, set error 29; an unknown method error 500.

// target[p] := the quantile group (1 .. groups) of every position p of the
// sample: ceil(groups x (rank - a) / (n + b)) kept inside 1 .. groups, the
// rank taken by the tie rule (TiedRanks.h); NA values get NA. Nothing
// happens when groups is below 2 or above the number of values. On error
// 29 the sample's positions of the target become NA.
void QuantileGroupsInto(DblVector& target, const DblVector& values, const IntVector* sample, int groups, int method,
                        int tieRule, const DblVector* weights);

// target := for every distinct value in ascending order, (the cumulative
// count through it - a) / (n + b); resized to the number of distinct values.
void EdfInto(DblVector& target, const DblVector& values, const IntVector* sample, int method,
             const DblVector* weights);

// Transforms of EDF values p: the quantile of p under a reference
// distribution (normal scores and the like); NA outside 0 < p < 1.
enum EdfTransform : int {
    kEdfPlain = 0,       // p itself
    kEdfNormal = 1,      // standard normal quantile
    kEdfLogistic = 2,    // log(p / (1 - p))
    kEdfExtreme = 3,     // log(-log(1 - p)), the extreme-value (minimum) quantile
    kEdfExponential = 4, // -log(1 - p)
};
// EdfInto, then every value passed through the transform; an unknown
// transform sets error 500.
void TransformedEdfInto(DblVector& target, const DblVector& values, const IntVector* sample, int method,
                        int transform, const DblVector* weights);

// target := the count - 1 cut points that split the values into `count`
// parts: the quantiles at the probabilities j / count, j = 1 .. count - 1,
// by the method. Error 703 (after the message: "of adjusted number of
// quantiles") when count - 1 is not positive.
void QuantilesInto(DblVector& target, int count, const DblVector& values, const IntVector* sample, int method,
                   const DblVector* weights);
