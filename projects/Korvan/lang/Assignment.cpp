// The assignment node: a value stored into a whole scalar, string, matrix,
// table or program variable, or into one element or cell of one.
#include "CurrentWorkfile.h"
#include "DenseSheet.h"
#include "ElementIndexes.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "MatrixAssignment.h"
#include "OperandClasses.h"
#include "PageSwitch.h"
#include "Scalar.h"
#include "Series.h"
#include "StringObj.h"
#include "SymbolTable.h"
#include "TypeErrors.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kErrSeriesTarget = 128;   // "A group/series may not be set equal to a matrix/vector"
constexpr int kErrNoElements = 138;     // "Unable to reference individual elements of"
constexpr int kErrTableCellValue = 211; // "Only strings or numbers can be placed in tables"

bool IsMatrixTargetKind(int kind) { return kind >= kTypeSym && kind <= kTypeLink && kind != kTypeSeries; }
bool IsMatrixSourceKind(int kind) { return (kind >= kTypeSym && kind <= kTypeLink) || kind == kTypeGroup; }

// The one number a scalar target can take from the value, false when the
// value has none.
bool SingleNumber(const Operand& value, double& number)
{
    object* source = value.ref.target;
    if (value.scalar) {
        number = value.number;
        return true;
    }
    auto* matrix = dynamic_cast<BaseMatrix*>(source);
    if (!matrix)
        return false;
    const int rows = matrix->RowCount();
    const int cols = matrix->ColumnCount();
    const bool single = (value.kind == kTypeVector && rows == 1 && cols >= 1) ||
                        (value.kind == kTypeMatrix && rows == 1 && cols == 1) || (value.kind == kTypeSym && rows == 1);
    if (single) {
        number = matrix->GetElementValue(0, 0);
        return true;
    }
    if (value.kind == kTypeSeries) {
        sample* s = CurrentPageSample();
        auto* values = dynamic_cast<series*>(source);
        if (!s || !values)
            return false;
        const std::vector<double> over = values->ValuesOver(*s);
        if (over.size() != 1)
            return false;
        number = over.front();
        return true;
    }
    return false;
}

struct WholeAssignment {
    ObjectRef& target;
    const Operand& value;
    SymbolEntry* entry;

    void TypeError() const
    {
        RaiseTypeError('=', value.kind, target.target->TypeCode(), value.Name(), target.target->NameString());
    }

    // Whether the matrix target may take the source's shape: not a series
    // and not one of the objects every page keeps.
    bool MayResize() const
    {
        object* to = target.target;
        auto* named = dynamic_cast<nobject*>(to);
        return !to->IsSeriesLike() && !(named && named->IsPageSpecial());
    }

    void ToMatrix() const
    {
        object& to = *target.target;
        if (value.scalar) {
            if (auto* matrix = dynamic_cast<nvMatrix*>(&to))
                matrix->Fill(value.number);
            else
                TypeError();
        } else if (IsMatrixSourceKind(value.kind)) {
            AssignFrom(to, value.ref.target, MayResize(), nullptr, 0, 0, true);
        } else {
            TypeError();
        }
    }

    void ToScalar() const
    {
        double number = 0.0;
        if (!SingleNumber(value, number)) {
            TypeError();
            return;
        }
        static_cast<Scalar*>(target.target)->SetValue(number);
        NotifyValueChanged(target.target);
    }

    void ToTable()
    {
        auto* source = dynamic_cast<Table*>(value.ref.target);
        if (value.kind != kTypeTable || !source) {
            TypeError();
            return;
        }
        const vstring name(target.target->NameString());
        auto* copy = new DenseSheet(*source);
        // The old table leaves the page; the name's entry lets it go first.
        if (entry && entry->cachedObject == target.target)
            entry->ReleaseCache();
        copy->PlaceNamed(nullptr, name.optr(), true, false, nullptr);
        if (ErrorCode() != 0) {
            delete copy;
            return;
        }
        target = ObjectRef{copy, 0};
        if (entry)
            entry->CacheObject(copy, CurrentActivePage());
        NotifyValueChanged(copy);
    }

