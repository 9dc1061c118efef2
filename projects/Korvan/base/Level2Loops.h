#pragma once

// Matrix-vector products with a choice between BLAS and plain loops, for
// the in-place kernels that switch to BLAS above a size of their own. Both
// ways compute y := alpha op(A) x + beta y, and beta 0 writes y without
// reading it (so NA in the old y never leaks into the result).

// op(A) = A (trans 'N') or A' (trans 'T') for A m x n stored by columns.
void Gemv(bool blas, char trans, int m, int n, double alpha, const double* a, int lda, const double* x, int incx,
          double beta, double* y, int incy);
// A symmetric of order n, packed lower triangle by columns.
void PackedSymv(bool blas, int n, double alpha, const double* ap, const double* x, int incx, double beta, double* y,
                int incy);
