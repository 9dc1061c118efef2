#include "SteinEquation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "BlasLapack.h"
#include "CholeskySolves.h"
#include "DenseFactor.h"
#include "DenseInPlaceProducts.h"
#include "ErrorState.h"
#include "PackedProducts.h"
#include "PackedSymFactor.h"
#include "SchurForm.h"
#include "SymmetricEigen.h"
#include "krvcommon.h"

namespace {

constexpr int kInternalError = 500;

// Solves the m x m system a x = b (m <= 4, a by rows) by elimination with
// partial pivoting; a singular system leaves the division by zero to give
// infinities, as the stable systems the callers pass never are.
void SolveSmall(int m, double a[4][4], double b[4])
{
    for (int k = 0; k < m; ++k) {
        int pivot = k;
        for (int i = k + 1; i < m; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[pivot][k]))
                pivot = i;
        if (pivot != k) {
            for (int j = 0; j < m; ++j)
                std::swap(a[k][j], a[pivot][j]);
            std::swap(b[k], b[pivot]);
        }
        for (int i = k + 1; i < m; ++i) {
            const double f = a[i][k] / a[k][k];
            for (int j = k; j < m; ++j)
                a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    }
    for (int k = m - 1; k >= 0; --k) {
        double sum = b[k];
        for (int j = k + 1; j < m; ++j)
            sum -= a[k][j] * b[j];
        b[k] = sum / a[k][k];
    }
}

// The first index of the diagonal block of T that ends at `last`.
inline int BlockStart(const DblMatrix& t, int last) { return last > 0 && t(last, last - 1) != 0.0 ? last - 1 : last; }

} // namespace

void SolveSteinTriangular(PackedSym& c, const DblMatrix& t)
{
    const int n = c.Order();
    if (t.Rows() != n || t.Cols() != n) {
        SetError(kInternalError);
        return;
    }
    if (n == 0 || !c.HasValues() || !t.HasValues())
        return;
    DblMatrix y(n, n);
    DblMatrix z(n, 2); // sum over k in the column block of Y(:, k) T(c, k)
    DblVector w(n), r(n);
    if (!y.HasValues() || !z.HasValues() || !w.HasValues() || !r.HasValues())
        return;
    for (int j1 = n - 1; j1 >= 0;) {
        const int j0 = BlockStart(t, j1), nj = j1 - j0 + 1;
        // Right-hand sides: C(:, col) + T (sum over k > j1 of Y(:, k) T(col, k)).
        DblMatrix rhs(n, nj);
        if (!rhs.HasValues())
            return;
        for (int q = 0; q < nj; ++q) {
            const int col = j0 + q;
            for (int i = 0; i < n; ++i) {
                double sum = 0.0;
                for (int k = j1 + 1; k < n; ++k)
                    sum += y(i, k) * t(col, k);
                w[i] = sum;
            }
            for (int i = 0; i < n; ++i) {
                double sum = c(i, col);
                for (int k = i > 0 ? i - 1 : 0; k < n; ++k)
                    sum += t(i, k) * w[k];
                rhs(i, q) = sum;
            }
        }
        // Row blocks from the last up: Y(I, J) - T(I, I) Y(I, J) T(J, J)'
        // = rhs(I, J) + sum over rows i' past I of T(I, i') Z(i', J).
        for (int i1 = n - 1; i1 >= 0;) {
            const int i0 = BlockStart(t, i1), ni = i1 - i0 + 1, m = ni * nj;
            double a[4][4] = {}, b[4] = {};
            for (int qa = 0; qa < nj; ++qa)
                for (int pa = 0; pa < ni; ++pa) {
                    const int row = pa + qa * ni, ia = i0 + pa, ca = j0 + qa;
                    double sum = rhs(ia, qa);
                    for (int k = i1 + 1; k < n; ++k)
                        sum += t(ia, k) * z(k, qa);
                    b[row] = sum;
                    for (int qb = 0; qb < nj; ++qb)
                        for (int pb = 0; pb < ni; ++pb)
                            a[row][pb + qb * ni] = (row == pb + qb * ni ? 1.0 : 0.0) - t(ia, i0 + pb) * t(ca, j0 + qb);
                }
            SolveSmall(m, a, b);
            for (int qa = 0; qa < nj; ++qa)
                for (int pa = 0; pa < ni; ++pa)
                    y(i0 + pa, j0 + qa) = b[pa + qa * ni];
            for (int pa = 0; pa < ni; ++pa)
                for (int qa = 0; qa < nj; ++qa) {
                    double sum = 0.0;
                    for (int qb = 0; qb < nj; ++qb)
                        sum += y(i0 + pa, j0 + qb) * t(j0 + qa, j0 + qb);
                    z(i0 + pa, qa) = sum;
                }
            i1 = i0 - 1;
        }
        j1 = j0 - 1;
    }
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            c(i, j) = 0.5 * (y(i, j) + y(j, i));
}

