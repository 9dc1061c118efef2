// SMPL [sample text]: sets the current page's sample, or the sample object
// the command runs for (its own SMPL procedure), from a specification:
// range pairs, "@" keywords with offsets, another sample's name, and an
// optional " IF " condition. A failed specification leaves the sample as
// it was, with the error pending.
#include "DataCommands.h"

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectTypes.h"
#include "Sample.h"
#include "Workfile.h"

namespace {

// Typed commands warn when a range reaches outside the page; a failed
// specification restores the previous one.
constexpr int kWarnWhenTyped = 1;
constexpr int kRestoreOnFailure = 1;

void SampleCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    sample* target = nullptr;
    if (context.target && context.target->TypeCode() == kTypeSample)
        target = dynamic_cast<sample*>(context.target);
    else
        target = dynamic_cast<sample*>(CurrentPage()->SampleObject());
    if (!target) {
        SetErrorText(dataerr::kUnavailable, vstring(), "for a page without a sample");
        return;
    }
    const vstring text(context.args.trim(0));
    if (!text.len()) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    target->Set(text.optr(), kWarnWhenTyped, kRestoreOnFailure);
    if (!ErrorCode() && target->Window())
        target->RefreshWindow();
}

constexpr CommandServiceEntry kSampleServices[] = {
    {"SMPL", SampleCommand},
    {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* SampleCommandServices() { return kSampleServices; }
