// Console output of command-line runs and the program log file.
#include "ConsoleOutput.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "SettingsFolder.h"
#include "UiHost.h"

namespace {

int g_consoleUsed = 0;

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void AppendToLog(const char* text, size_t length)
{
    // The settings folder is made when the settings are first written; until
    // then (very early in start-up) the log is not kept.
    if (!IsFolder(SettingsFolder()))
        return;
    std::FILE* log = std::fopen(ProgramLogPath().c_str(), "ab");
    if (!log)
        return;
    std::fwrite(text, 1, length, log);
    std::fflush(log);
    std::fclose(log);
}

} // namespace

std::string ProgramLogPath() { return SettingsFolder() + "/" + kProgramLogName; }

int ConsoleUsed() { return g_consoleUsed; }

void WriteConsoleAndLog(const char* text)
{
    g_consoleUsed = 1;
    if (!text)
        return;
    const size_t length = std::strlen(text);
    if (UiHost* host = CurrentUiHost())
        host->ClearStatusText();
    // Standard output is the console, or the pipe of whatever started the
    // program; the kernel keeps piped bytes until the reader takes them.
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
    AppendToLog(text, length);
}
