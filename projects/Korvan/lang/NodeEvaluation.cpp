#include "NodeEvaluation.h"

#include "ErrorState.h"

namespace {

constexpr int kErrTextOnly = 998;
NodeEvaluator g_evaluator = nullptr;

} // namespace

NodeEvaluator InstallNodeEvaluator(NodeEvaluator evaluator)
{
    const NodeEvaluator previous = g_evaluator;
    g_evaluator = evaluator;
    return previous;
}

ObjectRef EvaluateNode(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (!g_evaluator) {
        SetErrorText(kErrTextOnly, vstring("Statement lines cannot be evaluated: no expression evaluator is installed"),
                     vstring());
        return ObjectRef{};
    }
    return g_evaluator(node);
}
