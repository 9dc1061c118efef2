#pragma once

// Input checks that estimators run before factorising or iterating: missing
// values, integer-only vectors (dummies and counts), constant and negative
// elements; the plain vector of a lagged view; relative-difference norms
// for convergence tests; column moves of dense matrices; and two pieces of
// housekeeping (the message pump and the release of kernel scratch).
//
// Three tests on a double are used, each operation naming its own:
// - NA: exponent bits all ones (ISNA: every NaN and both infinities);
// - NaN: std::isnan (infinities are not NaN);
// - the NA value: exactly the bits of dNA (IsExactNA).
// An optional list names 0-based positions (element p is data[p * stride]);
// null means every position. Missing entries (kMissingObservation) of a
// list name no element and are passed over.

#include "DblMatrix.h"
#include "DblVector.h"
#include "IntVector.h"
#include "PackedSym.h"

// Every element is NA (true for no elements).
bool AllNA(const DblVector& v);
// Some (listed) element is NA.
bool HasNA(const DblVector& v);
bool HasNAAt(const DblVector& v, const IntVector& list);
// Some (listed) element is NaN.
bool HasNaN(const DblVector& v);
bool HasNaNAt(const DblVector& v, const IntVector& list);
// A view without an offset: some listed element is NaN. With an offset:
// some listed observation is missing (IsMissingAt).
bool HasMissingAt(const DblVectorL& v, const IntVector& list);
// For a lagged view: observation t has no lagged source (the view's lag
// context says so, or without one t + offset lies outside the vector), or
// its value is exactly the NA value.
bool IsMissingAt(const DblVectorL& v, int t);
// Some element of the rows x cols is NA.
bool HasNA(const DblMatrix& m);
// Some of the n(n + 1)/2 stored elements is NA.
bool HasNA(const PackedSym& s);
// Some element S(list[j], list[i]), j >= i, is NA (the list ascending).
bool HasNAAt(const PackedSym& s, const IntVector& list);

// Every (listed) element equals the first (listed) one exactly; any NaN
// makes it false. True for no elements.
bool IsConstant(const DblVector& v, const IntVector* list);
// Some element is below 0 (NA never is).
bool AnyNegative(const DblVector& v);

// Every (listed) element is a whole number of magnitude at most 2^53.
// Without `tolerant` an NA element makes the answer false. With it, the
// out-value is set to 0, NaN elements are passed over, and an infinity
// still makes the answer false.
constexpr double kLargestExactInteger = 9007199254740992.0;
bool AllIntegers(const DblVector& v, const IntVector* list, int* tolerant = nullptr);

// A plain vector with the view's values. With an offset: a new vector of
// the view's length, NA where the observation has no lagged source. Without
// one: the view's storage shared when `share`, else a copy.
DblVector ToDblVector(const DblVectorL& view, bool share);

// Over positions i of x (the listed ones when a list is given), with
// d_i = |x_i - y_i| / max(floor, |x_i|, |y_i|): type 0 the sum of d_i,
// type 1 the square root of the sum of d_i^2, type 2 the largest d_i (0
// for no positions); NA for any other type.
double RelDiffNorm(const DblVector& x, const IntVector* xList, const DblVector& y, const IntVector* yList, int type,
                   double floor);

// Columns first + count .. cols - 1 move to first ..; nothing when
// count <= 0, first < 0 or first + count >= cols. The last count columns
// keep their old contents.
void ShiftColumnsLeft(DblMatrix& m, int first, int count);
// Columns 0 .. last - count move to count .. last; the first count columns
// keep their old contents; nothing when count <= 0, last < count or last
// is not a column.
void ShiftColumnsRight(DblMatrix& m, int last, int count);
// The rows x cols values column by column into `buffer`, without gaps.
void CopyTo(const DblMatrix& m, double* buffer);

// Runs the user-interface message pump and answers whether an error (a
// user break included) is pending.
bool PumpMessagesFlag();
// At shutdown: every thread of one parallel region gives back its kernel
// scratch stack. The BLAS library here keeps no buffers to free.
void ReleaseKernelScratch();
