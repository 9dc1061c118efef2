#include "DenseKernels.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "RowBlockKernels.h"

namespace {

using Index = long;

// Columns longer than this get their dot products from BLAS.
constexpr int kBilinearDotRows = 35;

bool IsUpper(char uplo) { return uplo == 'U' || uplo == 'u'; }

double* ColumnOf(double* a, int ld, Index j) { return a + j * ld; }
const double* ColumnOf(const double* a, int ld, Index j) { return a + j * ld; }

// True when every leading dimension equals m, so that the m x n elements
// form one vector (and their count fits the kernels' int counts).
bool Contiguous(int m, int n, std::initializer_list<int> lds)
{
    if (static_cast<long long>(m) * n > INT_MAX)
        return false;
    return std::all_of(lds.begin(), lds.end(), [m](int ld) { return ld == m; });
}

// op(count, M') over M (m x n) as one run of m * n elements when it is
// contiguous, else one run per column.
template <class Op>
void InPlaceRuns(int m, int n, double* M, int ldm, Op op)
{
    if (Contiguous(m, n, {ldm})) {
        op(m * n, M);
        return;
    }
    for (Index j = 0; j < n; ++j)
        op(m, ColumnOf(M, ldm, j));
}

// op(count, X', incx, Y') for Y = op(X) (m x n): with a transposed X,
// column j of Y takes row j of X; otherwise as InPlaceRuns, over both.
template <class Op>
void SourceRuns(char trans, int m, int n, const double* X, int ldx, double* Y, int ldy, Op op)
{
    if (IsTransposeFlag(trans)) {
        for (Index j = 0; j < n; ++j)
            op(m, X + j, ldx, ColumnOf(Y, ldy, j));
    } else if (Contiguous(m, n, {ldx, ldy})) {
        op(m * n, X, 1, Y);
    } else {
        for (Index j = 0; j < n; ++j)
            op(m, ColumnOf(X, ldx, j), 1, ColumnOf(Y, ldy, j));
    }
}

using BinaryKernel = void (*)(int, const double*, int, const double*, int, double*, int);

// R = op(A) (+ or -) op(B) through one of the binary vector kernels.
void MatBinary(BinaryKernel kernel, char transA, char transB, int m, int n, const double* A, int lda,
               const double* B, int ldb, double* R, int ldr)
{
    if (m <= 0 || n <= 0)
        return;
    const bool ta = IsTransposeFlag(transA);
    const bool tb = IsTransposeFlag(transB);
    if (!ta && !tb) {
        if (Contiguous(m, n, {lda, ldb, ldr})) {
            kernel(m * n, A, 1, B, 1, R, 1);
            return;
        }
        for (Index j = 0; j < n; ++j)
            kernel(m, ColumnOf(A, lda, j), 1, ColumnOf(B, ldb, j), 1, ColumnOf(R, ldr, j), 1);
    } else if (!ta) {
        for (Index j = 0; j < n; ++j)
            kernel(m, ColumnOf(A, lda, j), 1, B + j, ldb, ColumnOf(R, ldr, j), 1);
    } else if (!tb) {
        for (Index j = 0; j < n; ++j)
            kernel(m, A + j, lda, ColumnOf(B, ldb, j), 1, ColumnOf(R, ldr, j), 1);
    } else {
        // Row i of R is column i of both A and B.
        for (Index i = 0; i < m; ++i)
            kernel(n, ColumnOf(A, lda, i), 1, ColumnOf(B, ldb, i), 1, R + i, ldr);
    }
}

} // namespace

void MatAdd(char transA, char transB, int m, int n, const double* A, int lda, const double* B, int ldb, double* R,
            int ldr)
{
    MatBinary(VecAdd, transA, transB, m, n, A, lda, B, ldb, R, ldr);
}

void MatSub(char transA, char transB, int m, int n, const double* A, int lda, const double* B, int ldb, double* R,
            int ldr)
{
    MatBinary(VecSub, transA, transB, m, n, A, lda, B, ldb, R, ldr);
}

void MatCopy(char trans, int m, int n, const double* A, int lda, double* B, int ldb)
{
    if (m <= 0 || n <= 0)
        return;
    SourceRuns(trans, m, n, A, lda, B, ldb,
               [](int count, const double* x, int incx, double* y) { VecCopy(count, x, incx, y, 1); });
}

void MatFill(int m, int n, double value, double* M, int ldm)
{
    if (m <= 0 || n <= 0)
        return;
    InPlaceRuns(m, n, M, ldm, [value](int count, double* x) { VecFill(count, value, x, 1); });
}

void MatAxpy(char trans, int m, int n, double alpha, const double* X, int ldx, double* Y, int ldy)
{
    if (m <= 0 || n <= 0)
        return;
    SourceRuns(trans, m, n, X, ldx, Y, ldy,
               [alpha](int count, const double* x, int incx, double* y) { VecAxpy(count, alpha, x, incx, y, 1); });
}

