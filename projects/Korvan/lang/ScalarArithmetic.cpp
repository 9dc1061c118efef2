// The arithmetic of two plain numbers under the operator node's code.
#include <cmath>

#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "MathErrors.h"
#include "TypeErrors.h"
#include "krvcommon.h"

namespace {

constexpr int kErrOverflow = 60;
constexpr int kErrDivisionByZero = 66;

bool IsNA(double x) { return ISNA(x) != 0; }

} // namespace

ObjectRef ExprNode::ScalarArith(double a, double b)
{
    double value = dNA;
    switch (code) {
    case '*':
    case kOpKronecker:
        value = a * b;
        break;
    case '+':
        value = a + b;
        break;
    case '-':
        value = a - b;
        break;
    case '/':
        // An NA numerator gives NA quietly, whatever the divisor.
        if (b == 0.0 && !IsNA(a)) {
            SetError(kErrDivisionByZero);
            value = dNA;
        } else {
            value = a / b;
        }
        break;
    case '^':
        value = IsNA(a) || IsNA(b) ? dNA : CheckedPow(a, b);
        break;
    default:
        break;
    }
    // Only finite operands can overflow; an infinite operand is NA already.
    if (std::isinf(value)) {
        if (!IsNA(a) && !IsNA(b))
            SetError(kErrOverflow);
        value = dNA;
    }
    return ScalarResult(value);
}
