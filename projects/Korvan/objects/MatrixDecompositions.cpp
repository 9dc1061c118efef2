// Eigenvalues, singular values, rank, norms, condition numbers and
// determinants of the matrix objects, over the LAPACK-backed kernels
// (DSPEV/DSPEVD for symmetric eigenproblems, DGESVD and DGESDD for
// singular values, DGETRF for determinants, the packed Cholesky factor).

#include "MatrixDecompositions.h"

#include <cmath>
#include <memory>

#include "DenseFactor.h"
#include "DenseKernels.h"
#include "Determinants.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "MatrixError.h"
#include "MatrixOperands.h"
#include "PackedSymFactor.h"
#include "Reductions.h"
#include "SvdFactor.h"
#include "SymMatrixSolves.h"
#include "SymmetricEigen.h"
#include "Vector.h"
#include "VectorKernels.h"

namespace {

constexpr int kErrNearSingular = 15;
constexpr int kErrInvalidMatrix = 121;
constexpr int kErrNoConvergence = 122;
constexpr int kErrNotSquare = 126;

// A symmetric object read as its packed form: the object itself, or the
// lower triangle of a square full matrix in a new packed copy.
struct PackedOperand {
    TriangularMatrix* sym = nullptr;
    std::unique_ptr<TriangularMatrix> owned;

    explicit PackedOperand(BaseMatrix& source)
    {
        sym = dynamic_cast<TriangularMatrix*>(&source);
        if (sym)
            return;
        if (auto* full = dynamic_cast<Matrix*>(&source)) {
            owned.reset(full->ToSymmetric(nullptr, false));
            sym = owned.get();
        }
    }
};

// Copies the compact or strided kernel result into a resized object.
void StoreMatrix(Matrix& target, const DblMatrix& value, bool transposed)
{
    const int rows = transposed ? value.Cols() : value.Rows();
    const int cols = transposed ? value.Rows() : value.Cols();
    if (rows < 1 || cols < 1 || !target.Resize(cols, rows, 0.0, false))
        return;
    MatCopy(transposed ? 'T' : 'N', rows, cols, value.Data(), value.LeadingDim(), target.Values(), rows);
    target.Touch();
}

void StoreColumn(Vector& target, const DblVector& value)
{
    const int n = value.Length();
    if (n < 1 || !target.Resize(1, n, 0.0, false))
        return;
    for (int i = 0; i < n; ++i)
        target.Values()[i] = value[i];
    target.Touch();
}

// The larger of two values when the second is a number and beats the
// first (so a running maximum never takes NA).
double MaxNA(double best, double value) { return !ISNA(value) && value > best ? value : best; }

double MatrixNorm(Matrix& m, int type)
{
    const int rows = m.RowCount();
    const int cols = m.ColumnCount();
    const double* v = m.Values();
    switch (type) {
    case 0:
        return std::sqrt(VecSumSq(m.GetElementCount(), v, 1));
    case 1: {
        double best = 0.0;
        for (int j = 0; j < cols; ++j) {
            double sum = 0.0;
            for (int i = 0; i < rows; ++i)
                sum += std::fabs(v[static_cast<long>(j) * rows + i]);
            best = MaxNA(best, sum);
        }
        return best;
    }
    case -1: {
        double best = 0.0;
        for (int i = 0; i < rows; ++i) {
            double sum = 0.0;
            for (int j = 0; j < cols; ++j)
                sum += std::fabs(v[static_cast<long>(j) * rows + i]);
            best = MaxNA(best, sum);
        }
        return best;
    }
    case 2: {
        // The square root of the largest eigenvalue of X'X.
        const DblVector e = Eigenvalues(PackedSym::CrossProduct(DenseView(m)));
        if (ErrorCode() || e.Length() == 0)
            return ErrorCode() ? kNaValue : 0.0;
        double best = e[0];
        for (int i = 1; i < e.Length(); ++i)
            best = MaxNA(best, e[i]);
        return std::sqrt(best);
    }
    default:
        SetErrorText(kErrNoConvergence, vstring(), vstring(" - Matrix norms only defined to L2"));
        return 0.0;
    }
}

double VectorNorm(BaseMatrix& m, int type)
{
    const int n = m.GetElementCount();
    const double* v = m.Values();
    if (type < -1) {
        SetErrorText(kErrNoConvergence, vstring(), vstring(" - Invalid vector norm type"));
        return 0.0;
    }
    if (type == -1) {
        double best = 0.0;
        for (int i = 0; i < n; ++i)
            best = MaxNA(best, std::fabs(v[i]));
        return best;
    }
    if (type == 0 || type == 2)
        return std::sqrt(VecSumSq(n, v, 1));
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += std::pow(std::fabs(v[i]), type);
    return std::pow(sum, 1.0 / type);
}

// The singular values of a full matrix's copy, descending; false with
// error 122 when they cannot be had.
bool SingularValuesOf(Matrix& m, DblVector& values)
{
    return DecompositionSucceeded(::SingularValues(DenseView(m), values), kMatrixErrorSvd);
}

} // namespace

