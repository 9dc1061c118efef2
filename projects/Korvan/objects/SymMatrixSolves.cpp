// Cholesky factorisations, solves and inverses of packed symmetric matrix
// objects over the packed factorisation kernels (left-looking Cholesky
// with a relative pivot test, packed triangular solves, DPPTRI), and the
// pseudo-inverse over the singular value decomposition.

#include "SymMatrixSolves.h"

#include <algorithm>
#include <memory>
#include <numeric>

#include "CholeskySolves.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "MatrixDecompositions.h"
#include "MatrixError.h"
#include "MatrixOperands.h"
#include "PackedKernels.h"
#include "PackedSymFactor.h"
#include "PowerKernels.h"
#include "SvdFactor.h"
#include "UiHost.h"
#include "Vector.h"
#include "VectorKernels.h"

namespace {

constexpr int kErrNearSingular = 15;

long PackedCount(int n) { return static_cast<long>(n) * (n + 1) / 2; }

// The trailing block of a packed matrix of order n from column `start`:
// packed storage of order n - start of its own.
double* TrailingBlock(TriangularMatrix& s, int start) { return s.Values() + PackedIndex(s.Order(), start, start); }

// An unnamed copy of a symmetric object; null with the error pending.
std::unique_ptr<TriangularMatrix> CopyOf(TriangularMatrix& s)
{
    auto copy = std::make_unique<TriangularMatrix>(static_cast<object&>(s));
    if (ErrorCode())
        return nullptr;
    return copy;
}

// The closed-form inverse of orders 1 and 2 in place; false for larger
// orders (nothing done).
bool InvertSmall(TriangularMatrix& s)
{
    double* v = s.Values();
    if (s.Order() == 1) {
        if (ISNA(v[0]) || v[0] == 0.0)
            SetError(kErrNearSingular);
        else
            v[0] = 1.0 / v[0];
        s.Touch();
        return true;
    }
    if (s.Order() == 2) {
        const double a = v[0];
        const double b = v[1];
        const double c = v[2];
        const double e = c * a - b * b;
        if (ISNA(e) || e == 0.0) {
            SetError(kErrNearSingular);
        } else {
            v[0] = c / e;
            v[1] = -b / e;
            v[2] = a / e;
        }
        s.Touch();
        return true;
    }
    return false;
}

// Where coefficient i of n goes in a target: element (0, i) of column i
// when the target has n columns, else row i of its first column; null
// (error 125) when it has neither.
double* CoefficientSlot(BaseMatrix& target, int i, int n)
{
    if (target.ColumnCount() >= n)
        return target.ElementAddress(i, 0);
    if (target.RowCount() >= n)
        return target.ElementAddress(0, i);
    SetError(125); // "Matrix size error"
    return nullptr;
}

// The indexes of the full order that a dropping factorisation kept.
std::vector<int> KeptIndexes(const std::vector<int>& marks)
{
    std::vector<int> kept;
    for (int j = 0; j < static_cast<int>(marks.size()); ++j) {
        if (!marks[j])
            kept.push_back(j);
    }
    return kept;
}

// A covariance target of order n filled with 0.
void ZeroCovariance(TriangularMatrix& covariance, int n)
{
    if (covariance.Order() != n)
        covariance.PackedResize(n, 0.0, false);
    else
        covariance.Fill(0.0);
}

} // namespace

// ---- factorisations ----

int CholeskyPacked(TriangularMatrix& s, bool skipFirst, double tol)
{
    if (ErrorCode() || PumpMessages())
        return -1;
    const int skip = skipFirst ? 1 : 0;
    const int m = s.Order() - skip;
    if (m <= 0)
        return -1;
    const int status = CholeskyTol(m, TrailingBlock(s, skip), 0, false, tol, nullptr);
    s.Touch();
    if (status > 0) {
        SetError(kErrNearSingular);
        return status - 1 + skip;
    }
    return -1;
}

