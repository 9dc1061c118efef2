#include "VectorKernels.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BlasLapack.h"
#include "DenseKernels.h"

namespace {

using Index = long;

// The lowest address of a strided vector, where BLAS expects it for a
// negative increment.
template <class T>
T* BlasBase(T* x, int n, int inc)
{
    return inc < 0 && n > 0 ? x + static_cast<Index>(n - 1) * inc : x;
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
    const int rowsA = IsTransposeFlag(transA) ? k : m;
    const int rowsB = IsTransposeFlag(transB) ? n : k;
    const int la = std::max({1, lda, rowsA});
    const int lb = std::max({1, ldb, rowsB});
    const int lc = std::max({1, ldc, m});
    dgemm_(&transA, &transB, &m, &n, &k, &alpha, a, &la, b, &lb, &beta, c, &lc, 1, 1);
}

void DenseGemv(char trans, int m, int n, double alpha, const double* a, int lda, const double* x, int incx,
               double beta, double* y, int incy)
{
    const int lengthY = IsTransposeFlag(trans) ? n : m;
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
    const int lengthX = IsTransposeFlag(trans) ? m : n;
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
