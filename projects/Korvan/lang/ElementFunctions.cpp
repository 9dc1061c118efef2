// The element-wise function evaluators: argument counting, the scalar
// path through the scalar function dispatch, and the copy path through the
// element-wise operations of the matrix objects.
#include "ElementFunctions.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "Matrix.h"
#include "MatrixElementFunctions.h"
#include "ObjectTypes.h"
#include "RgbLightness.h"
#include "StringObject.h"
#include "SymMatrix.h"
#include "TypeErrors.h"

namespace {

constexpr int kCodeCtukeyUpper = 755;
constexpr int kCodeQtukey = 825;
constexpr int kCodeRgbAdjust = 1788;
constexpr int kFirstComparisonCode = 1554; // @EDIV
constexpr int kLastComparisonCode = 1569;  // @ENEQNA

// The argument count of each code of the family, sorted by code.
struct CodeCount {
    int code;
    int count;
};

constexpr CodeCount kCodeCounts[] = {
    {700, 1},  {701, 1},  {702, 1},  {703, 1},  {704, 1},  {705, 1},  {706, 1},  {707, 3},  {708, 3},
    {709, 2},  {710, 3},  {711, 2},  {712, 3},  {714, 3},  {715, 4},  {716, 3},  {717, 2},  {718, 2},
    {719, 3},  {721, 2},  {722, 1},  {723, 3},  {725, 3},  {726, 3},  {727, 3},  {729, 2},  {731, 2},
    {733, 1},  {735, 3},  {739, 2},  {741, 1},  {743, 1},  {745, 3},  {746, 3},  {748, 1},  {750, 3},
    {751, 2},  {753, 2},  {755, 4},  {756, 3},  {758, 3},  {759, 3},  {760, 3},  {761, 2},  {762, 2},
    {763, 1},  {764, 3},  {765, 3},  {766, 2},  {767, 2},  {768, 1},  {769, 1},  {770, 1},  {771, 3},
    {772, 3},  {773, 1},  {774, 3},  {775, 2},  {776, 2},  {777, 3},  {778, 3},  {779, 1},  {780, 1},
    {781, 1},  {782, 1},  {783, 3},  {784, 1},  {785, 1},  {787, 1},  {788, 1},  {789, 1},  {791, 2},
    {792, 3},  {793, 2},  {794, 2},  {795, 2},  {796, 1},  {797, 2},  {798, 1},  {799, 1},  {800, 1},
    {803, 1},  {804, 2},  {805, 2},  {806, 2},  {807, 2},  {808, 1},  {809, 3},  {810, 3},  {811, 2},
    {812, 2},  {813, 1},  {814, 3},  {815, 3},  {816, 2},  {817, 1},  {818, 1},  {819, 3},  {820, 3},
    {821, 1},  {822, 3},  {823, 2},  {824, 2},  {825, 4},  {826, 3},  {827, 3},  {830, 1},  {831, 1},
    {832, 2},  {833, 1},  {834, 1},  {1301, 2}, {1302, 2}, {1303, 1}, {1304, 1}, {1306, 2}, {1307, 2},
    {1308, 1}, {1311, 2}, {1312, 2}, {1314, 2}, {1315, 1}, {1316, 1}, {1317, 1}, {1318, 2}, {1320, 2},
    {1554, 2}, {1555, 2}, {1556, 2}, {1557, 2}, {1558, 2}, {1562, 2}, {1564, 2}, {1565, 2}, {1566, 2},
    {1567, 2}, {1568, 2}, {1569, 2}, {1570, 3}, {1605, 1}, {1788, 4},
};

// One evaluated argument. A scalar's value is copied at once: the ring of
// temporary scalars may be reused while later arguments are evaluated.
struct Argument {
    ObjectRef ref;
    int kind = 0;
    double number = 0.0;

