// The commands the console application answers itself: EXIT, and LOGMSG,
// whose program log is standard output on the console.
#include "CommandContext.h"
#include "CommandDispatcher.h"
#include "ConsoleOutput.h"
#include "KorvanApp.h"

namespace {

// EXIT: the program ends once the running line is done; asked from a
// program or by automation, the end runs in program mode.
void ExitCommand(CommandContext& context) { RequestExit(context.IsFromProgram()); }

// LOGMSG text: the rest of the line as typed (program variables and braces
// already replaced in a program) becomes one line of the log.
void LogMessageCommand(CommandContext& context)
{
    vstring line(static_cast<const vstring&>(context.rawArgs));
    line.cat('\n');
    WriteConsoleAndLog(line.optr());
}

constexpr CommandServiceEntry kApplicationServices[] = {
    {"EXIT", ExitCommand},
    {"LOGMSG", LogMessageCommand},
    {nullptr, nullptr},
};

} // namespace

void RegisterApplicationCommands() { RegisterCommandServices(kApplicationServices); }
