// The pseudo-inverse, linear solve and sweep functions of expression
// trees: argument rules, the copies the results are made from, and the
// routing to the decompositions of the matrix objects and the sweep
// kernels.
#include "PseudoInverseSolve.h"

#include <cmath>
#include <memory>
#include <utility>

#include "DblMatrix.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "IndexRange.h"
#include "Matrix.h"
#include "MatrixDecompositions.h"
#include "MatrixOperands.h"
#include "ObjectTypes.h"
#include "PackedSym.h"
#include "SweepOperator.h"
#include "SymMatrix.h"
#include "SymMatrixSolves.h"
#include "TextFormatting.h"
#include "TypeErrors.h"
#include "Vector.h"

namespace {

enum Code : int {
    kCodePseudoInverse = 1602, // @PINVERSE
    kCodeReverseSweep = 1630,  // @RSWEEP
    kCodeSolveSystem = 1636,   // @SOLVESYSTEM
    kCodeSweep = 1645,         // @SWEEP
};

constexpr int kErrSizeMismatch = 16;
constexpr int kErrIndexRange = 119;
constexpr int kErrDivisionByZero = 66;
constexpr int kErrSolveNeedsMatrix = 202;  // "Solve requires a matrix"
constexpr int kErrNotAValidObject = 225;   // "is not a"
constexpr int kErrNAInMatrix = 265;
constexpr int kErrNotAnInteger = 288;      // "supplied where an integer is needed ..."
constexpr int kErrNegativeArgument = 603;  // "Positive or non-negative argument ..."
constexpr int kErrUnexpectedType = kErrTextOnly;

// An owned or borrowed argument released when the evaluation ends, however
// it ends.
class HeldArgument {
public:
    HeldArgument() = default;
    HeldArgument(const HeldArgument&) = delete;
    HeldArgument& operator=(const HeldArgument&) = delete;
    ~HeldArgument() { ReleaseObjectRef(ref); }

    // Child i evaluated (required); false with the error pending.
    bool Evaluate(ExprNode& node, int i)
    {
        ReleaseObjectRef(ref);
        ref = node.EvalArg(i, 1);
        if (ErrorCode() == 0 && !ref.target)
            SetError(kErrEvalInternal);
        return ErrorCode() == 0;
    }
    int Kind() const { return ref.target ? ref.target->TypeCode() : 0; }

