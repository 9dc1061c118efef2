#include "TypeErrors.h"

#include "ErrorState.h"
#include "ObjectTypes.h"

namespace {

struct OperatorMessage {
    int op;
    int code;
};

// Comparisons, AND and OR share "compared with" (217) and are matched by
// range below.
constexpr OperatorMessage kOperatorMessages[] = {
    {kOpFunctionArgument, 247}, // "sent to function which operates on a"
    {kOpExpectedArgument, 601}, // "sent to a function which is expecting a"
    {'*', 172},                 // "multiplied by"
    {kOpKronecker, 172},
    {'+', 170},                 // "added to"
    {'-', 171},                 // "subtracted from"
    {'/', 173},                 // "divided by"
    {'=', 174},                 // "assigned to"
    {'^', 115},                 // "raised to"
    {kOpConvert, 151},          // "converted to"
};

constexpr int kFirstComparison = 269;
constexpr int kLastComparison = 276;
constexpr int kErrComparedWith = 217;

} // namespace

int TypeErrorCode(int op)
{
    if (op >= kFirstComparison && op <= kLastComparison)
        return kErrComparedWith;
    for (const OperatorMessage& row : kOperatorMessages)
        if (row.op == op)
            return row.code;
    return 0;
}

void RaiseTypeError(int op, int gotKind, int expectedKind, const vstring& name, const vstring& extra)
{
    const int code = TypeErrorCode(op);
    if (code == 0)
        return;
    vstring before(TypeKeyword(gotKind, false));
    before.capitalize();
    if (!name.isNull()) {
        before += ' ';
        before += name;
    }
    vstring after;
    if (expectedKind >= 0) {
        after = TypeKeyword(expectedKind, false);
        after.lwr();
    }
    if (!extra.isNull()) {
        after += ' ';
        after += extra;
    }
    if (op == '-') {
        vstring swapped(after);
        swapped.capitalize();
        after = before;
        after.lwr();
        before = swapped;
    }
    SetErrorText(code, before, after);
}
