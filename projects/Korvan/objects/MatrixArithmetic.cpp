// The operators and element-wise functions of the matrix objects. The
// products and sums go through the dense and packed kernels; the NA rules
// of the element-wise division, product and comparisons are applied here.

#include "MatrixArithmetic.h"

#include <cmath>
#include <memory>
#include <utility>

#include "DblArray.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "MatrixAlgebra.h"
#include "MatrixAssignment.h"
#include "MatrixOperands.h"
#include "ObjectTypes.h"
#include "PackedKernels.h"
#include "Sample.h"
#include "ScalarFunctionCodes.h"
#include "StridedKernels.h"
#include "Vector.h"

namespace {

// An operand read as a matrix: the object itself, or a converted copy that
// goes when the operation ends.
struct Operand {
    BaseMatrix* matrix = nullptr;
    std::unique_ptr<BaseMatrix> owned;

    Operand(object& source, bool convertSymmetric)
    {
        matrix = AsMatrix(source, convertSymmetric);
        if (matrix && matrix != dynamic_cast<BaseMatrix*>(&source))
            owned.reset(matrix);
    }
};

// The operator-type error of an operator applied to two kinds: the first
// kind's keyword (capitalised) before the message, the second's (lower
// case) after it; '-' names them the other way round. Operators without
// such an error set nothing.
void ReportOperatorKinds(char op, int kindA, int kindB)
{
    int code = 0;
    switch (op) {
    case '*':
        code = 172; // "multiplied by"
        break;
    case '+':
        code = 170; // "added to"
        break;
    case '-':
        code = 171; // "subtracted from"
        std::swap(kindA, kindB);
        break;
    default:
        return;
    }
    vstring before = TypeKeyword(kindA, false);
    vstring after = TypeKeyword(kindB, false);
    before.capitalize();
    after.lwr();
    SetErrorText(code, before, after);
}

// The object an element-wise scalar operation works on: the object itself
// when it is its own target, an unnamed copy of a matrix-shaped object, or
// a new Matrix converted from anything else. Null with the error pending.
BaseMatrix* WorkObject(object& self, BaseMatrix* target)
{
    auto* matrix = dynamic_cast<BaseMatrix*>(&self);
    if (matrix && self.TypeCode() >= kTypeSym) {
        if (target == matrix)
            return matrix;
        auto* copy = dynamic_cast<BaseMatrix*>(matrix->CopyTo(nullptr));
        if (ErrorCode()) {
            delete copy;
            return nullptr;
        }
        return copy;
    }
    auto* converted = new Matrix();
    AssignFrom(*converted, &self, true, nullptr, 0, 0, true);
    if (ErrorCode()) {
        delete converted;
        return nullptr;
    }
    return converted;
}

// Hands the worked object on: answered itself without a target or when it
// is the target, else assigned to the target (resizing allowed) and freed.
BaseMatrix* FinishWork(BaseMatrix* work, BaseMatrix* target)
{
    work->Touch();
    if (!target || target == work)
        return work;
    AssignFrom(*target, work, true, nullptr, 0, 0, true);
    delete work;
    return ErrorCode() ? nullptr : target;
}

// The last step of BinaryOp and CompareElements: a result that is not the
// target is assigned to the target without resizing and freed.
BaseMatrix* DeliverResult(BaseMatrix* result, bool resultIsNew, BaseMatrix* target)
{
    if (ErrorCode()) {
        if (resultIsNew)
            delete result;
        return nullptr;
    }
    result->Touch();
    if (result == target || !target)
        return result;
    AssignFrom(*target, result, false, nullptr, 0, 0, true);
    if (resultIsNew)
        delete result;
    return ErrorCode() ? nullptr : target;
}

bool SameShape(const BaseMatrix& a, const BaseMatrix& b)
{
    return a.RowCount() == b.RowCount() && a.ColumnCount() == b.ColumnCount();
}

// A new zero object for a result of rows x cols: a vector when either is
// 1 (a column vector when cols is 1), else a matrix.
BaseMatrix* NewFullResult(int rows, int cols)
{
    if (rows == 1 || cols == 1)
        return new Vector(rows > cols ? rows : cols, cols == 1 ? Vector::kColumn : Vector::kRow, true);
    return new Matrix(cols, rows, true);
}

// Makes the result hold rows x cols (order rows for a symmetric one): 1
// when it does, else 0 with an error pending.
bool FitResult(BaseMatrix& result, int rows, int cols)
{
    if (auto* sym = dynamic_cast<TriangularMatrix*>(&result))
        sym->PackedResize(rows, 0.0, false);
    else
        result.Resize(cols, rows, 0.0, false);
    if (ErrorCode())
        return false;
    if (result.RowCount() != rows || result.ColumnCount() != cols) {
        SetError(kMatErrSizesDiffer);
        return false;
    }
    return true;
}

// Whether the object stores n elements; else error 127.
bool HasCount(const BaseMatrix& m, int n)
{
    if (m.GetElementCount() == n)
        return true;
    SetError(kMatErrSizesDiffer);
    return false;
}

// Whether work on `operand` may go ahead: no error is pending and it stores
// n elements (else error 127).
bool ReadyWith(const BaseMatrix& operand, int n) { return !ErrorCode() && HasCount(operand, n); }

double SignFactor(int sign) { return sign == 1 ? 1.0 : -1.0; }

bool BothNA(double x, double y) { return ISNA(x) && ISNA(y); }

double CompareValue(int code, double x, double y)
{
    const bool naX = ISNA(x);
    const bool naY = ISNA(y);
    switch (code) {
    case kFnEeqna:
        return BothNA(x, y) ? 1.0 : (naX || naY) ? 0.0 : (x == y ? 1.0 : 0.0);
    case kFnEneqna:
        return BothNA(x, y) ? 0.0 : (naX || naY) ? 1.0 : (x != y ? 1.0 : 0.0);
    default:
        break;
    }
    if (naX || naY)
        return kNaValue;
    switch (code) {
    case kFnEeq:
        return x == y ? 1.0 : 0.0;
    case kFnEge:
        return x >= y ? 1.0 : 0.0;
    case kFnEgt:
        return x > y ? 1.0 : 0.0;
    case kFnEle:
        return x <= y ? 1.0 : 0.0;
    case kFnElt:
        return x < y ? 1.0 : 0.0;
    case kFnEmin:
        return x < y ? x : y;
    case kFnEmax:
        return y < x ? x : y;
    case kFnEneq:
        return x != y ? 1.0 : 0.0;
    default:
        return kNaValue;
    }
}

} // namespace

