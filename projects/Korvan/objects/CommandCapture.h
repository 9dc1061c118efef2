#pragma once

// Commands chosen from menus and dialogs are recorded as the command text
// that does the same, so that the user can see, repeat and copy them: into
// the application's command history, into the command capture pane (when
// it exists) and, when the user asked for it, echoed into the command
// window. The application installs the capture; until then only the
// history of the workfile user interface (WorkfileUi.h) is told.

#include <cstdint>

#include "vstring.h"

// The colour recorded commands are shown in (0x00BBGGRR).
constexpr uint32_t kRecordedCommandColour = 0xFF0000;

class CommandCapture {
public:
    // True when capture is suppressed for the text (the command that runs
    // records itself in another form).
    virtual bool IsSuppressed(const vstring& text) = 0;
    // Adds the text to the capture pane in the colour; nothing when the
    // pane does not exist.
    virtual void AddToPane(const vstring& text, uint32_t colour) = 0;
    // The setting that copies interface commands into the command window.
    virtual bool EchoesToCommandWindow() = 0;
    // Appends text to the command window's text pane.
    virtual void AppendToCommandWindow(const vstring& text, uint32_t colour) = 0;
    // A capture scope around one menu command; a nested scope belongs to a
    // menu command run by another, whose inner commands are not captured a
    // second time.
    virtual void OpenScope(bool nested) = 0;
    virtual void CloseScope() = 0;

protected:
    ~CommandCapture() = default;
};

void InstallCommandCapture(CommandCapture* capture);
CommandCapture* CurrentCommandCapture();

// Records a command run through the user interface: nothing for an empty
// text, while a program runs the command or when capture is suppressed for
// it; otherwise the text goes to the command history, to the capture pane
// in the colour and, with the echo setting, to the command window.
void RecordCommandInHistory(const vstring& text, uint32_t colour);
// Appends the text and a line feed to the command window.
void EchoToCommandWindow(const vstring& text, uint32_t colour);