double MachineEpsilon() { return 2.220446049250313e-16; }

// ---- eigenvalues ----

Vector* SymEigenvalues(TriangularMatrix& s)
{
    if (ErrorCode())
        return nullptr;
    const int n = s.Order();
    auto* values = new Vector(n, Vector::kColumn, true);
    if (ErrorCode())
        return values;
    // A failed decomposition leaves its error and NA values.
    const DblVector e = Eigenvalues(PackedView(s));
    for (int i = 0; i < n && i < e.Length(); ++i)
        values->Values()[i] = e[i];
    values->Touch();
    return values;
}

Matrix* SymEigenvectors(TriangularMatrix& s)
{
    if (ErrorCode())
        return nullptr;
    const int n = s.Order();
    auto* result = new Matrix(n, n, true);
    if (ErrorCode())
        return result;
    DblMatrix vectors;
    EigenDecompose(PackedView(s), vectors);
    // The kernel answers the largest eigenvalue first.
    for (int k = 0; k < n && vectors.Cols() == n; ++k)
        VecCopy(n, vectors.Column(n - 1 - k), 1, result->Values() + static_cast<long>(k) * n, 1);
    result->Touch();
    return result;
}

void EigenDecomposition(BaseMatrix& source, BaseMatrix& values, BaseMatrix& vectors)
{
    if (ErrorCode())
        return;
    PackedOperand packed(source);
    if (!packed.sym) {
        if (!ErrorCode())
            SetError(kErrNotSquare);
        return;
    }
    std::unique_ptr<Vector> e(SymEigenvalues(*packed.sym));
    std::unique_ptr<Matrix> v(SymEigenvectors(*packed.sym));
    AssignFrom(values, e.get(), true, nullptr, 0, 0, true);
    AssignFrom(vectors, v.get(), true, nullptr, 0, 0, true);
}

int EigenFactor(TriangularMatrix& source, Matrix& target, bool inverse, double x)
{
    if (ErrorCode())
        return -1;
    const int n = source.Order();
    if (n < 1)
        return 0;
    PackedSym work = PackedView(source).Clone();
    DblVector values;
    DblMatrix vectors;
    const int status = SymEigen(values, vectors, work, true);
    if (!DecompositionSucceeded(status, kMatrixErrorEigen))
        return ErrorCode();
    if (!target.Resize(n, n, 0.0, false))
        return ErrorCode();
    const double threshold = n * values[0] * x;
    int kept = 0;
    for (int i = n - 1; i >= 0; --i) {
        const double lambda = values[i];
        if (ISNA(lambda) || ISNA(threshold) || !(lambda >= threshold))
            continue;
        const double f = inverse ? 1.0 / std::sqrt(lambda) : std::sqrt(lambda);
        VecScaleTo(n, f, vectors.Column(i), 1, target.Values() + static_cast<long>(i) * n, 1);
        ++kept;
    }
    target.Touch();
    return kept;
}

