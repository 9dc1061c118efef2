// The two-operand arithmetic operators (and @KRONECKER) over numbers,
// texts and matrix operands.
#include <initializer_list>

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "MatrixOperators.h"
#include "OperandClasses.h"
#include "StringObject.h"
#include "TypeErrors.h"

namespace {

ObjectRef Concatenate(const vstring& left, const vstring& right)
{
    auto* joined = new vstring_krv();
    joined->Text() = left;
    joined->Text() += right;
    return ObjectRef{joined, 1};
}

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

} // namespace

ObjectRef ExprNode::EvalArith()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (ChildCount() > 2) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    // The right operand first; its number is copied before the left
    // operand can take further temporary scalars.
    const Operand right = ClassifyOperand(EvalArg(1, 1));
    const Operand left = ClassifyOperand(EvalArg(0, 1));
    ObjectRef result;
    if (ErrorCode() == 0 && (!left.ref.target || !right.ref.target))
        SetError(kErrEvalInternal);
    if (ErrorCode() == 0) {
        if (left.IsText() && right.IsText() && code == '+')
            result = Concatenate(*left.text, *right.text);
        else if ((left.scalar && right.numeric) || (left.numeric && right.scalar))
            result = ScalarArith(left.number, right.number);
        else if (left.matrix && right.numeric && IsOneOf(code, {'*', kOpKronecker, '+', '-', '/'}))
            result = MatrixWithNumber(left, right.number, code);
        else if (left.numeric && right.matrix && IsOneOf(code, {'*', kOpKronecker, '+'}))
            result = MatrixWithNumber(right, left.number, code);
        else if (left.matrix && right.matrix && IsOneOf(code, {'*', '+', '-', kOpKronecker}))
            result = MatrixWithMatrix(left, right, code);
        else
            RaiseTypeError(code, left.kind, right.kind, left.Name(), right.Name());
    }
    ObjectRef l = left.ref;
    ObjectRef r = right.ref;
    ReleaseObjectRef(l);
    ReleaseObjectRef(r);
    return result;
}
