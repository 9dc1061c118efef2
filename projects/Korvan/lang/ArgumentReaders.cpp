// How evaluators read their children: evaluated as objects, or read as
// numbers, integers and texts, and the conversions of results behind them.
#include <cmath>

#include "ErrorState.h"
#include "ExpressionEvaluation.h"
#include "IntToStr.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "StringObj.h"
#include "SymbolTable.h"
#include "TextFormatting.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

constexpr double kIntMin = -2147483648.0;
constexpr double kIntMax = 2147483647.0;

void ReportMissing(int i)
{
    vstring before("Required argument ");
    before += IntToStr(i + 1);
    SetErrorText(kErrArgumentMissing, before, vstring());
}

// The number an object stands for: a scalar's value or the number a text
// holds; sets the error of ResultToNumber otherwise.
double NumberOf(object* target, double fallback)
{
    if (!target) {
        SetError(kErrEvalInternal);
        return fallback;
    }
    if (target->TypeCode() == kTypeScalar)
        return static_cast<Scalar*>(target)->Value();
    if (const vstring* text = StringResultText(target)) {
        if (text->isNumber())
            return text->dval();
        SetError(kErrNonNumeric);
        return fallback;
    }
    SetErrorText(kErrNonNumeric, vstring(), target->NameString());
    return fallback;
}

vstring& EmptyRingString()
{
    vstring& out = NextRingString();
    out.clear();
    return out;
}

} // namespace

// ---- children ----

ObjectRef ExprNode::EvalArg(int i, int required)
{
    if (ErrorCode() != 0)
        return ObjectRef{};
    if (ExprNode* child = Child(i))
        return child->EvalNode();
    if (required)
        ReportMissing(i);
    return ObjectRef{};
}

double ExprNode::ArgNumber(int i, double fallback, int required)
{
    if (ErrorCode() != 0)
        return fallback;
    if (!Child(i)) {
        if (required)
            ReportMissing(i);
        return fallback;
    }
    ObjectRef result = EvalArg(i, required);
    double value = fallback;
    if (ErrorCode() == 0)
        value = NumberOf(result.target, fallback);
    ReleaseObjectRef(result);
    return ErrorCode() != 0 ? fallback : value;
}

int ExprNode::ArgInt(int i, int fallback, int required)
{
    const double value = ArgNumber(i, fallback, required);
    if (ErrorCode() != 0)
        return fallback;
    if (ISNA(value)) {
        SetErrorText(kErrIntegerRange, vstring("NA"), vstring());
        return fallback;
    }
    const double whole = std::trunc(value);
    if (whole < kIntMin || whole > kIntMax) {
        SetErrorText(kErrIntegerRange, FormatNumberText(value, "g.12"), vstring());
        return fallback;
    }
    return static_cast<int>(whole);
}

vstring& ExprNode::ArgString(int i, int required)
{
    if (ErrorCode() != 0)
        return EmptyRingString();
    if (!Child(i)) {
        if (required)
            ReportMissing(i);
        return EmptyRingString();
    }
    ObjectRef result = EvalArg(i, required);
    vstring text(ResultToString(result));
    ReleaseObjectRef(result);
    vstring& out = NextRingString();
    out = text;
    return out;
}

// ---- conversions ----

double ResultScalarValue(const ObjectRef& result) { return static_cast<Scalar*>(result.target)->Value(); }

const vstring* StringResultText(object* target)
{
    if (!target)
        return nullptr;
    if (target->TypeCode() == kTypeStringObj)
        return &static_cast<StringObj*>(target)->Text();
    return ProgramStringText(target);
}

vstring& ResultToString(const ObjectRef& result)
{
    if (ErrorCode() != 0)
        return EmptyRingString();
    if (!result.target) {
        SetError(kErrNoStringObject);
        return EmptyRingString();
    }
    if (vstring* text = ProgramStringText(result.target))
        return *text;
    if (const vstring* text = StringResultText(result.target)) {
        // A string object changes its text only through SetText.
        vstring& out = NextRingString();
        out = *text;
        return out;
    }
    vstring name(result.target->NameString());
    SetErrorText(kErrNotAString, name.isNull() ? vstring("An unnamed object") : name, vstring());
    return EmptyRingString();
}

double ResultToNumber(const ObjectRef& result)
{
    if (ErrorCode() != 0)
        return dNA;
    return NumberOf(result.target, dNA);
}

int IsNumericResult(const ObjectRef& result)
{
    if (ErrorCode() != 0 || !result.target)
        return 0;
    if (result.target->TypeCode() == kTypeScalar)
        return 1;
    const vstring* text = StringResultText(result.target);
    return text && text->isNumber() ? 1 : 0;
}
