#pragma once

// The user-interface host: everything the program shows to the user or asks
// of the user goes through the one installed host (the console host of the
// command-line program, the window host of the desktop program). Only the
// user-interface thread calls it.

// A window of the host; null stands for the main window.
class UiWindow;

// The two forms of the message dialog: the short one for texts of at most
// 120 characters, the long one for longer texts.
enum class MessageForm { Short = 40125, Long = 40126 };

// The form that fits a message of `length` characters.
inline MessageForm MessageFormFor(int length) { return length <= 120 ? MessageForm::Short : MessageForm::Long; }

enum class UiButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class UiAnswer { Ok, Cancel, Yes, No };

class UiHost {
public:
    virtual ~UiHost() = default;

    // Shows a text modally with a caption and an OK button, owned by `owner`.
    virtual void ShowMessage(UiWindow* owner, const char* caption, const char* text, MessageForm form) = 0;
    // Asks a question with the given buttons; a host that cannot ask (a
    // batch run) answers `defaultAnswer`.
    virtual UiAnswer Ask(UiWindow* owner, const char* caption, const char* text, UiButtons buttons,
                         UiAnswer defaultAnswer) = 0;
    // The simple alert sound.
    virtual void Beep() = 0;
    // The status line, and progress of long work (0 to 100 percent).
    virtual void SetStatusText(const char* text) = 0;
    virtual void ShowProgress(int percent, const char* text) = 0;
    // Empties the status line when status or progress text was shown.
    virtual void ClearStatusText() = 0;
    // Handles pending user-interface events during long work, holding back
    // input that would start other work, and answers true when the user
    // asked for a break since the last call (Ctrl-C on the console; F1 or
    // Escape in the windows).
    virtual bool PumpDuringWork() = 0;
};

// Installs the host (null removes it); the host outlives its installation.
void InstallUiHost(UiHost* host);
UiHost* CurrentUiHost();

// Installs a host for the life of the object and restores the previous one.
class ScopedUiHost {
public:
    explicit ScopedUiHost(UiHost* host) : m_previous(CurrentUiHost()) { InstallUiHost(host); }
    ScopedUiHost(const ScopedUiHost&) = delete;
    ScopedUiHost& operator=(const ScopedUiHost&) = delete;
    ~ScopedUiHost() { InstallUiHost(m_previous); }

private:
    UiHost* m_previous;
};

// Called by long work to keep the user interface responsive and to notice a
// user break. Does nothing (answers 0) on a thread that may not show errors,
// while a pump is already running, or while pumps are being skipped.
// Returns the calling thread's error code, so that a loop stops on a break
// or when a handler failed.
int PumpMessages();
// Skips the next `count` pumps.
void SkipMessagePumps(int count);

// The user asked for a break. When no error is pending: inside a section
// that must finish first only a deferred break is noted; otherwise code 1 is
// set, and while a threaded task runs it is also written into every worker
// record that holds no error, so that the parts stop at their next test.
void RequestUserBreak();

// A section that must finish before a user break is honoured. Sections
// nest; when the outermost one ends and a break was noted meanwhile, code 1
// is set (unless an error is pending).
class DeferredBreakSection {
public:
    DeferredBreakSection();
    DeferredBreakSection(const DeferredBreakSection&) = delete;
    DeferredBreakSection& operator=(const DeferredBreakSection&) = delete;
    ~DeferredBreakSection();
};