int CholeskyDropping(TriangularMatrix& s, int start, std::vector<int>& marks, double tol)
{
    if (ErrorCode() || PumpMessages())
        return 0;
    const int n = s.Order();
    marks.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    const int m = n - start;
    if (start < 0 || m <= 0)
        return 0;
    double* block = TrailingBlock(s, start);
    const int dropped = CholeskyTol(m, block, 0, true, tol, nullptr);
    s.Touch();
    if (dropped <= 0 || ErrorCode())
        return 0;
    // A dropped column was zeroed, its pivot included; a kept pivot is the
    // square root of a positive number.
    for (int j = 0; j < m; ++j) {
        if (block[PackedIndex(m, j, j)] == 0.0)
            marks[start + j] = 1;
    }
    const std::vector<int> kept = KeptIndexes(marks);
    const int r = static_cast<int>(kept.size());
    TriangularMatrix compact(r);
    if (ErrorCode())
        return 0;
    for (int j = 0; j < r; ++j) {
        for (int i = j; i < r; ++i)
            *compact.PackedElement(i, j) = *s.PackedElement(kept[i], kept[j]);
    }
    s.SwapStorage(compact);
    s.Touch();
    return n - r;
}

// ---- solves and inverses from the factor ----

void CholeskySolvePacked(TriangularMatrix& factor, BaseMatrix& target, BaseMatrix* rhs)
{
    if (ErrorCode() || PumpMessages())
        return;
    const int order = factor.Order();
    const int k = rhs ? order : order - 1;
    if (k < 0)
        return;
    if (rhs && rhs->GetElementCount() < k) {
        SetError(kMatErrSizesDiffer);
        return;
    }
    const PackedSym l = rhs ? PackedView(factor) : PackedSym::ViewOf(BlockRef(), TrailingBlock(factor, 1), k);
    DblVector b = DblVector::View(rhs ? rhs->Values() : factor.Values() + 1, k);
    SolveLowerLeading(b, l, k);
    if (rhs)
        rhs->Touch();
    else
        factor.Touch();
    if (ErrorCode())
        return;
    DblVector x = b.Clone();
    if (k > 0 && !x.HasValues())
        return;
    SolveUpperLeading(x, l, k);
    if (PumpMessages())
        return;
    for (int i = 0; i < k; ++i) {
        double* slot = CoefficientSlot(target, i, k);
        if (!slot)
            return;
        *slot = x[i];
    }
    target.Touch();
}

void InvertFromCholesky(TriangularMatrix& factor, TriangularMatrix& target, bool skipFirst)
{
    if (ErrorCode() || PumpMessages())
        return;
    const int skip = skipFirst ? 1 : 0;
    const int m = factor.Order() - skip;
    if (m < 0)
        return;
    if (target.Capacity() < PackedCount(m)) {
        SetError(16); // "Matrix size mismatch"
        return;
    }
    if (m == 0)
        return;
    // The factor is copied out first: the target may be the factor itself.
    PackedSym inverse(m);
    if (!inverse.HasValues())
        return;
    VecCopy(static_cast<int>(PackedCount(m)), TrailingBlock(factor, skip), 1, inverse.Data(), 1);
    if (InvertFromCholesky(inverse) != 0) {
        SetError(kErrNearSingular);
        return;
    }
    if (!target.PackedResize(m, 0.0, false))
        return;
    VecCopy(static_cast<int>(PackedCount(m)), inverse.Data(), 1, target.Values(), 1);
    target.Touch();
}

void InvertSymmetric(TriangularMatrix& s)
{
    if (ErrorCode() || s.Order() < 1 || InvertSmall(s))
        return;
    const int n = s.Order();
    auto factor = CopyOf(s);
    if (!factor)
        return;
    CholeskyPacked(*factor, false, kCholeskyTolerance);
    if (!ErrorCode()) {
        TriangularMatrix inverse(n);
        InvertFromCholesky(*factor, inverse, false);
        AssignFrom(s, &inverse, true, nullptr, 0, 0, true);
        return;
    }
    if (ErrorCode() != kErrNearSingular)
        return;
    // Not positive definite: the LU inverse of the full form.
    ClearError();
    std::unique_ptr<Matrix> full(s.ToFullMatrix(nullptr));
    if (!full)
        return;
    InvertLU(*full);
    if (!ErrorCode())
        full->ToSymmetric(&s, false);
}

void InvertWithWorkspace(TriangularMatrix& s, TriangularMatrix& workspace)
{
    if (ErrorCode() || s.Order() < 1 || InvertSmall(s))
        return;
    AssignFrom(workspace, &s, true, nullptr, 0, 0, true);
    CholeskyPacked(workspace, false, kCholeskyTolerance);
    InvertFromCholesky(workspace, s, false);
}

