#include "CommandLineSwitches.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "ConsoleHost.h"
#include "ConsoleOutput.h"
#include "KorvanApp.h"
#include "ProductInfo.h"
#include "ProgramText.h"
#include "command.h"

namespace {

enum class SwitchMatch { Is, Contains };

enum class SwitchJob {
    Help,
    Version,
    // Kept so that installers and scripts that pass it keep working; the
    // job it stood for has nothing to do on this system.
    Nothing,
    NoCom,
    NoDatabaseExtensions,
    Touch,
    ProgramOnly,
    // Accepted and removed; the run goes on in the ordinary way.
    ProgramMode,
};

struct SwitchRow {
    const char* text;
    SwitchMatch match;
    SwitchJob job;
};

// In the order they are tried; the first row that matches decides. "Is"
// compares the whole lower-cased first word; "Contains" takes a word that
// begins with the text and may go on (paths hold "/", so the text inside a
// word is a folder name, not a switch).
constexpr SwitchRow kSwitches[] = {
    {"/?", SwitchMatch::Is, SwitchJob::Help},
    {"/help", SwitchMatch::Is, SwitchJob::Help},
    {"/h", SwitchMatch::Is, SwitchJob::Help},
    {"/version", SwitchMatch::Is, SwitchJob::Version},
    {"/regsilent", SwitchMatch::Is, SwitchJob::Nothing},
    {"/registersilent", SwitchMatch::Is, SwitchJob::Nothing},
    {"/regsilentx", SwitchMatch::Is, SwitchJob::Nothing},
    {"/registersilentx", SwitchMatch::Is, SwitchJob::Nothing},
    {"/unregsilent", SwitchMatch::Is, SwitchJob::Nothing},
    {"/unregistersilent", SwitchMatch::Is, SwitchJob::Nothing},
    {"/unregsilentx", SwitchMatch::Is, SwitchJob::Nothing},
    {"/unregistersilentx", SwitchMatch::Is, SwitchJob::Nothing},
    {"/registerx", SwitchMatch::Is, SwitchJob::Nothing},
    {"/unregisterx", SwitchMatch::Is, SwitchJob::Nothing},
    {"/regcom", SwitchMatch::Is, SwitchJob::NoCom},
    {"/regcomx", SwitchMatch::Is, SwitchJob::NoCom},
    {"/regcomsilent", SwitchMatch::Is, SwitchJob::Nothing},
    {"/regcomsilentx", SwitchMatch::Is, SwitchJob::Nothing},
    {"/regcomsilent2", SwitchMatch::Is, SwitchJob::Nothing},
    {"/regcomsilent2x", SwitchMatch::Is, SwitchJob::Nothing},
    {"/touch", SwitchMatch::Is, SwitchJob::Touch},
    {"/touchx", SwitchMatch::Is, SwitchJob::Touch},
    {"/kdxadd", SwitchMatch::Is, SwitchJob::NoDatabaseExtensions},
    {"/kdxaddsilent", SwitchMatch::Is, SwitchJob::Nothing},
    {"/kdxdrop", SwitchMatch::Is, SwitchJob::NoDatabaseExtensions},
    {"/kdxdropsilent", SwitchMatch::Is, SwitchJob::Nothing},
    {"/programonly", SwitchMatch::Contains, SwitchJob::ProgramOnly},
    {"/programquietx", SwitchMatch::Contains, SwitchJob::ProgramMode},
    {"/programverbosex", SwitchMatch::Contains, SwitchJob::ProgramMode},
    {"/programquiet", SwitchMatch::Contains, SwitchJob::ProgramMode},
    {"/programverbose", SwitchMatch::Contains, SwitchJob::ProgramMode},
};

// The help text, one write a line; "%s" is the program's file name.
constexpr const char* kHelpLines[] = {
    "\nKorvan supports the following command line parameters:\n",
    "  /? and /help - Displays this help message.\n",
    "\n",
    "  Korvan command -- Runs specified Korvan command upon startup\n",
    "      e.g. \"%s\" RUN sync arg1 arg2\n",
    "      e.g. \"%s\" OPEN \"/home/user/sync.prg\"\n",
    "      e.g. \"%s\" WFOPEN \"/home/user/my path/annual.kwf\"\n",
    "\n",
    "  Korvan program file -- Runs the program with its arguments and ends\n",
    "      e.g. \"%s\" /home/user/sync.prg arg1 arg2\n",
    "\n",
    "  /programonly - Runs the program or command and ends.\n",
    "  /touch path - Creates the file, or empties it.\n",
    "  /version - Displays the version of Korvan.\n",
    " \n",
    "  Every switch may also be written with - or -- in place of /.\n",
    "  Without a command Korvan reads commands from the terminal, or from\n",
    "  standard input when that is not a terminal.\n",
    " \n",
};

const SwitchRow* FindSwitch(const vstring& word)
{
    for (const SwitchRow& row : kSwitches) {
        const bool matches = row.match == SwitchMatch::Is ? word == row.text : word.instr(row.text) == 1;
        if (matches)
            return &row;
    }
    return nullptr;
}

// The line with a leading "-" or "--" written as "/"; the number of
// dashes replaced (0 when the line does not start with one).
int SlashSpelling(vstring& line)
{
    int dashes = 0;
    while (dashes < 2 && dashes < line.len() && line[dashes] == '-')
        ++dashes;
    if (dashes == 0 || dashes == line.len())
        return 0;
    vstring spelled("/");
    spelled.cat(line.optr() + dashes);
    line = spelled;
    return dashes;
}

void ShowConsoleMessage(ConsoleHost* host, const vstring& text)
{
    if (host)
        host->ShowMessage(nullptr, "Korvan", text.optr(), MessageFormFor(text.len()));
    else
        std::fprintf(stderr, "Korvan: %s\n", text.optr());
}

} // namespace