void SolveStein(PackedSym& q, const DblMatrix& t, const DblMatrix& u)
{
    const int n = q.Order();
    if (t.Rows() != n || t.Cols() != n || u.Rows() != n || u.Cols() != n) {
        SetError(kInternalError);
        return;
    }
    PackedSym work(n);
    if (!work.HasValues() && n > 0)
        return;
    Sandwich(work, q, u, 1.0, 0.0);
    SolveSteinTriangular(work, t);
    SandwichT(q, work, u, 1.0, 0.0);
}

bool StationaryCovariance(PackedSym& x, const DblMatrix& a, const PackedSym& q, DblVector& wr, DblVector& wi)
{
    const int n = a.Rows();
    if (a.Cols() != n || q.Order() != n) {
        SetError(kInternalError);
        return false;
    }
    if (x.Order() != n)
        x = PackedSym(n);
    if (!x.HasValues() && n > 0)
        return false;
    DblMatrix t = a.Clone();
    DblMatrix u;
    bool stable = RealSchur(wr, wi, t, &u) == 0;
    for (int i = 0; stable && i < n; ++i)
        stable = std::hypot(wr[i], wi[i]) < 1.0;
    if (!stable) {
        x.Fill(kNaValue);
        return false;
    }
    x.CopyValues(q);
    SolveStein(x, t, u);
    return true;
}

int VarLongRunCovariance(PackedSym& out, const PackedSym& sigma, const DblMatrix& coefficients, int flags)
{
    const int k = coefficients.Cols();
    const int lead = ((flags & kVarConstant) ? 1 : 0) + ((flags & kVarTrend) ? 1 : 0);
    if (sigma.Order() != k || coefficients.Rows() < lead || (coefficients.Rows() - lead) % (k > 0 ? k : 1) != 0) {
        SetError(kInternalError);
        return -1;
    }
    if (out.Order() != k)
        out = PackedSym(k);
    DblMatrix m(k, k);
    if ((!m.HasValues() || !out.HasValues()) && k > 0)
        return -1;
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i)
            m(i, j) = i == j ? 1.0 : 0.0;
    for (int r = lead; r + k <= coefficients.Rows(); r += k)
        for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i)
                m(i, j) -= coefficients(r + i, j);
    IntVector pivots;
    int info = LUFactor(m, pivots);
    if (info == 0)
        info = InvertFromLU(m, pivots);
    if (info != 0) {
        out.Fill(kNaValue);
        return info;
    }
    Sandwich(out, sigma, m, 1.0, 0.0);
    return 0;
}

