// LU, QR and singular value decompositions of expression arguments over
// the LAPACK-backed kernels (DGETRF, DGEQRF/DGEQP3 with DORGQR, DGESVD).
#include "DecompositionFunctions.h"

#include <algorithm>
#include <memory>

#include "DblMatrix.h"
#include "DblVector.h"
#include "DenseFactor.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "IntVector.h"
#include "Matrix.h"
#include "MatrixObject.h"
#include "SvdFactor.h"
#include "SymMatrix.h"
#include "Vector.h"

namespace {

enum Code : int {
    kLU = 619,
    kQR = 628,
    kSVD = 635,
    kSVDFull = 636,
};

constexpr int kErrSize = 19;              // "Matrix size error"
constexpr int kErrNoConvergence = 122;    // "Exceeded maximum iterations ..."
constexpr int kErrBadDecomposition = 207; // "Decomposition of non matrix or bad destination object"
constexpr int kErrUndeclaredOutput = 2103; // "Undeclared matrix or vector specified as argument"

using Argument = EvaluatedArgument;

bool IsDecomposable(const Argument& a)
{
    const int kind = a.Kind();
    return a.Matrix() && (kind == kTypeSym || kind == kTypeMatrix || kind == kTypeVector);
}

// The kind check of the decomposed argument; false with error 207 pending.
bool CheckSource(const Argument& a)
{
    if (ErrorCode() != 0)
        return false;
    if (!IsDecomposable(a)) {
        SetError(kErrBadDecomposition);
        return false;
    }
    return true;
}

// Evaluates output argument i: no object is error 2103, a kind that
// `accepts` refuses is 207 (with `afterText`). Null with the error pending.
template <class Accepts>
BaseMatrix* Output(ExprNode& node, int i, Argument& slot, Accepts accepts, const char* afterText = nullptr)
{
    slot.Evaluate(node, i);
    if (ErrorCode() != 0)
        return nullptr;
    if (!slot.get()) {
        SetError(kErrUndeclaredOutput);
        return nullptr;
    }
    if (!slot.Matrix() || !accepts(slot.Kind())) {
        if (afterText)
            SetErrorText(kErrBadDecomposition, vstring(), vstring(afterText));
        else
            SetError(kErrBadDecomposition);
        return nullptr;
    }
    return slot.Matrix();
}

// The dense working copy of the argument: a sym as its full square form,
// anything else in its own shape, or (asColumn) its elements as one column.
DblMatrix WorkingCopy(BaseMatrix& source, bool asColumn)
{
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&source)) {
        std::unique_ptr<Matrix> full(sym->ToFullMatrix(nullptr));
        if (!full || ErrorCode() != 0)
            return DblMatrix();
        return DblMatrix(*full).Clone();
    }
    const int rows = asColumn ? source.GetElementCount() : source.RowCount();
    const int cols = asColumn ? 1 : source.ColumnCount();
    DblMatrix copy(rows, cols);
    if (rows > 0 && cols > 0 && copy.HasValues())
        MatCopy('N', rows, cols, source.Values(), rows, copy.Data(), copy.LeadingDim());
    return copy;
}

bool HoldsNA(const DblMatrix& w)
{
    for (int j = 0; j < w.Cols(); ++j)
        for (int i = 0; i < w.Rows(); ++i)
            if (ISNA(w(i, j)))
                return true;
    return false;
}

// Error 265 when the working copy holds NA.
bool CheckNoNA(const DblMatrix& w)
{
    if (HoldsNA(w)) {
        SetError(kMatErrNAFound);
        return false;
    }
    return true;
}

// The target resized to rows x cols (every element 0) unless `keepShape`
// and it has that shape already; false with the resize's error pending.
bool Shape(BaseMatrix& target, int rows, int cols, bool keepShape = false)
{
    if (ErrorCode() != 0)
        return false;
    if (keepShape && target.RowCount() == rows && target.ColumnCount() == cols)
        return true;
    return target.Resize(cols, rows, 0.0, false) != 0 && ErrorCode() == 0;
}

// The target (already rows x cols) := value, or its transpose.
void Store(BaseMatrix& target, const DblMatrix& value, bool transposed)
{
    const int rows = transposed ? value.Cols() : value.Rows();
    const int cols = transposed ? value.Rows() : value.Cols();
    if (rows > 0 && cols > 0 && value.HasValues())
        MatCopy(transposed ? 'T' : 'N', rows, cols, value.Data(), value.LeadingDim(), target.Values(), rows);
    target.Touch();
}

