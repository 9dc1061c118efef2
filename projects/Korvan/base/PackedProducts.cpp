#include "PackedProducts.h"

#include <algorithm>

#include "BlasLapack.h"
#include "ErrorState.h"
#include "Level2Loops.h"
#include "TempStackAllocator.h"
#include "VectorKernels.h"

namespace {

// Orders from which BLAS takes over.
constexpr int kSandwichBlasOrder = 20;
constexpr int kSandwichTBlasOrder = 18;
constexpr int kProductBlasOrder = 20;
constexpr int kOuterSumLoopRows = 20;

// Gives the result the order n (a new block when it has another order);
// false when it has no values then.
bool MakeOrder(PackedSym& result, int n)
{
    if (result.Order() != n || (!result.HasValues() && n > 0))
        result = PackedSym(n);
    return result.HasValues() || n == 0;
}

bool Fail()
{
    SetError(kErrInternal);
    return false;
}

// out := column j of the full symmetric matrix (n values, stride 1).
void GatherColumn(const PackedSym& s, int j, double* out)
{
    const int n = s.Order();
    const double* data = s.Data();
    for (int i = 0; i < j; ++i)
        out[i] = data[PackedIndex(n, j, i)];
    VecCopy(n - j, data + PackedIndex(n, j, j), 1, out + j, 1);
}

double* PackedColumn(const PackedSym& s, int j) { return s.Data() + PackedIndex(s.Order(), j, j); }

} // namespace

void Sandwich(PackedSym& result, const PackedSym& a, const DblMatrix& b, double alpha, double beta)
{
    const int m = b.Rows();
    const int k = b.Cols();
    if (a.Order() != m)
        return void(Fail());
    if (!b.Readable() || (m > 0 && !a.HasValues()) || !MakeOrder(result, k) || k == 0)
        return;
    ScratchDoubles s(std::max(m, 1));
    if (!s)
        return;
    const bool blas = m >= kSandwichBlasOrder;
    for (int j = 0; j < k; ++j) {
        PackedSymv(blas, m, 1.0, a.Data(), b.Column(j), 1, 0.0, s.Data(), 1);
        Gemv(blas, 'T', m, k - j, alpha, b.Column(j), b.LeadingDim(), s.Data(), 1, beta, PackedColumn(result, j), 1);
    }
}

void SandwichT(PackedSym& result, const PackedSym& a, const DblMatrix& b, double alpha, double beta)
{
    const int r = b.Rows();
    const int n = b.Cols();
    if (a.Order() != n)
        return void(Fail());
    if (!b.Readable() || (n > 0 && !a.HasValues()) || !MakeOrder(result, r) || r == 0)
        return;
    ScratchDoubles row(std::max(n, 1));
    ScratchDoubles s(std::max(n, 1));
    if (!row || !s)
        return;
    const bool blas = n >= kSandwichTBlasOrder;
    for (int i = 0; i < r; ++i) {
        VecCopy(n, b.Data() + i, b.LeadingDim(), row.Data(), 1);
        PackedSymv(blas, n, 1.0, a.Data(), row.Data(), 1, 0.0, s.Data(), 1);
        Gemv(blas, 'N', r - i, n, alpha, b.Data() + i, b.LeadingDim(), s.Data(), 1, beta, PackedColumn(result, i),
             1);
    }
}

void PackedSymProduct(PackedSym& g, const PackedSym& a, const PackedSym& b, double alpha, double beta)
{
    const int n = a.Order();
    if (b.Order() != n)
        return void(Fail());
    if (n == 0 || !a.HasValues() || !b.HasValues() || !MakeOrder(g, n))
        return;
    ScratchDoubles column(n);
    ScratchDoubles t(n);
    if (!column || !t)
        return;
    const bool blas = n >= kProductBlasOrder;
    for (int i = 0; i < n; ++i) {
        GatherColumn(b, i, column.Data());
        PackedSymv(blas, n, 1.0, a.Data(), column.Data(), 1, 0.0, t.Data(), 1);
        // Rows i.. of column i of BAB: the trailing block of B from (i, i)
        // is packed storage of order n - i, then the columns l < i of B
        // below row i.
        double* out = PackedColumn(g, i);
        PackedSymv(blas, n - i, alpha, PackedColumn(b, i), t.Data() + i, 1, beta, out, 1);
        for (int l = 0; l < i; ++l)
            VecAxpy(n - i, alpha * t.Data()[l], b.Data() + PackedIndex(n, i, l), 1, out, 1);
    }
}

void PackedSymProductDense(DblMatrix& g, const PackedSym& a, const PackedSym& s, double alpha, double beta)
{
    const int n = a.Order();
    if (s.Order() != n || g.Rows() != n || g.Cols() != n)
        return void(Fail());
    if (n == 0 || !a.HasValues() || !s.HasValues() || !g.HasValues())
        return;
    ScratchDoubles column(n);
    if (!column)
        return;
    for (int i = 0; i < n; ++i) {
        GatherColumn(s, i, column.Data());
        PackedSymv(true, n, alpha, a.Data(), column.Data(), 1, beta, g.Column(i), 1);
    }
}

