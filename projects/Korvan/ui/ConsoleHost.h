#pragma once

// The user-interface host of the command-line program. Errors and messages
// go to standard error; status and progress are shown only when standard
// error is a terminal; questions are asked only when standard input is a
// terminal too, and a batch run takes each question's default. Ctrl-C asks
// for a user break, which long work notices at its next pump; a second
// Ctrl-C before the first was noticed ends the program as usual.

#include <csignal>

#include "ConsoleClipboard.h"
#include "UiHost.h"

class ConsoleHost : public UiHost {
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

private:
    // Ends a status line shown on the terminal, so that other output starts
    // on a line of its own.
    void EndStatusLine();

    bool m_terminal;
    bool m_interactive;
    bool m_statusShown = false;
    ConsoleClipboard m_clipboard; // installed for the life of the host
    struct sigaction m_previousInterrupt;
};