BaseMatrix* Inverse(BaseMatrix& m)
{
    if (ErrorCode())
        return nullptr;
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&m)) {
        auto copy = CopyOf(*sym);
        if (!copy)
            return nullptr;
        InvertSymmetric(*copy);
        return ErrorCode() ? nullptr : copy.release();
    }
    std::unique_ptr<Matrix> copy = FullCopy(m);
    if (!copy)
        return nullptr;
    InvertLU(*copy);
    return ErrorCode() ? nullptr : copy.release();
}

int InverseByDropping(TriangularMatrix& s, double tol)
{
    if (ErrorCode())
        return 0;
    const int n = s.Order();
    auto factor = CopyOf(s);
    if (!factor)
        return 0;
    std::vector<int> marks;
    const int dropped = CholeskyDropping(*factor, 0, marks, tol);
    TriangularMatrix inverse(n - dropped);
    InvertFromCholesky(*factor, inverse, false);
    if (ErrorCode())
        return 0;
    if (dropped == 0) {
        AssignFrom(s, &inverse, true, nullptr, 0, 0, true);
    } else {
        const std::vector<int> kept = KeptIndexes(marks);
        s.Fill(0.0);
        for (int j = 0; j < static_cast<int>(kept.size()); ++j) {
            for (int i = j; i < static_cast<int>(kept.size()); ++i)
                *s.PackedElement(kept[i], kept[j]) = *inverse.PackedElement(i, j);
        }
        s.Touch();
    }
    return ErrorCode() ? 0 : n - dropped;
}

// ---- normal equations ----

namespace {

// The normal equations of order n with their right-hand side, or (rhs
// null) the augmented matrix of order n + 1 with it in the first column:
// everything below is counted in the order of the packed matrix, whose
// first `skip` rows and columns hold no coefficient.
int SolveNormalSystem(TriangularMatrix& a, BaseMatrix* rhs, BaseMatrix& coefficients, TriangularMatrix& covariance,
                      bool dropCollinear, std::vector<int>* kept)
{
    if (ErrorCode())
        return 0;
    const int skip = rhs ? 0 : 1;
    const int order = a.Order();
    const int n = order - skip;
    if (n < 0)
        return 0;
    if (kept) {
        kept->resize(static_cast<size_t>(order));
        std::iota(kept->begin(), kept->end(), 0);
    }
    if (!dropCollinear) {
        CholeskyPacked(a, skip != 0, kCholeskyTolerance);
        CholeskySolvePacked(a, coefficients, rhs);
        InvertFromCholesky(a, covariance, skip != 0);
        return ErrorCode() ? 0 : n;
    }
    if (rhs && rhs->GetElementCount() < n) {
        SetError(kMatErrSizesDiffer);
        return 0;
    }
    auto c = CopyOf(a);
    if (!c)
        return 0;
    std::vector<int> marks;
    const int dropped = CholeskyDropping(*c, skip, marks, kCollinearTolerance);
    if (ErrorCode())
        return 0;
    if (dropped == 0) {
        CholeskySolvePacked(*c, coefficients, rhs);
        InvertFromCholesky(*c, covariance, skip != 0);
        AssignFrom(a, c.get(), true, nullptr, 0, 0, true);
        return ErrorCode() ? 0 : n;
    }
    const std::vector<int> keep = KeptIndexes(marks);
    const int r = static_cast<int>(keep.size()) - skip;
    Vector solution(r, Vector::kColumn, true);
    TriangularMatrix inverse(r);
    std::unique_ptr<Vector> restricted;
    if (rhs) {
        restricted = std::make_unique<Vector>(r, Vector::kColumn, false);
        for (int i = 0; i < r && !ErrorCode(); ++i)
            restricted->Values()[i] = rhs->Values()[keep[i]];
    }
    if (ErrorCode())
        return 0;
    CholeskySolvePacked(*c, solution, restricted.get());
    InvertFromCholesky(*c, inverse, skip != 0);
    coefficients.Fill(0.0);
    ZeroCovariance(covariance, n);
    if (ErrorCode())
        return 0;
    // Coefficient i of the kept ones stands at keep[i + skip] - skip.
    for (int i = 0; i < r; ++i) {
        const int at = keep[i + skip] - skip;
        double* slot = CoefficientSlot(coefficients, at, n);
        if (!slot)
            return 0;
        *slot = solution.Values()[i];
        for (int j = 0; j <= i; ++j)
            *covariance.PackedElement(at, keep[j + skip] - skip) = *inverse.PackedElement(i, j);
    }
    for (int i = 0; i < static_cast<int>(keep.size()); ++i) {
        for (int j = 0; j <= i; ++j)
            *a.PackedElement(keep[i], keep[j]) = *c->PackedElement(i, j);
    }
    coefficients.Touch();
    covariance.Touch();
    a.Touch();
    if (kept)
        *kept = keep;
    return r;
}

} // namespace