// A new result of rows x cols: a vector in the source's orientation when
// `vector`, else a matrix.
BaseMatrix* NewResult(bool vector, const BaseMatrix& source, int rows, int cols)
{
    if (vector)
        return new Vector(rows * cols, source.IsColumnVector() ? Vector::kColumn : Vector::kRow, true);
    return new Matrix(cols, rows, true);
}

// ---- @LU ----

ObjectRef LU(ExprNode& node)
{
    if (node.ChildCount() < 3) {
        SetErrorText(kErrMoreArguments, vstring(), vstring("in LU decomposition"));
        return ObjectRef{};
    }
    if (node.ChildCount() > 3) {
        SetErrorText(kErrTooManyArguments, vstring(), vstring("in LU decomposition"));
        return ObjectRef{};
    }
    Argument a(node, 0);
    if (!CheckSource(a))
        return ObjectRef{};
    DblMatrix w = WorkingCopy(*a.Matrix(), a.Kind() == kTypeVector);
    if (ErrorCode() != 0)
        return ObjectRef{};
    Argument lArg(node, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (lArg.Kind() != kTypeMatrix || !lArg.Matrix()) {
        SetError(kErrBadDecomposition);
        return ObjectRef{};
    }
    Argument uArg(node, 2);
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (uArg.Kind() != kTypeMatrix || !uArg.Matrix()) {
        SetError(kErrBadDecomposition);
        return ObjectRef{};
    }
    if (!CheckNoNA(w))
        return ObjectRef{};

    const int m = w.Rows();
    const int n = w.Cols();
    const int k = std::min(m, n);
    IntVector pivots;
    // A zero pivot (status > 0) still completes the factor: U then has a
    // zero on its diagonal, which is the answer for a singular matrix.
    if (LUFactor(w, pivots) < 0 || ErrorCode() != 0)
        return ObjectRef{};

    auto* p = new Matrix(m, m, true);
    if (ErrorCode() != 0)
        return OwnedResult(p);
    DblMatrix pv(*p);
    for (int i = 0; i < m; ++i)
        pv(i, i) = 1.0;
    for (int i = 0; i < k; ++i) {
        const int q = pivots[i];
        if (q != i)
            for (int r = 0; r < m; ++r)
                std::swap(pv(r, i), pv(r, q));
    }
    p->Touch();

    BaseMatrix& l = *lArg.Matrix();
    if (!Shape(l, m, k))
        return OwnedResult(p);
    DblMatrix lv(l);
    for (int j = 0; j < k; ++j) {
        for (int i = j + 1; i < m; ++i)
            lv(i, j) = w(i, j);
        lv(j, j) = 1.0;
    }
    l.Touch();

    BaseMatrix& u = *uArg.Matrix();
    if (!Shape(u, k, n))
        return OwnedResult(p);
    DblMatrix uv(u);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i <= std::min(j, k - 1); ++i)
            uv(i, j) = w(i, j);
    u.Touch();
    return OwnedResult(p);
}

// ---- @QR ----

ObjectRef QR(ExprNode& node)
{
    Argument a(node, 0);
    if (!CheckSource(a))
        return ObjectRef{};
    const bool vector = a.Kind() == kTypeVector;
    const int count = node.ChildCount();
    Argument rArg;
    Argument pArg;
    BaseMatrix* r = nullptr;
    BaseMatrix* p = nullptr;
    const auto matrixOnly = [vector](int kind) { return !vector && kind == kTypeMatrix; };
    if (count >= 2 && !(r = Output(node, 1, rArg, matrixOnly)))
        return ObjectRef{};
    if (count >= 3 && !(p = Output(node, 2, pArg, [](int kind) { return kind == kTypeMatrix; })))
        return ObjectRef{};

    BaseMatrix& source = *a.Matrix();
    DblMatrix w = WorkingCopy(source, false);
    if (ErrorCode() != 0 || !CheckNoNA(w))
        return ObjectRef{};
    const int m = w.Rows();
    const int n = w.Cols();
    if (m < n) {
        SetErrorText(kErrSize, vstring(), vstring("Number of rows is less than number of columns"));
        return ObjectRef{};
    }

    DblVector tau;
    IntVector pivots;
    const int status = p ? QRPivoted(w, tau, pivots) : QRFactor(w, tau);
    if (status < 0 || ErrorCode() != 0)
        return ObjectRef{};

    BaseMatrix* q = NewResult(vector, source, m, n);
    if (ErrorCode() != 0)
        return OwnedResult(q);
    if (r) {
        if (!Shape(*r, n, n, true))
            return OwnedResult(q);
        DblMatrix rv(*r);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                rv(i, j) = i <= j ? w(i, j) : 0.0;
        r->Touch();
    }
    if (p) {
        if (!Shape(*p, n, n, true))
            return OwnedResult(q);
        // Column j of P is column pivots[j] of the identity, so A P = Q R.
        DblMatrix pv(*p);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                pv(i, j) = i == pivots[j] ? 1.0 : 0.0;
        p->Touch();
    }
    if (n > 0 && FormQ(w, tau, n) != 0) {
        if (ErrorCode() == 0)
            SetError(kErrEvalInternal);
        return OwnedResult(q);
    }
    Store(*q, w, false);
    return OwnedResult(q);
}