bool IsMatrixLikeKind(int kind)
{
    return kind == kTypeMatrix || kind == kTypeVector || kind == kTypeCoef || kind == kTypeLink;
}

BaseMatrix* AsMatrix(object& source, bool convertSymmetric)
{
    if (ErrorCode())
        return nullptr;
    const int kind = source.TypeCode();
    auto* matrix = dynamic_cast<BaseMatrix*>(&source);
    if (matrix && (IsMatrixLikeKind(kind) || (kind == kTypeSym && !convertSymmetric)))
        return matrix;
    auto* converted = new Matrix();
    AssignFrom(*converted, &source, true, nullptr, 0, 0, true);
    if (ErrorCode()) {
        delete converted;
        return nullptr;
    }
    return converted;
}

// ---- a scalar operand ----

BaseMatrix* ScalarOp(object& self, double x, BaseMatrix* target, char op)
{
    if (ErrorCode())
        return nullptr;
    BaseMatrix* work = WorkObject(self, target);
    if (!work)
        return nullptr;
    const int n = work->GetElementCount();
    double* e = work->Values();
    switch (op) {
    case '*':
        VecScaleTo(n, x, e, 1, e, 1);
        break;
    case '+':
        VecAddScalar(n, x, e, 1);
        break;
    case '-':
        VecAddScalar(n, -x, e, 1);
        break;
    case '/':
        for (int i = 0; i < n; ++i)
            e[i] /= x;
        break;
    default:
        break;
    }
    return FinishWork(work, target);
}

