#pragma once

// The loops under the row-block kernels (cross products and group matrix
// products): sums and dot products, packed column accumulation, and
// scaling, scattering and adding blocks of rows into column-pointer
// matrices and dense matrices. Index lists are int arrays with their own
// stride; strided vectors are (count, data, increment).

// Stored elements of the leading order - skip columns of a packed
// symmetric matrix of that order: (order - skip)(order + skip + 1) / 2.
inline long LeadingPackedCount(int order, int skip)
{
    return static_cast<long>(order - skip) * (order + skip + 1) / 2;
}

// The sum of n strided values (in four interleaved partial sums).
double VecSum(int n, const double* x, int inc);
// BLAS DDOT; 0 for n <= 0.
double VecDot(int n, const double* x, int incx, const double* y, int incy);
// The sum of x[xList[k]] y[yList[k]] with either list optional (a missing
// list reads positions 0 to n - 1), in order.
double ListedDot(int n, const double* x, int incx, const int* xList, int xListStride, const double* y, int incy,
                 const int* yList, int yListStride);

// For every column j < k - skip of an m x k block:
//   packed(j..k-1, j) := alpha block(:, j..k-1)' (block(:, j) .* weights)
//                        + beta packed(j..k-1, j)
// packed being a lower packed matrix of order `order` >= k. Without weights
// the column itself is used; weights are contiguous. beta 0 does not read
// the old values. The first form reads column j at columns[j] + first
// (rows first to first + m - 1, no pointer null), the second at
// block + j ld.
//
// The products are summed in small tiles of the triangle held in
// registers, four rows at a time, so every value loaded serves several
// products, and all tiles advance through the rows together, so the columns
// are read as steady streams; sums are formed in another order than a
// plain loop would use and may differ from it in their last bits.
void PackedColumnsAccumulate(int k, int m, double alpha, double* const* columns, int first, double beta,
                             double* packed, int order, int skip, const double* weights);
void PackedColumnsAccumulate(int k, int m, double alpha, const double* block, int ld, double beta, double* packed,
                             int order, int skip, const double* weights);

// alpha 0 writes zeros, alpha 1 does nothing, else scales every element.
void MatScale(int rows, int cols, double alpha, double* a, int lda);
// dest += alpha source (rows x cols).
void MatAxpy(int rows, int cols, double alpha, const double* source, int lds, double* dest, int ldd);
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
