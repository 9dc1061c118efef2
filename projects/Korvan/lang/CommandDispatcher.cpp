// The top-level dispatcher: the table of command words, the run of one
// command around its service, and the path of words without a service.
#include "CommandDispatcher.h"

#include <string>
#include <unordered_map>

#include "AddinRegistryLookup.h"
#include "AsciiText.h"
#include "BuiltInCommands.h"
#include "CommandContext.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "ObjectTypes.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "krvcommon.h"

namespace {

constexpr int kErrIllegalCommand = 2;

int g_commandRunning = 0;
int g_commandDepth = 0;

using ServiceTable = std::unordered_map<std::string, CommandService>;

// The word table, made on first use from the built-in rows so that
// registrations from any start-up code find it ready.
ServiceTable& Services()
{
    static ServiceTable services = [] {
        ServiceTable table;
        for (const CommandServiceEntry* row = BuiltInCommandServices(); row->word; ++row)
            table[row->word] = row->service;
        return table;
    }();
    return services;
}

std::string UpperWord(const char* word)
{
    std::string upper(word);
    for (char& c : upper)
        c = ascii::ToUpper(c);
    return upper;
}

// What belongs to one command only is emptied when it ends; the word and
// the options keep their values until the next command.
void EndCommand(CommandContext& context)
{
    context.target = nullptr;
    context.window = nullptr;
    context.objectName.clear();
    context.procName.clear();
    context.args = "";
    context.text = "";
    g_commandRunning = 0;
}

} // namespace

void RegisterCommandService(const char* word, CommandService service)
{
    if (!word || !*word)
        return;
    if (service)
        Services()[UpperWord(word)] = service;
    else
        Services().erase(UpperWord(word));
}

void RegisterCommandServices(const CommandServiceEntry* table)
{
    for (const CommandServiceEntry* row = table; row && row->word; ++row)
        RegisterCommandService(row->word, row->service);
}

CommandService FindCommandService(const vstring& word)
{
    const ServiceTable& services = Services();
    const auto found = services.find(std::string(word.optr(), static_cast<size_t>(word.len())));
    return found == services.end() ? nullptr : found->second;
}

int CommandRunning() { return g_commandRunning; }

int CommandDepth() { return g_commandDepth; }

void DispatchCommand(CommandContext& context, vstring& text, nobject* target, int report)
{
    if (ErrorCode() || text.isNull()) {
        if (report)
            ReportError(nullptr);
        return;
    }
    g_commandRunning = 1;

    // Taken over by a swap, so that the caller's text is emptied even when
    // it is the context's own text.
    vstring line;
    line.swap(text);
    context.target = target && target->TypeCode() != kTypeWorkfile ? target : nullptr;
    ParseCommandLine(context, line);

    // The last error stays readable until the next command starts; brace
    // substitution of this command's line has seen it.
    ProgramErrorLimit& limit = ProgramErrorLimit::Instance();
    if (limit.lastErrorNumber)
        limit.ClearLastError();

    UiHost* host = CurrentUiHost();
    if (host && !context.IsFromProgram() && CurrentThreadState().mayShowErrors)
        host->ClearStatusText();

    // A line whose substitution or splitting failed (unbalanced braces,
    // parentheses or quotes, too many options) runs nothing.
    if (!ErrorCode()) {
        ++g_commandDepth;
        if (CommandService service = FindCommandService(context.word))
            service(context);
        else
            DispatchUnknownCommand(context);
        --g_commandDepth;
    }

    if (report && PumpMessages()) {
        ProgramRunState* run = CurrentProgramRunState();
        if (context.IsFromProgram() && run && ErrorLineText().IsEmpty())
            run->RecordErrorLine(-1);
        ReportError(nullptr);
    }
    EndCommand(context);
}

void RunCommand(vstring& text, int report) { DispatchCommand(TheCommandContext(), text, nullptr, report); }

void RunCommandForObject(vstring& text, nobject* object, int report)
{
    DispatchCommand(TheCommandContext(), text, object, report);
}

void DispatchWindowCommand(CommandContext& context, vstring& text, CommandWindow* window, int report)
{
    // A command that will be refused leaves the context as it was, so that
    // no window is left behind in it.
    if (ErrorCode() || text.isNull()) {
        DispatchCommand(context, text, nullptr, report);
        return;
    }
    context.window = window;
    DispatchCommand(context, text, window ? window->ShownObject() : nullptr, report);
}

void RunCommandInWindow(vstring& text, CommandWindow* window, int report)
{
    DispatchWindowCommand(TheCommandContext(), text, window, report);
}

void DispatchCommandString(CommandContext& context, const char* text, CommandWindow* window, int report)
{
    vstring& copy = NextTempString();
    copy = text ? text : "";
    DispatchWindowCommand(context, copy, window, report);
}

void RunCommandString(const char* text, int report)
{
    DispatchCommandString(TheCommandContext(), text, nullptr, report);
}

void RunCommandForWindow(const char* text, CommandWindow* window, int report)
{
    DispatchCommandString(TheCommandContext(), text, window, report);
}

void DispatchUnknownCommand(CommandContext& context)
{
    if (AddinRegistryLookup* registries = CurrentAddinRegistryLookup()) {
        if (registries->CreateUserObjectByClass(context.word, context.args))
            return;
        // A global add-in procedure's name is accepted here; running the
        // procedure belongs to the add-in machinery.
        if (registries->FindGlobalAddin(context.word))
            return;
    }
    SetErrorText(kErrIllegalCommand, context.word, vstring());
}