BaseMatrix* Reciprocal(object& self, BaseMatrix* target)
{
    if (ErrorCode())
        return nullptr;
    BaseMatrix* work = WorkObject(self, target);
    if (!work)
        return nullptr;
    const int n = work->GetElementCount();
    double* e = work->Values();
    for (int i = 0; i < n; ++i)
        e[i] = ISNA(e[i]) || e[i] == 0.0 ? kNaValue : 1.0 / e[i];
    return FinishWork(work, target);
}

// ---- two matrix operands ----

BaseMatrix* BinaryOp(object& a, object* b, BaseMatrix* target, char op)
{
    if (ErrorCode() || !b)
        return nullptr;
    const int kindA = a.TypeCode();
    const int kindB = b->TypeCode();
    const bool product = op == '*';
    const bool convert = product || kindA != kindB;
    Operand first(a, convert);
    Operand second(*b, convert);
    if (!first.matrix || !second.matrix) {
        ClearError();
        ReportOperatorKinds(op, kindA, kindB);
        return nullptr;
    }
    BaseMatrix& A = *first.matrix;
    BaseMatrix& B = *second.matrix;
    const int rows = A.RowCount();
    const int cols = B.ColumnCount();
    if (product ? A.ColumnCount() != B.RowCount() : !SameShape(A, B)) {
        SetError(kMatErrSizesDiffer);
        return nullptr;
    }

    const bool bothSym = A.TypeCode() == kTypeSym && B.TypeCode() == kTypeSym;
    const bool anyMatrixLike = IsMatrixLikeKind(A.TypeCode()) || IsMatrixLikeKind(B.TypeCode());
    const bool isOperand = target && (target == &a || target == b || target == &A || target == &B);
    BaseMatrix* result = nullptr;
    bool resultIsNew = false;
    if (target && ((IsMatrixLikeKind(target->TypeCode()) && anyMatrixLike) ||
                   (target->TypeCode() == kTypeSym && !product && bothSym))) {
        if (!isOperand) {
            if (!FitResult(*target, rows, cols))
                return nullptr;
            result = target;
        } else if (!product) {
            result = target;
        }
    }
    if (!result) {
        result = !product && bothSym ? new TriangularMatrix(rows) : NewFullResult(rows, cols);
        resultIsNew = true;
        if (ErrorCode())
            return DeliverResult(result, true, target);
    }

    double* r = result->Values();
    const double* x = A.Values();
    const double* y = B.Values();
    const int n = A.GetElementCount();
    switch (op) {
    case '*':
        DenseGemm('N', 'N', rows, cols, A.ColumnCount(), 1.0, x, rows, y, B.RowCount(), 0.0, r, rows);
        break;
    case '+':
        VecAdd(n, x, 1, y, 1, r, 1);
        break;
    case '-':
        VecSub(n, x, 1, y, 1, r, 1);
        break;
    case '#':
        for (int i = 0; i < n; ++i)
            r[i] = ISNA(y[i]) || y[i] == 0.0 ? kNaValue : x[i] / y[i];
        break;
    case '$':
        for (int i = 0; i < n; ++i)
            r[i] = ISNA(x[i]) || ISNA(y[i]) ? kNaValue : x[i] * y[i];
        break;
    default:
        break;
    }
    return DeliverResult(result, resultIsNew, target);
}

