#pragma once

// Element-wise kernels over strided vectors of doubles, the lowest layer of
// the numeric kernels.
//
// A strided vector is a pointer to its element 0 and an increment in
// elements: element k lies at pointer + k * increment, for any increment
// (negative and 0 included). A count of 0 or less reads and writes nothing.
// An output may be the same vector as an input (same pointer, same
// increment): each element is read before it is written at its position.
// Other overlaps are not supported.
//
// The kernels keep no state, allocate nothing, take no lock and check
// nothing. NA takes part as a NaN under IEEE arithmetic; only
// VecScaleSkipNA looks for the exact NA pattern. VecAbs and VecNegate work
// on the sign bit, so NA turns into the NaN 0x7FF8000000000000 (still NA for
// ISNA, no longer the exact pattern). VecExp, VecLog, VecSqrt and VecPow go
// through the checked math functions: a domain or range error gives NA and
// records the program's math error code when none is pending.
//
// Comparisons of a scalar with 0 or 1 are ordered: -0 counts as 0 and a NaN
// matches neither.

#include <bit>
#include <cstdint>

#include "krvcommon.h"

// True when x has exactly the bits of the NA value.
inline bool IsExactNA(double x) { return std::bit_cast<uint64_t>(x) == 0xFFF8000000000000u; }

// ---- z := x op y ----
void VecAdd(int n, const double* x, int incx, const double* y, int incy, double* z, int incz);
void VecSub(int n, const double* x, int incx, const double* y, int incy, double* z, int incz);
void VecMul(int n, const double* x, int incx, const double* y, int incy, double* z, int incz);
void VecDiv(int n, const double* x, int incx, const double* y, int incy, double* z, int incz);

// ---- y := f(x) ----
// Sign bit cleared; every other bit kept.
void VecAbs(int n, const double* x, int incx, double* y, int incy);
// Sign bit flipped; 0 gives -0.
void VecNegate(int n, const double* x, int incx, double* y, int incy);
void VecExp(int n, const double* x, int incx, double* y, int incy);
void VecLog(int n, const double* x, int incx, double* y, int incy);
void VecSqrt(int n, const double* x, int incx, double* y, int incy);
void VecReciprocal(int n, const double* x, int incx, double* y, int incy);

// ---- y := alpha op x ----
void VecScaleTo(int n, double alpha, const double* x, int incx, double* y, int incy);
void VecAddScalarTo(int n, double alpha, const double* x, int incx, double* y, int incy);
void VecSubFromScalar(int n, double alpha, const double* x, int incx, double* y, int incy);
void VecScalarDiv(int n, double alpha, const double* x, int incx, double* y, int incy);

// y := x ^ p through the checked power function for every p (no fast
// paths; VecPowInPlace has them).
void VecPow(int n, const double* x, int incx, double p, double* y, int incy);

// ---- in place ----
void VecFill(int n, double value, double* x, int incx);
// x += alpha; nothing at all when alpha equals 0.
void VecAddScalar(int n, double alpha, double* x, int incx);
// alpha 1: nothing; alpha 0: every element becomes 0 (NA ones too);
// otherwise every element but the exact NA pattern is multiplied by alpha
// (other NaNs are multiplied and stay NaN).
void VecScaleSkipNA(int n, double alpha, double* x, int incx);
// x := x + alpha * reverse(x), from the old values; the middle element of
// an odd count becomes (alpha + 1) times itself.
void VecAddScaledReverse(int n, double alpha, double* x, int incx);

// Reverses in place. k = 1: the n elements. k > 1: the order of the n / k
// whole blocks of k elements (each block keeps its inner order; the
// n mod k trailing elements stay). k < -1: the order inside each whole
// block of -k elements counted from element 0 (a trailing partial block
// stays as it is). k = 0 or -1: nothing.
void VecReverse(int n, double* x, int incx, int k);
