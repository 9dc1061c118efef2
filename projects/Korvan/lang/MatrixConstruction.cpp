// The matrix construction functions of expression trees: argument
// counting, sizes, the new object of the member's kind and its fill.
#include "MatrixConstruction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "Matrix.h"
#include "MatrixObject.h"
#include "RandomGenerators.h"
#include "SymMatrix.h"
#include "Vector.h"

namespace {

constexpr int kErrVectorLength = 3103; // "Vector length must be positive."

enum Code : int {
    kCommute = 1526,
    kDuplic = 1550,
    kDuplicInv = 1551,
    kElimin = 1563,
    kFill = 1571,
    kFilledMatrix = 1572,
    kFilledSym = 1573,
    kFilledRowVector = 1574,
    kFilledVector = 1575,
    kIdentity = 1584,
    kMRnd = 1603,
    kMNRnd = 1604,
    kOnes = 1614,
    kSeq = 1632,
    kSeqM = 1633,
    kUnitVector = 1649,
    kZeros = 1652,
};

// @FILL takes at most this many values.
constexpr int kMaxFillValues = 96;

// A size argument truncated toward zero. A missing argument is 0; NA is a
// size error and a magnitude beyond int the size bound's error, so that no
// undefined conversion is ever made.
int SizeArgument(ExprNode& node, int i)
{
    const double x = node.ArgNumber(i, 0.0, 0);
    if (ErrorCode() != 0)
        return 0;
    if (ISNA(x)) {
        SetError(kMatErrSize);
        return 0;
    }
    const double whole = std::trunc(x);
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min()) {
        SetError(kMatErrTooLarge);
        return 0;
    }
    return static_cast<int>(whole);
}

// A product of sizes that must fit the int dimensions of the matrix
// objects; error 1769 and 0 beyond them.
int CheckedProduct(int64_t value)
{
    if (value > std::numeric_limits<int>::max()) {
        SetError(kMatErrTooLarge);
        return 0;
    }
    return static_cast<int>(value);
}

// The 0-based position of lower-triangle element (p, q), q <= p, of order
// n when the triangle is stacked column by column.
int64_t VechPosition(int64_t p, int64_t q, int64_t n) { return p + n * q - q * (q + 1) / 2; }

// Element (row, col) of a dense matrix, stored by columns.
double& At(Matrix& m, int64_t row, int64_t col) { return m.Values()[col * m.RowCount() + row]; }

// K (mn x mn) with K vec(A) = vec(A') for an m x n matrix A, vec stacking
// columns: A(i, j) sits at i + j m of vec(A) and at j + i n of vec(A').
void FillCommutation(Matrix& k, int m, int n)
{
    for (int64_t i = 0; i < m; ++i)
        for (int64_t j = 0; j < n; ++j)
            At(k, i * n + j, i + j * m) = 1.0;
}

// D (n^2 x n(n+1)/2) with D vech(A) = vec(A) for symmetric A.
void FillDuplication(Matrix& d, int n)
{
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j)
            At(d, j + n * i, VechPosition(std::max(i, j), std::min(i, j), n)) = 1.0;
}

// The Moore-Penrose inverse of the duplication matrix: an off-diagonal
// element of vech(A) is the mean of its two places in vec(A).
void FillDuplicationInverse(Matrix& d, int n)
{
    for (int64_t i = 0; i < n; ++i)
        for (int64_t j = 0; j < n; ++j)
            At(d, VechPosition(std::max(i, j), std::min(i, j), n), j + n * i) = i == j ? 1.0 : 0.5;
}

// L (n(n+1)/2 x n^2) with L vec(A) = vech(A).
void FillElimination(Matrix& l, int n)
{
    for (int64_t q = 0; q < n; ++q)
        for (int64_t p = q; p < n; ++p)
            At(l, VechPosition(p, q, n), q * n + p) = 1.0;
}