BaseMatrix* CompareElements(object& a, object& b, int code, BaseMatrix* target)
{
    if (ErrorCode())
        return nullptr;
    Operand first(a, false);
    Operand second(b, false);
    if (!first.matrix || !second.matrix) {
        // The element functions have no operator-type error.
        ClearError();
        return nullptr;
    }
    BaseMatrix& A = *first.matrix;
    BaseMatrix& B = *second.matrix;
    if (!SameShape(A, B)) {
        SetError(kMatErrSizesDiffer);
        return nullptr;
    }
    const int kind = A.TypeCode();
    if (kind != B.TypeCode()) {
        SetError(18); // "Objects are of different type"
        return nullptr;
    }
    const int rows = A.RowCount();
    const int cols = A.ColumnCount();
    const bool isOperand = target && (target == &a || target == &b || target == &A || target == &B);
    BaseMatrix* result = nullptr;
    bool resultIsNew = false;
    if (target && !isOperand && IsMatrixLikeKind(target->TypeCode()) && IsMatrixLikeKind(kind)) {
        if (!FitResult(*target, rows, cols))
            return nullptr;
        result = target;
    } else {
        if (kind == kTypeSym)
            result = new TriangularMatrix(rows);
        else if (kind == kTypeVector || kind == kTypeCoef)
            result = new Vector(rows * cols, cols == 1 ? Vector::kColumn : Vector::kRow, true);
        else
            result = new Matrix(cols, rows, true);
        resultIsNew = true;
        if (ErrorCode())
            return DeliverResult(result, true, target);
    }
    double* r = result->Values();
    const double* x = A.Values();
    const double* y = B.Values();
    const int n = A.GetElementCount();
    for (int i = 0; i < n; ++i)
        r[i] = CompareValue(code, x[i], y[i]);
    return DeliverResult(result, resultIsNew, target);
}

// ---- in-place updates ----

void Negate(BaseMatrix& m)
{
    if (ErrorCode())
        return;
    VecNegate(m.GetElementCount(), m.Values(), 1, m.Values(), 1);
    m.Touch();
}

void Scale(BaseMatrix& m, double x)
{
    if (ErrorCode())
        return;
    VecScaleTo(m.GetElementCount(), x, m.Values(), 1, m.Values(), 1);
    m.Touch();
}

void AddInPlace(BaseMatrix& m, BaseMatrix& b, int sign)
{
    const int n = m.GetElementCount();
    if (!ReadyWith(b, n))
        return;
    VecAxpy(n, SignFactor(sign), b.Values(), 1, m.Values(), 1);
    m.Touch();
}

void AddTransposedInPlace(Matrix& m, BaseMatrix& b, int sign, bool transposed)
{
    if (ErrorCode())
        return;
    FullOperand full(b);
    if (!full.get())
        return;
    const int rows = m.RowCount();
    const int cols = m.ColumnCount();
    const int bRows = transposed ? full->ColumnCount() : full->RowCount();
    const int bCols = transposed ? full->RowCount() : full->ColumnCount();
    if (bRows != rows || bCols != cols) {
        SetError(kMatErrSizesDiffer);
        return;
    }
    MatAxpy(transposed ? 'T' : 'N', rows, cols, SignFactor(sign), full->Values(), full->RowCount(), m.Values(),
            rows);
    m.Touch();
}

void SumInto(Matrix& m, BaseMatrix& b, Matrix& target, int sign, bool transposed)
{
    if (ErrorCode())
        return;
    if (&target != &m)
        AssignFrom(target, &m, true, nullptr, 0, 0, true);
    AddTransposedInPlace(target, b, sign, transposed);
}

void PackedSumInto(TriangularMatrix& m, TriangularMatrix& b, TriangularMatrix& target, int sign)
{
    if (ErrorCode())
        return;
    if (&target != &m)
        AssignFrom(target, &m, true, nullptr, 0, 0, true);
    AddInPlace(target, b, sign);
}

void RankOneUpdate(Matrix& m, BaseMatrix& x, BaseMatrix& y, int sign)
{
    const int rows = m.RowCount();
    const int cols = m.ColumnCount();
    if (!ReadyWith(x, rows) || !HasCount(y, cols))
        return;
    DenseGemm('N', 'T', rows, cols, 1, SignFactor(sign), x.Values(), rows, y.Values(), cols, 1.0, m.Values(),
              rows);
    m.Touch();
}

