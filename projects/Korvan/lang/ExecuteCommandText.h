#pragma once

// The one door through which text from the user interface enters the
// interpreter: lines typed in the command window, and the command text that
// menus, dialogs, windows and automation build. A line ending in a blank
// and "_" is kept and continued by the next call's text, from any caller;
// a complete line runs on a new execution handler. Errors are shown before
// the call returns.

#include "vstring.h"

// What the command window keeps of the lines it runs: while a line runs,
// the capture of interface commands is suppressed under the line's capture
// name (a scope pushed for the call and popped at its end); a line typed in
// the command window is added to the command-capture history. The command
// window installs itself; without one nothing is recorded.
class CommandWindowCapture {
public:
    virtual void PushSuppression(int fromCommandWindow, const vstring& captureName) = 0;
    virtual void PopSuppression() = 0;
    virtual void AppendHistory(const vstring& captureName) = 0;

protected:
    ~CommandWindowCapture() = default;
};

void InstallCommandWindowCapture(CommandWindowCapture* capture);
CommandWindowCapture* CurrentCommandWindowCapture();

// Runs one line of command text. `fromCommandWindow` is nonzero only for a
// line typed in the command window: its capture name is the text, except
// that SHOW, FREEZE, DO and PRINT lines are captured under the empty name,
// and it goes to the command-capture history. With an error pending on
// entry the error is shown and nothing else happens.
void ExecuteCommandText(const vstring& text, int fromCommandWindow);

// 1 while a continued line waits for its next part.
int CommandContinuationPending();
