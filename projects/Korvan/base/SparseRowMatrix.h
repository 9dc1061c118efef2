#pragma once

// Kernels over a sparse matrix stored by rows (compressed rows) and dense
// column-major matrices. A sparse A of m rows is four arrays: the non-zero
// values, their 0-based column numbers, and for each row i the positions
// rowStart[i] <= k < rowEnd[i] of its elements. A dense Y is a pointer to
// element (0, 0) with leading dimension ld: element (r, c) at r + c * ld.
// Plain loops, no allocation, no errors.

// Y := Y + alpha op(A), touching only the positions of A's elements:
// element a(i, c) goes to Y(i, c), or to Y(c, i) with `transpose`. alpha 1
// adds and -1 subtracts the value exactly; other alphas multiply first.
void SparseAddToDense(bool transpose, int m, double alpha, const double* values, const int* columns,
                      const int* rowStart, const int* rowEnd, double* y, int ldy);

// Y(i, c) := a(i, c) (Y(c, i) with `transpose`) for every stored element;
// the other elements of Y stay.
void SparseToDense(bool transpose, int m, const double* values, const int* columns, const int* rowStart,
                   const int* rowEnd, double* y, int ldy);

// Y := alpha op(A) B + beta Y with n columns in B and Y. A has m rows and k
// columns; with `transpose` Y has k rows (Y := alpha A' B + beta Y) and B m
// rows, without it Y has m rows and B k rows. beta 0 writes Y without
// reading it; beta 1 leaves it; any other beta (NA included) scales it.
void SparseTimesDense(bool transpose, int m, int n, int k, double alpha, const double* values, const int* columns,
                      const int* rowStart, const int* rowEnd, const double* b, int ldb, double beta, double* y,
                      int ldy);

// X := L^-1 X in place for r right-hand sides of order n, L lower
// triangular in sparse rows (each row's columns ascending, the diagonal
// after the elements left of it). Answers the 1-based number of the last
// row whose diagonal is zero or absent (its x become infinite or NaN), 0
// when every pivot is present and non-zero.
int SparseLowerSolve(int n, int r, const double* values, const int* columns, const int* rowStart,
                     const int* rowEnd, double* x, int ldx);
