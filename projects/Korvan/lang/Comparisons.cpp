// Comparisons and the logical operators over numbers, texts and matrix
// operands, with their NA rules, and the rewriting of the "=" and "<>"
// that the parser makes.
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "ListTests.h"
#include "LogicalFunctions.h"
#include "MatrixOperators.h"
#include "NaComparisons.h"
#include "OperandClasses.h"
#include "Substitution.h"
#include "SymbolTable.h"
#include "TypeErrors.h"
#include "krvcommon.h"

namespace {

bool IsNA(double x) { return ISNA(x) != 0; }

// The report of operands the operator does not compare: an error for the
// comparisons, AND and OR; 0 and no error for the others.
double TypeReport(int code, const Operand& a, const Operand& b)
{
    if (code >= kNodeGreaterEqual && code <= kNodeAnd)
        RaiseTypeError(code, a.kind, b.kind, a.Name(), b.Name());
    return 0.0;
}

double CompareNumbers(int code, const Operand& a, const Operand& b)
{
    const double x = a.number;
    switch (code) {
    case kNodeNot:
        return IsNA(x) ? dNA : (x == 0.0 ? 1.0 : 0.0);
    case kNodeIsNA:
        return IsNA(x) ? 1.0 : 0.0;
    case kNodeNotNA:
        return IsNA(x) ? 0.0 : 1.0;
    default:
        break;
    }
    if (!b.numeric)
        return TypeReport(code, a, b);
    const double y = b.number;
    switch (code) {
    case kNodeGreaterEqual:
        return CmpGreaterEq(x, y);
    case kNodeLessEqual:
        return CmpLessEq(x, y);
    case kNodeGreater:
        return CmpGreater(x, y);
    case kNodeLess:
        return CmpLess(x, y);
    case kNodeEqualRewritten:
        return CmpEqual(x, y);
    case kNodeNotEqualRewritten:
        return CmpNotEqual(x, y);
    case kNodeAnd:
        return LogicalAnd(x, y);
    case kNodeOr:
        return LogicalOr(x, y);
    case kNodeEqualNA:
        return EqualWithNA(x, y);
    case kNodeNotEqualNA:
        return NotEqualWithNA(x, y);
    default:
        return TypeReport(code, a, b);
    }
}

double CompareTexts(int code, const Operand& a, const Operand& b)
{
    const bool empty = a.text->isNull();
    switch (code) {
    case kNodeNot:
    case kNodeIsNA:
    case kNodeIsEmpty:
        return empty ? 1.0 : 0.0;
    case kNodeNotNA:
        return empty ? 0.0 : 1.0;
    default:
        break;
    }
    if (!b.IsText())
        return TypeReport(code, a, b);
    vstring x(*a.text);
    vstring y(*b.text);
    if (SubstitutionCompatibility()) {
        x.upr();
        y.upr();
    }
    const bool eitherEmpty = x.isNull() || y.isNull();
    switch (code) {
    case kNodeEqualRewritten:
        return eitherEmpty ? dNA : (x == y ? 1.0 : 0.0);
    case kNodeNotEqualRewritten:
        return eitherEmpty ? dNA : (x == y ? 0.0 : 1.0);
    case kNodeAnd:
        return !x.isNull() && !y.isNull() ? 1.0 : 0.0;
    case kNodeOr:
        return !x.isNull() || !y.isNull() ? 1.0 : 0.0;
    default:
        break;
    }
    const double order = CompareStringsLocale(x, y, 1);
    switch (code) {
    case kNodeGreaterEqual:
        return order >= 0 ? 1.0 : 0.0;
    case kNodeLessEqual:
        return order <= 0 ? 1.0 : 0.0;
    case kNodeGreater:
        return order > 0 ? 1.0 : 0.0;
    case kNodeLess:
        return order < 0 ? 1.0 : 0.0;
    case kNodeEqualNA:
        return order == 0 ? 1.0 : 0.0;
    case kNodeNotEqualNA:
        return order != 0 ? 1.0 : 0.0;
    default:
        return TypeReport(code, a, b);
    }
}

double CompareMatrix(int code, const Operand& a, const Operand& b)
{
    if (code == kNodeNot || code == kNodeIsNA || code == kNodeNotNA) {
        SetError(kErrNoLogicalFunctions);
        return 0.0;
    }
    if (!b.matrix && !b.numeric)
        return TypeReport(code, a, b);
    switch (code) {
    case kNodeAnd:
    case kNodeOr:
        SetError(kErrNoLogicalFunctions);
        return 0.0;
    case kNodeEqualNA:
    case kNodeNotEqualNA:
        return 0.0;
    case kNodeGreaterEqual:
    case kNodeLessEqual:
    case kNodeGreater:
    case kNodeLess:
    case kNodeEqualRewritten:
    case kNodeNotEqualRewritten:
        return MatrixRelation(a, b, code);
    default:
        return TypeReport(code, a, b);
    }
}

double Compare(int code, const Operand& a, const Operand& b)
{
    if (a.matrix)
        return CompareMatrix(code, a, b);
    if (a.scalar || (b.scalar && a.numeric))
        return CompareNumbers(code, a, b);
    if (a.IsText())
        return CompareTexts(code, a, b);
    return TypeReport(code, a, b);
}

// A number literal holding NA, or a string literal of no characters.
bool IsNAOperand(const ExprNode* node)
{
    if (!node)
        return false;
    if (node->code == kNodeNumber)
        return ISNA(node->value) != 0;
    return node->code == kNodeString && node->symbol && node->symbol->name.len() == 10;
}

// The node keeps only the child `keep`; the other is destroyed.
void KeepOnlyChild(ExprNode& node, int keep)
{
    std::unique_ptr<ExprNode> kept = node.args->Release(keep);
    node.args = std::make_unique<NodeArray>();
    node.args->Append(std::move(kept));
}

} // namespace

ObjectRef ExprNode::EvalCompare()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    // The first operand's number is copied before the second can take
    // further temporary scalars.
    const Operand a = ClassifyOperand(EvalArg(0, 1));
    Operand b;
    if (ChildCount() >= 2)
        b = ClassifyOperand(EvalArg(1, 1));
    if (ErrorCode() == 0 && (!a.ref.target || (ChildCount() >= 2 && !b.ref.target)))
        SetError(kErrEvalInternal);
    if (ErrorCode() == 0 && a.matrix)
        MatrixHoldsNA(a);
    if (ErrorCode() == 0 && b.matrix)
        MatrixHoldsNA(b);
    double value = 0.0;
    if (ErrorCode() == 0)
        value = Compare(code, a, b);
    ObjectRef left = a.ref;
    ObjectRef right = b.ref;
    ReleaseObjectRef(left);
    ReleaseObjectRef(right);
    if (ErrorCode() != 0)
        return ObjectRef{};
    return ScalarResult(value);
}

ObjectRef ExprNode::EvalEquality()
{
    const bool equal = code == kNodeEqual;
    int naOperand = -1;
    if (IsNAOperand(Child(0)))
        naOperand = 0;
    else if (IsNAOperand(Child(1)))
        naOperand = 1;
    if (naOperand >= 0 && ChildCount() == 2) {
        KeepOnlyChild(*this, 1 - naOperand);
        code = equal ? kNodeIsNA : kNodeNotNA;
    } else {
        code = equal ? kNodeEqualRewritten : kNodeNotEqualRewritten;
    }
    return EvalCompare();
}
