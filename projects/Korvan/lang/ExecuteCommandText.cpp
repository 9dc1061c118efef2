#include "ExecuteCommandText.h"

#include "ErrorState.h"
#include "ExecutionHandler.h"
#include "ProgramText.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "command.h"

namespace {

CommandWindowCapture* g_capture = nullptr;

// The line being continued; it outlives the calls that build it.
vstring& PendingText()
{
    static vstring pending;
    return pending;
}
int g_continuation = 0;

constexpr const char* kUncapturedWords[] = {"SHOW", "FREEZE", "DO", "PRINT", nullptr};

vstring CaptureName(const vstring& text, int fromCommandWindow)
{
    if (!fromCommandWindow || text.isNull())
        return text;
    command reader(text);
    vstring word(reader.word(0));
    for (const char* const* w = kUncapturedWords; *w; ++w)
        if (word.caselessEqual(*w))
            return vstring();
    return text;
}

class CaptureScope {
public:
    CaptureScope(int fromCommandWindow, const vstring& name) : m_capture(g_capture)
    {
        if (m_capture)
            m_capture->PushSuppression(fromCommandWindow ? 1 : 0, name);
    }
    CaptureScope(const CaptureScope&) = delete;
    CaptureScope& operator=(const CaptureScope&) = delete;
    ~CaptureScope()
    {
        if (m_capture)
            m_capture->PopSuppression();
    }

private:
    CommandWindowCapture* m_capture;
};

} // namespace

void InstallCommandWindowCapture(CommandWindowCapture* capture) { g_capture = capture; }
CommandWindowCapture* CurrentCommandWindowCapture() { return g_capture; }

int CommandContinuationPending() { return g_continuation; }

void ExecuteCommandText(const vstring& text, int fromCommandWindow)
{
    if (ErrorCode() != 0) {
        ReportError(nullptr);
        return;
    }
    const vstring copy(text);
    const vstring captureName = CaptureName(copy, fromCommandWindow);
    CaptureScope scope(fromCommandWindow, captureName);
    ExecutionHandler handler(1);

    vstring& pending = PendingText();
    if (g_continuation) {
        pending.cat(' ');
        pending.cat(copy);
    } else {
        pending = copy;
    }
    pending = TrimBlanks(pending);

    const int n = pending.len();
    if (n > 1 && pending[n - 2] == ' ' && pending[n - 1] == '_') {
        g_continuation = 1;
        pending = vstring(pending.optr(), n - 2);
    } else {
        UiHost* host = CurrentUiHost();
        if (host && CurrentThreadState().mayShowErrors)
            host->ClearStatusText();
        const vstring line(pending);
        handler.RunLine(line);
        pending.clear();
        g_continuation = 0;
    }
    if (fromCommandWindow && g_capture)
        g_capture->AppendHistory(captureName);
}
