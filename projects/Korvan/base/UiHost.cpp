// The installed host, the pump that long work calls, and the user break.
// Everything here but the host pointer is used on the user-interface thread
// only.
#include "UiHost.h"

#include <mutex>

#include "ErrorState.h"
#include "ThreadState.h"
#include "ThreadedTaskOmp.h"

namespace {

UiHost* g_host = nullptr;
bool g_pumpBusy = false;
int g_pumpSkips = 0;
int g_deferredBreakSections = 0;
bool g_breakDeferred = false;

} // namespace

void InstallUiHost(UiHost* host) { g_host = host; }

UiHost* CurrentUiHost() { return g_host; }

int PumpMessages()
{
    if (!CurrentThreadState().mayShowErrors || g_pumpBusy)
        return 0;
    if (g_pumpSkips > 0) {
        --g_pumpSkips;
        return 0;
    }
    // While parts run, event handlers must not meet a part inside an
    // addition into a shared total.
    std::unique_lock<std::recursive_mutex> lock;
    ThreadSettings* settings = ThreadSettings::Instance();
    if (TaskDepth() != 0 && settings)
        lock = std::unique_lock<std::recursive_mutex>(settings->Lock());
    g_pumpBusy = true;
    const bool breakAsked = g_host && g_host->PumpDuringWork();
    g_pumpBusy = false;
    if (breakAsked)
        RequestUserBreak();
    return ErrorCode();
}

void SkipMessagePumps(int count) { g_pumpSkips += count; }

void RequestUserBreak()
{
    if (ErrorCode() != 0)
        return;
    if (g_deferredBreakSections > 0) {
        g_breakDeferred = true;
        return;
    }
    SetError(kErrUserBreak);
    if (TaskDepth() != 0)
        BreakRunningParts();
}

DeferredBreakSection::DeferredBreakSection() { ++g_deferredBreakSections; }

DeferredBreakSection::~DeferredBreakSection()
{
    if (--g_deferredBreakSections == 0 && g_breakDeferred) {
        g_breakDeferred = false;
        if (ErrorCode() == 0)
            SetError(kErrUserBreak);
    }
}