void MatScaleTo(char trans, int m, int n, double alpha, const double* X, int ldx, double* Y, int ldy)
{
    const bool transposed = IsTransposeFlag(trans);
    for (Index j = 0; j < n; ++j) {
        const double* from = transposed ? X + j : ColumnOf(X, ldx, j);
        VecScaleTo(m, alpha, from, transposed ? ldx : 1, ColumnOf(Y, ldy, j), 1);
    }
}

void MatScale(int m, int n, double alpha, double* M, int ldm)
{
    if (alpha == 1.0 || m <= 0 || n <= 0)
        return;
    if (alpha == 0.0)
        MatFill(m, n, 0.0, M, ldm);
    else
        InPlaceRuns(m, n, M, ldm, [alpha](int count, double* x) { VecScale(count, alpha, x, 1); });
}

void MatAddScalar(int m, int n, double alpha, double* M, int ldm)
{
    if (alpha == 0.0 || m <= 0 || n <= 0)
        return;
    InPlaceRuns(m, n, M, ldm, [alpha](int count, double* x) { VecAddScalar(count, alpha, x, 1); });
}

void MatAddScaledToColumns(int m, int n, double alpha, const double* w, int incw, double* M, int ldm)
{
    for (Index j = 0; j < n; ++j)
        VecAddScalar(m, alpha * w[j * incw], ColumnOf(M, ldm, j), 1);
}

void MatAddScaledToRows(int m, int n, double alpha, const double* w, int incw, double* M, int ldm)
{
    for (Index i = 0; i < m; ++i)
        VecAddScalar(n, alpha * w[i * incw], M + i, ldm);
}

void MatSymmetrize(int n, double alpha, double* A, int lda)
{
    for (Index i = 0; i < n; ++i) {
        for (Index k = 0; k < n - i; ++k) {
            double& below = A[(i + k) + i * lda];
            double& above = A[i + (i + k) * lda];
            const double s = below + above;
            below = s;
            above = s;
        }
    }
    if (alpha != 1.0)
        MatScale(n, n, alpha, A, lda);
}

double MatBilinearForm(int m, int n, const double* A, int lda, const double* x, int incx, const double* y, int incy)
{
    double result = 0.0;
    for (Index j = 0; j < n; ++j) {
        const double* column = ColumnOf(A, lda, j);
        double d = 0.0;
        if (m > kBilinearDotRows) {
            d = VecDot(m, x, incx, column, 1);
        } else {
            for (Index i = 0; i < m; ++i)
                d += x[i * incx] * column[i];
        }
        result += d * y[j * incy];
    }
    return result;
}

void MatExtractTriangle(char uplo, char diag, int m, int n, const double* A, int lda, double* B, int ldb)
{
    const bool unit = diag == 'U' || diag == 'u';
    const bool upper = IsUpper(uplo);
    for (Index j = 0; j < n; ++j) {
        const double* a = ColumnOf(A, lda, j);
        double* b = ColumnOf(B, ldb, j);
        if (j >= m) {
            if (upper)
                VecCopy(m, a, 1, b, 1);
            else
                VecFill(m, 0.0, b, 1);
            continue;
        }
        const int jj = static_cast<int>(j);
        if (upper) {
            VecCopy(unit ? jj : jj + 1, a, 1, b, 1);
            if (unit)
                b[j] = 1.0;
            VecFill(m - jj - 1, 0.0, b + j + 1, 1);
        } else {
            VecFill(jj, 0.0, b, 1);
            if (unit)
                b[j] = 1.0;
            const int first = unit ? jj + 1 : jj;
            VecCopy(m - first, a + first, 1, b + first, 1);
        }
    }
}

void MatCopyTriangle(char uplo, int m, int n, const double* A, int lda, char uploB, double* B, int ldb)
{
    const bool sameTriangle = IsUpper(uplo) == IsUpper(uploB);
    for (Index j = 0; j < n; ++j) {
        const double* a = ColumnOf(A, lda, j);
        if (IsUpper(uplo)) {
            // The top of column j goes to column j of B, or to row j of B
            // from column 0 on.
            const int count = static_cast<int>(std::min<Index>(j + 1, m));
            if (sameTriangle)
                VecCopy(count, a, 1, ColumnOf(B, ldb, j), 1);
            else
                VecCopy(count, a, 1, B + j, ldb);
        } else if (j < m) {
            // Column j from the diagonal down goes to column j of B from
            // its diagonal, or to row j of B from the diagonal rightwards.
            const int count = m - static_cast<int>(j);
            if (sameTriangle)
                VecCopy(count, a + j, 1, ColumnOf(B, ldb, j) + j, 1);
            else
                VecCopy(count, a + j, 1, B + j * (static_cast<Index>(ldb) + 1), ldb);
        }
    }
}

void MatFillTriangle(char uplo, int m, int n, double value, double* A, int lda)
{
    const int r = std::min(m, n);
    if (IsUpper(uplo)) {
        for (Index j = 0; j < n; ++j)
            VecFill(j < r ? static_cast<int>(j) : m, value, ColumnOf(A, lda, j), 1);
    } else {
        for (Index j = 0; j < r; ++j)
            VecFill(m - static_cast<int>(j), value, ColumnOf(A, lda, j) + j, 1);
    }
}