void ConsolePrintf(const char* format, ...)
{
    char buffer[4096];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    WriteConsoleAndLog(buffer);
}

int KorvanApp::ParseCommandLineSwitches(vstring& line)
{
    const vstring programName = ProgramFileName();
    const int dashes = SlashSpelling(line);
    command reader(line);
    vstring word(reader.word(0));
    word.lwr();
    const vstring rest = TrimBlanks(reader.Remainder());

    const SwitchRow* row = FindSwitch(word);
    if (!row) {
        if (dashes > 0) {
            vstring typed(dashes == 2 ? "--" : "-");
            typed.cat(word.optr() + 1);
            std::fprintf(stderr, "korvan: unknown switch \"%s\"; \"korvan -help\" lists the switches.\n",
                         typed.optr());
            switchStatus = kExitUsage;
            return 0;
        }
        CommandLineToCommand(line);
        return 1;
    }

    switch (row->job) {
    case SwitchJob::Help:
        for (const char* text : kHelpLines)
            ConsolePrintf(text, programName.optr());
        switchStatus = 0;
        return 0;
    case SwitchJob::Version:
        ConsolePrintf("Korvan %s\n", KorvanVersion());
        switchStatus = 0;
        return 0;
    case SwitchJob::Nothing:
        switchStatus = 0;
        return 0;
    case SwitchJob::NoCom:
        ShowConsoleMessage(host, vstring("This version of Korvan does not support COM."));
        switchStatus = kExitFailure;
        return 0;
    case SwitchJob::NoDatabaseExtensions:
        ShowConsoleMessage(host, vstring("This version of Korvan does not support Database Extensions."));
        switchStatus = kExitFailure;
        return 0;
    case SwitchJob::Touch: {
        command pathReader(rest);
        const vstring path(pathReader.forWord());
        if (path.IsEmpty()) {
            vstring typed(dashes == 2 ? "--" : dashes == 1 ? "-" : "/");
            typed.cat(word.optr() + 1);
            typed.cat(" must be followed by a file path.");
            ShowConsoleMessage(host, typed);
            switchStatus = kExitFailure;
            return 0;
        }
        // Created, or emptied when it exists; a file that cannot be made is
        // said so, and the run fails.
        std::FILE* file = std::fopen(path.optr(), "wb");
        if (!file) {
            vstring text("Cannot create \"");
            text.cat(path);
            text.cat("\": ");
            text.cat(std::strerror(errno));
            ShowConsoleMessage(host, text);
            switchStatus = kExitFailure;
            return 0;
        }
        std::fclose(file);
        switchStatus = 0;
        return 0;
    }
    case SwitchJob::ProgramOnly:
    case SwitchJob::ProgramMode: {
        if (row->job == SwitchJob::ProgramOnly)
            programOnly = 1;
        // The switch leaves its word; what follows it in the word stays.
        line = vstring(line.optr() + static_cast<int>(std::strlen(row->text)));
        line = TrimBlanks(line);
        CommandLineToCommand(line);
        return 1;
    }
    }
    return 1;
}
