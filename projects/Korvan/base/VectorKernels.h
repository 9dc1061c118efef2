#pragma once

// The small loops under the numeric containers. Vectors are strided (count,
// data, increment); matrices are column-major with a leading dimension;
// column-pointer matrices are arrays of column pointers; a packed symmetric
// matrix of order n holds its lower triangle by columns. Index lists are
// int arrays with their own stride. The element-wise, power and indexed
// vector kernels have headers of their own, included here.

#include "IndexedKernels.h"
#include "PowerKernels.h"
#include "StridedKernels.h"

// ---- int vectors, and double vectors through BLAS ----

void IntVecFill(int n, int value, int* x, int incx);
// One block copy when both strides are 1.
void IntVecCopy(int n, const int* x, int incx, int* y, int incy);
// y := x, x := alpha x, y := alpha x + y, and the first position of the
// largest magnitude (-1 when n <= 0): BLAS for positive strides, plain loops
// otherwise.
void VecCopy(int n, const double* x, int incx, double* y, int incy);
void VecScale(int n, double alpha, double* x, int incx);
void VecAxpy(int n, double alpha, const double* x, int incx, double* y, int incy);
int VecMaxAbsIndex(int n, const double* x, int incx);

// ---- dense matrices (the elementwise and copying kernels are in
// DenseKernels.h) ----

// c := alpha op(a) op(b) + beta c through DGEMM; beta 0 writes c without
// reading it; empty shapes are handled without calling BLAS.
void DenseGemm(char transA, char transB, int m, int n, int k, double alpha, const double* a, int lda,
               const double* b, int ldb, double beta, double* c, int ldc);
// y := alpha op(a) x + beta y through DGEMV (a is m x n); beta 0 writes y
// without reading it.
void DenseGemv(char trans, int m, int n, double alpha, const double* a, int lda, const double* x, int incx,
               double beta, double* y, int incy);

// ---- column-pointer matrices ----

// Copies rows first, first + step, ... (with a list: rows list[first],
// list[first + 1], ...) of each of the cols columns into a column-major
// block of `rows` rows; a null column gives NA.
void GatherColumns(int rows, int cols, double* const* columns, const int* rowList, int listStride, double* dest,
                   int ldd, int first, int step);
// Copies a dense rows x cols block into the columns, at the listed rows or
// from the first row on; null columns are skipped.
void ScatterColumns(int rows, int cols, const double* src, int lds, double* const* columns, const int* rowList,
                    int listStride, int firstRow);

// ---- packed symmetric matrices ----

// Offset of element (i, j), i >= j, in packed storage of order n.
inline long PackedIndex(int n, int i, int j)
{
    return static_cast<long>(j) * n - static_cast<long>(j) * (j + 1) / 2 + i;
}
