#include "ErrorState.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "ErrorMessages.h"
#include "ThreadState.h"
#include "UiHost.h"

namespace {

vstring g_errorLineText;
ProgramRunState* g_programRunState = nullptr;

constexpr int kAlwaysShownCodes[] = {1,   4,   150, 153, 154, 155, 157, 198,  199,  200,  210, 212,
                                     213, 218, 219, 220, 221, 401, 414, 500, 1663, 1679, 3102};

bool IsInternalErrorCode(int code) { return code == 200 || (code >= 500 && code <= 599); }

vstring DecimalText(int value)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", value);
    return vstring(digits);
}

bool EndsWith(const vstring& text, char c) { return text.len() > 0 && text[text.len() - 1] == c; }

// Code 0 with empty texts, unless the record holds 9191.
void ClearRecord(ErrorState& record)
{
    if (record.code == kErrSticky)
        return;
    ResetErrorRecord(record);
}

} // namespace

ErrorState& CurrentError()
{
    ThreadState& state = CurrentThreadState();
    if (!state.error)
        InitThreadState();
    return *state.error;
}

int ErrorCode() { return CurrentError().code; }

void StoreError(ErrorState& record, int code, const vstring& prefix, const vstring& suffix)
{
    if (record.code == kErrSticky)
        return;
    if (code == 0) {
        ResetErrorRecord(record);
        return;
    }
    record.prefix = prefix;
    record.suffix = suffix;
    record.code = code;
}

void ResetErrorRecord(ErrorState& record)
{
    record.code = 0;
    record.prefix.clear();
    record.suffix.clear();
}

ErrorState& SetError(int code)
{
    ErrorState& record = CurrentError();
    StoreError(record, code, vstring(), vstring());
    return record;
}

ErrorState& SetErrorText(int code, const vstring& prefix, const vstring& suffix)
{
    ErrorState& record = CurrentError();
    StoreError(record, code, prefix, suffix);
    return record;
}

void ClearError()
{
    ErrorState& record = CurrentError();
    if (record.code == kErrSticky)
        return;
    ResetErrorRecord(record);
    g_errorLineText.clear();
}

void ClearErrorUnlessBreak()
{
    const int code = ErrorCode();
    if (code != 0 && code != kErrUserBreak)
        ClearError();
}

void AppendErrorContext(const vstring& text)
{
    ErrorState& record = CurrentError();
    if (record.code == 0)
        return;
    if (record.suffix.IsEmpty()) {
        record.suffix = text;
    } else {
        record.suffix.cat(' ');
        record.suffix.cat(text);
    }
}

void AppendErrorContextText(const char* text) { AppendErrorContext(vstring(text)); }

void AppendErrorInName(const vstring& name)
{
    vstring text("in \"");
    text.cat(name);
    text.cat('"');
    AppendErrorContext(text);
}

vstring& FormatErrorMessage()
{
    const ErrorState& record = CurrentError();
    vstring& out = NextRingString();
    const int code = record.code;
    if (code == 0 || code == kErrSilent) {
        out.clear();
        return out;
    }
    // Internal errors show the common text with their number leading the
    // suffix. The record is left alone, so formatting twice gives the same.
    vstring suffix = record.suffix;
    int textCode = code;
    if (IsInternalErrorCode(code)) {
        vstring numbered = DecimalText(code);
        numbered.cat(' ');
        numbered.cat(suffix);
        suffix = numbered;
        textCode = kErrInternal;
    }

    vstring message;
    if (const char* text = ErrorMessageText(textCode))
        message = vstring(text, static_cast<long>(std::min<size_t>(std::strlen(text), kErrorMessageMaxLength)));
    bool period = std::strchr(message.optr(), '.') != nullptr;
    if (!record.prefix.IsEmpty()) {
        vstring joined = record.prefix;
        if (!message.IsEmpty()) {
            joined.cat(' ');
            joined.cat(message);
        }
        message = joined;
        period = true;
    }
    if (!suffix.IsEmpty()) {
        if (EndsWith(message, '.'))
            message = vstring(message.optr(), message.len() - 1);
        if (!message.IsEmpty())
            message.cat(' ');
        message.cat(suffix);
        period = true;
    }
    if (message.IsEmpty()) {
        message = "Error ";
        message.cat(DecimalText(code));
    }
    if (period && !EndsWith(message, '.'))
        message.cat('.');
    out = message;
    return out;
}

void TakeErrorMessage(vstring& out)
{
    if (ErrorCode() == 0)
        return;
    out = FormatErrorMessage();
    ClearError();
}

