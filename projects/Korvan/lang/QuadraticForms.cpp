// Quadratic forms and inner products of expression trees: the workfile
// check, argument order and kinds, the sample of a series or group, and
// the product kernels of MatrixProducts.h (ScalarQuadraticForm's packed
// kernel, QuadraticForm, SymSandwich, CrossProduct and the threaded
// CrossProductOf of a group).
#include "QuadraticForms.h"

#include <algorithm>
#include <memory>

#include "ConditionEvaluator.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "FunctionResults.h"
#include "MatrixAssignment.h"
#include "MatrixProducts.h"
#include "ObjectTypes.h"
#include "PackedKernels.h"
#include "Sample.h"
#include "Series.h"
#include "SymMatrix.h"
#include "TypeErrors.h"
#include "VarList.h"
#include "Vector.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kCodeInner = 1591; // @INNER
constexpr int kCodeQForm = 1619; // @QFORM

constexpr int kErrSizeMismatch = 16;       // "Matrix size mismatch"
constexpr int kErrIllegalSample = 41;      // "Illegal sample specification"
constexpr int kErrInnerKind = 208;         // "Inner product requires vector or matrix"

// The evaluated arguments, released however the evaluation ends.
class HeldArguments {
public:
    HeldArguments() = default;
    HeldArguments(const HeldArguments&) = delete;
    HeldArguments& operator=(const HeldArguments&) = delete;
    ~HeldArguments()
    {
        for (ObjectRef& ref : m_refs)
            ReleaseObjectRef(ref);
    }
    ObjectRef& operator[](int i) { return m_refs[i]; }
    int Kind(int i) const { return m_refs[i].target ? m_refs[i].target->TypeCode() : -1; }

private:
    ObjectRef m_refs[3];
};

// "<Kind> <name> sent to a function which is expecting a <kind>."
void RaiseExpectedKind(const ObjectRef& ref, int expected)
{
    const int kind = ref.target ? ref.target->TypeCode() : kTypeUndefined;
    vstring name;
    if (ref.target && kind != kTypeScalar && kind != kTypeStringObject)
        name = ref.target->NameString();
    RaiseTypeError(kOpExpectedArgument, kind, expected, name, vstring());
}

bool IsSeriesKind(int kind) { return kind == kTypeSeries || kind == kTypeLink; }

// ---- @QFORM ----

