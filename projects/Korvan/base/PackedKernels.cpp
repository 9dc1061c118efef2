#include "PackedKernels.h"

#include <algorithm>

#include "BlasLapack.h"
#include "DenseKernels.h"
#include "RowBlockKernels.h"

namespace {

using Index = long;

// Rows of op(A) per block of the cross product: a block then holds about
// this many doubles, so it stays in cache while every column of the result
// is updated from it.
constexpr int kCrossBlockDoubles = 8192;
constexpr int kCrossBlockMinRows = 4;
// Up to this order (blocks of at least 64 rows) X'X goes through the
// register-tiled kernel of the row-block kernels.
constexpr int kGramTileMaxOrder = 128;

// Above this order the quadratic form's column sums use BLAS.
constexpr int kQuadFormDotOrder = 100;

// Offset of column j of a packed matrix of order n.
Index ColumnStart(int n, Index j) { return PackedIndex(n, static_cast<int>(j), static_cast<int>(j)); }

// `count` products y_c := alpha A x_c + beta y_c with the packed A of the
// given order, x_c at x + c xStep and y_c at y + c yStep. beta 0 writes y_c
// without reading it.
void PackedProducts(int count, int order, double alpha, const double* AP, const double* x, Index xStep, int incx,
                    double beta, double* y, Index yStep, int incy)
{
    if (order <= 0)
        return;
    const char lower = 'L';
    for (Index c = 0; c < count; ++c) {
        double* yc = y + c * yStep;
        if (beta == 0.0)
            VecFill(order, 0.0, yc, incy);
        dspmv_(&lower, &order, &alpha, AP, x + c * xStep, &incx, &beta, yc, &incy, 1);
    }
}

} // namespace

void PackedSymCrossProduct(char transA, char transB, int n, int k, double alpha, const double* A, int lda,
                           const double* B, int ldb, double beta, double* R)
{
    if (n <= 0)
        return;
    if (k <= 0) {
        const long size = static_cast<long>(n) * (n + 1) / 2;
        if (beta == 0.0)
            VecFill(static_cast<int>(size), 0.0, R, 1);
        else if (beta != 1.0)
            VecScale(static_cast<int>(size), beta, R, 1);
        return;
    }
    const bool ta = IsTransposeFlag(transA);
    const bool tb = IsTransposeFlag(transB);
    // X'X of one matrix: each block's triangle is summed in register tiles
    // that serve several products per value loaded, where one matrix-vector
    // product per column would read the block n/2 times over.
    const bool gram = ta && !tb && A == B && lda == ldb && n <= kGramTileMaxOrder;
    const int blockRows = std::max(kCrossBlockMinRows, kCrossBlockDoubles / n);
    for (int o = 0; o < k; o += blockRows) {
        const int rows = std::min(blockRows, k - o);
        const double blockBeta = o == 0 ? beta : 1.0;
        if (gram) {
            PackedColumnsAccumulate(n, rows, alpha, A + o, lda, blockBeta, R, n, 0, nullptr);
            continue;
        }
        for (Index j = 0; j < n; ++j) {
            const int length = n - static_cast<int>(j);
            double* column = R + ColumnStart(n, j);
            const double* x = tb ? B + j + static_cast<Index>(o) * ldb : B + o + j * ldb;
            const int incx = tb ? ldb : 1;
            if (ta)
                DenseGemv('T', rows, length, alpha, A + o + j * lda, lda, x, incx, blockBeta, column, 1);
            else
                DenseGemv('N', length, rows, alpha, A + j + static_cast<Index>(o) * lda, lda, x, incx, blockBeta,
                          column, 1);
        }
    }
}