vstring& WindowsErrorText()
{
    const int number = errno;
    vstring& out = NextRingString();
    const char* text = nullptr;
    if (number != 0) {
        char* buffer = ThreadTextBuffer();
        text = strerror_r(number, buffer, static_cast<size_t>(ThreadTextSize()));
        if (text && std::strncmp(text, "Unknown error", 13) == 0)
            text = nullptr;
    }
    out = text ? text : "unknown Windows error";
    return out;
}

int SetErrorFromNA(uint32_t lowWord)
{
    ErrorState& record = CurrentError();
    if (record.code == 0 && lowWord != 0xFFFFFFFFu)
        record.code = static_cast<int>(lowWord);
    return record.code;
}

vstring& ErrorLineText() { return g_errorLineText; }

void InstallProgramRunState(ProgramRunState* state) { g_programRunState = state; }

ProgramRunState* CurrentProgramRunState() { return g_programRunState; }

// ---- the error limit of running programs ----

ProgramErrorLimit& ProgramErrorLimit::Instance()
{
    static ProgramErrorLimit limit;
    return limit;
}

void ProgramErrorLimit::Reset()
{
    errorCount = 0;
    shownCode = 0;
}

bool ProgramErrorLimit::IsShown(int code) const
{
    const bool fromProgram = g_programRunState && g_programRunState->IsFromProgram();
    return !fromProgram || shownCode != 0 || errorCount >= maxErrors || IsAlwaysShownCode(code);
}

void ProgramErrorLimit::ClearLastError()
{
    lastErrorText.clear();
    lastErrorNumber = 0;
}

bool IsAlwaysShownCode(int code)
{
    return std::binary_search(std::begin(kAlwaysShownCodes), std::end(kAlwaysShownCodes), code);
}

// ---- showing ----

void ReportError(UiWindow* parent)
{
    if (!CurrentThreadState().mayShowErrors)
        return;
    ErrorState& record = CurrentError();
    const int code = record.code;
    if (code == 0)
        return;
    if (code != kErrSilent && code != kErrSticky) {
        if (g_programRunState && g_programRunState->IsFromProgram() && g_errorLineText.IsEmpty())
            g_programRunState->RecordErrorLine(-1);
        const vstring text = FormatErrorMessage();
        record.code = 0;
        ProgramErrorLimit& limit = ProgramErrorLimit::Instance();
        limit.Count();
        if (limit.IsShown(code)) {
            if (UiHost* host = CurrentUiHost()) {
                host->Beep();
                host->ShowMessage(parent, "Error Message", text.optr(), MessageFormFor(text.len()));
                host->ClearStatusText();
            } else {
                std::fprintf(stderr, "%s\n", text.optr());
            }
            limit.shownCode = code;
        }
    }
    ResetErrorRecord(record);
    g_errorLineText.clear();
}

// ---- snapshots and guards ----

void ErrorSnapshot::Empty()
{
    m_code = 0;
    m_prefix.clear();
    m_suffix.clear();
}

void ErrorSnapshot::Capture()
{
    const ErrorState& record = CurrentError();
    m_code = record.code;
    m_prefix = record.prefix;
    m_suffix = record.suffix;
    ClearError();
}

void ErrorSnapshot::Merge()
{
    ErrorState& record = CurrentError();
    const int code = record.code;
    if (code == 0)
        return;
    if (m_code == 0 || (code == kErrSticky && m_code != kErrSticky)) {
        m_code = code;
        m_prefix = record.prefix;
        m_suffix = record.suffix;
    } else if (m_code == kErrSticky) {
        // 9191 stays whatever else is gathered.
    } else if (m_code != code) {
        m_code = kErrGathered;
        m_prefix.clear();
        m_suffix.clear();
    } else if (code == kErrNamedFunction && m_prefix != record.prefix) {
        m_prefix = "More than one";
    }
    ClearRecord(record);
}

void ErrorSnapshot::Restore()
{
    if (m_code != 0)
        StoreError(CurrentError(), m_code, m_prefix, m_suffix);
    Empty();
}

void ErrorSnapshot::Apply() { StoreError(CurrentError(), m_code, m_prefix, m_suffix); }

void ErrorGuard::Capture()
{
    Clear();
    const ErrorState& record = CurrentError();
    if (record.code == 0)
        return;
    m_code = record.code;
    m_prefix = record.prefix;
    m_suffix = record.suffix;
    m_lineText = g_errorLineText;
    ClearError();
}

void ErrorGuard::Restore()
{
    if (m_code != 0) {
        const ErrorState& record = SetErrorText(m_code, m_prefix, m_suffix);
        if (record.code == m_code)
            g_errorLineText = m_lineText;
    }
    Clear();
}

void ErrorGuard::Clear()
{
    m_code = 0;
    m_prefix.clear();
    m_suffix.clear();
    m_lineText.clear();
}
