#pragma once

// Data times a power of a weight, for weighted estimation: w, its square
// root, its inverse, the inverse square root, the square.
//
// The powers 1, 2, 0.5, -1, -2, -0.5 and 0 are computed directly; only
// other powers go through the checked power function. The power is
// classified once per call, by ordered comparisons (a NaN power matches no
// fast path and takes the general one). Square roots and general powers
// go through the checked math functions, so a negative weight under a
// fractional power gives NA with the program's math error recorded, and an
// NA or infinite weight gives NA there. The products and divisions are IEEE
// arithmetic: a zero weight under a negative power gives infinities, an
// infinite one under -1 or -2 gives zeros.
//
// | p     | in place     | multiply y    | scale factor c |
// |-------|--------------|---------------|----------------|
// | 1     | nothing      | y * x         | w              |
// | 2     | x * x        | (x * x) * y   | w * w          |
// | 0.5   | sqrt(x)      | sqrt(x) * y   | sqrt(w)        |
// | -1    | 1 / x        | y / x         | 1 / w          |
// | -2    | 1 / (x * x)  | y / (x * x)   | 1 / (w * w)    |
// | -0.5  | 1 / sqrt(x)  | y / sqrt(x)   | 1 / sqrt(w)    |
// | 0     | 1 everywhere | nothing       | pow(w, 0)      |
// | other | pow(x, p)    | pow(x, p) * y | pow(w, p)      |
//
// Vectors are strided as in StridedKernels.h; index lists with a start
// follow the addressing of IndexedKernels.h. Matrices are column-major
// with a leading dimension. Nothing is allocated, locked or checked.

// x[k] := x[k] ^ p.
void VecPowInPlace(int n, double p, double* x, int incx);
// x[e] := x[e] ^ p at the n indexed positions e from `start` on.
void VecPowIndexed(int n, double p, double* x, int incx, const int* list, int liststride, int start);
// y[k] := y[k] * x[k] ^ p.
void VecMulPow(int n, double p, const double* x, int incx, double* y, int incy);
// y[k * incy] := y[k * incy] * x[list[start + k]] ^ p (x and list
// contiguous); without a list VecMulPow over x + start.
void VecMulPowIndexed(int n, double p, const double* x, const int* list, double* y, int incy, int start);
// y[e_y] := y[e_y] * x[e_x] ^ p, each side indexed by its own list (or
// strided run) and the common start.
void VecMulPowIndexed2(int n, double p, const double* x, int incx, const int* xlist, int xliststride, double* y,
                       int incy, const int* ylist, int yliststride, int start);

// Column j of the rows x cols matrix M multiplied by w[j * incw] ^ p.
void MatScaleColumnsPow(int rows, int cols, double p, const double* w, int incw, double* M, int ldm);
// Row i of M multiplied by w[i * incw] ^ p.
void MatScaleRowsPow(int rows, int cols, double p, const double* w, int incw, double* M, int ldm);
// Row i of M multiplied by (w[wlist[i]], or w[i] without a list) ^ p.
void MatScaleRowsPowIndexed(int rows, int cols, double p, const double* w, const int* wlist, double* M, int ldm);
// Y[:, j] := Y[:, j] .* op(X)[:, j] ^ p for the rows x cols result, op(X)
// being X, or its transpose when trans is 'T' or 't'.
void MatMulPow(char trans, int rows, int cols, double p, const double* X, int ldx, double* Y, int ldy);
// dest[k * incdest] := x[list[start + k]] (x[start + k] without a list; x
// and list contiguous), then raised to p.
void VecGatherPow(int n, double p, const double* x, const int* list, double* dest, int incdest, int start);
