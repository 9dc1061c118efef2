// GENR[(R, sample)] equation: the equation's value is assigned to its
// target series over the sample (the page's current sample without one),
// creating the series when needed; with R the observations are computed
// from the last to the first, so that a formula that reads the target's
// leads sees the values just computed.
#include "DataCommands.h"

#include <memory>

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "ErrorState.h"
#include "ExpressionEvaluation.h"
#include "RPNequation.h"
#include "Sample.h"

namespace {

// The sample text: the first option other than R, in order, up to the
// first empty place; upper-cased outside quotes.
vstring SampleTextOf(const CommandContext& context)
{
    for (int i = 0; i < kCommandOptionCount && !context.options[i].isNull(); ++i) {
        if (context.options[i] == "R")
            continue;
        vstring text(context.rawOptions[i]);
        text.uprnq();
        return text;
    }
    return vstring();
}

} // namespace

void GenrCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    const vstring equation(context.args.trim(0));
    if (!equation.len()) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    const bool reverse = context.HasOption("R");
    const vstring sampleText = SampleTextOf(context);
    std::unique_ptr<sample> range;
    if (sampleText.len()) {
        range = std::make_unique<sample>(nullptr, sampleText.optr());
        if (ErrorCode())
            return;
    }
    RPNequation assignment;
    assignment.AssignToSeries(equation.optr(), range.get(), reverse);
    if (!ErrorCode())
        ShowStatusNote(equation, " successfully computed.");
}

namespace {

constexpr CommandServiceEntry kGenrServices[] = {
    {"GENR", GenrCommand},
    {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* GenrCommandServices() { return kGenrServices; }