    ObjectRef ref;
};

// The report of an argument of a kind the function does not take: the
// kind, the object's name in double quotes (none for a string value), and
// the kind expected.
void RaiseArgumentKindError(const ObjectRef& ref, int expectedKind)
{
    const int kind = ref.target ? ref.target->TypeCode() : 0;
    vstring name;
    if (ref.target && kind != kTypeStringObject && !ref.target->NameString().isNull()) {
        name = "\"";
        name += ref.target->NameString();
        name += "\"";
    }
    RaiseTypeError(kOpExpectedArgument, kind, expectedKind, name, vstring());
}

ObjectRef Owned(nobject* made)
{
    ObjectRef result;
    SetObjectRef(result, made, 1);
    return result;
}

// ---- @PINVERSE ----

ObjectRef PseudoInverse(ExprNode& node)
{
    const int given = node.ChildCount();
    if (given == 0 || given > 2) {
        SetErrorText(given == 0 ? kErrMoreArguments : kErrTooManyArguments, vstring(),
                     vstring("in Moore-Penrose inverse"));
        return ObjectRef{};
    }
    HeldArgument a;
    if (!a.Evaluate(node, 0))
        return ObjectRef{};
    const int kind = a.Kind();
    auto* source = dynamic_cast<BaseMatrix*>(a.ref.target);
    if (!source || (kind != kTypeSym && kind != kTypeMatrix && kind != kTypeVector)) {
        vstring name("\"");
        name += a.ref.target->NameString();
        name += "\"";
        SetErrorText(kErrNotAValidObject, name, vstring("valid object for computing a Moore-Penrose inverse."));
        return ObjectRef{};
    }
    if (source->CheckNoNA() != 0)
        return ObjectRef{};

    // Without a tolerance a sym keeps the eigenvalues down to machine
    // precision relative to n times the largest; a matrix uses the default
    // rule of its singular values.
    double tol = MachineEpsilon();
    bool useDefault = true;
    if (given == 2) {
        HeldArgument t;
        if (!t.Evaluate(node, 1))
            return ObjectRef{};
        if (t.Kind() != kTypeScalar) {
            RaiseArgumentKindError(t.ref, kTypeScalar);
            return ObjectRef{};
        }
        tol = node.ArgNumber(1, -1.0, 1);
        if (ErrorCode() != 0)
            return ObjectRef{};
        useDefault = false;
    }

    if (kind == kTypeSym) {
        auto& sym = *dynamic_cast<TriangularMatrix*>(source);
        auto result = std::make_unique<TriangularMatrix>(sym.Order());
        if (ErrorCode() == 0)
            SymPseudoInverse(sym, *result, tol, false);
        return ErrorCode() == 0 ? Owned(result.release()) : ObjectRef{};
    }
    auto result = std::make_unique<Matrix>(1, 1, true);
    if (ErrorCode() == 0)
        ::PseudoInverse(*source, *result, tol, useDefault);
    return ErrorCode() == 0 ? Owned(result.release()) : ObjectRef{};
}

// ---- @SOLVESYSTEM ----

ObjectRef SolveSystem(ExprNode& node)
{
    if (node.ChildCount() > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    HeldArgument a;
    HeldArgument b;
    if (!a.Evaluate(node, 0) || !b.Evaluate(node, 1))
        return ObjectRef{};
    auto* matrix = dynamic_cast<BaseMatrix*>(a.ref.target);
    if (!matrix || (a.Kind() != kTypeSym && a.Kind() != kTypeMatrix)) {
        SetError(kErrSolveNeedsMatrix);
        return ObjectRef{};
    }
    if (matrix->CheckNoNA() != 0)
        return ObjectRef{};
    auto* rhs = dynamic_cast<BaseMatrix*>(b.ref.target);
    if (!rhs || b.Kind() < kTypeVector || b.Kind() > kTypeLink) {
        SetError(kErrSolveNeedsMatrix);
        return ObjectRef{};
    }
    if (rhs->CheckNoNA() != 0)
        return ObjectRef{};
    if (b.Kind() != kTypeVector && b.Kind() != kTypeCoef) {
        // Series and links are vectors of observations, not of unknowns.
        SetError(205); // "Dot, diagonal, and solve require a vector argument"
        return ObjectRef{};
    }
    auto x = std::make_unique<Vector>(matrix->RowCount(), Vector::kColumn, true);
    if (ErrorCode() != 0)
        return ObjectRef{};
    // The solve takes its right-hand side as a plain vector: a coefficient
    // vector is handed over as a copy of its values.
    std::unique_ptr<Vector> plain;
    object* right = rhs;
    if (b.Kind() == kTypeCoef) {
        plain = std::make_unique<Vector>(static_cast<object&>(*rhs));
        if (ErrorCode() != 0)
            return ObjectRef{};
        right = plain.get();
    }
    Solve(*matrix, *right, *x);
    return ErrorCode() == 0 ? Owned(x.release()) : ObjectRef{};
}

// ---- @SWEEP and @RSWEEP ----

// Child i as an integer: a scalar, or a text holding a number, whose value
// is a whole number. False with the error pending.
bool IntegerArgument(ExprNode& node, int i, int& value)
{
    HeldArgument held;
    if (!held.Evaluate(node, i))
        return false;
    const int kind = held.Kind();
    if (kind != kTypeScalar && kind != kTypeStringObject && kind != kTypeStringObj) {
        RaiseTypeError(kOpFunctionArgument, kind, kTypeScalar, vstring(), vstring());
        return false;
    }
    const double x = ResultToNumber(held.ref);
    if (ErrorCode() != 0)
        return false;
    if (ISNA(x) || x != std::trunc(x) || std::fabs(x) > 2147483647.0) {
        SetErrorText(kErrNotAnInteger, ISNA(x) ? vstring("NA") : vstring(FormatNumberText(x, "g.12")), vstring());
        return false;
    }
    value = static_cast<int>(x);
    return true;
}

ObjectRef SweepMatrix(ExprNode& node, BaseMatrix& m, int i, bool reverse)
{
    int j = 0;
    if (!IntegerArgument(node, 2, j))
        return ObjectRef{};
    if (i < 1 || i > m.RowCount() || j < 1 || j > m.ColumnCount()) {
        SetError(kErrIndexRange);
        return ObjectRef{};
    }
    auto result = std::make_unique<Matrix>(static_cast<object&>(m));
    if (ErrorCode() != 0)
        return ObjectRef{};
    DblMatrix view = DenseView(*result);
    if (!PivotStep(view, i - 1, j - 1, reverse, nullptr, nullptr, nullptr)) {
        SetError(kErrDivisionByZero);
        return ObjectRef{};
    }
    result->Touch();
    return ErrorCode() == 0 ? Owned(result.release()) : ObjectRef{};
}

ObjectRef SweepSym(ExprNode& node, TriangularMatrix& s, int i)
{
    int j = i;
    if (node.ChildCount() == 3 && !IntegerArgument(node, 2, j))
        return ObjectRef{};
    if (i > j)
        std::swap(i, j);
    const int n = s.Order();
    if (i < 1 || j > n) {
        SetError(kErrIndexRange);
        return ObjectRef{};
    }
    auto result = std::make_unique<TriangularMatrix>(static_cast<object&>(s));
    if (ErrorCode() != 0)
        return ObjectRef{};
    PackedSym view = PackedView(*result);
    if (SweepRange(view, IndexRange{i - 1, j - 1, 1}, false, nullptr, nullptr) != 0) {
        SetError(kErrDivisionByZero);
        return ObjectRef{};
    }
    result->Touch();
    return ErrorCode() == 0 ? Owned(result.release()) : ObjectRef{};
}

ObjectRef Sweep(ExprNode& node)
{
    if (node.ChildCount() > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    HeldArgument first;
    if (!first.Evaluate(node, 0))
        return ObjectRef{};
    const int kind = first.Kind();
    if (kind != kTypeSym && kind != kTypeMatrix && kind != kTypeVector) {
        SetErrorText(kErrUnexpectedType, vstring("Unexpected argument type"), vstring());
        return ObjectRef{};
    }
    int i = 0;
    if (!IntegerArgument(node, 1, i))
        return ObjectRef{};
    if (kind == kTypeSym)
        return SweepSym(node, *dynamic_cast<TriangularMatrix*>(first.ref.target), i);
    return SweepMatrix(node, *dynamic_cast<BaseMatrix*>(first.ref.target), i, node.code == kCodeReverseSweep);
}

} // namespace

ObjectRef EvalPseudoInverseSolveFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    switch (node.code) {
    case kCodePseudoInverse:
        return PseudoInverse(node);
    case kCodeSolveSystem:
        return SolveSystem(node);
    case kCodeSweep:
    case kCodeReverseSweep:
        return Sweep(node);
    default:
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
}

void InstallPseudoInverseSolve()
{
    InstallFunctionFamily(FunctionFamily::PseudoInverseSolve, &EvalPseudoInverseSolveFamily);
}
