#pragma once

// Order statistics of double samples: selection, medians and quantiles by
// plotting positions (plain, weighted and many at once), moving missing
// values to one end, and the counting and permutation helpers that the
// grouping code uses.
//
// Missing here means NaN (every exponent bit set and a non-zero mantissa);
// infinities are numbers. No routine sets an error: an empty sample, a
// position outside the sample or an unknown method gives NA.
//
// Plotting-position methods: the quantile q of n sorted values lies at the
// 1-based rank x = (n + b) q + a:
//   0: n q + 1/2          1: n q             2: (n + 1) q
//   3: (n + 1/4) q + 3/8 (Blom)              4: (n + 1/3) q + 1/3 (Tukey)
//   5: (n - 1) q + 1
// Between ranks the two neighbouring values are interpolated linearly.

// Sorts n doubles ascending in place; flags are unused. NaN values must have
// been moved away first (SortWithNAEnds does).
void SortDoubles(int n, double* values, int flags);

// Selection: reorders so that position k holds the (k + 1)-th smallest
// value, every position before it a value not above it and every position
// after it a value not below it.
void PartialSortValues(int n, double* values, int k);
// The same for indexes ordered by keys[index[i]].
void PartialSortIndexes(int n, int* index, const double* keys, int k);

// a and b of a method; false (both NA) for an unknown method.
bool PlottingConstants(int method, double& a, double& b);
// (n + b) q + a; NA for an unknown method.
double PlottingPosition(int method, double n, double q);

// NA for n <= 0; the middle value, or the mean of the middle pair for even n.
// The values are reordered unless `sorted` says they are ascending already.
double Median(int n, double* values, bool sorted);
// Moves the NaN values to the front, counts them into *naCount and takes the
// median of the rest.
double MedianSkipNA(int n, double* values, int* naCount);

// The quantile q by the method; NA when the rank lies outside 1 .. n. The
// integer part of the rank goes to *position when given.
double Quantile(int n, double* values, double q, int method, bool sorted, int* position);
double QuantileSkipNA(int n, double* values, double q, int method, int* naCount);

// Quantile of keys[index[0 .. n-1]]. With weights (weights[index[i]]) ranks
// count weight instead of observations (see the source). The index array is
// reordered unless `sorted` says the keys it points at are ascending.
double IndexQuantile(int n, int* index, const double* keys, double q, int method, const double* weights,
                     bool sorted);
// Moves the indexes of NaN keys to the front and takes IndexQuantile of the
// rest; *naCount receives their number.
double IndexQuantileSkipNA(int n, int* index, const double* keys, double q, int method, const double* weights,
                           int* naCount);
// The weighted middle value: the key at which the cumulative weight in
// ascending key order first reaches half the total weight plus 0.5.
double WeightedMedian(int n, int* index, const double* weights, const double* keys);

// results[j * stride] := the quantile of probabilities[j] for j < k, sharing
// the selection work between the probabilities (see the source).
void MultiQuantile(int k, const double* probabilities, double* results, int stride, int n, int* index,
                   const double* keys, int method, const double* weights, bool sorted);
// Moves the indexes of NaN keys to the front first; returns their number.
int MultiQuantileSkipNA(int k, const double* probabilities, double* results, int stride, int n, int* index,
                        const double* keys, int method, const double* weights);

// Moves every NaN to the front (toFront) or the back and returns their
// number. Moved to the front, NaN values keep their order among themselves;
// the numbers keep theirs in both cases.
int PartitionNA(int n, double* values, bool toFront);
// Index form: moves the indexes whose key is NaN.
int PartitionIndexesNA(int n, int* index, const double* keys, bool toFront);
// PartitionNA (to the front with flag bit 1, value 2), then sorts the
// numbers ascending; returns the NaN count.
int SortWithNAEnds(int n, double* values, int flags);

// Stable counting sort of the positions 0 .. n-1 by group id (ids 0 ..
// groupCount - 1): result lists the positions of group 0, then of group 1,
// ... (each mapped through sourceOrder when given). counts (groupCount
// entries) ends holding each group's size. With marks (n bytes), the last
// position of every non-empty group is marked 1 and the others 0.
void CountingSortByGroup(int n, const int* groupIds, int groupCount, int* counts, int* result,
                         const int* sourceOrder, unsigned char* marks);
// counts[g] := the number of entries i < n with group groupIds[i] (or
// groupIds[indexes[i]] with indexes); with one group all n count for it.
void CountPerGroup(int groupCount, int* counts, int n, const int* groupIds, const int* indexes);
// Replaces a 0-based permutation by its inverse in place (cycle walking,
// visited entries marked by bit complement, no extra memory).
void InvertPermutation(int n, int* permutation);
