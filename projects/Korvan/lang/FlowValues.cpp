#include "FlowValues.h"

#include <cmath>

#include "ErrorState.h"
#include "IntToStr.h"
#include "NamedObject.h"
#include "NodeEvaluation.h"
#include "Scalar.h"
#include "SymbolTable.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

constexpr int kErrMissing = 214;
constexpr int kErrNonNumeric = 193;
constexpr int kErrNotString = 283;
constexpr int kErrNoStringObject = 284;

vstring ObjectName(object* target)
{
    const char* name = target ? target->Name() : nullptr;
    return vstring(name ? name : "");
}

} // namespace

bool IsNaValue(double value) { return !std::isfinite(value); }

ObjectRef ChildResult(ExprNode& tree, int i, bool required)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    ExprNode* child = tree.Child(i);
    if (!child) {
        if (required) {
            vstring before("Required argument ");
            before.cat(IntToStr(i + 1));
            SetErrorText(kErrMissing, before, vstring());
        }
        return ObjectRef{};
    }
    return EvaluateNode(*child);
}

double ChildNumber(ExprNode& tree, int i, double fallback, bool required)
{
    if (ErrorCode() != 0 || (!required && !tree.Child(i)))
        return fallback;
    ObjectRef result = ChildResult(tree, i, required);
    double value = fallback;
    if (ErrorCode() == 0) {
        object* target = result.target;
        if (!target) {
            SetError(kErrInternal);
        } else if (target->TypeCode() == kTypeScalarCode) {
            value = static_cast<Scalar*>(target)->Value();
        } else if (const vstring* text = ProgramStringText(target)) {
            if (text->isNumber())
                value = text->dval();
            else
                SetError(kErrNonNumeric);
        } else {
            SetErrorText(kErrNonNumeric, vstring(), ObjectName(target));
        }
    }
    DropObjectRef(result);
    return ErrorCode() != 0 ? fallback : value;
}

vstring& ChildText(ExprNode& tree, int i)
{
    vstring text;
    if (tree.Child(i)) {
        ObjectRef result = ChildResult(tree, i, false);
        if (ErrorCode() == 0) {
            if (!result.target) {
                SetError(kErrNoStringObject);
            } else if (const vstring* value = ProgramStringText(result.target)) {
                text = *value;
            } else {
                const vstring name = ObjectName(result.target);
                SetErrorText(kErrNotString, name.isNull() ? vstring("An unnamed object") : name, vstring());
            }
        }
        DropObjectRef(result);
    }
    vstring& out = NextRingString();
    out = ErrorCode() != 0 ? vstring() : text;
    return out;
}