void SymPseudoInverse(TriangularMatrix& source, TriangularMatrix& target, double x, bool checkNA)
{
    if (ErrorCode())
        return;
    const int n = source.Order();
    if (n < 1 || !target.PackedResize(n, kNaValue, false))
        return;
    if (checkNA) {
        const double* v = source.Values();
        for (int i = 0; i < source.GetElementCount(); ++i) {
            if (ISNA(v[i]))
                return;
        }
    }
    PackedSym work = PackedView(source).Clone();
    DblVector values;
    DblMatrix vectors;
    const int status = SymEigen(values, vectors, work, true);
    if (!DecompositionSucceeded(status, kMatrixErrorEigen))
        return;
    PackedSym result = PackedView(target);
    PseudoInverseFromEigen(result, values, vectors, x);
    target.Touch();
}

// ---- singular values ----

void SingularValues(BaseMatrix& m, Vector& target)
{
    if (ErrorCode())
        return;
    const int cols = m.ColumnCount();
    if (cols < 1 || !target.Resize(1, cols, 0.0, false))
        return;
    FullOperand full(m);
    if (!full.get())
        return;
    DblVector values;
    if (!SingularValuesOf(*full, values))
        return;
    for (int i = 0; i < values.Length() && i < cols; ++i)
        target.Values()[i] = values[i];
    target.Touch();
}

void SVDThin(Matrix& a, Matrix& u, Vector& s, Matrix& v)
{
    if (ErrorCode())
        return;
    DblMatrix view = DenseView(a);
    DblVector values;
    DblMatrix left;
    DblMatrix rightT;
    const int status = ::SVDThin(view, values, left, rightT, false);
    a.Touch();
    if (!DecompositionSucceeded(status, kMatrixErrorSvd))
        return;
    StoreMatrix(u, left, false);
    StoreColumn(s, values);
    StoreMatrix(v, rightT, true);
}

void SVDFull(Matrix& a, Matrix& u, Matrix& sigma, Matrix& v)
{
    if (ErrorCode())
        return;
    const int rows = a.RowCount();
    const int cols = a.ColumnCount();
    DblMatrix view = DenseView(a);
    DblVector values;
    DblMatrix left;
    DblMatrix rightT;
    const int status = ::SVDFull(view, values, left, rightT, false);
    a.Touch();
    if (!DecompositionSucceeded(status, kMatrixErrorSvd))
        return;
    StoreMatrix(u, left, false);
    if (rows >= 1 && cols >= 1 && sigma.Resize(cols, rows, 0.0, false)) {
        for (int i = 0; i < values.Length(); ++i)
            sigma.Values()[static_cast<long>(i) * rows + i] = values[i];
        sigma.Touch();
    }
    StoreMatrix(v, rightT, true);
}

void SVDInPlace(Matrix& a, Vector& s, Matrix& v)
{
    if (ErrorCode())
        return;
    if (a.RowCount() < a.ColumnCount()) {
        SetErrorText(16, vstring(), vstring("- number of columns cannot exceed number of rows"));
        return;
    }
    DblMatrix view = DenseView(a);
    DblVector values;
    DblMatrix rightT;
    const int status = SVDOverwrite(view, values, rightT, false);
    a.Touch();
    if (!DecompositionSucceeded(status, kMatrixErrorSvd))
        return;
    StoreColumn(s, values);
    StoreMatrix(v, rightT, true);
}

// ---- rank, singularity, norms, condition ----

int Rank(BaseMatrix& m, double tol)
{
    if (ErrorCode())
        return 0;
    if (dynamic_cast<Vector*>(&m)) {
        if (m.GetElementCount() >= 1)
            return 1;
        SetError(kErrInvalidMatrix);
        return 0;
    }
    FullOperand full(m);
    if (!full.get())
        return 0;
    DblVector values;
    if (!SingularValuesOf(*full, values))
        return 0;
    if (tol < 0.0) {
        double largest = 0.0;
        for (int i = 0; i < values.Length(); ++i)
            largest = MaxNA(largest, values[i]);
        tol = 1e-12 * largest;
    }
    int rank = 0;
    for (int i = 0; i < values.Length(); ++i) {
        if (!ISNA(values[i]) && !ISNA(tol) && std::fabs(values[i]) > tol)
            ++rank;
    }
    return rank;
}

int IsSingular(BaseMatrix& m)
{
    if (ErrorCode())
        return 1;
    const int rows = m.RowCount();
    const int cols = m.ColumnCount();
    if (rows != cols) {
        SetError(kErrNotSquare);
        return 0;
    }
    return Rank(m, -1.0) < rows ? 1 : 0;
}