    bool IsScalar() const { return kind == kTypeScalar; }
};

using Arguments = std::vector<Argument>;

Argument EvaluateArgument(ExprNode& node, int i)
{
    Argument a;
    a.ref = node.EvalArg(i, 1);
    if (ErrorCode() != 0)
        return a;
    if (!a.ref.target) {
        SetError(kErrEvalInternal);
        return a;
    }
    a.kind = a.ref.target->TypeCode();
    if (a.IsScalar())
        a.number = ResultScalarValue(a.ref);
    return a;
}

// Arguments 0 to count - 1, each required; stops at the first error.
Arguments EvaluateArguments(ExprNode& node, int count)
{
    Arguments args;
    for (int i = 0; i < count && ErrorCode() == 0; ++i)
        args.push_back(EvaluateArgument(node, i));
    return args;
}

void Release(Arguments& args)
{
    for (Argument& a : args)
        ReleaseObjectRef(a.ref);
}

// The arguments as numbers: scalars as they are, anything else through
// ResultToNumber (error 193 for what is not numeric).
std::vector<double> Numbers(const Arguments& args)
{
    std::vector<double> x;
    for (const Argument& a : args) {
        x.push_back(a.IsScalar() ? a.number : ResultToNumber(a.ref));
        if (ErrorCode() != 0)
            break;
    }
    return x;
}

// A domain error leaves NA in the result with the error pending.
ObjectRef ScalarPath(int code, const Arguments& args)
{
    const std::vector<double> x = Numbers(args);
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ScalarResult(EvaluateScalarFunction(code, x));
}

BaseMatrix& MatrixOf(const ObjectRef& ref) { return *dynamic_cast<BaseMatrix*>(ref.target); }

// Every further argument must be a scalar or of the first one's kind: 247
// naming the first that is neither.
bool FurtherArgumentsFit(const Arguments& args)
{
    const int kind = args[0].kind;
    for (size_t i = 1; i < args.size(); ++i) {
        if (!args[i].IsScalar() && args[i].kind != kind) {
            RaiseTypeError(kOpFunctionArgument, args[i].kind, kind, vstring(), vstring());
            return false;
        }
    }
    return true;
}

// The function applied in place to the elements of `target` with up to two
// further arguments, each a scalar or a matrix of the target's shape.
void ApplyWith(BaseMatrix& target, int code, const Argument* first, const Argument* second)
{
    if (!first) {
        ApplyElementFunction(target, code, true);
    } else if (!second) {
        if (first->IsScalar())
            ApplyElementFunction(target, code, true, first->number);
        else
            ApplyElementFunction(target, code, true, MatrixOf(first->ref));
    } else if (first->IsScalar()) {
        if (second->IsScalar())
            ApplyElementFunction(target, code, true, first->number, second->number);
        else
            ApplyElementFunction(target, code, true, first->number, MatrixOf(second->ref));
    } else if (second->IsScalar()) {
        ApplyElementFunction(target, code, true, MatrixOf(first->ref), second->number);
    } else {
        ApplyElementFunction(target, code, true, MatrixOf(first->ref), MatrixOf(second->ref));
    }
}

bool IsComparisonCode(int code) { return code >= kFirstComparisonCode && code <= kLastComparisonCode; }

// A sym compared with a full operand: the sym expanded to a full matrix,
// the operand any matrix-like kind (else 601 naming it).
ObjectRef CompareSymWithFull(int code, const Arguments& args)
{
    const Argument& other = args[1];
    if (other.kind < kTypeSym || other.kind > kTypeLink) {
        vstring name;
        if (other.kind != kTypeStringObject) {
            const vstring& own = other.ref.target->NameString();
            if (!own.isNull()) {
                name = "\"";
                name += own;
                name += "\"";
            }
        }
        RaiseTypeError(kOpExpectedArgument, other.kind, kTypeMatrix, name, vstring());
        return ObjectRef{};
    }
    auto* sym = dynamic_cast<TriangularMatrix*>(args[0].ref.target);
    ObjectRef result{sym->ToFullMatrix(nullptr), 1};
    if (ErrorCode() == 0)
        ApplyElementFunction(MatrixOf(result), code, true, MatrixOf(other.ref));
    return result;
}

// The copy path of one to three arguments.
ObjectRef CopyPath(int code, const Arguments& args)
{
    if (IsComparisonCode(code) && args[0].kind == kTypeSym && !args[1].IsScalar() && args[1].kind != kTypeSym) {
        ObjectRef result = CompareSymWithFull(code, args);
        if (ErrorCode() != 0)
            ReleaseObjectRef(result);
        return result;
    }
    ObjectRef result = CopyValueObject(args[0].ref);
    if (!result.target)
        return result;
    if (FurtherArgumentsFit(args)) {
        const Argument* first = args.size() > 1 ? &args[1] : nullptr;
        const Argument* second = args.size() > 2 ? &args[2] : nullptr;
        ApplyWith(MatrixOf(result), code, first, second);
    }
    if (ErrorCode() != 0)
        ReleaseObjectRef(result);
    return result;
}

ObjectRef Compute(int code, const Arguments& args)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    return args[0].IsScalar() ? ScalarPath(code, args) : CopyPath(code, args);
}