void PackedWeightedCrossProduct(int m, int r, double alpha, const double* A, int lda, double beta, double* R, int d,
                                int k, const double* w, double* work)
{
    double* y = R;
    for (Index t = 0; t < m - k; ++t) {
        const double* column = A + t * lda;
        const double* x = column;
        if (w) {
            VecMul(r, column, 1, w, 1, work, 1);
            x = work;
        }
        DenseGemv('T', r, m - static_cast<int>(t), alpha, column, lda, x, 1, beta, y, 1);
        y += d - t;
    }
}

void PackedSymMatMul(char side, char trans, int m, int n, double alpha, const double* AP, const double* B, int ldb,
                     double beta, double* R, int ldr)
{
    const bool transposed = IsTransposeFlag(trans);
    if (side == 'L' || side == 'l') {
        // Column j of R from column j of B, or from row j when B is n x m.
        if (transposed)
            PackedProducts(n, m, alpha, AP, B, 1, ldb, beta, R, ldr, 1);
        else
            PackedProducts(n, m, alpha, AP, B, ldb, 1, beta, R, ldr, 1);
    } else {
        // Row i of R from row i of B, or from column i when B is n x m.
        if (transposed)
            PackedProducts(m, n, alpha, AP, B, ldb, 1, beta, R, 1, ldr);
        else
            PackedProducts(m, n, alpha, AP, B, 1, ldb, beta, R, 1, ldr);
    }
}

double PackedQuadForm(int n, const double* AP, const double* x, int incx)
{
    double result = 0.0;
    const double* column = AP;
    for (Index i = 0; i < n; ++i) {
        const int below = n - 1 - static_cast<int>(i);
        const double* next = x + (i + 1) * incx;
        double s = 0.0;
        if (n > kQuadFormDotOrder) {
            s = VecDot(below, next, incx, column + 1, 1);
        } else {
            for (Index t = 0; t < below; ++t)
                s += column[1 + t] * next[t * incx];
        }
        const double xi = x[i * incx];
        result += (s + column[0] * xi + s) * xi;
        column += n - i;
    }
    return result;
}

void PackedSymToFull(int n, const double* AP, double* F, int ldf)
{
    for (Index i = 0; i < n; ++i) {
        double* column = F + i * ldf;
        // Rows above the diagonal: packed row i, whose elements (i, j) lie
        // n - 1, n - 2, ... apart from (i, 0) at offset i.
        Index at = i;
        for (Index j = 0; j < i; ++j) {
            column[j] = AP[at];
            at += n - 1 - j;
        }
        VecCopy(static_cast<int>(n - i), AP + ColumnStart(n, i), 1, column + i, 1);
    }
}

void PackedToTriangle(int n, const double* AP, char uplo, double* F, int ldf)
{
    const bool lower = uplo == 'L' || uplo == 'l';
    for (Index i = 0; i < n; ++i)
        VecCopy(n - static_cast<int>(i), AP + ColumnStart(n, i), 1, F + i * (ldf + 1), lower ? 1 : ldf);
}

void TriangleToPacked(char uplo, char diag, int n, const double* F, int ldf, double* AP)
{
    const bool upper = uplo == 'U' || uplo == 'u';
    const bool unit = diag == 'U' || diag == 'u';
    for (Index j = 0; j < n; ++j) {
        double* out = AP + ColumnStart(n, j);
        const double* diagonal = F + j * (ldf + 1);
        // Below the diagonal down column j, or right of it along row j.
        const int step = upper ? ldf : 1;
        const int first = unit ? 1 : 0;
        if (unit)
            out[0] = 1.0;
        VecCopy(n - static_cast<int>(j) - first, diagonal + first * step, step, out + first, 1);
    }
}

void PackedSymmetrize(int n, double* AP, const double* A, int lda, double alpha, double beta)
{
    for (Index i = 0; i < n; ++i) {
        double* column = AP + ColumnStart(n, i);
        for (Index k = 0; k < n - i; ++k) {
            const double v = alpha * (A[(i + k) + i * lda] + A[i + (i + k) * lda]);
            column[k] = beta == 0.0 ? v : v + beta * column[k];
        }
    }
}
