// The services of the dispatcher's table that exist from the start: the
// words accepted without action, the status line, the random seed, and the
// creation of workfiles and pages.
#include "BuiltInCommands.h"

#include "CommandContext.h"
#include "CommandOptions.h"
#include "PageCreation.h"
#include "RndSeed.h"
#include "ThreadState.h"
#include "UiHost.h"

namespace {

// CH and CHANGE are accepted and do nothing.
void AcceptCommand(CommandContext&) {}

// STATUSLINE text: the rest of the line as typed, enclosing quotes removed,
// becomes the status line, when this thread may update the user interface
// and a host shows one.
void StatusLineCommand(CommandContext& context)
{
    UiHost* host = CurrentUiHost();
    if (!host || !CurrentThreadState().mayShowErrors)
        return;
    vstring message(context.text.Remainder());
    message.StripQuotes();
    host->SetStatusText(message.optr());
}

// RNDSEED(TYPE=name) seed.
void RandomSeedCommand(CommandContext& context)
{
    const vstring type(GetOptionValue("TYPE", context.rawOptions, kCommandOptionCount, false));
    RndSeedCommand(type.isNull() ? vstring() : vstring("TYPE=") + type, context.args);
}

// The command line as typed under another command word: the word, the
// typed option group (up to its last option, empty places kept) and the
// typed rest of the line.
vstring TypedLineUnder(const char* word, const CommandContext& context)
{
    vstring line(word);
    int last = -1;
    for (int i = 0; i < kCommandOptionCount; ++i)
        if (!context.rawOptions[i].isNull())
            last = i;
    if (last >= 0) {
        line.cat('(');
        for (int i = 0; i <= last; ++i) {
            if (i > 0)
                line.cat(',');
            line.cat(context.rawOptions[i]);
        }
        line.cat(')');
    }
    line.cat(' ');
    line.cat(context.rawArgs);
    return line;
}

// CREATE and WFCREATE make a workfile; CREATEPAGE and PAGECREATE add a page
// to the current one.
void WorkfileCreateCommand(CommandContext& context) { CmdWorkfileCreate(TypedLineUnder("WFCREATE", context)); }
void PageCreateCommand(CommandContext& context) { CmdWorkfileCreate(TypedLineUnder("PAGECREATE", context)); }

constexpr CommandServiceEntry kBuiltInServices[] = {
    {"CH", AcceptCommand},
    {"CHANGE", AcceptCommand},
    {"CREATE", WorkfileCreateCommand},
    {"CREATEPAGE", PageCreateCommand},
    {"PAGECREATE", PageCreateCommand},
    {"RNDSEED", RandomSeedCommand},
    {"STATUSLINE", StatusLineCommand},
    {"WFCREATE", WorkfileCreateCommand},
    {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* BuiltInCommandServices() { return kBuiltInServices; }
