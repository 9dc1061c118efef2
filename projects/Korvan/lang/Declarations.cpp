// Names, declarations, sizing and string literals of statement lines.
#include "Declarations.h"

#include <cstring>

#include "CoefVector.h"
#include "CurrentWorkfile.h"
#include "DenseSheet.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "IntToStr.h"
#include "Matrix.h"
#include "ObjectNames.h"
#include "ObjectTypes.h"
#include "PageSwitch.h"
#include "Scalar.h"
#include "StringObj.h"
#include "StringObject.h"
#include "Substitution.h"
#include "SymMatrix.h"
#include "SymbolTable.h"
#include "Vector.h"
#include "Workfile.h"

namespace {

// The type words the evaluator creates: the kind an existing object must
// have (for vectors also the orientation: 1 column, 0 row, -1 either) and
// the object a declaration makes. String vectors are not part of the build
// yet: declaring one says so.
struct DeclaredType {
    int code;
    int kind;
    int orientation;
    nobject* (*make)();
};

constexpr DeclaredType kDeclaredTypes[] = {
    {kDeclCoef, kTypeCoef, -1, []() -> nobject* { return new coefficient(1); }},
    {kDeclVector, kTypeVector, Vector::kColumn, []() -> nobject* { return new Vector(1, Vector::kColumn, true); }},
    {kDeclMatrix, kTypeMatrix, -1, []() -> nobject* { return new Matrix(1, 1, true); }},
    {kDeclRowVector, kTypeVector, Vector::kRow, []() -> nobject* { return new Vector(1, Vector::kRow, true); }},
    {kDeclScalar, kTypeScalar, -1, []() -> nobject* { return new Scalar(0.0); }},
    {kDeclSym, kTypeSym, -1, []() -> nobject* { return new TriangularMatrix(1); }},
    {kDeclTable, kTypeTable, -1, []() -> nobject* { return new DenseSheet(1, 1, 100, false); }},
    {kDeclString, kTypeStringObj, -1, []() -> nobject* { return new StringObj(vstring()); }},
    {kDeclSvector, kTypeSvector, -1, nullptr},
};

const DeclaredType* FindDeclaredType(int code)
{
    for (const DeclaredType& row : kDeclaredTypes)
        if (row.code == code)
            return &row;
    return nullptr;
}

int Orientation(const object& target)
{
    const auto* matrix = dynamic_cast<const BaseMatrix*>(&target);
    return matrix && !matrix->IsColumnVector() ? Vector::kRow : Vector::kColumn;
}

// The name with braces and program variables substituted, upper-cased.
vstring SubstitutedName(const vstring& name)
{
    vstring copy(name);
    SubstituteBraces(copy, 0);
    SubstituteProgramVariables(copy);
    copy.upr();
    return copy;
}

// The object of that name in the current page (of any kind); null with
// error 17 for a name that is no object name, and null without a page.
nobject* LookupObject(const vstring& name)
{
    if (CheckObjectName(name, 1, kMaxObjectNameLength) != 0)
        return nullptr;
    workfile* page = CurrentPage();
    return page ? page->FindObject(name.optr(), kTypeAll, false) : nullptr;
}

void ReportWithName(int code, const vstring& name) { SetErrorText(code, name, vstring()); }

// A "!" variable: its scalar once it has been assigned; assigning marks it.
ObjectRef ScalarVariable(const ExprNode& node, SymbolEntry& entry)
{
    if (node.declType != kNodeName) {
        ReportWithName(kErrBadSymbolName, entry.name);
        return ObjectRef{};
    }
    if (node.declare)
        entry.valueFlags |= kSymbolAssigned;
    if (!(entry.valueFlags & kSymbolAssigned)) {
        ReportWithName(kErrNotDefined, entry.name);
        return ObjectRef{};
    }
    return ObjectRef{entry.value.target, 0};
}

ObjectRef StringVariable(const ExprNode& node, SymbolEntry& entry)
{
    if (node.declType != kNodeName) {
        ReportWithName(kErrBadSymbolName, entry.name);
        return ObjectRef{};
    }
    return ObjectRef{entry.value.target, 0};
}

// The declared type goes into the symbol entries, so that later lines read
// the name with it: into the resolved kind of a substituted name (and the
// entry of the substituted name itself) while that kind is still unknown,
// else into the entry's kind.
void RecordDeclaredType(SymbolEntry& entry, const vstring& substituted, int type)
{
    if (entry.resolvedKind == 0) {
        entry.kind = type;
        return;
    }
    if (entry.resolvedKind != kSymbolUndefined)
        return;
    entry.resolvedKind = type;
    if (SymbolScope* scope = SymbolScope::Current())
        if (SymbolEntry* named = scope->FindSymbol(substituted); named && named->kind == kSymbolUndefined)
            named->kind = type;
}

} // namespace

int CheckDeclaredKind(int code, object* target)
{
    if (!target) {
        if (code != kNodeName)
            return 1;
        SetError(kErrNotDefined);
        return 0;
    }
    const DeclaredType* type = FindDeclaredType(code);
    if (!type)
        return 1;
    const bool fits = target->TypeCode() == type->kind &&
                      (type->orientation < 0 || Orientation(*target) == type->orientation);
    if (fits)
        return 1;
    ReportWithName(kErrDifferentType, target->NameString());
    return 0;
}

