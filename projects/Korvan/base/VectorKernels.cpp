#include "VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BlasLapack.h"

namespace {

using Index = long;

// The lowest address of a strided vector, where BLAS expects it for a
// negative increment.
template <class T>
T* BlasBase(T* x, int n, int inc)
{
    return inc < 0 && n > 0 ? x + static_cast<Index>(n - 1) * inc : x;
}

bool IsTransposed(char trans) { return trans == 'T' || trans == 't'; }

// Element (i, j) of op(a).
double OpAt(const double* a, int lda, bool transposed, Index i, Index j)
{
    return transposed ? a[j + i * lda] : a[i + j * lda];
}

} // namespace

void IntVecFill(int n, int value, int* x, int incx)
{
    for (Index i = 0; i < n; ++i)
        x[i * incx] = value;
}

void IntVecCopy(int n, const int* x, int incx, int* y, int incy)
{
    if (n <= 0)
        return;
    if (incx == 1 && incy == 1) {
        std::memmove(y, x, sizeof(int) * static_cast<size_t>(n));
        return;
    }
    for (Index i = 0; i < n; ++i)
        y[i * incy] = x[i * incx];
}

void VecCopy(int n, const double* x, int incx, double* y, int incy)
{
    VecIndexedCopy(n, x, incx, nullptr, 1, y, incy, nullptr, 1, 0);
}

void VecScale(int n, double alpha, double* x, int incx)
{
    if (n <= 0)
        return;
    if (incx > 0)
        dscal_(&n, &alpha, x, &incx);
    else
        VecScaleTo(n, alpha, x, incx, x, incx);
}

void VecAxpy(int n, double alpha, const double* x, int incx, double* y, int incy)
{
    VecAxpyIndexed(n, alpha, x, incx, nullptr, 1, y, incy, nullptr, 1, 0);
}

int VecMaxAbsIndex(int n, const double* x, int incx)
{
    if (n <= 0)
        return -1;
    if (incx > 0)
        return idamax_(&n, x, &incx) - 1;
    int best = 0;
    for (int i = 1; i < n; ++i) {
        if (std::fabs(x[static_cast<Index>(i) * incx]) > std::fabs(x[static_cast<Index>(best) * incx]))
            best = i;
    }
    return best;
}

void MatCopy(char trans, int rows, int cols, const double* a, int lda, double* b, int ldb)
{
    const bool transposed = IsTransposed(trans);
    for (Index j = 0; j < cols; ++j) {
        for (Index i = 0; i < rows; ++i) {
            if (transposed)
                b[j + i * ldb] = a[i + j * lda];
            else
                b[i + j * ldb] = a[i + j * lda];
        }
    }
}

void MatSub(char transA, char transB, int rows, int cols, const double* a, int lda, const double* b, int ldb,
            double* c, int ldc)
{
    const bool ta = IsTransposed(transA);
    const bool tb = IsTransposed(transB);
    for (Index j = 0; j < cols; ++j) {
        for (Index i = 0; i < rows; ++i)
            c[i + j * ldc] = OpAt(a, lda, ta, i, j) - OpAt(b, ldb, tb, i, j);
    }
}

void MatFill(int rows, int cols, double value, double* a, int lda)
{
    for (Index j = 0; j < cols; ++j)
        VecFill(rows, value, a + j * lda, 1);
}

void DenseGemm(char transA, char transB, int m, int n, int k, double alpha, const double* a, int lda,
               const double* b, int ldb, double beta, double* c, int ldc)
{
    if (m <= 0 || n <= 0)
        return;
    if (beta == 0.0)
        MatFill(m, n, 0.0, c, ldc);
    if (k <= 0 || alpha == 0.0) {
        if (beta != 0.0 && beta != 1.0) {
            for (Index j = 0; j < n; ++j)
                VecScaleTo(m, beta, c + j * ldc, 1, c + j * ldc, 1);
        }
        return;
    }
    const int rowsA = IsTransposed(transA) ? k : m;
    const int rowsB = IsTransposed(transB) ? n : k;
    const int la = std::max({1, lda, rowsA});
    const int lb = std::max({1, ldb, rowsB});
    const int lc = std::max({1, ldc, m});
    dgemm_(&transA, &transB, &m, &n, &k, &alpha, a, &la, b, &lb, &beta, c, &lc, 1, 1);
}

