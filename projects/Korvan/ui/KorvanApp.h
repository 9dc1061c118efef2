#pragma once

// The application object of the console program `korvan`. It brings the
// program up in a fixed order (per-thread state, settings, switches, the
// console frame, the command of the command line), keeps the console
// session going when no command was given, and ends the program in the
// reverse order. The console host stands in for the main frame and the
// command window: nothing here opens a window.
//
// One instance per process, used on the user-interface thread only.

#include "vstring.h"

class ConsoleHost;

// Process exit status of a run whose switch was not understood.
constexpr int kExitUsage = 2;
// Process exit status of a run that showed an error.
constexpr int kExitFailure = 1;

class KorvanApp {
public:
    KorvanApp();
    KorvanApp(const KorvanApp&) = delete;
    KorvanApp& operator=(const KorvanApp&) = delete;
    ~KorvanApp();

    // The whole run over the console host: start-up, then the command of
    // the command line or the command-line session, then shutdown. Answers
    // the process exit status: 0 for a clean run, kExitFailure when an
    // error was shown, kExitUsage for a switch that was not understood.
    int Run(const vstring& commandLine, ConsoleHost& host);

    // ---- start-up (ApplicationStartup.cpp) ----

    // Brings the program up; true when the command-line session should
    // follow, false when the run ends here (a switch did its job, or the
    // command of the command line ran).
    bool InitInstance(vstring commandLine);
    // Features, random generators and the settings object.
    void InitApplicationGlobals();
    // The worker pool for the "Pool Threads" setting and the generators of
    // its parts.
    void SetUpWorkerPool();

    // ---- switches and the command line (CommandLineSwitches.cpp,
    // CommandLineCommand.cpp) ----

    // Handles a leading switch. Answers 1 to go on with the start-up (the
    // line then holds the command to run, possibly empty), 0 when the run
    // ends here.
    int ParseCommandLineSwitches(vstring& line);
    // Rewrites the command-line text into the command to run: "RUN " for a
    // program file or a package, "OPEN(HISTORY) " for another file, else
    // the text unchanged.
    void CommandLineToCommand(vstring& line) const;

    // ---- idle work and shutdown (ApplicationShutdown.cpp) ----

    // The pass between two lines of the session: answers false when the
    // session should end because an exit was asked for.
    bool OnIdle();
    // Closes what is open.
    void ExitProgram();
    // Frees everything the start-up made; answers the exit status.
    int ExitInstance();
    void TearDownGlobals();

    // ---- state ----

    // 1 when the switch "/programonly" was given.
    int programOnly = 0;
    // 1 when the command line was not empty at start-up.
    int commandLineGiven = 0;
    // 1 once the process-wide objects were made; they are freed only then.
    int globalsInitialised = 0;
    // 1 once the console frame (worker pool, settings load, commands) is up.
    int frameCreated = 0;
    // The console host while the run lasts.
    ConsoleHost* host = nullptr;
    // The exit status a switch decided; -1 while none did.
    int switchStatus = -1;

    // The file name of the program, as the help text shows it.
    static vstring ProgramFileName();
};

// Asks the program to end once the running line is done: the request is 1
// when asked interactively, 2 when asked by a program or by automation (the
// end then runs in program mode). Answers the request.
int RequestExit(int automation);

// Registers the commands the application answers itself (EXIT, LOGMSG).
void RegisterApplicationCommands();
