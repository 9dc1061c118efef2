#pragma once

// The loops under the row-block kernels (cross products and group matrix
// products): dot products, and filling, scaling, scattering and adding
// blocks of rows into column-pointer matrices. Index
// lists are int arrays with their own stride; strided vectors are (count,
// data, increment). The packed cross-product accumulation of row blocks is
// in CrossProductTiles.h.

#include "CrossProductTiles.h"

// Stored elements of the leading order - skip columns of a packed
// symmetric matrix of that order: (order - skip)(order + skip + 1) / 2.
inline long LeadingPackedCount(int order, int skip)
{
    return static_cast<long>(order - skip) * (order + skip + 1) / 2;
}

// BLAS DDOT; 0 for n <= 0.
double VecDot(int n, const double* x, int incx, const double* y, int incy);
// The sum of x[xList[k]] y[yList[k]] with either list optional (a missing
// list reads positions 0 to n - 1), in order.
double ListedDot(int n, const double* x, int incx, const int* xList, int xListStride, const double* y, int incy,
                 const int* yList, int yListStride);

// Rows first, first + 1, ... (or list[first], list[first + 1], ...) of each
// of the cols columns := beta old + block(:, j); beta 0 copies without
// reading the old values. Null columns are skipped.
void ScatterBlockAdd(int rows, int cols, const double* block, int ld, double beta, double* const* columns,
                     const int* list, int listStride, int first);
// Those rows of every column := value.
void FillColumns(int rows, int cols, double value, double* const* columns, const int* list, int listStride,
                 int first);
// Those rows of every column *= x: 1 does nothing, 0 writes zeros.
void ScaleColumnsAt(int rows, int cols, double x, double* const* columns, const int* list, int listStride, int first);
