// The logical family: its routing by node code with the argument counts,
// and @BETWEEN, @IIF and @INLIST.
#include "LogicalFunctions.h"

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "ListTests.h"
#include "ObjectTypes.h"
#include "StringObject.h"
#include "TypeErrors.h"
#include "krvcommon.h"

namespace {

ObjectRef Arith(ExprNode& node) { return node.EvalArith(); }
ObjectRef Compare(ExprNode& node) { return node.EvalCompare(); }
ObjectRef Equality(ExprNode& node) { return node.EvalEquality(); }

// A node of the family: the children it takes (-1: the evaluator checks
// them itself) and its evaluator.
struct LogicalRoute {
    int code;
    int minChildren;
    int maxChildren;
    ObjectRef (*evaluate)(ExprNode& node);
};

constexpr LogicalRoute kRoutes[] = {
    {kNodeGreaterEqual, -1, -1, Compare},
    {kNodeLessEqual, -1, -1, Compare},
    {kNodeEqual, -1, -1, Equality},
    {kNodeNotEqual, -1, -1, Equality},
    {kNodeGreater, -1, -1, Compare},
    {kNodeLess, -1, -1, Compare},
    {kNodeOr, -1, -1, Compare},
    {kNodeAnd, -1, -1, Compare},
    {kNodeNot, -1, -1, Compare},
    {kNodeEqualRewritten, -1, -1, Compare},
    {kNodeNotEqualRewritten, -1, -1, Compare},
    {kNodeIsNA, 1, 1, Compare},
    {kNodeNotNA, 1, 1, Compare},
    {kNodeIsEmpty, 1, 1, Compare},
    {kNodeEqualNA, 2, 2, Compare},
    {kNodeNotEqualNA, 2, 2, Compare},
    {kOpKronecker, -1, -1, Arith},
    {kNodeIif, 3, 3, EvalIif},
    {kNodeInList, -1, -1, EvalInList},
    {kNodeBetween, -1, -1, EvalBetween},
};

bool CountFits(const ExprNode& node, const LogicalRoute& route)
{
    if (route.minChildren < 0)
        return true;
    if (node.ChildCount() > route.maxChildren) {
        SetError(kErrTooManyArguments);
        return false;
    }
    if (node.ChildCount() < route.minChildren) {
        SetError(kErrMoreArguments);
        return false;
    }
    return true;
}

} // namespace

ObjectRef EvalLogicalFamily(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    for (const LogicalRoute& route : kRoutes) {
        if (route.code != node.code)
            continue;
        if (!CountFits(node, route))
            return ObjectRef{};
        return route.evaluate(node);
    }
    SetError(kErrInvalidNode);
    return ObjectRef{};
}

ObjectRef EvalBetween(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (node.ChildCount() > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    const double x = node.ArgNumber(0, 0.0, 1);
    const double low = node.ArgNumber(1, 0.0, 1);
    const double high = node.ArgNumber(2, 0.0, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    // Comparisons with NA are false, so an NA anywhere gives 0.
    return ScalarResult(low <= x && x <= high ? 1.0 : 0.0);
}

ObjectRef EvalIif(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    const double condition = node.ArgNumber(0, 0.0, 1);
    if (ErrorCode() != 0)
        return ObjectRef{};
    ObjectRef chosen = node.EvalArg(condition == 1.0 ? 1 : 2, 1);
    ObjectRef result;
    if (ErrorCode() == 0) {
        if (const vstring* text = StringResultText(chosen.target)) {
            auto* copy = new vstring_krv();
            copy->Text() = *text;
            result = ObjectRef{copy, 1};
        } else {
            const double value = ResultToNumber(chosen);
            if (ErrorCode() == 0)
                result = ScalarResult(value);
        }
    }
    ReleaseObjectRef(chosen);
    return result;
}

ObjectRef EvalInList(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (node.ChildCount() > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef item = node.EvalArg(0, 1);
    // The item's number is copied before the list can take further
    // temporary scalars.
    const bool numeric = IsNumericResult(item) != 0;
    const double number = numeric ? ResultToNumber(item) : 0.0;
    const vstring list(node.ArgString(1, 1));
    int found = 0;
    if (ErrorCode() == 0)
        found = numeric ? NumInList(number, list) : StrInList(vstring(ResultToString(item)), list);
    ReleaseObjectRef(item);
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ScalarResult(found ? 1.0 : 0.0);
}
