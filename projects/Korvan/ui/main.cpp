// The console program. Until the interpreter runs programs it names itself,
// prints its usage and checks that a program file given to it can be read.
#include <cstdio>
#include <cstring>
#include <fstream>

#include "ConsoleHost.h"
#include "ProductInfo.h"
#include "ThreadState.h"
#include "ThreadedTaskOmp.h"
#include "UiHost.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

void PrintUsage(std::FILE* out)
{
    std::fprintf(out,
                 "Usage: korvan [options] [file]\n"
                 "  file            a program (.prg) to run, or a file to open\n"
                 "  -h, --help      show this text\n"
                 "  -v, --version   show the version\n");
}

int Run(int argc, char** argv)
{
    std::printf("Korvan %s\n", KorvanVersion());
    if (argc < 2) {
        PrintUsage(stdout);
        return 0;
    }
    const char* arg = argv[1];
    if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
        PrintUsage(stdout);
        return 0;
    }
    if (std::strcmp(arg, "-v") == 0 || std::strcmp(arg, "--version") == 0)
        return 0;
    std::ifstream in(arg);
    if (!in) {
        std::fprintf(stderr, "korvan: cannot open \"%s\"\n", arg);
        return 1;
    }
    PrintUsage(stdout);
    std::printf("The program interpreter is not part of this build yet; \"%s\" was not run.\n", arg);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The common library shares this program's per-thread error record,
    // scratch text and temporaries; this thread is the one that shows
    // errors, through the console.
    krvcommon_initialize(&TheKrvCommonCallback());
    InitThreadState();
    CurrentThreadState().mayShowErrors = 1;
    ConsoleHost console;
    ScopedUiHost installed(&console);
    StartThreadSettings(0);
    const int status = Run(argc, argv);
    StopThreadSettings();
    return status;
}
