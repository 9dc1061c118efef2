#pragma once

// Transfer of a source's values into a destination observation by
// observation, through observation maps and a merge plan: several source
// values meeting one destination observation are contracted to one by an
// aggregation (`GroupStatistic`, or `AlphaGroupStatistic` for texts), and
// one source value covering several destination observations is expanded
// by an expansion method. Source and destination may each be numeric (a
// DblVector) or alpha (a StrnVector of fixed-width slots); a number
// crossing to text or back goes through the converters of
// AlphaNumericConversion.h.
//
// Expansion methods: 0 default (taken as 4); 4 the contracted value at
// every destination observation of the span; 5 that value divided by the
// regular span length; 6 linear towards the next source value and 7
// linear from the previous one; 8 and 9 natural cubic spline, 10 and 11
// local quadratic (SplineExpansion.h); every other code puts the value at
// one observation of the span (the last for 3, 7 and 9, else the first)
// and leaves the others missing.
//
// Transfer flags, tested in this order: 0x1, 0x10, 0x20 or 0x40 replace
// (every value written, missing ones included); 0x2 or 0x4 update (missing
// values are written only with 0x2); 0x8 fill (only missing destination
// values are written). 0x100 makes plan bit 7 no exclusion mark.

#include "AlphaNumericConversion.h"
#include "CellStatistics.h"

// Plan step bytes: bit 0 a destination span, bit 1 a source run; bits 6
// and 7 exclusion marks.
constexpr unsigned char kStepDest = 0x1;
constexpr unsigned char kStepSource = 0x2;
constexpr int kTransferReplaceMask = 0x1 | 0x10 | 0x20 | 0x40;
constexpr int kTransferClearFirst = 0x1 | 0x40;

// The mapping of one transfer. Destination position i is observation
// destMap[i] (i without a map), and likewise for the source. Span and run
// marks hold a byte per position, non-zero on the last position of a
// span or run (null: every position is one); bits 5 and 6 of a source
// run's last mark tell that the run's source had missing values.
struct TransferMapping {
    const int* destMap = nullptr;
    int destMapLength = 0;
    const unsigned char* destGroupEnds = nullptr;
    const int* sourceMap = nullptr;
    int sourceMapLength = 0;
    const unsigned char* sourceRunEnds = nullptr;
    // Where source runs without a destination span are appended (a plain
    // observation number); negative: they are dropped.
    int appendPosition = -1;
    int expansion = 0;
    AggregationSpec contraction{kStatDefault};
    // One byte a step; null walks both sides together to their ends.
    const unsigned char* plan = nullptr;
    int planLength = 0;
    int flags = 0x1;
};

// The contraction a numeric transfer uses: "Default" is the mean with
// missing values skipped; any other record stands.
const AggregationSpec& ResolveNumericContraction(const AggregationSpec& spec);
// The contraction of an alpha transfer: "Default" is the unique text with
// missing values skipped, and so is, with `alpha`, every code that has no
// meaning for texts (all but max, min, first, last, unique, not allowed
// and the n-th codes).
const AggregationSpec& ResolveAlphaContraction(const AggregationSpec& spec, bool alpha);
// Expansion code 0 is the default, 4; any other code stands.
int ResolveExpansion(int method);

// The text aggregation of the k slots source[order[start + j]]
// (source[start + j] without an order), j < k: a view of one source slot,
// or the NA view (null text, width 0). Observation numbers are the order
// entries (the positions without an order). Error 1068 for "not allowed"
// over several texts, 1069 for a code without a text meaning over several
// texts; the result is NA then.
StrnRef AlphaGroupStatistic(int k, const StrnVector& source, const int* order, const AggregationSpec& spec, int start,
                            bool hadMissing);

// Lists the destination rows of a merge plan into `out`: a step with a
// source run (kinds 1 and 3) writes one entry per row of the current run
// of `rowCount` rows (rows[p], or p without a row list); a step of kind 2
// that is not excluded writes r and counts r up, when r starts at 0 or
// more. Returns the number of entries written; `out` needs room for
// rowCount + planLength of them.
int ListMergeRows(int* out, const int* rows, int rowCount, const unsigned char* runEnds, int r, int planLength,
                  const unsigned char* plan, int flags);

// The four typed transfers. Each returns the append position after the
// transfer (the given one when nothing was appended). With flag 0x1 or
// 0x40 and a destination map shorter than the destination, the whole
// destination is first made missing.
int TransferToNumeric(DblVector& dest, const DblVector& source, const TransferMapping& mapping);
int TransferToAlpha(StrnVector& dest, const StrnVector& source, const TransferMapping& mapping);
int TransferNumericToAlpha(StrnVector& dest, const DblVector& source, const NumericToAlphaSeriesConverter& converter,
                           const TransferMapping& mapping);
int TransferAlphaToNumeric(DblVector& dest, const StrnVector& source, const AlphaToNumericSeriesConverter& converter,
                           const TransferMapping& mapping);

// The values of one side of a series transfer: exactly one of `numeric`
// and `alpha`, with the display format and value map of a numeric side.
struct TransferSide {
    DblVector* numeric = nullptr;
    StrnVector* alpha = nullptr;
    DisplayFormatCode display = kDisplayGeneral;
    const IValueLabels* valueMap = nullptr;
};

// Transfers by the types of both sides. Numbers into an alpha destination
// narrower than 24 characters widen it to 24 first, and texts into a
// narrower alpha destination widen it to the source width; when the
// transferred texts did not need the added room, the destination is then
// narrowed to its longest text (at least 1). A failed widening is cleared
// and the transfer goes on at the old width. Texts into numbers read by
// `dateOptions` (the defaults when null). Nothing happens while an error
// is pending; returns the append position after the transfer.
int TransferSeriesValues(TransferSide& dest, const TransferSide& source, const TransferMapping& mapping,
                         const DateParseOptions* dateOptions);
