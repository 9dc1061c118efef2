#pragma once

// Elementwise, copying and triangle operations on dense matrices stored by
// columns: element (i, j) of an m x n matrix at pointer + i + j * ld, with
// ld >= m. A transpose flag 'T' or 't' makes op(X) the transpose of X (then
// X itself is n x m with its own leading dimension); any other character
// leaves X as it is. A triangle flag is compared without regard to case:
// 'U' is the upper triangle, anything else the lower; a diagonal flag 'U'
// or 'u' means a unit diagonal.
//
// When every matrix of an operation is contiguous (leading dimension equal
// to its row count) the operation is one call over all m * n elements,
// otherwise one per column (or row). Nothing is checked; counts of 0 or
// less do nothing.

#include "VectorKernels.h"

inline bool IsTransposeFlag(char trans) { return trans == 'T' || trans == 't'; }

// R = op(A) + op(B); R, op(A) and op(B) are m x n.
void MatAdd(char transA, char transB, int m, int n, const double* A, int lda, const double* B, int ldb, double* R,
            int ldr);
// R = op(A) - op(B).
void MatSub(char transA, char transB, int m, int n, const double* A, int lda, const double* B, int ldb, double* R,
            int ldr);
// B = op(A); B is m x n (so a transposed A is n x m). BLAS DCOPY, one call
// when contiguous and not transposed.
void MatCopy(char trans, int m, int n, const double* A, int lda, double* B, int ldb);
// Every element = value.
void MatFill(int m, int n, double value, double* M, int ldm);
// Y = Y + alpha op(X) (BLAS DAXPY).
void MatAxpy(char trans, int m, int n, double alpha, const double* X, int ldx, double* Y, int ldy);
// Y = alpha op(X), column by column.
void MatScaleTo(char trans, int m, int n, double alpha, const double* X, int ldx, double* Y, int ldy);
// M = alpha M: alpha 0 writes zeros over anything (NA included), alpha 1
// leaves M untouched, otherwise BLAS DSCAL.
void MatScale(int m, int n, double alpha, double* M, int ldm);
// Every element += alpha (nothing at all for alpha 0).
void MatAddScalar(int m, int n, double alpha, double* M, int ldm);
// Column j += alpha w[j * incw] (j < n); row i += alpha w[i * incw] (i < m).
// A zero product leaves its column or row as it is.
void MatAddScaledToColumns(int m, int n, double alpha, const double* w, int incw, double* M, int ldm);
void MatAddScaledToRows(int m, int n, double alpha, const double* w, int incw, double* M, int ldm);
// Square A (order n) := alpha (A + A') in place; alpha 0.5 gives the
// symmetric part.
void MatSymmetrize(int n, double alpha, double* A, int lda);
// x'Ay for x of length m and y of length n; 0 for n <= 0. Each column's dot
// product with x is BLAS DDOT for columns longer than 35, else a loop in
// row order; the column terms d_j y_j are summed in column order.
double MatBilinearForm(int m, int n, const double* A, int lda, const double* x, int incx, const double* y, int incy);
// B (m x n) = the upper or lower trapezoid of A with zeros elsewhere; with
// a unit diagonal, 1.0 on it in place of A's.
void MatExtractTriangle(char uplo, char diag, int m, int n, const double* A, int lda, double* B, int ldb);
// Copies the upper or lower trapezoid of A (m x n) into B: into the same
// triangle when uploB names it, else transposed into the other one.
// Elements of B outside the written triangle are left as they are.
void MatCopyTriangle(char uplo, int m, int n, const double* A, int lda, char uploB, double* B, int ldb);
// Sets the strictly upper trapezoid ('U') or the lower trapezoid with its
// diagonal (anything else) to value; the two differ in the diagonal, so an
// LU factor's parts can be cleared on either side of it.
void MatFillTriangle(char uplo, int m, int n, double value, double* A, int lda);
