// The element-reference node x(i) or x(i, j): one element of a matrix,
// vector, series or list, one cell of a table, or one member of a group.
#include "ElementIndexes.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "IntToStr.h"
#include "MatrixObject.h"
#include "ObjectTypes.h"
#include "StringObject.h"
#include "SymbolTable.h"
#include "Table.h"
#include "VarList.h"
#include "krvcommon.h"

namespace {

constexpr int kErrSyntax = 14;
constexpr int kErrMemberIndex = 33;    // "Invalid (or out of range) coefficient or matrix index"

bool IsMatrixLike(int kind)
{
    return kind == kTypeCoefList || kind == kTypeVarList || (kind >= kTypeSym && kind <= kTypeLink);
}

ObjectRef StringValue(const vstring& text)
{
    auto* value = new vstring_krv();
    value->Text() = text;
    return ObjectRef{value, 1};
}

ObjectRef MatrixElement(ExprNode& node, object& target)
{
    vmatrix* values = AsColumnAccess(&target);
    auto* labelled = target.TypeCode() >= kTypeSym ? dynamic_cast<BaseMatrix*>(&target) : nullptr;
    int row = 0;
    int col = 0;
    if (!values || !ReadReferenceIndexes(node, labelled, row, col) || !values->CheckIndex(col, row, true))
        return ObjectRef{};
    const double* element = values->ElementAddress(col, row);
    return ScalarResult(element ? *element : dNA);
}

ObjectRef TableCell(Table& table, int row, int col)
{
    // Reading checks the grid as it is: a cell beyond it is an error, not
    // a reason to grow the table.
    if (!table.Table::IsValidCell(col, row, 1))
        return StringValue(vstring());
    const vstring* text = table.IsCellEmpty(col, row, 0) ? nullptr : table.CellDisplayText(col, row);
    return StringValue(text ? *text : vstring());
}

ObjectRef GroupMember(const ExprNode& node, var_list& group, int row)
{
    if (node.ChildCount() != 2) {
        SetError(kErrSyntax);
        return ObjectRef{};
    }
    if (row < 0 || row >= group.Count()) {
        SetErrorText(kErrMemberIndex, vstring(), IntToStr(row + 1));
        return ObjectRef{};
    }
    return ObjectRef{group.GetMember(row), 0};
}

ObjectRef OtherElement(ExprNode& node, object& target)
{
    int row = 0;
    int col = 0;
    if (!ReadReferenceIndexes(node, nullptr, row, col))
        return ObjectRef{};
    const int kind = target.TypeCode();
    if (kind == kTypeTable)
        if (auto* table = dynamic_cast<Table*>(&target))
            return TableCell(*table, row, col);
    if (kind == kTypeGroup)
        if (auto* group = dynamic_cast<var_list*>(&target))
            return GroupMember(node, *group, row);
    if (kind == kTypeStringObject) {
        const ExprNode* name = node.Child(0);
        SetErrorText(kErrStringElement, vstring(), name && name->symbol ? name->symbol->name : vstring());
        return ObjectRef{};
    }
    SetError(kErrSyntax);
    return ObjectRef{};
}

} // namespace

ObjectRef ExprNode::EvalElement()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (ChildCount() > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    ObjectRef target = EvalArg(0, 1);
    if (ErrorCode() == 0 && !target.target)
        SetError(kErrEvalInternal);
    if (ErrorCode() != 0) {
        ReleaseObjectRef(target);
        return ObjectRef{};
    }
    const ObjectRef result = IsMatrixLike(target.target->TypeCode()) ? MatrixElement(*this, *target.target)
                                                                      : OtherElement(*this, *target.target);
    // An index that fails answers the object itself, with the error pending.
    if (!result.target)
        return target;
    if (result.target != target.target)
        ReleaseObjectRef(target);
    return result;
}
