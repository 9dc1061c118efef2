// Member nodes of expression trees: the object, its member operation with
// evaluated index arguments, and the fallback through the member's text.
#include "EstimationMembers.h"

#include <cmath>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ExprNode.h"
#include "ExpressionEvaluation.h"
#include "FunctionFamilies.h"
#include "IntToStr.h"
#include "Matrix.h"
#include "MemberValueByText.h"
#include "NamedObject.h"
#include "SymbolTable.h"
#include "TextFormatting.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kMostChildren = 3;
constexpr int kMostIndexes = 2;

// The evaluated index arguments, kept until the member is answered so that
// each index expression is evaluated once.
struct Indexes {
    ObjectRef at[kMostIndexes];
    int count = 0;

    Indexes() = default;
    Indexes(const Indexes&) = delete;
    Indexes& operator=(const Indexes&) = delete;
    ~Indexes()
    {
        for (ObjectRef& ref : at)
            ReleaseObjectRef(ref);
    }
};

// The object the member is asked of: the first child, or the page's
// default equation (borrowed) for a member written alone.
ObjectRef MemberOwner(ExprNode& node)
{
    if (node.ChildCount() > 0) {
        ObjectRef owner = node.EvalArg(0, 1);
        if (ErrorCode() == 0 && !owner.target)
            SetError(kErrEvalInternal);
        if (ErrorCode() != 0)
            ReleaseObjectRef(owner);
        return owner;
    }
    nobject* equation = CurrentPage()->DefaultEquation();
    if (!equation) {
        SetError(kErrNoEquation);
        return ObjectRef{};
    }
    return ObjectRef{equation, 0};
}

// The member operation with evaluated arguments. Matrices answer their
// members with index arguments here; every other object answers nothing,
// which sends the member to its text.
ObjectRef MemberWithArguments(object& owner, const vstring& name, const Indexes& indexes)
{
    ObjectRef result;
    if (auto* matrix = dynamic_cast<Matrix*>(&owner))
        matrix->MemberValue(result, name, indexes.at[0].target, indexes.at[1].target);
    if (ErrorCode() != 0)
        ReleaseObjectRef(result);
    return result;
}

// One index argument as it is written in the member's text.
bool AppendIndexText(vstring& text, const ObjectRef& index)
{
    object* value = index.target;
    if (!value) {
        SetError(kErrEvalInternal);
        return false;
    }
    if (value->TypeCode() == kTypeScalar) {
        const double number = ResultToNumber(index);
        if (ISNA(number)) {
            text += "NA";
            return true;
        }
        const double whole = std::trunc(number);
        if (whole < -2147483648.0 || whole > 2147483647.0) {
            SetErrorText(kErrIntegerRange, vstring(FormatNumberText(number, "g.12")), vstring());
            return false;
        }
        text += IntToStr(static_cast<int>(whole));
        return true;
    }
    if (const vstring* words = StringResultText(value)) {
        text += *words;
        return true;
    }
    SetErrorText(kErrNonNumeric, vstring(), value->NameString());
    return false;
}

// The member's text: the name, then the index arguments in parentheses.
bool MemberText(const vstring& name, const Indexes& indexes, vstring& text)
{
    text = name;
    if (indexes.count == 0)
        return true;
    text += "(";
    for (int i = 0; i < indexes.count; ++i) {
        if (i > 0)
            text += ",";
        if (!AppendIndexText(text, indexes.at[i]))
            return false;
    }
    text += ")";
    return true;
}

} // namespace

ObjectRef EvalResultMember(ExprNode& node)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (node.ChildCount() > kMostChildren) {
        SetError(kErrTooManyArguments);
        return ObjectRef{};
    }
    if (!node.symbol) {
        SetError(kErrEvalInternal);
        return ObjectRef{};
    }
    if (RequireCurrentPage(false, true) != 0)
        return ObjectRef{};
    ObjectRef owner = MemberOwner(node);
    if (ErrorCode() != 0)
        return ObjectRef{};
    const vstring name(node.symbol->name);

    ObjectRef result;
    {
        Indexes indexes;
        for (int i = 1; i < node.ChildCount() && ErrorCode() == 0; ++i) {
            indexes.at[indexes.count] = node.EvalArg(i, 1);
            ++indexes.count;
        }
        if (ErrorCode() == 0 && indexes.count > 0)
            result = MemberWithArguments(*owner.target, name, indexes);
        if (ErrorCode() == 0 && !result.target) {
            vstring text;
            if (MemberText(name, indexes, text))
                result = MemberValueByText(*owner.target, text);
        }
    }
    // An answer that is the object itself takes over the object's ownership.
    if (result.target == owner.target) {
        result.owned = result.owned || owner.owned;
        owner = ObjectRef{};
    }
    ReleaseObjectRef(owner);
    if (ErrorCode() != 0)
        ReleaseObjectRef(result);
    return result;
}

void InstallEstimationMembers() { InstallFunctionFamily(FunctionFamily::EstimationMembers, &EvalResultMember); }
