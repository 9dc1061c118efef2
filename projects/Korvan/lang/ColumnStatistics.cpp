// Column statistics and matrix scalar functions of expression trees:
// argument counts, the kind of the matrix argument, the selector or the
// operation of each code, and the optional norm type or rank tolerance.
#include "ColumnStatistics.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "MatrixDecompositions.h"
#include "MatrixObject.h"
#include "MatrixReshape.h"
#include "MatrixStatistics.h"
#include "ObjectTypes.h"
#include "TypeErrors.h"
#include "Vector.h"

namespace {

// The column statistics by node code, sorted by code; the selector is the
// statistic code of ColumnStatistic.
struct ColumnMember {
    int code;
    int selector;
};

constexpr ColumnMember kColumnMembers[] = {
    {1504, kColFirst},    // @CFIRST
    {1505, kColIFirst},   // @CIFIRST
    {1506, kColILast},    // @CILAST
    {1507, kColIMax},     // @CIMAX
    {1508, kColIMin},     // @CIMIN
    {1509, kColLast},     // @CLAST
    {1510, kColMax},      // @CMAX
    {1511, kColMean},     // @CMEAN, @CMEANS
    {1512, kColMedian},   // @CMEDIAN
    {1513, kColMin},      // @CMIN
    {1514, kColNAs},      // @CNAS
    {1515, kColObs},      // @COBS
    {1531, kColProd},     // @CPROD, @CPRODS
    {1532, kColQuantile}, // @CQUANTILE
    {1534, kColStdevS},   // @CSTDEV, @CSTDEVS
    {1535, kColStdevP},   // @CSTDEVP
    {1538, kColSum},      // @CSUM, @CSUMS
    {1539, kColSumSq},    // @CSUMSQ
    {1543, kColVarS},     // @CVARS
    {1544, kColVarP},     // @CVAR, @CVARP
};

// The matrix scalar members.
enum ScalarCode : int {
    kCodeCond = 1527,       // @COND, @CONDITION
    kCodeDet = 1546,        // @DET, @DETERMINANT
    kCodeNorm = 1606,       // @NORM
    kCodeRank = 1620,       // @RANK
    kCodeIsSingular = 1634, // @ISSINGULAR
    kCodeTrace = 1647,      // @TRACE
};

const ColumnMember* ColumnMemberOf(int code)
{
    const auto* end = std::end(kColumnMembers);
    const auto* row = std::lower_bound(std::begin(kColumnMembers), end, code,
                                       [](const ColumnMember& m, int c) { return m.code < c; });
    return row != end && row->code == code ? row : nullptr;
}

bool IsScalarCode(int code)
{
    return code == kCodeCond || code == kCodeDet || code == kCodeNorm || code == kCodeRank ||
           code == kCodeIsSingular || code == kCodeTrace;
}

// The matrix argument evaluated, or an empty result with the error
// pending (a missing argument is error 214).
ObjectRef EvaluateMatrixArgument(ExprNode& node)
{
    ObjectRef x = node.EvalArg(0, 1);
    if (ErrorCode() == 0 && !x.target)
        SetError(kErrEvalInternal);
    return x;
}

void RaiseMatrixKindError(int kind, const vstring& name)
{
    RaiseTypeError(kOpFunctionArgument, kind, kTypeMatrix, name, vstring());
}

ObjectRef ColumnStatistic(ExprNode& node, const ColumnMember& member)
{
    const int given = node.ChildCount();
    const bool quantile = member.selector == kColQuantile;
    // A third argument of @CQUANTILE is accepted and has no effect.
    if (given < (quantile ? 2 : 1)) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    if (given > (quantile ? 3 : 1)) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    double p = 0.0;
    if (quantile) {
        ObjectRef pRef = node.EvalArg(1, 1);
        p = ErrorCode() == 0 ? ResultToNumber(pRef) : kNaValue;
        ReleaseObjectRef(pRef);
        if (ErrorCode() != 0)
            return ObjectRef{};
    }
    ObjectRef x = EvaluateMatrixArgument(node);
    ObjectRef result;
    if (ErrorCode() == 0) {
        const int kind = x.target->TypeCode();
        // A sym (40) has no columns of its own to summarise: it is refused
        // with the scalar and string kinds.
        auto* m = kind >= kTypeMatrix && kind <= kTypeLink ? dynamic_cast<BaseMatrix*>(x.target) : nullptr;
        if (!m) {
            RaiseMatrixKindError(kind, vstring());
        } else {
            auto row = std::make_unique<Vector>(m->ColumnCount(), Vector::kRow, true);
            if (ErrorCode() == 0 && ::ColumnStatistic(*m, member.selector, 0, row.get(), p) && ErrorCode() == 0)
                SetObjectRef(result, row.release(), 1);
        }
    }
    ReleaseObjectRef(x);
    return result;
}

// The number of the member for the matrix; NA with the error pending.
double ScalarOf(ExprNode& node, BaseMatrix& m)
{
    switch (node.code) {
    case kCodeCond:
    case kCodeNorm: {
        const double type = node.ArgNumber(1, -1.0, 0);
        if (ErrorCode() != 0)
            return kNaValue;
        // An NA type selects no norm: the operation refuses the type.
        const int t = ISNA(type) ? -2 : static_cast<int>(std::trunc(std::clamp(type, -2.0, 1e9)));
        return node.code == kCodeCond ? ConditionNumber(m, t) : Norm(m, t);
    }
    case kCodeRank: {
        const double tol = node.ArgNumber(1, -1.0, 0);
        if (ErrorCode() != 0)
            return kNaValue;
        return Rank(m, tol);
    }
    case kCodeDet:
        return Determinant(m);
    case kCodeIsSingular:
        return IsSingular(m);
    case kCodeTrace:
        return Trace(m);
    default:
        SetError(kErrInvalidNode);
        return kNaValue;
    }
}

ObjectRef MatrixScalar(ExprNode& node)
{
    if (node.ChildCount() > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef x = EvaluateMatrixArgument(node);
    ObjectRef result;
    if (ErrorCode() == 0) {
        const int kind = x.target->TypeCode();
        auto* m = kind >= kTypeSym && kind <= kTypeLink ? dynamic_cast<BaseMatrix*>(x.target) : nullptr;
        if (kind == kTypeCoefList) {
            RaiseMatrixKindError(kind, x.target->NameString());
        } else if (!m) {
            // Groups and lists have no matrix operations of their own: they
            // are refused like any other kind.
            RaiseMatrixKindError(kind, vstring());
        } else if (m->CheckNoNA() == 0) {
            const double value = ScalarOf(node, *m);
            if (ErrorCode() == 0)
                result = ScalarResult(value);
        }
    }
    ReleaseObjectRef(x);
    return result;
}

} // namespace

ObjectRef EvalColumnStatisticsFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (const ColumnMember* member = ColumnMemberOf(node.code))
        return ColumnStatistic(node, *member);
    if (IsScalarCode(node.code))
        return MatrixScalar(node);
    SetError(kErrInvalidNode);
    return ObjectRef{};
}

void InstallColumnStatistics()
{
    InstallFunctionFamily(FunctionFamily::ColumnStatistics, &EvalColumnStatisticsFamily);
}
