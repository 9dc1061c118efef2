#pragma once

// The pending-error record of a thread and everything that reads or writes
// it. Failures in the main program do not throw: a failing step writes a
// code (and optionally a text shown before and a text shown after the
// code's message) into the calling thread's record and returns 0, null or
// NA; every caller tests the record after each step and returns early.
// Only the user-interface thread shows errors (ReportError).
//
// Code 9191, once pending, is never overwritten or cleared by any setter,
// snapshot, guard or ClearError; only ReportError removes it, silently.
// Code 999 stops the current work without a message and is never shown.

#include <atomic>
#include <cstdint>

#include "vstring.h"

class UiWindow;

// Codes with a fixed meaning here.
constexpr int kErrUserBreak = 1;
constexpr int kErrOutOfMemory = 4;
constexpr int kErrGathered = 65;      // several different errors gathered into one
constexpr int kErrNamedFunction = 68; // the prefix holds the function's name
constexpr int kErrInternal = 500;     // 200 and 500 to 599 show this text and their number
constexpr int kErrSilent = 999;
constexpr int kErrSticky = 9191;

// A pending error: `code` 0 means none, and then both texts are empty. The
// code is atomic because the user-interface thread writes a user break into
// the records of running workers, which read it at their next test.
struct ErrorState {
    std::atomic<int> code{0};
    vstring prefix;
    vstring suffix;
};

// The record the calling thread reports into.
ErrorState& CurrentError();
// Its code; non-zero means a failure is pending.
int ErrorCode();

// Sets the code with empty texts; nothing while 9191 is pending.
ErrorState& SetError(int code);
// Sets the code and both texts; nothing while 9191 is pending.
ErrorState& SetErrorText(int code, const vstring& prefix, const vstring& suffix);
// Code 0, texts and the error-line text emptied; nothing while 9191 is
// pending.
void ClearError();
// ClearError unless the code is 0 or a user break.
void ClearErrorUnlessBreak();

// While an error is pending: the text becomes the suffix, or is added to a
// non-empty suffix after a blank. Nothing when no error is pending.
void AppendErrorContext(const vstring& text);
void AppendErrorContextText(const char* text);
// AppendErrorContext with: in "name".
void AppendErrorInName(const vstring& name);

// The full message of the pending error as a ring temporary; empty for no
// error and for 999. The record itself is not changed.
vstring& FormatErrorMessage();
// When an error is pending: `out` := its message, then ClearError;
// otherwise `out` is left alone.
void TakeErrorMessage(vstring& out);

// The system's text for the calling thread's last error number (errno), or
// "unknown Windows error" when there is none; a ring temporary.
vstring& WindowsErrorText();

// Workers hand a code back in the low 32 bits of an NA value. When no error
// is pending and the word is not 0xFFFFFFFF, the word becomes the code
// (texts untouched). Returns the code then pending.
int SetErrorFromNA(uint32_t lowWord);

// The text of the program line at which the pending error happened; the
// program interpreter fills it, ClearError empties it.
vstring& ErrorLineText();

// Writes an error into a given record (a worker's or the master's); nothing
// while that record holds 9191.
void StoreError(ErrorState& record, int code, const vstring& prefix, const vstring& suffix);
// Empties a record whatever it holds, 9191 included: only for records whose
// error has been handed on or shown.
void ResetErrorRecord(ErrorState& record);

// What error reporting needs of the program interpreter. Until one is
// installed, no command runs from a program.
class ProgramRunState {
public:
    // Non-zero while the current command runs from a program or through
    // automation.
    virtual bool IsFromProgram() = 0;
    // When a program's execution handler exists: sets ErrorLineText (and the
    // interpreter's line number and file name texts) from a program line,
    // -1 meaning the current one. Nothing otherwise.
    virtual void RecordErrorLine(int line) = 0;

protected:
    ~ProgramRunState() = default;
};

void InstallProgramRunState(ProgramRunState* state);
ProgramRunState* CurrentProgramRunState();

// Errors met while a program runs: how many it may meet before one is
// shown, and what was shown. One process-wide instance, used on the
// user-interface thread.
class ProgramErrorLimit {
public:
    static ProgramErrorLimit& Instance();

    // Errors a running program may meet before an error is shown.
    unsigned maxErrors = 1;
    // Errors reported since the last Reset.
    unsigned errorCount = 0;
    // Code of the last error shown while the limit applied; the interpreter
    // stops a running program while it is non-zero.
    int shownCode = 0;
    // The last-error text and number the language's functions return.
    vstring lastErrorText;
    int lastErrorNumber = 0;

    void Count() { ++errorCount; }
    // At the start of a program run.
    void Reset();
    // True outside programs, once an error was shown, at the limit, or for a
    // code that always stops a program.
    bool IsShown(int code) const;
    void ClearLastError();
};

// The codes shown even inside a running program under its limit.
bool IsAlwaysShownCode(int code);

// Shows the pending error and clears it, on the user-interface thread only:
// on any other thread the error stays pending for the caller to pass back.
// Inside a program the error is counted and shown only as the limit says.
// 999 and 9191 are cleared without a message. `parent` owns the message;
// null means the main window.
void ReportError(UiWindow* parent);

// A pending error kept aside while clean-up runs.
class ErrorSnapshot {
public:
    ErrorSnapshot() = default;
    ErrorSnapshot(const ErrorSnapshot&) = delete;
    ErrorSnapshot& operator=(const ErrorSnapshot&) = delete;
    ~ErrorSnapshot() { Restore(); }

    // Snapshot := the thread's error; then ClearError.
    void Capture();
    // Folds the thread's error into the snapshot (differing codes become
    // 65; two 68 errors of different functions keep 68 with the prefix
    // "More than one") and clears the thread's error.
    void Merge();
    // When the snapshot holds an error it becomes the thread's error; the
    // snapshot is emptied in every case.
    void Restore();
    // The thread's error := the snapshot, also when it is empty; the
    // snapshot stays as it is.
    void Apply();

    int Code() const { return m_code; }
    const vstring& Prefix() const { return m_prefix; }
    const vstring& Suffix() const { return m_suffix; }

private:
    void Empty();

    int m_code = 0;
    vstring m_prefix;
    vstring m_suffix;
};

// A scope that takes the pending error (and its program line) out of the
// record and puts it back when it ends, replacing what is pending then.
class ErrorGuard {
public:
    ErrorGuard() { Capture(); }
    ErrorGuard(const ErrorGuard&) = delete;
    ErrorGuard& operator=(const ErrorGuard&) = delete;
    ~ErrorGuard() { Restore(); }

    void Capture();
    void Restore();
    // Forget the kept error, so that nothing is restored.
    void Clear();

    int Code() const { return m_code; }

private:
    int m_code = 0;
    vstring m_prefix;
    vstring m_suffix;
    vstring m_lineText;
};
