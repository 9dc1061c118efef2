// Idle work and the end of the console program. Between two lines of the
// session the idle pass carries out a requested exit. The end runs in the
// reverse order of the start-up: the open workfiles close (what closing
// every window does in the desktop), the console stops being the place
// where object windows show, then the worker pool, the settings object and
// this thread's state are freed.
#include "KorvanApp.h"

#include "CommandContext.h"
#include "ConsoleHost.h"
#include "ErrorState.h"
#include "KorvanIni.h"
#include "ObjectWindows.h"
#include "OpenWorkfiles.h"
#include "ThreadState.h"
#include "ThreadedTaskOmp.h"

namespace {

int g_exitRequest = 0;

} // namespace

int RequestExit(int automation)
{
    g_exitRequest = automation ? 2 : 1;
    return g_exitRequest;
}

bool KorvanApp::OnIdle()
{
    if (g_exitRequest == 0)
        return true;
    if (g_exitRequest == 2)
        TheCommandContext().SetFromProgram(1);
    return false;
}

void KorvanApp::ExitProgram()
{
    CloseAllWorkfiles();
    if (frameCreated) {
        InstallObjectWindows(nullptr);
        frameCreated = 0;
    }
}

int KorvanApp::ExitInstance()
{
    // Nothing may stay unreported when the program ends.
    if (ErrorCode() != 0)
        ReportError(nullptr);
    int status = 0;
    if (switchStatus >= 0)
        status = switchStatus;
    else if (host && host->ShownErrorCount() > 0)
        status = kExitFailure;
    TearDownGlobals();
    return status;
}

void KorvanApp::TearDownGlobals()
{
    StopThreadSettings();
    if (globalsInitialised) {
        globalsInitialised = 0;
        delete pKorvanIni;
        pKorvanIni = nullptr;
    }
    FreeThreadState();
}
