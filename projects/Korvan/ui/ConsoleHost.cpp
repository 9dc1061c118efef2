#include "ConsoleHost.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AsciiText.h"
#include "ConsoleOutput.h"
#include "ConsoleViews.h"
#include "ErrorLocation.h"
#include "ErrorState.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

// A Ctrl-C that is still waiting to be noticed means the program does not
// pump: the second one ends it the ordinary way.
void OnInterrupt(int signal)
{
    if (g_interrupted) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_interrupted = 1;
}

struct Choice {
    UiAnswer answer;
    char key;
    const char* word;
};

// The caption under which errors are reported.
constexpr const char* kErrorCaption = "Error Message";

constexpr Choice kChoices[] = {
    {UiAnswer::Yes, 'y', "yes"},
    {UiAnswer::No, 'n', "no"},
    {UiAnswer::Ok, 'o', "ok"},
    {UiAnswer::Cancel, 'c', "cancel"},
};

bool Offers(UiButtons buttons, UiAnswer answer)
{
    switch (buttons) {
    case UiButtons::Ok:
        return answer == UiAnswer::Ok;
    case UiButtons::OkCancel:
        return answer == UiAnswer::Ok || answer == UiAnswer::Cancel;
    case UiButtons::YesNo:
        return answer == UiAnswer::Yes || answer == UiAnswer::No;
    case UiButtons::YesNoCancel:
        return answer != UiAnswer::Ok;
    }
    return false;
}

} // namespace

ConsoleHost::ConsoleHost()
    : m_terminal(isatty(STDERR_FILENO) != 0), m_interactive(m_terminal && isatty(STDIN_FILENO) != 0)
{
    g_interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &m_previousInterrupt);
    InstallClipboard(&m_clipboard);
}

ConsoleHost::~ConsoleHost()
{
    if (CurrentClipboard() == &m_clipboard)
        InstallClipboard(nullptr);
    EndStatusLine();
    sigaction(SIGINT, &m_previousInterrupt, nullptr);
}

void ConsoleHost::EndStatusLine()
{
    if (m_statusShown) {
        std::fputs("\r\033[K", stderr);
        m_statusShown = false;
    }
}

void ConsoleHost::ShowMessage(UiWindow*, const char* caption, const char* text, MessageForm)
{
    EndStatusLine();
    if (!caption || std::strcmp(caption, kErrorCaption) != 0) {
        if (caption && *caption)
            std::fprintf(stderr, "%s: %s\n", caption, text);
        else
            std::fprintf(stderr, "%s\n", text);
        std::fflush(stderr);
        return;
    }
    ++m_errorsShown;
    std::fprintf(stderr, "%s\n", text);
    // An error that stopped a program line: where it happened.
    const vstring& line = ErrorLineText();
    if (!line.IsEmpty()) {
        const vstring& number = ErrorLineNumberText();
        const vstring& program = ErrorProgramNameText();
        std::fputs("In", stderr);
        if (!number.IsEmpty())
            std::fprintf(stderr, " line %s", number.optr());
        if (!program.IsEmpty())
            std::fprintf(stderr, " of %s", program.optr());
        std::fprintf(stderr, ": %s\n", line.optr());
    }
    std::fflush(stderr);
}

UiAnswer ConsoleHost::Ask(UiWindow*, const char* caption, const char* text, UiButtons buttons, UiAnswer defaultAnswer)
{
    if (!m_interactive)
        return defaultAnswer;
    EndStatusLine();
    std::string prompt;
    for (const Choice& choice : kChoices) {
        if (!Offers(buttons, choice.answer))
            continue;
        prompt += prompt.empty() ? "" : "/";
        prompt += choice.answer == defaultAnswer ? static_cast<char>(choice.key - 'a' + 'A') : choice.key;
    }
    for (;;) {
        if (caption && *caption)
            std::fprintf(stderr, "%s: ", caption);
        std::fprintf(stderr, "%s [%s] ", text, prompt.c_str());
        std::fflush(stderr);
        char line[64];
        if (!std::fgets(line, sizeof line, stdin))
            return defaultAnswer;
        std::string reply(line);
        while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r' || reply.back() == ' '))
            reply.pop_back();
        if (reply.empty())
            return defaultAnswer;
        for (char& c : reply)
            c = ascii::ToLower(c);
        for (const Choice& choice : kChoices) {
            if (Offers(buttons, choice.answer) && (reply == choice.word || reply == std::string(1, choice.key)))
                return choice.answer;
        }
    }
}

void ConsoleHost::Beep()
{
    if (m_terminal) {
        std::fputc('\a', stderr);
        std::fflush(stderr);
    }
}

void ConsoleHost::SetStatusText(const char* text)
{
    if (!m_terminal)
        return;
    std::fprintf(stderr, "\r\033[K%s", text ? text : "");
    std::fflush(stderr);
    m_statusShown = true;
}

void ConsoleHost::ShowProgress(int percent, const char* text)
{
    if (!m_terminal)
        return;
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    std::fprintf(stderr, "\r\033[K%3d%% %s", percent, text ? text : "");
    std::fflush(stderr);
    m_statusShown = true;
}

void ConsoleHost::ClearStatusText()
{
    if (m_statusShown) {
        EndStatusLine();
        std::fflush(stderr);
    }
}

bool ConsoleHost::Open(nobject& object)
{
    const vstring text = ConsoleViewText(object);
    if (ErrorCode() != 0)
        return false;
    ShowView(text);
    return true;
}

void ConsoleHost::ShowView(const vstring& text)
{
    if (text.IsEmpty())
        return;
    EndStatusLine();
    WriteConsoleAndLog(text.optr());
    if (text[text.len() - 1] != '\n')
        WriteConsoleAndLog("\n");
}

bool ConsoleHost::PumpDuringWork()
{
    if (!g_interrupted)
        return false;
    g_interrupted = 0;
    return true;
}
