#include "GuardedInverse.h"

#include <algorithm>
#include <cmath>

#include "BlasLapack.h"
#include "CholeskySolves.h"
#include "DenseFactor.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "MatrixError.h"
#include "PackedKernels.h"
#include "PackedSymFactor.h"
#include "StridedKernels.h"
#include "SymmetricEigen.h"
#include "TempStackAllocator.h"
#include "krvcommon.h"

namespace {

constexpr int kOne = 1;

void FillNA(DblMatrix& m)
{
    if (m.HasValues())
        MatFill(m.Rows(), m.Cols(), kNaValue, m.Data(), m.LeadingDim());
}

void FillNA(DblVector& v)
{
    if (v.HasValues())
        VecFill(v.Length(), kNaValue, v.Data(), v.Stride());
}

void FillNA(PackedSym& s) { s.Fill(kNaValue); }

// Raises `kind` and leaves NA in the result.
template <class Result>
void Fail(Result& result, int kind)
{
    MatrixError(kind);
    FillNA(result);
}

// target := a compact copy of source (a new block when the shape differs).
void CopyInto(DblMatrix& target, const DblMatrix& source)
{
    if (target.Rows() != source.Rows() || target.Cols() != source.Cols() || target.LeadingDim() != source.Rows())
        target = DblMatrix(source.Rows(), source.Cols());
    if (target.HasValues() && source.Readable())
        MatCopy('N', source.Rows(), source.Cols(), source.Data(), source.LeadingDim(), target.Data(),
                target.LeadingDim());
}

void CopyInto(PackedSym& target, const PackedSym& source)
{
    if (target.Order() != source.Order())
        target = PackedSym(source.Order());
    target.CopyValues(source);
}

bool Usable(const DblMatrix& m) { return m.Readable(); }
bool Usable(const PackedSym& s) { return s.HasValues() || s.Order() == 0; }

// The projections: target (a compact copy of B) := Q Z Q'B, Z zeroing the
// first k rows (keepFitted false) or the rows from k on (true).
void Project(DblMatrix& target, const DblMatrix& b, const DblMatrix& a, double tol, bool keepFitted)
{
    CopyInto(target, b);
    if (a.Rows() != b.Rows()) {
        SetError(kErrInternal);
        FillNA(target);
        return;
    }
    if (!Usable(target) || !Usable(a))
        return;
    DblMatrix work = a.Clone();
    DblVector tau;
    double rcond = 0.0;
    if (!work.Readable() || QRFactor(work, tau, &rcond) != 0 || !(rcond > tol)) {
        Fail(target, kMatrixErrorTolerance);
        return;
    }
    const int m = target.Rows();
    const int k = std::min(a.Cols(), m);
    ApplyQ(target, work, tau, true);
    if (keepFitted)
        MatFill(m - k, target.Cols(), 0.0, target.Data() + k, target.LeadingDim());
    else
        MatFill(k, target.Cols(), 0.0, target.Data(), target.LeadingDim());
    ApplyQ(target, work, tau, false);
}

bool HoldsNA(int m, int n, const double* a, int lda)
{
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m; ++i) {
            if (ISNA(a[i + static_cast<long>(j) * lda]))
                return true;
        }
    }
    return false;
}

// target := the sum of f(l) v v' over the eigen-decomposition of source;
// kind 4 when f is not finite at some eigenvalue, kind 5 when the
// decomposition fails, NA in the target either way.
void SpectralSum(PackedSym& target, const PackedSym& source, const std::function<double(double)>& f)
{
    CopyInto(target, source);
    int n = source.Order();
    if (!Usable(target) || n == 0)
        return;
    DblVector values(n);
    DblMatrix vectors(n, n);
    if (!values.HasValues() || !vectors.HasValues())
        return;
    if (SymEigen(values, vectors, target, false) != 0) {
        Fail(target, kMatrixErrorEigen);
        return;
    }
    target.Fill(0.0);
    for (int i = 0; i < n; ++i) {
        const double weight = f(values[i]);
        if (!std::isfinite(weight)) {
            Fail(target, kMatrixErrorFunction);
            return;
        }
        dspr_("L", &n, &weight, vectors.Column(i), &kOne, target.Data(), 1);
    }
}

} // namespace

// ---- inverses ----

void InvertTol(DblMatrix& target, const DblMatrix& source, double tol)
{
    CopyInto(target, source);
    if (source.Rows() != source.Cols()) {
        SetError(kErrInternal);
        FillNA(target);
        return;
    }
    if (!Usable(target) || source.Rows() == 0)
        return;
    IntVector pivots;
    double rcond = 0.0;
    if (LUFactor(target, pivots, &rcond) != 0 || !(rcond >= tol) || InvertFromLU(target, pivots) != 0)
        Fail(target, kMatrixErrorTolerance);
}