int SolveNormalEquations(TriangularMatrix& a, BaseMatrix& rhs, BaseMatrix& coefficients, TriangularMatrix& covariance,
                         bool dropCollinear, std::vector<int>* kept)
{
    return SolveNormalSystem(a, &rhs, coefficients, covariance, dropCollinear, kept);
}

int SolveAugmentedNormalEquations(TriangularMatrix& a, BaseMatrix& coefficients, TriangularMatrix& covariance,
                                  bool dropCollinear, std::vector<int>* kept)
{
    return SolveNormalSystem(a, nullptr, coefficients, covariance, dropCollinear, kept);
}

// ---- diagonal and factor ----

void DiagonalToVector(TriangularMatrix& s, BaseMatrix& vector, bool clampNegative)
{
    if (ErrorCode())
        return;
    const int n = std::min(vector.GetElementCount(), s.Order());
    double* out = vector.Values();
    for (int i = 0; i < n; ++i) {
        double x = *s.PackedElement(i, i);
        if (clampNegative && x < 0.0)
            x = 0.0;
        out[i] = ISNA(x) || x < 0.0 ? kNaValue : x;
    }
    vector.Touch();
}

Matrix* CholeskyFactorMatrix(TriangularMatrix& s, Matrix* target)
{
    if (ErrorCode())
        return nullptr;
    const int n = s.Order();
    std::unique_ptr<Matrix> made;
    if (target)
        target->Resize(n, n, 0.0, false);
    else
        made = std::make_unique<Matrix>(n, n, true);
    Matrix* result = target ? target : made.get();
    auto factor = CopyOf(s);
    if (!factor || ErrorCode())
        return nullptr;
    CholeskyPacked(*factor, false, kCholeskyTolerance);
    if (ErrorCode())
        return nullptr;
    PackedToTriangle(n, factor->Values(), 'L', result->Values(), n);
    result->Touch();
    return target ? target : made.release();
}

// ---- pseudo-inverse ----

void PseudoInverse(BaseMatrix& m, Matrix& target, double tol, bool useDefaultTol)
{
    if (ErrorCode())
        return;
    std::unique_ptr<Matrix> work = FullCopy(m);
    if (!work)
        return;
    const int rows = work->RowCount();
    const int cols = work->ColumnCount();
    if (cols > rows) {
        SetErrorText(16, vstring(), vstring("- number of columns cannot exceed number of rows"));
        return;
    }
    DblMatrix a = DenseView(*work);
    DblVector s;
    DblMatrix u;
    DblMatrix vt;
    if (!DecompositionSucceeded(SVDThin(a, s, u, vt, false), kMatrixErrorSvd))
        return;
    const int k = s.Length();
    if (useDefaultTol) {
        tol = (rows > cols ? rows : cols) * 2.22e-16 * (k > 0 ? s[0] : 0.0);
    } else if (!ISNA(tol) && tol < 0.0) {
        SetError(603); // "Positive or non-negative argument to function expected"
        return;
    }
    // W := U diag(d), d_i = 1/s_i above the tolerance and 0 otherwise; then
    // the target (cols x rows) := V W'.
    DblVector d(k);
    if (k > 0 && !d.HasValues())
        return;
    for (int i = 0; i < k; ++i)
        d[i] = !ISNA(tol) && s[i] > tol ? 1.0 / s[i] : 0.0;
    MatScaleColumnsPow(rows, k, 1.0, d.Data(), 1, u.Data(), u.LeadingDim());
    if (target.RowCount() != cols || target.ColumnCount() != rows)
        target.Resize(rows, cols, 0.0, false);
    if (ErrorCode())
        return;
    DenseGemm('T', 'T', cols, rows, k, 1.0, vt.Data(), vt.LeadingDim(), u.Data(), u.LeadingDim(), 0.0, target.Values(),
              cols);
    target.Touch();
}
