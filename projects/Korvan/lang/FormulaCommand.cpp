// FRML name [= expression] (also FORMULA): the expression becomes the
// formula of the series of that name, which is made when the page has no
// object of the name; without an expression the series' formula is
// removed.
#include "DataCommands.h"

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "ObjectTypes.h"
#include "Series.h"
#include "Workfile.h"

namespace {

constexpr int kErrCircular = 1055;
constexpr const char* kClearFormula = "@CLEAR";

// The name before the assignment "=" and the expression after it (as
// typed, upper-cased outside quotes); the whole line is the name when it
// has no "=".
void SplitFormulaLine(const CommandContext& context, vstring& name, vstring& expression)
{
    const vstring upper(context.args);
    const int at = upper.instrAssign();
    if (!at) {
        name = upper.trim(0);
        expression.clear();
        return;
    }
    name = upper.left(at - 1).trim(0);
    const vstring typed(context.rawArgs);
    expression = typed.mid(at + 1, typed.len()).trim(0);
    expression.uprnq();
}

// The series the formula goes to: an existing numeric series that may be
// changed, or a new one (`made` set). Null with the error set.
series* FormulaTarget(const vstring& name, bool hasExpression, bool& made)
{
    made = false;
    nobject* existing = CurrentPage()->FindObject(name.optr());
    if (!existing) {
        if (!hasExpression) {
            SetErrorText(dataerr::kNotFoundNoExpression, name, vstring());
            return nullptr;
        }
        auto* created = new series(name.optr(), true, true, kSeriesNumeric);
        if (ErrorCode()) {
            delete created;
            return nullptr;
        }
        made = true;
        return created;
    }
    auto* target = existing->TypeCode() == kTypeSeries ? dynamic_cast<series*>(existing) : nullptr;
    if (!target) {
        SetErrorText(dataerr::kWrongType, name, vstring());
        return nullptr;
    }
    return CheckModifiable(*target) ? target : nullptr;
}

void FormulaCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    vstring name, expression;
    SplitFormulaLine(context, name, expression);
    if (!name.len()) {
        SetError(dataerr::kSyntax);
        return;
    }
    bool made = false;
    series* target = FormulaTarget(name, expression.len() > 0, made);
    if (!target)
        return;
    target->SetDefinitionText(expression.len() ? expression : vstring(kClearFormula));
    // A new series that did not get its formula does not stay behind: a
    // circular reference always removes it, another failure when the
    // series was left without a formula.
    if (made && ErrorCode() && (ErrorCode() == kErrCircular || target->kind != kSeriesFormula)) {
        ErrorGuard keep;
        delete target;
    }
}

constexpr CommandServiceEntry kFormulaServices[] = {
    {"FORMULA", FormulaCommand},
    {"FRML", FormulaCommand},
    {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* FormulaCommandServices() { return kFormulaServices; }
