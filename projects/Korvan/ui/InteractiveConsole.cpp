#include "InteractiveConsole.h"

#include <histedit.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "ConsoleHost.h"
#include "ExecuteCommandText.h"
#include "KorvanApp.h"

namespace {

constexpr const char* kPrompt = "korvan> ";
constexpr const char* kContinuationPrompt = "   ...> ";

// The session whose terminal libedit reads; set while RunTerminal runs.
ConsoleHost* g_terminalHost = nullptr;
// Set when a Ctrl-C ended the read of a line.
bool g_lineInterrupted = false;

char* PromptText(EditLine*) { return const_cast<char*>(InteractiveConsole::Prompt()); }

// Waits for the next byte of the terminal. The interrupt is blocked
// except while waiting, so that a Ctrl-C typed at any moment either is
// seen by the break test before the wait or ends the wait: the host's
// break test takes it, and the caller drops the line being typed.
// Answers 1 with the byte, 0 at the end of input, -1 for an interrupt or
// a failure.
int ReadTerminalByte(char& byte)
{
    sigset_t interrupt;
    sigset_t previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    pthread_sigmask(SIG_BLOCK, &interrupt, &previous);
    sigset_t waiting = previous;
    sigdelset(&waiting, SIGINT);
    int result = -1;
    for (;;) {
        if (g_terminalHost && g_terminalHost->PumpDuringWork()) {
            g_lineInterrupted = true;
            break;
        }
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&input, 1, nullptr, &waiting);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            break;
        const ssize_t count = read(STDIN_FILENO, &byte, 1);
        if (count < 0 && errno == EINTR)
            continue;
        result = count == 1 ? 1 : count == 0 ? 0 : -1;
        break;
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return result;
}

// libedit's character reader: bytes decoded in the locale's multibyte code
// (UTF-8); a byte that does not decode is passed on as it is.
int ReadCharacter(EditLine*, wchar_t* out)
{
    static std::mbstate_t state{};
    for (;;) {
        char byte = 0;
        const int status = ReadTerminalByte(byte);
        if (status != 1)
            return status;
        wchar_t wide = 0;
        const size_t used = std::mbrtowc(&wide, &byte, 1, &state);
        if (used == static_cast<size_t>(-2))
            continue;
        if (used == static_cast<size_t>(-1)) {
            state = std::mbstate_t{};
            wide = static_cast<unsigned char>(byte);
        }
        *out = wide;
        return 1;
    }
}

vstring WithoutLineEnd(const char* text)
{
    vstring line(text);
    int length = line.len();
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    line.trunc(length);
    return line;
}

} // namespace

InteractiveConsole::InteractiveConsole(KorvanApp& app, ConsoleHost& host) : m_app(app), m_host(host) {}

const char* InteractiveConsole::Prompt() { return CommandContinuationPending() ? kContinuationPrompt : kPrompt; }

void InteractiveConsole::Run()
{
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        RunTerminal();
    else
        RunLines();
    // The end of input completes a line still waiting for its next part.
    if (CommandContinuationPending())
        RunLine(vstring());
}

bool InteractiveConsole::BetweenLines()
{
    m_host.ClearStatusText();
    m_host.PumpDuringWork();
    return m_app.OnIdle();
}

void InteractiveConsole::RunLine(const vstring& line)
{
    if (line.IsEmpty() && !CommandContinuationPending())
        return;
    ExecuteCommandText(line, 1);
}

void InteractiveConsole::RunTerminal()
{
    // Line editing needs the terminal's multibyte code; numbers and
    // collation keep the program's own rules.
    std::setlocale(LC_CTYPE, "");
    EditLine* editor = el_init("korvan", stdin, stdout, stderr);
    History* typed = history_init();
    if (!editor || !typed) {
        if (editor)
            el_end(editor);
        if (typed)
            history_end(typed);
        RunLines();
        return;
    }
    HistEvent event;
    history(typed, &event, H_SETSIZE, kCommandHistoryLength);
    el_set(editor, EL_EDITOR, "emacs");
    el_set(editor, EL_PROMPT, PromptText);
    el_set(editor, EL_GETCFN, ReadCharacter);
    el_set(editor, EL_HIST, history, typed);
    el_source(editor, nullptr);
    g_terminalHost = &m_host;

    while (BetweenLines()) {
        g_lineInterrupted = false;
        int count = 0;
        const char* text = el_gets(editor, &count);
        if (!text) {
            std::fputc('\n', stdout);
            std::fflush(stdout);
            if (g_lineInterrupted)
                continue;
            break;
        }
        const vstring line = WithoutLineEnd(text);
        if (!line.IsEmpty())
            history(typed, &event, H_ENTER, line.optr());
        RunLine(line);
    }

    g_terminalHost = nullptr;
    history_end(typed);
    el_end(editor);
}

void InteractiveConsole::RunLines()
{
    char* buffer = nullptr;
    size_t room = 0;
    while (BetweenLines()) {
        if (getline(&buffer, &room, stdin) < 0)
            break;
        RunLine(WithoutLineEnd(buffer));
    }
    std::free(buffer);
}