// ---- @SVD and @SVDFULL ----

// After a decomposition that did not converge (the kernel leaves NA in
// every factor), error 122; false then.
bool Converged(int status)
{
    if (status < 0 || ErrorCode() != 0)
        return false;
    if (status > 0) {
        SetError(kErrNoConvergence);
        return false;
    }
    return true;
}

ObjectRef SVD(ExprNode& node)
{
    Argument a(node, 0);
    if (!CheckSource(a))
        return ObjectRef{};
    const bool vector = a.Kind() == kTypeVector;
    const int count = node.ChildCount();
    Argument sArg;
    Argument vArg;
    BaseMatrix* s = nullptr;
    BaseMatrix* v = nullptr;
    if (count >= 2 &&
        !(s = Output(node, 1, sArg, [](int kind) { return kind == kTypeMatrix || kind == kTypeVector; })))
        return ObjectRef{};
    const auto vKinds = [vector](int kind) { return kind == kTypeMatrix || (vector && kind == kTypeVector); };
    if (count >= 3 && !(v = Output(node, 2, vArg, vKinds)))
        return ObjectRef{};

    BaseMatrix& source = *a.Matrix();
    DblMatrix w = WorkingCopy(source, false);
    if (ErrorCode() != 0 || !CheckNoNA(w))
        return ObjectRef{};
    const int m = w.Rows();
    const int n = w.Cols();
    const int k = std::min(m, n);
    BaseMatrix* u = NewResult(vector, source, m, k);
    if (ErrorCode() != 0)
        return OwnedResult(u);

    DblVector values;
    DblMatrix left;
    DblMatrix rightT;
    const int status = SVDThin(w, values, left, rightT, false);
    if (status < 0 || ErrorCode() != 0)
        return OwnedResult(u);
    Store(*u, left, false);
    if (s && Shape(*s, k, 1))
        Store(*s, DblMatrix::View(values.Data(), k, std::max(k, 1), 1), false);
    if (v && Shape(*v, n, k))
        Store(*v, rightT, true);
    Converged(status);
    return OwnedResult(u);
}

ObjectRef SVDFullForm(ExprNode& node)
{
    Argument a(node, 0);
    if (!CheckSource(a))
        return ObjectRef{};
    BaseMatrix& source = *a.Matrix();
    DblMatrix w = WorkingCopy(source, false);
    if (ErrorCode() != 0 || !CheckNoNA(w))
        return ObjectRef{};
    const int m = w.Rows();
    const int n = w.Cols();
    const int k = std::min(m, n);
    auto* u = new Matrix(m, m, true);
    if (ErrorCode() != 0)
        return OwnedResult(u);

    const int count = node.ChildCount();
    Argument sArg;
    Argument vArg;
    BaseMatrix* sigma = nullptr;
    BaseMatrix* v = nullptr;
    if (count >= 2 && !(sigma = Output(node, 1, sArg, [](int kind) { return kind == kTypeMatrix; },
                                       "- Matrix object required for singular values output")))
        return OwnedResult(u);
    const auto vKinds = [n](int kind) { return kind == kTypeMatrix || (n == 1 && kind == kTypeVector); };
    if (count >= 3 && !(v = Output(node, 2, vArg, vKinds)))
        return OwnedResult(u);

    DblVector values;
    DblMatrix left;
    DblMatrix rightT;
    const int status = SVDFull(w, values, left, rightT, false);
    if (status < 0 || ErrorCode() != 0)
        return OwnedResult(u);
    Store(*u, left, false);
    if (sigma && Shape(*sigma, m, n)) {
        DblMatrix sv(*sigma);
        for (int i = 0; i < k; ++i)
            sv(i, i) = values[i];
        sigma->Touch();
    }
    if (v && Shape(*v, n, n))
        Store(*v, rightT, true);
    Converged(status);
    return OwnedResult(u);
}

} // namespace

ObjectRef EvalDecompositionFunctionsFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kLU:
        return LU(node);
    case kQR:
        return QR(node);
    case kSVD:
        return SVD(node);
    case kSVDFull:
        return SVDFullForm(node);
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallDecompositionFunctions()
{
    InstallFunctionFamily(FunctionFamily::MatrixDecompositions, &EvalDecompositionFunctionsFamily);
}