double Norm(BaseMatrix& m, int type)
{
    if (ErrorCode())
        return kNaValue;
    if (dynamic_cast<Vector*>(&m))
        return VectorNorm(m, type);
    FullOperand full(m);
    if (!full.get())
        return kNaValue;
    return MatrixNorm(*full, type);
}

double ConditionNumber(BaseMatrix& m, int type)
{
    if (ErrorCode())
        return kNaValue;
    FullOperand full(m);
    if (!full.get())
        return kNaValue;
    if (type == 2)
        return Cond2(DenseView(*full));
    std::unique_ptr<BaseMatrix> inverse(Inverse(*full));
    if (ErrorCode() == kErrNearSingular) {
        ClearError();
        return 4503599627370496.0; // 2^52
    }
    if (ErrorCode() || !inverse)
        return kNaValue;
    const double normInverse = Norm(*inverse, type);
    return normInverse * Norm(*full, type);
}

// ---- determinants ----

double PackedDeterminant(TriangularMatrix& s, TriangularMatrix* work)
{
    if (ErrorCode())
        return kNaValue;
    const int n = s.Order();
    const double* v = s.Values();
    if (n == 1)
        return v[0];
    if (n == 2)
        return v[0] * v[2] - v[1] * v[1];
    if (n < 1)
        return 1.0;
    std::unique_ptr<TriangularMatrix> made;
    TriangularMatrix* factor = work;
    if (factor) {
        AssignFrom(*factor, &s, true, nullptr, 0, 0, true);
    } else {
        made = std::make_unique<TriangularMatrix>(static_cast<object&>(s));
        factor = made.get();
    }
    if (ErrorCode())
        return 0.0;
    CholeskyPacked(*factor, false, kCholeskyTolerance);
    if (ErrorCode()) {
        // Not positive definite: 0, the error cleared; others stay.
        if (ErrorCode() == kErrNearSingular)
            ClearError();
        return 0.0;
    }
    double mantissa = 0.0;
    int exponent = 0;
    DetFromCholesky(PackedView(*factor), mantissa, exponent);
    return std::ldexp(mantissa, exponent);
}

double Determinant(BaseMatrix& m)
{
    if (ErrorCode())
        return kNaValue;
    double mantissa = 0.0;
    int exponent = 0;
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&m)) {
        const int n = sym->Order();
        if (n <= 2)
            return PackedDeterminant(*sym, nullptr);
        auto factor = std::make_unique<TriangularMatrix>(static_cast<object&>(*sym));
        if (ErrorCode())
            return 0.0;
        CholeskyPacked(*factor, false, kCholeskyTolerance);
        if (!ErrorCode()) {
            DetFromCholesky(PackedView(*factor), mantissa, exponent);
            return std::ldexp(mantissa, exponent);
        }
        if (ErrorCode() != kErrNearSingular)
            return 0.0;
        // Not positive definite: the determinant of the indefinite factors.
        ClearError();
        ::Determinant(PackedView(*sym), mantissa, exponent);
        return std::ldexp(mantissa, exponent);
    }
    if (m.RowCount() != m.ColumnCount()) {
        SetError(kErrNotSquare);
        return kNaValue;
    }
    if (m.RowCount() == 0)
        return 1.0;
    ::Determinant(DenseView(m), mantissa, exponent);
    return ErrorCode() ? kNaValue : std::ldexp(mantissa, exponent);
}

int IsSymmetric(BaseMatrix& m)
{
    if (ErrorCode())
        return 0;
    if (dynamic_cast<TriangularMatrix*>(&m))
        return 1;
    const int n = m.RowCount();
    if (n != m.ColumnCount())
        return 0;
    for (int i = 0; i < n; ++i) {
        for (int j = i; j < n; ++j) {
            const double lower = *m.ElementAddress(i, j);
            const double upper = *m.ElementAddress(j, i);
            if (ISNA(lower) || ISNA(upper))
                continue;
            const double t = (std::fabs(lower) + 1.0) * 1e-10;
            if (lower + t < upper || lower - t > upper)
                return 0;
        }
    }
    return 1;
}