void SymRankOneUpdate(TriangularMatrix& m, BaseMatrix& x, int sign)
{
    const int n = m.Order();
    if (!ReadyWith(x, n))
        return;
    PackedSymCrossProduct('N', 'T', n, 1, SignFactor(sign), x.Values(), n, x.Values(), n, 1.0, m.Values());
    m.Touch();
}

Matrix* OuterProduct(BaseMatrix& x, BaseMatrix& y)
{
    const int n = x.GetElementCount();
    if (!ReadyWith(y, n))
        return nullptr;
    auto* result = new Matrix(n, n, false);
    if (ErrorCode()) {
        delete result;
        return nullptr;
    }
    DenseGemm('N', 'T', n, n, 1, 1.0, x.Values(), n, y.Values(), n, 0.0, result->Values(), n);
    result->Touch();
    return result;
}

BaseMatrix* Kronecker(BaseMatrix& a, object& b, Matrix* target)
{
    if (ErrorCode())
        return nullptr;
    auto* right = dynamic_cast<BaseMatrix*>(&b);
    if (!right || b.TypeCode() < kTypeSym) {
        SetError(114); // "Invalid operand for Kronecker"
        return nullptr;
    }
    FullOperand fullA(a);
    FullOperand fullB(*right);
    if (!fullA.get() || !fullB.get())
        return nullptr;
    const int rows = fullA->RowCount() * fullB->RowCount();
    const int cols = fullA->ColumnCount() * fullB->ColumnCount();
    // An operand that is also the target is read before the target changes.
    const bool targetIsOperand = target && (target == &a || target == right);
    std::unique_ptr<Matrix> made;
    Matrix* result = target;
    if (!result || targetIsOperand) {
        made = std::make_unique<Matrix>(cols, rows, false);
        result = made.get();
    } else {
        result->Resize(cols, rows, 0.0, false);
    }
    if (ErrorCode())
        return nullptr;
    DblMatrix r = DenseView(*result);
    AddKronecker(r, DenseView(*fullA), DenseView(*fullB), 1.0, 0.0);
    result->Touch();
    if (!targetIsOperand)
        return made ? made.release() : result;
    AssignFrom(*target, result, true, nullptr, 0, 0, true);
    return ErrorCode() ? nullptr : target;
}

TriangularMatrix* CovarianceToCorrelation(TriangularMatrix& s)
{
    if (ErrorCode())
        return nullptr;
    const int n = s.Order();
    auto* result = new TriangularMatrix(n);
    if (ErrorCode()) {
        delete result;
        return nullptr;
    }
    for (int j = 0; j < n; ++j) {
        for (int i = j; i < n; ++i) {
            const double scale = *s.PackedElement(i, i) * *s.PackedElement(j, j);
            *result->PackedElement(i, j) = ISNA(scale) || scale <= 0.0 ? kNaValue
                                                                        : *s.PackedElement(i, j) / std::sqrt(scale);
        }
    }
    result->Touch();
    return result;
}

void ColumnMeans(BaseMatrix& m, dblArray& array, sample& s)
{
    if (ErrorCode())
        return;
    std::shared_ptr<IntVector> observations = s.ObsIndex();
    if (!observations)
        return;
    const int count = observations->Length();
    const double divisor = s.included < 2 ? 1.0 : s.included;
    const int columns = m.ColumnCount() < array.Count() ? m.ColumnCount() : array.Count();
    const int origin = m.IndexOrigin();
    double* out = array.Values();
    for (int j = 0; j < columns; ++j) {
        double sum = 0.0;
        for (int k = 0; k < count; ++k) {
            if (const double* e = m.ElementAddress(j, (*observations)[k] - origin))
                sum += *e;
        }
        out[j] = sum / divisor;
    }
}