ObjectRef ExprNode::ResolveName()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (!symbol) {
        SetError(kErrEvalInternal);
        return ObjectRef{};
    }
    SymbolEntry& entry = *symbol;
    if (entry.kind == kSymbolScalarVariable)
        return ScalarVariable(*this, entry);
    if (entry.kind == kSymbolStringVariable && entry.name.len() > 0 && entry.name[0] == '%')
        return StringVariable(*this, entry);

    workfile* page = CurrentActivePage();
    nobject* found = entry.cachedObject && entry.cachedPage == page ? entry.cachedObject : nullptr;
    bool lookup = found == nullptr;
    vstring name(entry.name);
    if (entry.resolvedKind != 0) {
        name = SubstitutedName(entry.name);
        if (ErrorCode() == 0 && name.isNumber())
            return ScalarResult(name.dval());
        if (found && name != found->NameString())
            lookup = true;
    }
    if (ErrorCode() != 0)
        return ObjectRef{};
    // An empty substituted name is looked up nowhere (error 239 below).
    if (lookup && !name.isNull()) {
        found = LookupObject(name);
        if (ErrorCode() != 0)
            return ObjectRef{};
    }
    if (found) {
        if (!CheckDeclaredKind(declType, found)) {
            const vstring after(CurrentError().suffix);
            SetErrorText(ErrorCode(), name, after);
            return ObjectRef{};
        }
        if (lookup)
            entry.CacheObject(found, page);
        return ObjectRef{found, 0};
    }
    if (declare)
        return CreateDeclared();
    if (name.isNull())
        ReportWithName(kErrEmptySubstitution, entry.name);
    else
        ReportWithName(kErrNotDefined, name);
    return ObjectRef{};
}

ObjectRef ExprNode::CreateDeclared()
{
    if (ErrorCode() != 0 || !symbol || RequireCurrentPage(true, true) != 0)
        return ObjectRef{};
    SymbolEntry& entry = *symbol;
    vstring name(entry.name);
    if (entry.resolvedKind != 0)
        name = SubstitutedName(entry.name);
    name.upr();
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (name.isNull()) {
        ReportWithName(kErrEmptySubstitution, entry.name);
        return ObjectRef{};
    }
    if (CheckObjectName(name, 1, kMaxObjectNameLength) != 0)
        return ObjectRef{};
    if (declType == kNodeName) {
        ReportWithName(kErrNotDefinedCommand, name);
        return ObjectRef{};
    }
    const DeclaredType* type = FindDeclaredType(declType);
    if (!type) {
        SetErrorText(kErrInvalidType, name, IntToStr(declType));
        return ObjectRef{};
    }
    if (!type->make) {
        vstring text(TypeKeyword(type->kind, false));
        text += " objects are not available in this build";
        SetErrorText(kErrTextOnly, text, vstring());
        return ObjectRef{};
    }
    nobject* created = type->make();
    if (ErrorCode() != 0 || !created->Rename(name.optr(), true, true)) {
        delete created;
        if (ErrorCode() == 0)
            SetError(kErrEvalInternal);
        return ObjectRef{};
    }
    entry.CacheObject(created, CurrentActivePage());
    RecordDeclaredType(entry, name, declType);
    ShowStatusNote(name, " successfully created");
    return ObjectRef{created, 0};
}

ObjectRef ExprNode::EvalSize()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (ChildCount() > 3) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    const int first = ArgInt(1, 1, 0);
    const int second = ArgInt(2, 1, 0);
    ObjectRef result = EvalArg(0, 1);
    if (ErrorCode() != 0) {
        ReleaseObjectRef(result);
        return ObjectRef{};
    }
    object* target = result.target;
    const int kind = target ? target->TypeCode() : 0;
    auto* matrix = dynamic_cast<nvMatrix*>(target);
    // Matrix-family objects keep their values and fill new cells with 0;
    // other kinds keep their size.
    if (kind == kTypeTable) {
        if (auto* table = dynamic_cast<DenseTable*>(target))
            table->Resize(second, first);
    } else if (matrix && kind == kTypeSym) {
        matrix->Resize(first, first, 0.0, true);
    } else if (matrix && kind == kTypeVector) {
        if (Orientation(*target) == Vector::kColumn)
            matrix->Resize(1, first, 0.0, true);
        else
            matrix->Resize(first, 1, 0.0, true);
    } else if (matrix && (kind == kTypeMatrix || kind == kTypeCoef || kind == kTypeSeries || kind == kTypeLink)) {
        matrix->Resize(second, first, 0.0, true);
    }
    if (ErrorCode() != 0) {
        ReleaseObjectRef(result);
        return ObjectRef{};
    }
    if (target)
        ShowStatusNote(target->NameString(), " successfully sized");
    return result;
}

ObjectRef ExprNode::EvalStringLiteral()
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    auto* text = new vstring_krv();
    if (symbol) {
        const vstring& name = symbol->name;
        const int prefix = static_cast<int>(std::strlen(kStringLiteralPrefix));
        if (name.len() > prefix + 1)
            text->Text() = vstring(name.optr() + prefix, name.len() - prefix - 1);
    }
    return ObjectRef{text, 1};
}

ObjectRef EvalSizingFamily(ExprNode& node) { return node.EvalSize(); }