void InvertTol(PackedSym& target, const PackedSym& source, double tol)
{
    CopyInto(target, source);
    if (!Usable(target) || source.Order() == 0)
        return;
    double rcond = 0.0;
    if (Cholesky(target, &rcond) == 0) {
        if (!(rcond >= tol) || InvertFromCholesky(target) != 0)
            Fail(target, kMatrixErrorTolerance);
        return;
    }
    target.CopyValues(source);
    IntVector pivots;
    if (IndefiniteFactor(target, pivots, &rcond) != 0 || !(rcond >= tol) || InvertIndefinite(target, pivots) != 0)
        Fail(target, kMatrixErrorTolerance);
}

double InverseQuadForm(const PackedSym& a, const DblVector& x, double tol)
{
    int n = a.Order();
    if (x.Length() != n) {
        SetError(kErrInternal);
        return kNaValue;
    }
    if (n == 0)
        return 0.0;
    PackedSym factor = a.Clone();
    DblVector y = x.Clone();
    if (!factor.HasValues() || !y.HasValues())
        return kNaValue;
    double rcond = 0.0;
    if (Cholesky(factor, &rcond) == 0) {
        // Equality fails here, unlike the indefinite path below.
        if (!(rcond > tol)) {
            MatrixError(kMatrixErrorTolerance);
            return kNaValue;
        }
        dtpsv_("L", "N", "N", &n, factor.Data(), y.Data(), &kOne, 1, 1, 1);
        return ddot_(&n, y.Data(), &kOne, y.Data(), &kOne);
    }
    factor.CopyValues(a);
    IntVector pivots;
    if (IndefiniteFactor(factor, pivots, &rcond) != 0 || !(rcond >= tol) || SolveIndefinite(y, factor, pivots) != 0) {
        MatrixError(kMatrixErrorTolerance);
        return kNaValue;
    }
    const int incx = x.Stride();
    return ddot_(&n, x.Data(), &incx, y.Data(), &kOne);
}

// ---- projections ----

void ProjectOut(DblMatrix& target, const DblMatrix& b, const DblMatrix& a, double tol)
{
    Project(target, b, a, tol, false);
}

void ProjectOnto(DblMatrix& target, const DblMatrix& b, const DblMatrix& a, double tol)
{
    Project(target, b, a, tol, true);
}

void ProjectOnto(DblVector& target, const DblVector& y, const DblMatrix& a, double tol)
{
    const int m = y.Length();
    if (target.Length() != m || target.Stride() != 1)
        target = DblVector(m);
    if (!target.HasValues() || !y.Readable())
        return;
    target.CopyFrom(y);
    if (m == 0)
        return;
    DblMatrix column = DblMatrix::View(target.Data(), m, m, 1);
    Project(column, column, a, tol, true);
}

void LeastSquaresByQR(DblVector& target, const DblVector& y, const DblMatrix& x, double* ssr, PackedSym* covariance,
                      double tol)
{
    const int m = x.Rows();
    int k = x.Cols();
    if (target.Length() != k)
        target = DblVector(k);
    if (covariance && covariance->Order() != k)
        *covariance = PackedSym(k);
    if (ssr)
        *ssr = kNaValue;
    auto failAll = [&](int kind) {
        if (kind != 0)
            MatrixError(kind);
        FillNA(target);
        if (covariance)
            covariance->Fill(kNaValue);
    };
    if (y.Length() != m) {
        SetError(kErrInternal);
        failAll(0);
        return;
    }
    DblMatrix work = x.Clone();
    DblVector qty = y.Clone();
    DblVector scale(k);
    if (!target.Readable() || !work.Readable() || !qty.Readable() || !scale.Readable())
        return;
    if (k == 0) {
        if (ssr)
            *ssr = m > 0 ? ddot_(&m, qty.Data(), &kOne, qty.Data(), &kOne) : 0.0;
        return;
    }
    // Columns scaled to unit length; data holding NA or infinities make a
    // norm that is not finite, and then nothing can be estimated.
    for (int j = 0; j < k; ++j) {
        const double norm = m > 0 ? dnrm2_(&m, work.Column(j), &kOne) : 0.0;
        if (!std::isfinite(norm)) {
            failAll(0);
            return;
        }
        scale[j] = norm > 0.0 ? 1.0 / norm : 1.0;
        VecScale(m, scale[j], work.Column(j), 1);
    }
    for (int i = 0; i < m; ++i) {
        if (ISNA(qty[i])) {
            failAll(0);
            return;
        }
    }
    DblVector tau;
    double rcond = 0.0;
    if (m < k || QRFactor(work, tau, &rcond) != 0 || rcond < tol || std::isnan(rcond)) {
        failAll(kMatrixErrorTolerance);
        return;
    }
    DblMatrix qtyColumn = DblMatrix::View(qty.Data(), m, m, 1);
    ApplyQ(qtyColumn, work, tau, true);
    // The first k elements of Q'y become the scaled coefficients; the
    // rest stay the residuals' coordinates.
    DblVector coefficients = qty.Clone();
    if (!coefficients.HasValues() || SolveUpperR(work, k, coefficients.Data()) != 0) {
        failAll(kMatrixErrorTolerance);
        return;
    }
    for (int j = 0; j < k; ++j)
        target[j] = coefficients[j] * scale[j];
    if (covariance && covariance->HasValues()) {
        // R' packed is the Cholesky factor of the scaled X'X.
        TriangleToPacked('U', 'N', k, work.Data(), work.LeadingDim(), covariance->Data());
        InvertFromCholesky(*covariance);
        for (int j = 0; j < k; ++j)
            for (int i = j; i < k; ++i)
                (*covariance)(i, j) *= scale[i] * scale[j];
    }
    if (ssr) {
        const int rest = m - k;
        *ssr = rest > 0 ? ddot_(&rest, qty.Data() + k, &kOne, qty.Data() + k, &kOne) : 0.0;
    }
}

