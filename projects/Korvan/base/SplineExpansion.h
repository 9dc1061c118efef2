#pragma once

// Interpolating expansion of a lower-frequency source into a
// higher-frequency destination: each source observation covers a span of
// destination observations. Methods:
//   8  natural cubic spline, the source value at the first observation of
//      its span;
//   9  natural cubic spline, the source value at the last observation;
//   10 local quadratic whose average over each span is the source value;
//   11 local quadratic whose sum over each span is the source value.
// Missing source values (NaN) split the source into runs; a run of one
// value is not interpolated.

// Write modes chosen from the transfer flags, in this order.
constexpr int kTransferOverwriteMask = 0x1 | 0x10 | 0x20 | 0x40; // NA everywhere first, then write all
constexpr int kTransferSkipNA = 0x4;                               // write values that are not NA
constexpr int kTransferUpdate = 0x2;                               // write every value
constexpr int kTransferFill = 0x8;                                 // write only where the destination is NA
constexpr int kTransferExcludeOne = 0x100;                         // exclusion marks tested against 1, else 3

constexpr int kExpandSplineFirst = 8;
constexpr int kExpandSplineLast = 9;
constexpr int kExpandQuadraticAverage = 10;
constexpr int kExpandQuadraticSum = 11;

// Positions are indexes into the destination and source arrays, through
// their maps when given (value = dest[destMap[p]]).
struct ExpansionInput {
    double* dest = nullptr;
    int destCount = 0;
    const int* destMap = nullptr;
    // Non-zero on the last destination observation of each span (null:
    // every observation ends a span).
    const unsigned char* destGroupMarks = nullptr;
    const double* source = nullptr;
    int sourceCount = 0;
    const int* sourceMap = nullptr;
    // Non-zero on the last source observation of each run (null: every
    // observation ends a run).
    const unsigned char* sourceRunMarks = nullptr;
    int method = kExpandSplineLast;
    // One byte a step: bit 0 the step has a destination span, bit 1 a
    // source run; bits 6 and 7 exclusion marks. Null: walk both to their
    // ends together.
    const unsigned char* plan = nullptr;
    int planLength = 0;
    int flags = kTransferUpdate;
    int ratio = 1; // destination observations per source observation
    int* destCounter = nullptr;   // in/out position counters, may be null
    int* sourceCounter = nullptr;
};

// Methods 8 and 9; nothing while an error is pending.
void CubicSplineExpansion(const ExpansionInput& in);
// Methods 10 and 11; a singular system records error 15 and that span is
// left as it was.
void QuadraticExpansion(const ExpansionInput& in);