// The frame of the two- and three-argument evaluators: every argument
// evaluated (a missing one is 214), extra ones counted afterwards.
ObjectRef EvalFixedCount(ExprNode& node, int count)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (node.ChildCount() == 0) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    Arguments args = EvaluateArguments(node, count);
    if (ErrorCode() == 0 && node.ChildCount() > count)
        SetError(kErrTooManyArguments);
    ObjectRef result = Compute(node.code, args);
    Release(args);
    return result;
}

// ---- four arguments ----

bool FourthIsOptional(int code) { return code == kCodeCtukeyUpper || code == kCodeQtukey; }

ObjectRef RgbAdjust(const Arguments& args)
{
    const std::vector<double> x = Numbers(args);
    if (ErrorCode() != 0)
        return ObjectRef{};
    const vstring text = RgbText(AdjustRgbLightness(x[0], x[1], x[2], x[3]));
    return ObjectRef{new vstring_krv(text.optr()), 1};
}

// The three further arguments of a copy: the element-wise operations take
// the scalars after the objects, so a scalar before an object is first
// turned into a copy of the target filled with it.
void ApplyFour(BaseMatrix& target, int code, const Arguments& args, const ObjectRef& firstRef)
{
    const Argument& a = args[1];
    const Argument& b = args[2];
    const Argument& c = args[3];
    std::vector<ObjectRef> filled;
    auto asMatrix = [&](const Argument& arg) -> BaseMatrix* {
        if (!arg.IsScalar())
            return &MatrixOf(arg.ref);
        ObjectRef copy = CopyValueObject(firstRef);
        if (!copy.target)
            return nullptr;
        filled.push_back(copy);
        MatrixOf(copy).Fill(arg.number);
        return &MatrixOf(copy);
    };
    BaseMatrix* ma = asMatrix(a);
    if (ma && !c.IsScalar()) {
        BaseMatrix* mb = asMatrix(b);
        if (mb)
            ApplyElementFunction(target, code, true, *ma, *mb, MatrixOf(c.ref));
    } else if (ma && !b.IsScalar()) {
        ApplyElementFunction(target, code, true, *ma, MatrixOf(b.ref), c.number);
    } else if (ma) {
        ApplyElementFunction(target, code, true, *ma, b.number, c.number);
    }
    for (ObjectRef& ref : filled)
        ReleaseObjectRef(ref);
}

ObjectRef CopyPathFour(int code, const Arguments& args)
{
    ObjectRef result = CopyValueObject(args[0].ref);
    if (!result.target)
        return result;
    if (FurtherArgumentsFit(args))
        ApplyFour(MatrixOf(result), code, args, args[0].ref);
    if (ErrorCode() != 0)
        ReleaseObjectRef(result);
    return result;
}


} // namespace

ObjectRef EvalFunction1(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (node.ChildCount() == 0) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    if (node.ChildCount() > 1) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    Arguments args = EvaluateArguments(node, 1);
    ObjectRef result = Compute(node.code, args);
    Release(args);
    return result;
}

ObjectRef EvalFunction2(ExprNode& node) { return EvalFixedCount(node, 2); }

ObjectRef EvalFunction3(ExprNode& node) { return EvalFixedCount(node, 3); }

ObjectRef EvalFunction4(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    const int given = node.ChildCount();
    const int required = FourthIsOptional(node.code) ? 3 : 4;
    if (given > 4) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    if (given < required) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    Arguments args = EvaluateArguments(node, given);
    if (ErrorCode() == 0 && given == 3) {
        Argument one;
        one.kind = kTypeScalar;
        one.number = 1.0;
        args.push_back(one);
    }
    ObjectRef result;
    if (ErrorCode() == 0) {
        if (node.code == kCodeRgbAdjust)
            result = RgbAdjust(args);
        else if (args[0].IsScalar())
            result = ScalarPath(node.code, args);
        else
            result = CopyPathFour(node.code, args);
    }
    Release(args);
    return result;
}

ObjectRef EvalElementFunctionFamily(ExprNode& node)
{
    const auto* end = std::end(kCodeCounts);
    const auto* row = std::lower_bound(std::begin(kCodeCounts), end, node.code,
                                       [](const CodeCount& r, int c) { return r.code < c; });
    const int count = row != end && row->code == node.code ? row->count : 1;
    switch (count) {
    case 2:
        return EvalFunction2(node);
    case 3:
        return EvalFunction3(node);
    case 4:
        return EvalFunction4(node);
    default:
        // A code of the family outside the table reaches the scalar
        // dispatch, which reports it as a bad distribution.
        return EvalFunction1(node);
    }
}

void InstallElementFunctions() { InstallFunctionFamily(FunctionFamily::ElementFunctions, &EvalElementFunctionFamily); }
