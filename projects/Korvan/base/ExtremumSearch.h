#pragma once

// Positions of the largest and smallest elements of strided vectors, and
// bit masks of the elements that equal, do not exceed or are below a
// threshold. Read-only over their input; nothing is allocated or checked.
//
// Element k of a vector is x[k * incx]; with an index list (null for none)
// it is x[incx * list[liststride * k]]. Positions count the addressed
// elements k, not array offsets, in one of two numberings:
//   - 1-based, 0 for an empty vector: VecIndexOfMax, VecIndexOfMin and
//     their int forms;
//   - 0-based, -1 for an empty vector or when nothing qualifies: the
//     searches by absolute value and the NaN-skipping searches.
// Comparisons are ordered and strict, so ties keep the earliest position, a
// NaN never replaces the best value and a NaN at position 0 is never
// replaced. NaN here is a value with all exponent bits set and a non-zero
// fraction (the NA value is one); infinities are values.

#include <cstdint>

int VecIndexOfMax(int n, const double* x, int incx);
int VecIndexOfMin(int n, const double* x, int incx);
int IntVecIndexOfMax(int n, const int* x, int incx);
int IntVecIndexOfMin(int n, const int* x, int incx);

int VecIndexOfMaxAbs(int n, const double* x, int incx, const int* list, int liststride);
int VecIndexOfMinAbs(int n, const double* x, int incx, const int* list, int liststride);

// With `skip` NaN elements are left out: the first element that is not NaN
// starts the search (-1 when there is none). Without it the search is the
// plain one from position 0. countOut (may be null) receives the number of
// elements considered (n without skip).
int VecIndexOfMaxSkipNaN(int n, const double* x, int incx, const int* list, int liststride, bool skip,
                         int* countOut);
int VecIndexOfMinSkipNaN(int n, const double* x, int incx, const int* list, int liststride, bool skip,
                         int* countOut);

// Masks: ceil(n / 32) words are written; bit b of word w stands for element
// 32 w + b, the bits past element n - 1 are 0. NaN elements (and a NaN
// value) set no bit; +0 and -0 are equal.
void VecEqualBits(int n, double value, const double* x, int incx, uint32_t* words);
void VecNotGreaterBits(int n, double value, const double* x, int incx, uint32_t* words);
void VecLessBits(int n, double value, const double* x, int incx, uint32_t* words);