// The filled and structured members (one or two sizes and a value).
ObjectRef Filled(ExprNode& node)
{
    const int count = node.ChildCount();
    if (count > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    int code = node.code;
    int n = SizeArgument(node, 0);
    int second = 0;
    double x = 0.0;
    switch (code) {
    case kFilledMatrix:
        second = SizeArgument(node, 1);
        x = node.ArgNumber(2, 0.0, 0);
        break;
    case kOnes:
    case kZeros:
        if (count > 2) {
            SetError(kErrTooManyArguments);
            return ObjectRef{};
        }
        second = SizeArgument(node, 1);
        x = code == kOnes ? 1.0 : 0.0;
        code = second != 0 ? kFilledMatrix : kFilledVector;
        break;
    case kCommute:
        second = SizeArgument(node, 1);
        if (ErrorCode() == 0 && (n < 1 || second < 1))
            SetError(kMatErrSize);
        break;
    case kDuplic:
    case kDuplicInv:
    case kElimin:
        if (ErrorCode() == 0 && n < 1)
            SetError(kMatErrSize);
        break;
    default:
        if (count > 2) {
            SetError(kErrTooManyArguments);
            return ObjectRef{};
        }
        // Read for @IDENTITY too, where it has no effect.
        x = node.ArgNumber(1, 0.0, 0);
        break;
    }
    if (ErrorCode() != 0)
        return ObjectRef{};

    const int64_t square = int64_t{n} * n;
    const int64_t half = int64_t{n} * (n + 1) / 2;
    switch (code) {
    case kFilledMatrix: {
        auto* m = new Matrix(second, n, false);
        if (ErrorCode() == 0)
            m->Fill(x);
        return OwnedResult(m);
    }
    case kFilledSym: {
        auto* s = new TriangularMatrix(n);
        if (ErrorCode() == 0)
            s->Fill(x);
        return OwnedResult(s);
    }
    case kFilledVector:
    case kFilledRowVector: {
        auto* v = new Vector(n, code == kFilledVector ? Vector::kColumn : Vector::kRow, false);
        if (ErrorCode() == 0)
            v->Fill(x);
        return OwnedResult(v);
    }
    case kIdentity: {
        auto* s = new TriangularMatrix(n);
        if (ErrorCode() == 0 && n > 0)
            s->PackedIdentity(n);
        return OwnedResult(s);
    }
    case kUnitVector: {
        // Element x of a column of n; an index outside 1..n is refused by
        // the vector (error 119) and nothing is written.
        if (n < 1) {
            SetError(kMatErrNonPositive);
            return ObjectRef{};
        }
        const double index = std::trunc(x);
        if (ISNA(index) || index < 1 || index > n) {
            SetError(kMatErrIndexRange);
            return ObjectRef{};
        }
        auto* v = new Vector(n, Vector::kColumn, true);
        if (ErrorCode() == 0)
            v->MakeUnitVector(n, static_cast<int>(index));
        return OwnedResult(v);
    }
    case kCommute: {
        const int order = CheckedProduct(int64_t{n} * second);
        if (ErrorCode() != 0)
            return ObjectRef{};
        auto* k = new Matrix(order, order, true);
        if (ErrorCode() == 0)
            FillCommutation(*k, n, second);
        return OwnedResult(k);
    }
    case kDuplic:
    case kDuplicInv:
    case kElimin: {
        const int rows = CheckedProduct(code == kDuplic ? square : half);
        const int cols = CheckedProduct(code == kDuplic ? half : square);
        if (ErrorCode() != 0)
            return ObjectRef{};
        auto* m = new Matrix(cols, rows, true);
        if (ErrorCode() == 0) {
            if (code == kDuplic)
                FillDuplication(*m, n);
            else if (code == kDuplicInv)
                FillDuplicationInverse(*m, n);
            else
                FillElimination(*m, n);
        }
        return OwnedResult(m);
    }
    default:
        SetErrorText(kMatErrInternal, vstring(), vstring("(invalid object passed to CreateFilled)"));
        return ObjectRef{};
    }
}

// @FILL: a column of the listed values.
ObjectRef FillList(ExprNode& node)
{
    const int k = node.ChildCount();
    if (k > kMaxFillValues) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    auto* v = new Vector(k, Vector::kColumn, true);
    for (int j = 0; j < k && ErrorCode() == 0; ++j) {
        const double x = node.ArgNumber(j, 0.0, 1);
        if (ErrorCode() == 0)
            v->Values()[j] = x;
    }
    return OwnedResult(v);
}

// @MRND, @MNRND: draws of the thread's current generator, column by
// column, each column top to bottom (the storage order).
ObjectRef RandomMatrix(ExprNode& node)
{
    if (node.ChildCount() > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    const int n = SizeArgument(node, 0);
    const int m = SizeArgument(node, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    BaseMatrix* made = m != 0 ? static_cast<BaseMatrix*>(new Matrix(m, n, false))
                              : static_cast<BaseMatrix*>(new Vector(n, Vector::kColumn, false));
    if (ErrorCode() == 0) {
        RndGen& generator = CurrentRndGen();
        const bool normal = node.code == kMNRnd;
        double* e = made->Values();
        const int count = made->GetElementCount();
        for (int i = 0; i < count; ++i)
            e[i] = normal ? generator.Normal() : generator.Uniform();
        made->Touch();
    }
    return OwnedResult(made);
}

// @SEQ (s, s + d, s + 2d, ...) and @SEQM (s, sf, sf^2, ...).
ObjectRef Sequence(ExprNode& node)
{
    const int count = node.ChildCount();
    if (count < 3) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    if (count > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    const double s = node.ArgNumber(0, 0.0, 1);
    const double step = node.ArgNumber(1, 0.0, 1);
    const int n = SizeArgument(node, 2);
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (n < 1) {
        SetError(kErrVectorLength);
        return ObjectRef{};
    }
    auto* v = new Vector(n, Vector::kColumn, false);
    if (ErrorCode() == 0) {
        double* e = v->Values();
        e[0] = s;
        // Each arithmetic term from its index, so that no rounding error
        // accumulates along the sequence.
        for (int i = 1; i < n; ++i)
            e[i] = node.code == kSeq ? i * step + s : step * e[i - 1];
        v->Touch();
    }
    return OwnedResult(v);
}

} // namespace

ObjectRef EvalMatrixConstructionFamily(ExprNode& node)
{
    if (ErrorCode() != 0 || RequireCurrentPage(true, true) != 0)
        return ObjectRef{};
    switch (node.code) {
    case kFill:
        return FillList(node);
    case kMRnd:
    case kMNRnd:
        return RandomMatrix(node);
    case kSeq:
    case kSeqM:
        return Sequence(node);
    default:
        return Filled(node);
    }
}

void InstallMatrixConstruction() { InstallFunctionFamily(FunctionFamily::MatrixConstruction, &EvalMatrixConstructionFamily); }
