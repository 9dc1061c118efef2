#pragma once

// One number per cell of a categorised table (mean, median, count,
// quantile, ...), with total categories, and the aggregation of one group
// of values to one number that frequency contraction and match merging
// share.
//
// A value is missing when it is a NaN; infinities count as values. Results
// of empty or undefined cells are NA, except sums, sums of squares and
// counts, which are 0.

#include "DblVector.h"
#include "IntVector.h"

enum StatisticCode {
    kStatMean = 0,
    kStatMedian = 1,
    kStatMax = 2,
    kStatMin = 3,
    kStatSum = 4,
    kStatSumSq = 5,
    kStatVar = 6,
    kStatStdev = 7,
    kStatSkew = 8,
    kStatKurt = 9,
    kStatQuantile = 10,
    kStatNobs = 11,
    kStatNAs = 12,
    kStatFirst = 13,
    kStatLast = 14,
    kStatUnique = 15,
    kStatNotAllowed = 16,
    kStatDefault = 17,
    kStatRawData = 18,
    kStatNthFirst = 19,
    kStatNthLast = 20,
};

// NA modes: 0 every value counts (arithmetic carries NaN); 1 missing values
// are skipped; 2 a group with a missing value gives NA.
struct AggregationSpec {
    int code = kStatMean;
    int naMode = 1;
    double probability = 0.5; // for quantiles
    int quantileMethod = 0;   // plotting-position method (OrderStatistics.h)
    int n = 1;                // for codes 19 and 20, counted from 1
};

// Keyword, singular and plural name of a code ("Mean", "Mean", "Means");
// empty texts for codes without one and outside the table.
const char* StatisticKeyword(int code);
const char* StatisticSingularName(int code);
const char* StatisticPluralName(int code);

// The statistic of the k values values[order[start + j]] (values[start + j]
// without an order), j < k. Observation numbers (for first, last and the
// n-th codes) are obsIndex[position] when given, else the position.
// `hadMissing` tells that the group's source had missing values.
// Error 1068 for code 16 over several values; 506 for an unknown code.
double GroupStatistic(int k, const double* values, const int* order, const AggregationSpec& spec, int start,
                      const int* obsIndex, bool hadMissing);

// out[c] := the statistic of the listed observations in cell c, for every
// cell c < out.Length(). Listed position i lies in cell cells[i] and holds
// values[obs[i]] (values[i] without obs); its observation number is obs[i]
// (i without obs). With sizes (dimCount of them), the dimensions whose
// flag word has a bit of `mask` (every dimension when flags is null) get
// their last category filled with the total over the others.
void CellStatistics(DblVector& out, const DblVector& values, const IntVector* obs, const IntVector& cells,
                    const AggregationSpec& spec, int dimCount, const int* sizes, const int* flags, int mask);
