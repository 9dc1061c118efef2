#include "FunctionResults.h"

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "MatrixObject.h"
#include "StringObject.h"
#include "vstring.h"

ObjectRef OwnedResult(object* made)
{
    ObjectRef result;
    if (!made)
        return result;
    if (ErrorCode() != 0) {
        delete made;
        return result;
    }
    SetObjectRef(result, made, 1);
    return result;
}

ObjectRef TextResult(const vstring& text)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ObjectRef{new vstring_krv(text.optr()), 1};
}

ObjectRef TextResult(const char* text)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ObjectRef{new vstring_krv(text ? text : ""), 1};
}

ObjectRef NumberResult(double value)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ScalarResult(value);
}

EvaluatedArgument::EvaluatedArgument(ExprNode& node, int i, int required) : m_ref(node.EvalArg(i, required)) {}

EvaluatedArgument::~EvaluatedArgument() { ReleaseObjectRef(m_ref); }

void EvaluatedArgument::Evaluate(ExprNode& node, int i, int required)
{
    ReleaseObjectRef(m_ref);
    m_ref = node.EvalArg(i, required);
}

int EvaluatedArgument::Kind() const { return m_ref.target ? m_ref.target->TypeCode() : 0; }

BaseMatrix* EvaluatedArgument::Matrix() const { return dynamic_cast<BaseMatrix*>(m_ref.target); }

vstring EvaluatedArgument::Name() const { return m_ref.target ? m_ref.target->NameString() : vstring(); }
