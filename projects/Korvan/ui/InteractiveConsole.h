#pragma once

// The command-line session of the console program, in place of the command
// window. On a terminal, lines are typed with line editing (libedit: emacs
// keys, ~/.editrc) and a history of the last 30 lines; when standard input
// or output is not a terminal, lines are read one by one without a prompt.
// Each line runs through the door of typed commands (ExecuteCommandText),
// which joins a line ending in " _" with the next; the end of input
// completes such a line. Ctrl-C while a line is typed drops that line; while
// a command runs it asks for the user break through the host's break test.
// The session ends at the end of input or when the idle pass sees an exit
// request (EXIT).

#include "vstring.h"

class ConsoleHost;
class KorvanApp;

// Lines the history keeps.
constexpr int kCommandHistoryLength = 30;

class InteractiveConsole {
public:
    InteractiveConsole(KorvanApp& app, ConsoleHost& host);
    InteractiveConsole(const InteractiveConsole&) = delete;
    InteractiveConsole& operator=(const InteractiveConsole&) = delete;

    void Run();

    // The prompt for the next line: another for a line being continued.
    static const char* Prompt();

private:
    void RunTerminal();
    void RunLines();
    // Runs one line; an empty line runs only to end a continued one.
    void RunLine(const vstring& line);
    // Between lines: the status line goes, a Ctrl-C typed meanwhile is
    // forgotten, and the idle pass may end the session.
    bool BetweenLines();

    KorvanApp& m_app;
    ConsoleHost& m_host;
};