    void Run()
    {
        object& to = *target.target;
        const int kind = to.TypeCode();
        if (kind == kTypeSeries)
            SetError(kErrSeriesTarget);
        else if (IsMatrixTargetKind(kind))
            ToMatrix();
        else if (kind == kTypeScalar)
            ToScalar();
        else if (kind == kTypeStringObject && value.IsText())
            *ProgramStringText(&to) = *value.text;
        else if (kind == kTypeStringObj && value.IsText())
            static_cast<StringObj&>(to).SetText(*value.text);
        else if (kind == kTypeTable)
            ToTable();
        else
            TypeError();
        if (ErrorCode() != 0)
            return;
        const bool variable = entry && (entry->kind == kSymbolScalarVariable || entry->kind == kSymbolStringVariable);
        ShowStatusNote(variable ? entry->name : vstring(target.target->NameString()), " successfully computed");
    }
};

void AssignMatrixElement(ExprNode& node, object& target, const Operand& value)
{
    int row = 0;
    int col = 0;
    if (!ReadAssignmentIndexes(node, target, row, col))
        return;
    auto* matrix = dynamic_cast<BaseMatrix*>(&target);
    if (!matrix) {
        SetError(kErrEvalInternal);
        return;
    }
    if (!matrix->CheckIndex(col, row, true))
        return;
    const double number = value.scalar ? value.number : ResultToNumber(value.ref);
    if (ErrorCode() != 0)
        return;
    if (auto* values = dynamic_cast<series*>(&target)) {
        values->SetValueAt(row, number);
    } else if (double* element = matrix->ElementAddress(col, row)) {
        *element = number;
    }
    NotifyValueChanged(&target);
}

void AssignTableCell(ExprNode& node, Table& table, const Operand& value)
{
    const int row = node.ArgInt(2, 1, 0) - 1;
    const int col = node.ChildCount() >= 4 ? node.ArgInt(3, 1, 0) - 1 : 0;
    if (ErrorCode() != 0 || !table.IsValidCell(col, row, 1))
        return;
    if (value.scalar)
        table.PutNumber(col, row, value.number);
    else if (value.IsText())
        table.SetCellText(col, row, *value.text);
    else
        SetError(kErrTableCellValue);
    if (ErrorCode() == 0)
        NotifyValueChanged(&table);
}

void AssignElement(ExprNode& node, object& target, const Operand& value, const SymbolEntry* entry)
{
    const int kind = target.TypeCode();
    if (kind >= kTypeSym && kind <= kTypeSeries) {
        AssignMatrixElement(node, target, value);
    } else if (auto* table = kind == kTypeTable ? dynamic_cast<Table*>(&target) : nullptr) {
        AssignTableCell(node, *table, value);
    } else if (kind == kTypeStringObject) {
        SetErrorText(kErrStringElement, vstring(), entry ? entry->name : vstring());
    } else {
        SetErrorText(kErrNoElements, vstring(), target.NameString());
    }
}

// The symbol entry of an assignment's target: the target name's, or the
// name's inside an element reference or a sized declaration.
SymbolEntry* TargetSymbol(const ExprNode& node)
{
    const ExprNode* target = node.Child(0);
    if (!target)
        return nullptr;
    if (target->symbol)
        return target->symbol;
    const ExprNode* inner = target->Child(0);
    return inner ? inner->symbol : nullptr;
}

} // namespace

void NotifyValueChanged(object* target)
{
    if (auto* named = dynamic_cast<nobject*>(target))
        named->Touch();
}

ObjectRef ExprNode::EvalAssign()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (ChildCount() > 4) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    // The value first; its number is copied before the target and the
    // indexes can take further temporary scalars.
    const Operand value = ClassifyOperand(EvalArg(1, 1));
    ObjectRef target = EvalArg(0, 1);
    SymbolEntry* entry = TargetSymbol(*this);
    const int symbolKind = entry ? entry->kind : 0;
    if (ErrorCode() == 0 && (!target.target || !value.ref.target))
        SetError(kErrEvalInternal);
    if (ErrorCode() == 0 && CheckModifiable(*target.target) && value.ref.target != target.target) {
        if (ChildCount() < 3)
            WholeAssignment{target, value, entry}.Run();
        else
            AssignElement(*this, *target.target, value, entry);
    }
    if (ErrorCode() == 0 && symbolKind == kSymbolUndefined)
        if (workfile* page = CurrentPage())
            page->Touch();
    ObjectRef valueRef = value.ref;
    ReleaseObjectRef(valueRef);
    if (ErrorCode() != 0) {
        ReleaseObjectRef(target);
        return ObjectRef{};
    }
    return target;
}
