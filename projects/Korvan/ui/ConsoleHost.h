#pragma once

// The user-interface host of the command-line program. Errors and messages
// go to standard error; status and progress are shown only when standard
// error is a terminal; questions are asked only when standard input is a
// terminal too, and a batch run takes each question's default. Ctrl-C asks
// for a user break, which long work notices at its next pump; a second
// Ctrl-C before the first was noticed ends the program as usual.
//
// The console has no windows: an object that would be shown in a window
// has its view printed on standard output instead (ConsoleViews.h), and an
// error of a program line is shown with the line's number and text.

#include <csignal>

#include "ConsoleClipboard.h"
#include "ObjectWindows.h"
#include "UiHost.h"
#include "vstring.h"

class ConsoleHost : public UiHost, public ObjectWindows {
public:
    // Takes over SIGINT; the previous handling comes back with the host.
    ConsoleHost();
    ConsoleHost(const ConsoleHost&) = delete;
    ConsoleHost& operator=(const ConsoleHost&) = delete;
    ~ConsoleHost() override;

    void ShowMessage(UiWindow* owner, const char* caption, const char* text, MessageForm form) override;
    UiAnswer Ask(UiWindow* owner, const char* caption, const char* text, UiButtons buttons,
                 UiAnswer defaultAnswer) override;
    void Beep() override;
    void SetStatusText(const char* text) override;
    void ShowProgress(int percent, const char* text) override;
    void ClearStatusText() override;
    bool PumpDuringWork() override;

    // The object's view goes to standard output; nothing stays open, so
    // there is nothing to refresh or close.
    bool Open(nobject& object) override;
    void Refresh(nobject&) override {}
    void Close(nobject&) override {}

    // Writes a view's text to standard output (and the program log),
    // ending it with a line break when it has none.
    void ShowView(const vstring& text);
    // Errors shown since the host was made.
    int ShownErrorCount() const { return m_errorsShown; }

private:
    // Ends a status line shown on the terminal, so that other output starts
    // on a line of its own.
    void EndStatusLine();

    bool m_terminal;
    bool m_interactive;
    bool m_statusShown = false;
    int m_errorsShown = 0;
    ConsoleClipboard m_clipboard; // installed for the life of the host
    struct sigaction m_previousInterrupt;
};
