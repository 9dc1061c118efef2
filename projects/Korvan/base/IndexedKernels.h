#pragma once

// Kernels over doubles at the positions an index list names, for
// estimation samples that are not contiguous.
//
// Each side of an operation is addressed by an array with its increment
// inc, an index list (null for none) with its list stride ls, and a start
// position s shared by all sides of one call. Its k-th position
// (k = 0 .. n-1) is
//   with a list:    array[inc * list[ls * (s + k)]]  (0-based entries),
//   without a list: array[inc * (s + k)].
// Lists are only read; their entries must address elements inside the
// array (missing entries are filtered out beforehand). A count of 0 or less
// does nothing. The contiguous cases (every increment and list stride 1)
// go to BLAS level 1 and to the sparse gather, scatter and axpy; every
// other combination runs a loop of its own. Nothing is checked or reported.

// y[pos_y(k)] := x[pos_x(k)].
void VecIndexedCopy(int n, const double* x, int incx, const int* xlist, int xliststride, double* y, int incy,
                    const int* ylist, int yliststride, int start);
// y[pos_y(k)] += alpha * x[pos_x(k)]. alpha is not tested for 0: the loops
// add 0 * x (NaN where x is NaN or infinite) while the BLAS cases return
// at once for alpha 0.
void VecAxpyIndexed(int n, double alpha, const double* x, int incx, const int* xlist, int xliststride, double* y,
                    int incy, const int* ylist, int yliststride, int start);
// y[k] += alpha * x[list[k]] (y and list contiguous, no start); nothing when
// alpha equals 0.
void VecAxpyGather(int n, double alpha, const double* x, const int* list, double* y);
// x[pos(k)] += alpha; nothing when alpha equals 0.
void VecAddScalarIndexed(int n, double alpha, double* x, int incx, const int* list, int liststride, int start);
// alpha 1: nothing; alpha 0: VecFillIndexed with 0; otherwise
// x[pos(k)] *= alpha.
void VecScaleIndexed(int n, double alpha, double* x, int incx, const int* list, int liststride, int start);
// x[pos(k)] := value.
void VecFillIndexed(int n, double value, double* x, int incx, const int* list, int liststride, int start);
// out[k * incout] := x[pos_x(k)] * y[pos_y(k)], or x[pos_x(k)] alone when y
// is null; x, y and both lists contiguous.
void VecMulGather(int n, const double* x, const int* xlist, const double* y, const int* ylist, double* out,
                  int incout, int start);