void MultivariateTestStatistics(double& wilks, double& pillai, double& hotelling, double& roy, double& smallest,
                                PackedSym& s, int p, int c)
{
    wilks = pillai = hotelling = roy = smallest = kNaValue;
    const int n = s.Order();
    if (p < 1 || c < 0 || c + p > n) {
        SetError(kInternalError);
        return;
    }
    if (!s.HasValues())
        return;
    if (CholeskyTol(s, n - c, true, CholeskyPivotTolerance, nullptr) < 0)
        return;
    PackedSym hypothesis(p), error(p);
    if (!hypothesis.HasValues() || !error.HasValues())
        return;
    s.GetBlock(n - p, n - p, hypothesis);
    const long trailing = static_cast<long>(c) * n - static_cast<long>(c) * (c + 1) / 2 + c;
    if (CholeskyTol(n - c, s.Data() + trailing, p, true, CholeskyPivotTolerance, nullptr) < 0)
        return;
    s.GetBlock(n - p, n - p, error);
    if (CholeskyTol(error, 0, false, CholeskyPivotTolerance, nullptr) != 0)
        return;
    SolveLowerBothSides(hypothesis, error);
    DblVector lambda;
    if (SymEigenValues(lambda, hypothesis, true) != 0)
        return;
    double product = 1.0, inverseSum = 0.0, sum = 0.0;
    for (int i = 0; i < p; ++i) {
        product /= lambda[i];
        inverseSum += 1.0 / lambda[i];
        sum += lambda[i];
    }
    wilks = product;
    pillai = p - inverseSum;
    hotelling = sum - p;
    roy = lambda[0] - 1.0;
    smallest = lambda[p - 1] - 1.0;
}

namespace {

// The number of whole k-row blocks of both operands when the shapes fit,
// else -1 with the internal error raised.
int LagBlockCount(const DblMatrix& other, const DblMatrix& coefficients)
{
    const int k = coefficients.Cols();
    if (k <= 0)
        return 0;
    const int p = coefficients.Rows() / k;
    if (coefficients.Rows() % k != 0 || other.Cols() != k || other.Rows() % k != 0 || other.Rows() / k < p) {
        SetError(kErrInternal);
        return -1;
    }
    return p;
}

} // namespace

void LagCrossSum(DblMatrix& out, const DblMatrix& other, const DblMatrix& coefficients, double a, double b)
{
    const int k = coefficients.Cols();
    const int p = LagBlockCount(other, coefficients);
    if (p < 0)
        return;
    if (out.Rows() != k || out.Cols() != k)
        out.SetSize(k, k);
    if (!out.HasValues() || !coefficients.Readable() || !other.Readable())
        return;
    for (int j = 0; j < k; ++j)
        std::fill_n(out.Column(j), k, 0.0);
    const int ldOut = out.LeadingDim();
    const int ldOther = other.LeadingDim();
    const int ldCoef = coefficients.LeadingDim();
    const double one = 1.0;
    for (int i = 0; i < p; ++i) {
        const double* c = &coefficients(i * k, 0);
        const double* o = &other((p - 1 - i) * k, 0);
        dgemm_("T", "N", &k, &k, &k, &a, o, &ldOther, c, &ldCoef, &one, out.Data(), &ldOut, 1, 1);
        if (b != 0.0)
            for (int col = 0; col < k; ++col)
                for (int row = 0; row < k; ++row)
                    out(row, col) += b * c[row + static_cast<long>(col) * ldCoef];
    }
}

bool LagSumInverse(DblMatrix& out, DblMatrix& work, const DblMatrix& other, const DblMatrix& coefficients, double a,
                   double b)
{
    const int k = coefficients.Cols();
    if (LagBlockCount(other, coefficients) < 0)
        return false;
    if (work.Rows() != k || work.Cols() != k)
        work.SetSize(k, k);
    if (!work.HasValues() && k > 0)
        return false;
    for (int j = 0; j < k; ++j)
        for (int i = 0; i < k; ++i)
            work(i, j) = i == j ? b : 0.0;
    AddScaledFolded(work, coefficients, a, 1.0);
    work.TransposeInPlace();
    IntVector pivots;
    int info = LUFactor(work, pivots);
    if (info == 0)
        info = InvertFromLU(work, pivots);
    if (info != 0) {
        if (out.Rows() != k || out.Cols() != k)
            out.SetSize(k, k);
        if (out.HasValues())
            for (int j = 0; j < k; ++j)
                std::fill_n(out.Column(j), k, HUGE_VAL);
        return false;
    }
    LagCrossSum(out, other, coefficients, a, b);
    MulLeft(out, work, 1.0);
    return true;
}