void WeightedOuterSum(PackedSym& s, const DblMatrix& z, const DblVector& w, double f, double beta)
{
    const int n = z.Rows();
    const int m = z.Cols();
    if (w.Length() != m)
        return void(Fail());
    if (!z.Readable() || !w.Readable() || !MakeOrder(s, n) || n == 0)
        return;
    if (m <= n && n <= kOuterSumLoopRows) {
        s.Scale(beta);
        for (int c = 0; c < m; ++c) {
            const double* zc = z.Column(c);
            const double weight = f * w[c];
            for (int j = 0; j < n; ++j) {
                double* out = PackedColumn(s, j);
                const double t = weight * zc[j];
                for (int i = j; i < n; ++i)
                    out[i - j] += t * zc[i];
            }
        }
        return;
    }
    if (m == 0) {
        s.Scale(beta);
        return;
    }
    // Chunks of columns keep one row's weighted products in cache.
    const int chunk = std::min(m, std::max(8, 32000 / (n + 1)));
    ScratchDoubles t(chunk);
    if (!t)
        return;
    for (int first = 0; first < m; first += chunk) {
        const int count = std::min(chunk, m - first);
        const double b = first == 0 ? beta : 1.0;
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < count; ++c)
                t.Data()[c] = w[first + c] * z(i, first + c);
            Gemv(true, 'N', n - i, count, f, z.Column(first) + i, z.LeadingDim(), t.Data(), 1, b,
                 PackedColumn(s, i), 1);
        }
    }
}

void WeightedSquare(PackedSym& result, const PackedSym& s, const DblVector& v, double p, double beta)
{
    const int n = s.Order();
    if (v.Length() != n)
        return void(Fail());
    if (n == 0 || !s.HasValues() || !v.HasValues() || !MakeOrder(result, n))
        return;
    ScratchDoubles column(n);
    if (!column)
        return;
    result.Scale(beta);
    const int one = 1;
    for (int i = 0; i < n; ++i) {
        GatherColumn(s, i, column.Data());
        const double alpha = v[i] * p;
        dspr_("L", &n, &alpha, column.Data(), &one, result.Data(), 1);
    }
}

void SymmetricProductSum(PackedSym& result, const DblMatrix& m, const PackedSym& s, double x, double beta)
{
    const int n = s.Order();
    if (m.Rows() != n || m.Cols() != n)
        return void(Fail());
    if (n == 0 || !s.HasValues() || !m.HasValues() || !MakeOrder(result, n))
        return;
    ScratchDoubles u(n);
    if (!u)
        return;
    result.Scale(beta);
    // Row i of M S and column i of S M' are both S (row i of M)'.
    const DblVector uView = DblVector::View(u.Data(), n);
    for (int i = 0; i < n; ++i) {
        PackedSymv(true, n, 1.0, s.Data(), m.Data() + i, m.LeadingDim(), 0.0, u.Data(), 1);
        result.AddRowColumn(i, uView, x);
    }
}

void DiagSandwich(PackedSym& result, const PackedSym& a, const DblVector& v)
{
    const int n = a.Order();
    if (v.Length() != n)
        return void(Fail());
    if (n == 0 || !a.HasValues() || !v.HasValues() || !MakeOrder(result, n))
        return;
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            result(i, j) = v[i] * a(i, j) * v[j];
}

void ScaleSymmetric(PackedSym& s, const DblVector& v, double p)
{
    const int n = s.Order();
    if (v.Length() != n)
        return void(Fail());
    if (n == 0 || !s.HasValues() || !v.HasValues())
        return;
    ScratchDoubles q(n);
    if (!q)
        return;
    VecCopy(n, v.Data(), v.Stride(), q.Data(), 1);
    VecPowInPlace(n, p, q.Data(), 1);
    for (int j = 0; j < n; ++j) {
        double* column = PackedColumn(s, j);
        for (int i = j; i < n; ++i)
            column[i - j] *= q.Data()[i] * q.Data()[j];
    }
}

void MulVector(DblVector& y, const PackedSym& s, const DblVector& x)
{
    const int n = s.Order();
    const int k = x.Length();
    if (k > n)
        return void(Fail());
    if (y.Length() != n || !y.HasValues())
        y = DblVector(n);
    if (n == 0 || !s.HasValues() || !y.HasValues() || !x.Readable())
        return;
    VecFill(n, 0.0, y.Data(), y.Stride());
    for (int j = 0; j < k; ++j) {
        const double xj = x[j];
        for (int i = 0; i < n; ++i)
            y[i] += s(i, j) * xj;
    }
}