void NullSpace(DblMatrix& target, const DblMatrix& a, double tol)
{
    const int r = a.Rows();
    const int c = a.Cols();
    if (!a.Readable())
        return;
    if (HoldsNA(r, c, a.Data(), a.LeadingDim())) {
        target = DblMatrix(c, c);
        Fail(target, kMatrixErrorTolerance);
        return;
    }
    DblMatrix work(c, std::max(r, c));
    if (!work.Readable())
        return;
    MatCopy('T', c, r, a.Data(), a.LeadingDim(), work.Data(), work.LeadingDim());
    DblMatrix transposed = DblMatrix::View(work.Data(), c, work.LeadingDim(), r);
    DblVector tau;
    IntVector pivots;
    const bool factored = QRPivoted(transposed, tau, pivots) == 0;
    const int q = factored ? QRRank(transposed, tol) : 0;
    if (!factored || FormQ(work, tau, c) != 0) {
        target = DblMatrix(c, c);
        Fail(target, kMatrixErrorTolerance);
        return;
    }
    target = DblMatrix(c, c - q);
    if (target.HasValues())
        MatCopy('N', c, c - q, work.Column(q), work.LeadingDim(), target.Data(), target.LeadingDim());
}

// ---- spectral functions ----

void ApplyFunction(PackedSym& target, const PackedSym& source, const std::function<double(double)>& f)
{
    SpectralSum(target, source, f);
}

void Power(PackedSym& target, const PackedSym& source, double p)
{
    SpectralSum(target, source, [p](double l) { return std::pow(l, p); });
}

PackedSym PseudoInverse(const PackedSym& source, double tol)
{
    const int n = source.Order();
    TempStackAllocator& stack = ThreadScratch();
    PackedSym result(n, &stack);
    if (!result.HasValues() || n == 0)
        return result;
    result.CopyValues(source);
    DblMatrix vectors(n, n, &stack);
    DblVector values(n);
    if (!vectors.HasValues() || !values.HasValues())
        return result;
    if (SymEigen(values, vectors, result, true) != 0) {
        Fail(result, kMatrixErrorEigen);
        return result;
    }
    PseudoInverseFromEigen(result, values, vectors, tol);
    return result;
}

int Rank(const PackedSym& s, double tol)
{
    const int n = s.Order();
    PackedSym copy = s.Clone();
    DblVector values(n);
    if (n == 0 || !copy.HasValues() || !values.HasValues())
        return 0;
    if (SymEigenValues(values, copy, true) != 0) {
        MatrixError(kMatrixErrorEigen);
        return 0;
    }
    const double threshold = tol * values[0];
    int rank = 0;
    for (int i = 0; i < n; ++i) {
        if (std::fabs(values[i]) >= threshold && values[i] != 0.0)
            ++rank;
    }
    return rank;
}

void RandomOrthogonal(DblMatrix& m, RndGen& generator)
{
    const int n = m.Rows();
    if (m.Cols() != n) {
        SetError(kErrInternal);
        return;
    }
    if (n == 0 || !m.HasValues())
        return;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m(i, j) = generator.Uniform();
    DblVector tau(n, &ThreadScratch());
    if (QRFactor(m, tau) != 0 || FormQ(m, tau, n) != 0)
        Fail(m, kMatrixErrorTolerance);
}
