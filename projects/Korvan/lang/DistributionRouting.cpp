// The argument-count routing of the distribution functions with an
// optional last argument, and @REPLACE.
#include "DistributionRouting.h"

#include <cmath>

#include "ElementFunctions.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "MatrixObject.h"
#include "ObjectTypes.h"
#include "StringObject.h"
#include "krvcommon.h"

namespace {

constexpr int kCodeReplace = 1623;
constexpr double kDefaultReplaceCount = 999999.0;

// Each routed code with the name its messages use and the lower of its two
// argument counts.
struct RoutedFunction {
    int code;
    const char* name;
    int lower;
};

constexpr RoutedFunction kRoutedFunctions[] = {
    {720, "@CEILING", 1}, {732, "@CEXTREME", 1}, {740, "@CLAPLACE", 1}, {742, "@CLOGISTIC", 1},
    {747, "@CNORM", 1},   {786, "@FLOOR", 1},    {802, "@LOGCNORM", 1}, {828, "@ROUND", 1},
    {728, "@CCHISQ", 2},  {730, "@CEXP", 2},     {738, "@CGED", 2},     {752, "@CTDIST", 2},
    {790, "@GAMMAINC", 2}, {713, "@BETAINC", 3}, {724, "@CBETA", 3},    {734, "@CFDIST", 3},
    {736, "@CGAMMA", 3},  {744, "@CLOGNORM", 3}, {749, "@CPARETO", 3},  {757, "@CWEIB", 3},
    {0, nullptr, 0},
};

// The element-wise evaluator of each argument count.
constexpr FamilyEvaluator kEvaluatorOfCount[] = {nullptr, &EvalFunction1, &EvalFunction2, &EvalFunction3,
                                                 &EvalFunction4};

const RoutedFunction* FindRouted(int code)
{
    for (const RoutedFunction* row = kRoutedFunctions; row->name; ++row)
        if (row->code == code)
            return row;
    return nullptr;
}

ObjectRef Route(ExprNode& node, int lower)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    const RoutedFunction* routed = FindRouted(node.code);
    if (!routed || routed->lower != lower) {
        SetError(kErrInternal);
        return ObjectRef{};
    }
    const int count = node.ChildCount();
    if (count == lower || count == lower + 1)
        return kEvaluatorOfCount[count](node);
    vstring after("in ");
    after += routed->name;
    SetErrorText(count < lower ? kErrMoreArguments : kErrTooManyArguments, vstring(), after);
    return ObjectRef{};
}

bool IsText(const ObjectRef& ref)
{
    if (!ref.target)
        return false;
    const int kind = ref.target->TypeCode();
    return kind == kTypeStringObject || kind == kTypeStringObj;
}

// The replacement count: the integer part, kept within int range; NA
// replaces nothing.
int ReplaceCount(double n)
{
    if (ISNA(n))
        return 0;
    const double whole = std::floor(n);
    if (whole >= 2147483647.0)
        return 2147483647;
    return whole <= 0.0 ? 0 : static_cast<int>(whole);
}

ObjectRef ReplaceInText(ExprNode& node, const ObjectRef& source)
{
    if (node.ChildCount() < 3) {
        SetError(kErrMoreArguments);
        return ObjectRef{};
    }
    if (node.ChildCount() > 4) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    const vstring text(ResultToString(source));
    ObjectRef oldRef = node.EvalArg(1, 1);
    ObjectRef newRef = node.EvalArg(2, 1);
    ObjectRef result;
    if (ErrorCode() == 0 && (!IsText(oldRef) || !IsText(newRef)))
        SetError(kErrNumericPassedToString);
    if (ErrorCode() == 0) {
        const vstring from(ResultToString(oldRef));
        const vstring to(ResultToString(newRef));
        const int count = ReplaceCount(node.ArgNumber(3, kDefaultReplaceCount, 0));
        if (ErrorCode() == 0) {
            auto* replaced = new vstring_krv(text.optr());
            replaced->Text().replace_mult(from, to, count, 0);
            result = ObjectRef{replaced, 1};
        }
    }
    ReleaseObjectRef(oldRef);
    ReleaseObjectRef(newRef);
    return result;
}

ObjectRef ReplaceInCopy(ExprNode& node, const ObjectRef& source)
{
    if (node.ChildCount() > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef result = CopyValueObject(source);
    if (!result.target)
        return result;
    const double from = node.ArgNumber(1, 0.0, 1);
    const double to = node.ArgNumber(2, 0.0, 1);
    if (ErrorCode() != 0) {
        ReleaseObjectRef(result);
        return result;
    }
    dynamic_cast<BaseMatrix*>(result.target)->ReplaceValue(from, to);
    return result;
}


} // namespace

ObjectRef RouteUnaryOrBinary(ExprNode& node) { return Route(node, 1); }

ObjectRef RouteBinaryOrTernary(ExprNode& node) { return Route(node, 2); }

ObjectRef RouteTernaryOrQuaternary(ExprNode& node) { return Route(node, 3); }

ObjectRef EvalReplace(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    ObjectRef source = node.EvalArg(0, 1);
    ObjectRef result;
    if (ErrorCode() == 0)
        result = IsText(source) ? ReplaceInText(node, source) : ReplaceInCopy(node, source);
    ReleaseObjectRef(source);
    return result;
}

ObjectRef EvalDistributionRoutingFamily(ExprNode& node)
{
    if (node.code == kCodeReplace)
        return EvalReplace(node);
    const RoutedFunction* routed = FindRouted(node.code);
    if (!routed) {
        SetError(kErrInternal);
        return ObjectRef{};
    }
    return Route(node, routed->lower);
}

void InstallDistributionRouting()
{
    InstallFunctionFamily(FunctionFamily::DistributionRouting, &EvalDistributionRoutingFamily);
}