ObjectRef QForm(ExprNode& node)
{
    if (node.ChildCount() > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    HeldArguments args;
    args[1] = node.EvalArg(1, 1);
    if (ErrorCode() == 0)
        args[0] = node.EvalArg(0, 1);
    if (ErrorCode() == 0 && (!args[0].target || !args[1].target))
        SetError(kErrEvalInternal);
    if (ErrorCode() != 0)
        return ObjectRef{};
    auto* a = args.Kind(0) == kTypeSym ? dynamic_cast<TriangularMatrix*>(args[0].target) : nullptr;
    if (!a) {
        RaiseTypeError(kOpFunctionArgument, args.Kind(0), kTypeSym, vstring(), vstring());
        return ObjectRef{};
    }
    const int xKind = args.Kind(1);
    auto* x = xKind >= kTypeSym && xKind <= kTypeCoef ? dynamic_cast<BaseMatrix*>(args[1].target) : nullptr;
    if (!x) {
        vstring before(TypeKeyword(xKind, false));
        before.capitalize();
        SetErrorText(247, before, vstring("matrix, vector or sym"));
        return ObjectRef{};
    }
    const int n = a->Order();
    if (xKind == kTypeSym) {
        auto* s = dynamic_cast<TriangularMatrix*>(x);
        if (s->Order() != n) {
            SetError(kErrSizeMismatch);
            return ObjectRef{};
        }
        auto result = std::make_unique<TriangularMatrix>(n);
        if (ErrorCode() == 0)
            SymSandwich(*a, *s, *result, nullptr);
        return OwnedResult(result.release());
    }
    if (xKind == kTypeMatrix) {
        if (x->RowCount() != n) {
            SetError(kErrSizeMismatch);
            return ObjectRef{};
        }
        auto result = std::make_unique<TriangularMatrix>(x->ColumnCount());
        if (ErrorCode() == 0)
            QuadraticForm(*a, *x, *result, false, nullptr);
        return OwnedResult(result.release());
    }
    // A vector of either orientation: its elements are x.
    if (x->GetElementCount() != n) {
        SetError(kErrSizeMismatch);
        return ObjectRef{};
    }
    return ScalarResult(PackedQuadForm(n, a->Values(), x->Values(), 1));
}

// ---- @INNER ----

// The sum of x_t y_t over the sample's included observations at which
// neither value is NA.
double SeriesInnerProduct(series& x, series& y, sample& s)
{
    const double* xv = x.Data();
    const double* yv = y.Data();
    const int end = std::min({s.last + 1, s.obsCount, x.ObservationCount(), y.ObservationCount()});
    double sum = 0.0;
    for (int t = std::max(s.first, 0); t < end; ++t) {
        if (!s.IsIncluded(t) || ISNA(xv[t]) || ISNA(yv[t]))
            continue;
        sum += xv[t] * yv[t];
    }
    return sum;
}

// A copy of the page's current sample; null with error 41 without one.
std::unique_ptr<sample> CurrentSampleCopy()
{
    sample* current = CurrentPageSample();
    if (!current) {
        SetError(kErrIllegalSample);
        return nullptr;
    }
    return std::make_unique<sample>(*current);
}

ObjectRef SeriesInner(HeldArguments& args, int given)
{
    auto* x = dynamic_cast<series*>(args[0].target);
    sample* chosen = nullptr;
    if (given > 2) {
        if (args.Kind(2) != kTypeSample) {
            RaiseExpectedKind(args[2], kTypeSample);
            return ObjectRef{};
        }
        chosen = dynamic_cast<sample*>(args[2].target);
    }
    series* y = x;
    if (given > 1) {
        if (args.Kind(1) == kTypeSample)
            chosen = dynamic_cast<sample*>(args[1].target);
        else if (IsSeriesKind(args.Kind(1)))
            y = dynamic_cast<series*>(args[1].target);
        else {
            RaiseExpectedKind(args[1], kTypeSeries);
            return ObjectRef{};
        }
    }
    std::unique_ptr<sample> range = chosen ? std::make_unique<sample>(*chosen) : CurrentSampleCopy();
    if (!range || ErrorCode() != 0 || !x || !y)
        return ObjectRef{};
    return ScalarResult(SeriesInnerProduct(*x, *y, *range));
}

// The numeric members of a group as NA-test columns at their lags.
ColumnList GroupColumns(const var_list& group)
{
    ColumnList columns;
    for (int i = 0; i < group.Count(); ++i)
        if (const auto* column = dynamic_cast<const ValueColumn*>(group.GetMember(i)))
            columns.push_back(ColumnAtLag{column, group.MemberElementIndex(i)});
    return columns;
}

ObjectRef GroupInner(HeldArguments& args, int given)
{
    auto* group = dynamic_cast<var_list*>(args[0].target);
    std::unique_ptr<sample> range;
    if (given > 1) {
        auto* chosen = args.Kind(1) == kTypeSample ? dynamic_cast<sample*>(args[1].target) : nullptr;
        if (!chosen) {
            SetError(kErrIllegalSample);
            return ObjectRef{};
        }
        range = std::make_unique<sample>(*chosen);
    } else {
        range = CurrentSampleCopy();
    }
    if (!range || !group || ErrorCode() != 0)
        return ObjectRef{};
    range->ExcludeNA(GroupColumns(*group), nullptr, 0);
    if (ErrorCode() != 0)
        return ObjectRef{};
    auto result = std::make_unique<TriangularMatrix>(group->ColumnCount());
    if (ErrorCode() == 0)
        CrossProductOf(*result, *group, *range);
    return OwnedResult(result.release());
}

ObjectRef VectorInner(HeldArguments& args, int given)
{
    auto* x = dynamic_cast<Vector*>(args[0].target);
    Vector* y = x;
    if (given > 1) {
        const int kind = args.Kind(1);
        y = kind == kTypeVector || kind == kTypeCoef ? dynamic_cast<Vector*>(args[1].target) : nullptr;
        if (!y) {
            RaiseExpectedKind(args[1], kTypeVector);
            return ObjectRef{};
        }
    }
    if (!x) {
        SetError(kErrInnerKind);
        return ObjectRef{};
    }
    const double dot = x->Dot(*y);
    return ErrorCode() == 0 ? ScalarResult(dot) : ObjectRef{};
}

ObjectRef Inner(ExprNode& node)
{
    const int given = node.ChildCount();
    if (given > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    HeldArguments args;
    for (int i = std::min(given, 3) - 1; i >= 1 && ErrorCode() == 0; --i)
        args[i] = node.EvalArg(i, 0);
    if (ErrorCode() == 0)
        args[0] = node.EvalArg(0, 1);
    if (ErrorCode() == 0 && !args[0].target)
        SetError(kErrEvalInternal);
    if (ErrorCode() != 0)
        return ObjectRef{};

    const int kind = args.Kind(0);
    // A link is read as the series it brings in.
    if (IsSeriesKind(kind))
        return SeriesInner(args, given);
    if (given > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    switch (kind) {
    case kTypeScalar: {
        const double x = ResultScalarValue(args[0]);
        return ScalarResult(ISNA(x) ? kNaValue : x * x);
    }
    case kTypeGroup:
        return GroupInner(args, given);
    case kTypeSym:
    case kTypeMatrix: {
        // X'X of a matrix, SS of a sym; a second argument is not read.
        TriangularMatrix* made = CrossProduct(*dynamic_cast<BaseMatrix*>(args[0].target), nullptr);
        if (!made && ErrorCode() == 0)
            SetError(kErrEvalInternal);
        return OwnedResult(made);
    }
    case kTypeVector:
    case kTypeCoef:
        return VectorInner(args, given);
    default:
        SetError(kErrInnerKind);
        return ObjectRef{};
    }
}

} // namespace

ObjectRef EvalQuadraticFormsFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (node.code != kCodeInner && node.code != kCodeQForm) {
        SetError(kErrInvalidNode);
        return ObjectRef{};
    }
    if (RequireCurrentPage(true, true) != 0)
        return ObjectRef{};
    return node.code == kCodeQForm ? QForm(node) : Inner(node);
}

void InstallQuadraticForms()
{
    InstallFunctionFamily(FunctionFamily::QuadraticForms, &EvalQuadraticFormsFamily);
}
