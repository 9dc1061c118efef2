// Reshaping and extraction members of expression trees: argument counts
// and kinds, the integer and size checks, and the calls of the matrix
// objects' extraction operations.
#include "ReshapingFunctions.h"

#include <cmath>
#include <limits>

#include "CurrentWorkfile.h"
#include "DenseKernels.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "Matrix.h"
#include "MatrixObject.h"
#include "MatrixReshape.h"
#include "Scalar.h"
#include "SymMatrix.h"
#include "TypeErrors.h"
#include "Vector.h"

namespace {

enum Code : int {
    kColumnExtract = 1518,
    kMainDiagonal = 1577,
    kVec = 1578,
    kVech = 1579,
    kUnvech = 1580,
    kUnvec = 1581,
    kReshape = 1624,
    kRowExtract = 1625,
    kSubExtract = 1642,
};

constexpr int kErrIntegerExpected = 606; // "Integer argument expected"

using Argument = EvaluatedArgument;

// The wrong-kind report for a function argument; the empty result.
ObjectRef RefuseKind(const Argument& a, int expected)
{
    RaiseTypeError(kOpFunctionArgument, a.Kind(), expected, a.Name(), vstring());
    return ObjectRef{};
}

// A dimension argument: a scalar object holding a whole number from 1 to
// INT_MAX. False with 247 or 606 pending.
bool Dimension(const Argument& a, int& value)
{
    auto* scalar = dynamic_cast<Scalar*>(a.get());
    if (a.Kind() != kTypeScalar || !scalar) {
        RefuseKind(a, kTypeScalar);
        return false;
    }
    const double x = scalar->Value();
    if (ISNA(x) || x != std::trunc(x) || x < 1 || x > std::numeric_limits<int>::max()) {
        SetError(kErrIntegerExpected);
        return false;
    }
    value = static_cast<int>(x);
    return true;
}

// @RESHAPE (A, r [, c]) and @UNVEC (v, r [, c]).
ObjectRef Reshape(ExprNode& node)
{
    if (RequireCurrentPage(true, true) != 0)
        return ObjectRef{};
    const int count = node.ChildCount();
    if (count < 2) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    if (count > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    Argument source(node, 0, 1);
    Argument rowsArg(node, 1, 1);
    Argument colsArg(node, 2, 0);
    if (ErrorCode() != 0)
        return ObjectRef{};
    const int kind = source.Kind();
    BaseMatrix* m = source.Matrix();
    if (node.code == kUnvec) {
        if (kind != kTypeVector || !m)
            return RefuseKind(source, kTypeVector);
    } else if ((kind != kTypeMatrix && kind != kTypeVector) || !m) {
        return RefuseKind(source, kTypeMatrix);
    }
    int rows = 0;
    if (!Dimension(rowsArg, rows))
        return ObjectRef{};
    if (count == 3 && !colsArg.get())
        return RefuseKind(colsArg, kTypeScalar);
    int cols = 0;
    if (colsArg.get() && !Dimension(colsArg, cols))
        return ObjectRef{};
    const int n = m->GetElementCount();
    if (n % rows != 0 || (colsArg.get() && cols != n / rows)) {
        SetError(kMatErrSize);
        return ObjectRef{};
    }
    cols = n / rows;
    auto* result = new Matrix(cols, rows, false);
    if (ErrorCode() == 0 && n > 0) {
        MatCopy('N', rows, cols, m->Values(), rows, result->Values(), rows);
        result->Touch();
    }
    return OwnedResult(result);
}

// @UNVECH (v): the sym whose packed lower triangle is v.
ObjectRef Unvech(ExprNode& node)
{
    if (RequireCurrentPage(true, true) != 0)
        return ObjectRef{};
    if (node.ChildCount() > 1) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    Argument source(node, 0, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    BaseMatrix* v = source.Matrix();
    if (source.Kind() != kTypeVector || !v)
        return RefuseKind(source, kTypeVector);
    const int n = v->GetElementCount();
    // n = k (k + 1) / 2 for the order k; an exact root is needed.
    const double order = (std::sqrt(8.0 * n + 1.0) - 1.0) / 2.0;
    const long k = std::lround(order);
    if (k * (k + 1) / 2 != n) {
        SetError(kMatErrSize);
        return ObjectRef{};
    }
    auto* sym = new TriangularMatrix(static_cast<int>(k));
    if (ErrorCode() == 0 && n > 0) {
        MatCopy('N', n, 1, v->Values(), n, sym->Values(), n);
        sym->Touch();
    }
    return OwnedResult(sym);
}

// A 1-based position as a 0-based int; -1 (out of every range) for NA or
// a value beyond int.
int Position(double p)
{
    if (ISNA(p) || std::fabs(p) > std::numeric_limits<int>::max())
        return -1;
    return static_cast<int>(std::trunc(p)) - 1;
}

// The six extractions.
ObjectRef Extract(ExprNode& node)
{
    if (node.ChildCount() > 5) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    const double p2 = node.ArgNumber(1, 1.0, 0);
    const double p3 = node.ArgNumber(2, 1.0, 0);
    const double p4 = node.ArgNumber(3, 0.0, 0);
    const double p5 = node.ArgNumber(4, 0.0, 0);
    if (ErrorCode() != 0)
        return ObjectRef{};
    Argument source(node, 0, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    const int kind = source.Kind();
    if (kind < 36 || kind > 46) {
        RaiseTypeError(kOpFunctionArgument, kind, kTypeMatrix, source.Name(), vstring());
        return ObjectRef{};
    }
    BaseMatrix* m = source.Matrix();
    if (!m) {
        SetError(node.code == kMainDiagonal ? kMatErrBadArgument : kMatErrExtract);
        return ObjectRef{};
    }
    switch (node.code) {
    case kColumnExtract:
        return OwnedResult(GetColumn(*m, Position(p2)));
    case kRowExtract:
        return OwnedResult(GetRow(*m, Position(p2)));
    case kVec:
        return OwnedResult(Vec(*m));
    case kVech:
        return OwnedResult(Vech(*m));
    case kMainDiagonal:
        return OwnedResult(GetDiagonal(*m, nullptr));
    default: {
        // A last row or column given as 0 (or left out) means the last.
        const int r2 = p4 == 0.0 ? -1 : Position(p4);
        const int c2 = p5 == 0.0 ? -1 : Position(p5);
        const int r1 = Position(p2);
        const int c1 = Position(p3);
        if ((p4 != 0.0 && r2 < 0) || (p5 != 0.0 && c2 < 0)) {
            SetError(kMatErrIndexRange);
            return ObjectRef{};
        }
        return OwnedResult(SubMatrix(*m, c1, r1, c2, r2));
    }
    }
}

} // namespace

ObjectRef EvalReshapingFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kReshape:
    case kUnvec:
        return Reshape(node);
    case kUnvech:
        return Unvech(node);
    case kColumnExtract:
    case kRowExtract:
    case kVec:
    case kVech:
    case kMainDiagonal:
    case kSubExtract:
        return Extract(node);
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallReshapingFunctions()
{
    InstallFunctionFamily(FunctionFamily::Reshaping, &EvalReshapingFamily);
}
