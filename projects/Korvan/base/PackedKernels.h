#pragma once

// Kernels over packed symmetric storage: the lower triangle of an order-n
// matrix by columns, n(n + 1)/2 doubles, column j holding rows j to n - 1
// from offset PackedIndex(n, j, j). A packed matrix of order m may sit in
// the leading block of one of order d >= m: its column j starts where
// column j of the order-d matrix starts, columns d - j apart. Full
// matrices, transpose and triangle flags are as for the dense kernels
// (DenseKernels.h); products follow result := beta result + alpha product,
// beta 0 writing the result without reading it. Nothing is checked.
// PackedIndex lives with the vector kernels (VectorKernels.h).

#include "VectorKernels.h"

// Packed R (order n) := beta R + alpha op(A) op(B), op(A) n x k and op(B)
// k x n; only the lower triangle is formed. The k dimension is walked in
// blocks of max(4, 8192 / n) rows, each block serving every column of R
// before the next is read; the caller's beta is applied with the first
// block only. With A = B = X, ('T', 'N') gives X'X and ('N', 'T') X X'.
// X'X of one matrix (the same pointer and leading dimension) up to order
// 128 sums each block in register tiles, other products go through one
// BLAS DGEMV per column and block; sums may differ in their last bits.
void PackedSymCrossProduct(char transA, char transB, int n, int k, double alpha, const double* A, int lda,
                           const double* B, int ldb, double beta, double* R);
// For the first m - k columns t of the order-m block of packed R (order d):
// column t := beta column t + alpha A(:, t..m-1)' (A(:, t) .* w), A being
// r x m. w (r values) may be null; work holds r doubles.
void PackedWeightedCrossProduct(int m, int r, double alpha, const double* A, int lda, double beta, double* R, int d,
                                int k, const double* w, double* work);
// R (m x n) := alpha A op(B) + beta R for side 'L' or 'l' (A of order m),
// else alpha op(B) A + beta R (A of order n); A packed.
void PackedSymMatMul(char side, char trans, int m, int n, double alpha, const double* AP, const double* B, int ldb,
                     double beta, double* R, int ldr);
// x'Ax; 0 for n <= 0. Above order 100 the column sums use BLAS DDOT.
double PackedQuadForm(int n, const double* AP, const double* x, int incx);
// F (n x n) = the full symmetric matrix.
void PackedSymToFull(int n, const double* AP, double* F, int ldf);
// Writes the packed matrix into F's lower triangle (uplo 'L' or 'l') or,
// transposed, into its upper triangle; the other triangle is untouched.
void PackedToTriangle(int n, const double* AP, char uplo, double* F, int ldf);
// Packs F's lower triangle (uplo other than 'U'/'u') or its upper triangle
// read by rows; diag 'U'/'u' stores 1.0 on the diagonal instead of F's.
void TriangleToPacked(char uplo, char diag, int n, const double* F, int ldf, double* AP);
// Packed AP := beta AP + alpha (A + A') for a square A of order n (beta 0:
// the old values are not read).
void PackedSymmetrize(int n, double* AP, const double* A, int lda, double alpha, double beta);
