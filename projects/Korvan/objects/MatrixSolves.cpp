// Linear solves and inverses of full matrix objects: LU with a reciprocal
// condition test (DGETRF, DGECON, DGETRS, DGETRI), a Cholesky solve of a
// symmetric system, minimum-norm least squares through the singular value
// decomposition, and Gauss-Jordan elimination with column pivoting.

#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

#include "DenseFactor.h"
#include "ErrorState.h"
#include "MatrixDecompositions.h"
#include "MatrixError.h"
#include "MatrixOperands.h"
#include "ObjectTypes.h"
#include "SvdFactor.h"
#include "SymMatrixSolves.h"
#include "Vector.h"
#include "VectorKernels.h"

namespace {

constexpr int kErrNearSingular = 15;
constexpr int kErrNotSquare = 126;

// The LU factorisation of the square matrix in place, accepted when it
// succeeded and its reciprocal condition is at least 2^-52.
bool FactorWellConditioned(DblMatrix& lu, IntVector& pivots)
{
    double rcond = 0.0;
    const int status = LUFactor(lu, pivots, &rcond);
    return status == 0 && !ErrorCode() && rcond >= MachineEpsilon();
}

} // namespace

void Solve(BaseMatrix& a, object& b, object& x)
{
    if (ErrorCode())
        return;
    auto* rhs = dynamic_cast<BaseMatrix*>(&b);
    auto* solution = dynamic_cast<BaseMatrix*>(&x);
    const int kindX = x.TypeCode();
    if (!rhs || !solution || b.TypeCode() != kTypeVector || (kindX != kTypeVector && kindX != kTypeCoef)) {
        SetError(205); // "Dot, diagonal, and solve require a vector argument"
        return;
    }
    const int n = a.RowCount();
    if (a.ColumnCount() != n) {
        SetError(kErrNotSquare);
        return;
    }
    if (rhs->GetElementCount() != n || solution->GetElementCount() != n) {
        SetError(kMatErrSizesDiffer);
        return;
    }
    FullOperand full(a);
    if (!full.get())
        return;
    DblMatrix lu = DenseView(*full).Clone();
    IntVector pivots;
    const bool ok = n > 0 && FactorWellConditioned(lu, pivots);
    if (ErrorCode())
        return;
    VecCopy(n, rhs->Values(), 1, solution->Values(), 1);
    if (ok) {
        DblVector values = ElementView(*solution);
        SolveLU(values, lu, pivots);
    } else if (n > 0) {
        SetError(kErrNearSingular);
    }
    solution->Touch();
}

void SolveSymmetric(BaseMatrix& a, BaseMatrix& x, BaseMatrix& b)
{
    if (ErrorCode())
        return;
    std::unique_ptr<TriangularMatrix> packed;
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&a))
        packed = std::make_unique<TriangularMatrix>(static_cast<object&>(*sym));
    else if (auto* full = dynamic_cast<Matrix*>(&a))
        packed.reset(full->ToSymmetric(nullptr, false));
    if (ErrorCode() || !packed)
        return;
    // The substitution works on a copy, so b keeps its values.
    Vector rhs(b.GetElementCount(), Vector::kColumn, false);
    if (ErrorCode())
        return;
    VecCopy(b.GetElementCount(), b.Values(), 1, rhs.Values(), 1);
    CholeskyPacked(*packed, false, kCholeskyTolerance);
    CholeskySolvePacked(*packed, x, &rhs);
}

void InvertLU(Matrix& m)
{
    if (ErrorCode())
        return;
    const int n = m.RowCount();
    if (m.ColumnCount() != n) {
        SetError(kErrNotSquare);
        return;
    }
    if (n == 0)
        return;
    DblMatrix values = DenseView(m);
    IntVector pivots;
    const bool ok = FactorWellConditioned(values, pivots);
    m.Touch();
    if (ErrorCode())
        return;
    if (!ok || InvertFromLU(values, pivots) != 0)
        SetError(kErrNearSingular);
}

void InvertAsSymmetric(Matrix& m)
{
    if (ErrorCode())
        return;
    std::unique_ptr<TriangularMatrix> packed(m.ToSymmetric(nullptr, false));
    if (!packed)
        return;
    InvertSymmetric(*packed);
    if (!ErrorCode())
        packed->ToFullMatrix(&m);
}

void LeastSquaresSVD(Matrix& a, BaseMatrix& b, BaseMatrix& x)
{
    if (ErrorCode())
        return;
    const int m = a.RowCount();
    const int n = a.ColumnCount();
    if (m < 1 || n < 1 || b.GetElementCount() != m || x.GetElementCount() != n) {
        SetError(16); // "Matrix size mismatch"
        return;
    }
    DblMatrix view = DenseView(a);
    DblVector s;
    DblMatrix u;
    DblMatrix vt;
    const int status = ::SVDThin(view, s, u, vt, false);
    a.Touch();
    if (!DecompositionSucceeded(status, kMatrixErrorSvd))
        return;
    // x = V diag(1/s) U'b over the singular values above machine
    // precision times the largest.
    const int k = s.Length();
    DblVector c(k);
    if (!c.HasValues())
        return;
    DenseGemv('T', m, k, 1.0, u.Data(), u.LeadingDim(), b.Values(), 1, 0.0, c.Data(), 1);
    const double cutoff = MachineEpsilon() * s[0];
    for (int i = 0; i < k; ++i)
        c[i] = s[i] > cutoff ? c[i] / s[i] : 0.0;
    DenseGemv('T', k, n, 1.0, vt.Data(), vt.LeadingDim(), c.Data(), 1, 0.0, x.Values(), 1);
    x.Touch();
}

int GaussJordanSolve(Matrix& a, BaseMatrix& b, std::vector<int>& perm)
{
    if (ErrorCode())
        return 0;
    const int m = a.RowCount();
    const int n = a.ColumnCount();
    if (m > n || b.GetElementCount() < m) {
        SetError(kMatErrSizesDiffer);
        return 0;
    }
    perm.resize(static_cast<size_t>(n));
    std::iota(perm.begin(), perm.end(), 0);
    double* v = a.Values();
    double* r = b.Values();
    auto at = [v, m](int i, int j) -> double& { return v[static_cast<long>(j) * m + i]; };
    int result = 1;
    for (int c = 0; c < m && result; ++c) {
        int d = c;
        for (int j = c + 1; j < n; ++j) {
            if (std::fabs(at(c, j)) > std::fabs(at(c, d)))
                d = j;
        }
        if (at(c, d) == 0.0) {
            result = 0;
            break;
        }
        if (d != c) {
            for (int i = 0; i < m; ++i)
                std::swap(at(i, c), at(i, d));
            std::swap(perm[c], perm[d]);
        }
        const double pivot = at(c, c);
        for (int j = c; j < n; ++j)
            at(c, j) /= pivot;
        r[c] /= pivot;
        for (int row = c + 1; row < m; ++row) {
            const double f = at(row, c);
            for (int j = c; j < n; ++j)
                at(row, j) -= f * at(c, j);
            r[row] -= f * r[c];
        }
    }
    if (result) {
        for (int i = m - 1; i >= 1; --i) {
            for (int row = 0; row < i; ++row) {
                const double f = at(row, i);
                for (int j = i; j < n; ++j)
                    at(row, j) -= f * at(i, j);
                r[row] -= f * r[i];
            }
        }
    }
    a.Touch();
    b.Touch();
    return result;
}