void DenseGemv(char trans, int m, int n, double alpha, const double* a, int lda, const double* x, int incx,
               double beta, double* y, int incy)
{
    const int lengthY = IsTransposed(trans) ? n : m;
    if (lengthY <= 0)
        return;
    if (beta == 0.0)
        VecFill(lengthY, 0.0, y, incy);
    if (m <= 0 || n <= 0 || alpha == 0.0) {
        if (beta != 0.0 && beta != 1.0)
            VecScaleTo(lengthY, beta, y, incy, y, incy);
        return;
    }
    const int la = std::max({1, lda, m});
    const int lengthX = IsTransposed(trans) ? m : n;
    dgemv_(&trans, &m, &n, &alpha, a, &la, BlasBase(x, lengthX, incx), &incx, &beta, BlasBase(y, lengthY, incy),
           &incy, 1);
}

void GatherColumns(int rows, int cols, double* const* columns, const int* rowList, int listStride, double* dest,
                   int ldd, int first, int step)
{
    for (Index j = 0; j < cols; ++j) {
        const double* column = columns[j];
        double* out = dest + j * ldd;
        if (!column) {
            VecFill(rows, kNaValue, out, 1);
            continue;
        }
        for (Index i = 0; i < rows; ++i) {
            const Index row = rowList ? rowList[(first + i) * listStride] : first + i * step;
            out[i] = column[row];
        }
    }
}

void ScatterColumns(int rows, int cols, const double* src, int lds, double* const* columns, const int* rowList,
                    int listStride, int firstRow)
{
    for (Index j = 0; j < cols; ++j) {
        double* column = columns[j];
        const double* in = src + j * lds;
        if (!column)
            continue;
        for (Index i = 0; i < rows; ++i) {
            const Index row = rowList ? rowList[i * listStride] : firstRow + i;
            column[row] = in[i];
        }
    }
}

void PackedSymToFull(int n, const double* packed, double* out, int ldo)
{
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i) {
            const double value = packed[PackedIndex(n, i, j)];
            out[i + static_cast<Index>(j) * ldo] = value;
            out[j + static_cast<Index>(i) * ldo] = value;
        }
    }
}

void PackedSymCrossProduct(int n, int k, double alpha, const double* a, int lda, const double* b, int ldb,
                           double beta, double* packed)
{
    // Column j of the lower triangle, rows j to n - 1: a(:, j:n-1)' b(:, j).
    for (int j = 0; j < n; ++j) {
        DenseGemv('T', k, n - j, alpha, a + static_cast<Index>(j) * lda, lda, b + static_cast<Index>(j) * ldb, 1,
                  beta, packed + PackedIndex(n, j, j), 1);
    }
}

void PackedSymRightProduct(char trans, int rows, int n, double alpha, const double* packed, const double* a,
                           int lda, double beta, double* c, int ldc)
{
    if (n <= 0)
        return;
    // Row r of op(a) s is (s x)' with x row r of op(a), s being symmetric.
    const bool transposed = IsTransposed(trans);
    const char uplo = 'L';
    for (Index r = 0; r < rows; ++r) {
        const double* x = transposed ? a + r * lda : a + r;
        const int incx = transposed ? 1 : lda;
        double* y = c + r;
        if (beta == 0.0)
            VecFill(n, 0.0, y, ldc);
        dspmv_(&uplo, &n, &alpha, packed, x, &incx, &beta, y, &ldc, 1);
    }
}
