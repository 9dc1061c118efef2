#pragma once

// The executor of one line of command text or one program. It owns the
// stack of lines to run, the stacks of open blocks and running subroutine
// calls, the list of subroutines and the symbols of program variables.
//
// A handler made while another exists is nested in it: the handlers form a
// chain through one process-wide pointer to the current handler, and the
// outer handler becomes current again when the inner one is destroyed.
//
// The run loop walks the line stack from line 1: command lines go to the
// dispatcher with their braces and program variables substituted, other
// lines are compiled into expression trees and evaluated, and lines that
// steer the run go to the flow steps. It stops on STOP, on an error that is
// shown (the first one, or the one that reaches the program's error limit,
// or one of the codes that always stop a program) and at the end of the
// lines. Used on the user-interface thread only.

#include <memory>

#include "ProgramStacks.h"
#include "StatementParser.h"
#include "StatementScanner.h"
#include "SymbolTable.h"
#include "vstring.h"

class nobject;
class workfile;

// Program arguments a handler keeps.
constexpr int kProgramArgumentCount = 25;

class ExecutionHandler {
public:
    // Becomes the current handler. A handler made for a line of command
    // text (fromCommandLine 1) starts the program error count afresh.
    explicit ExecutionHandler(int fromCommandLine);
    ~ExecutionHandler();
    ExecutionHandler(const ExecutionHandler&) = delete;
    ExecutionHandler& operator=(const ExecutionHandler&) = delete;

    // The current handler, or null; the handler that was current when this
    // one was made.
    static ExecutionHandler* Current();
    ExecutionHandler* Outer() const { return m_outer; }

    // Runs one line of command text on this new handler: a flow-of-control
    // word as first word is error 224; every error is shown before return.
    void RunLine(const vstring& line);
    // Runs the line stack from line 1.
    void Run();

    // The text of line `index` (a ring temporary): the command-line text
    // for a line without program text, else the logical line read from the
    // program (comments stripped and continuation lines joined, unless the
    // line is raw).
    vstring& LineText(int index);
    // The line text for the status line and error reports; with expand, the
    // part after the first "=" (or "(" when that comes first) has its
    // comments stripped and braces and program variables substituted, and
    // the whole is upper-cased. A ring temporary.
    vstring& LineDescription(int index, int expand);
    // Keeps the location of the pending error: line `index` (-1 the current
    // line) as its line text, its line number and the program's file name
    // (the name only for a program run inside another handler).
    void RecordErrorLocation(int index);
    // Builds the tree (for a subroutine header the parameter list) of line
    // `index` from `text`, or from the line's own text when it is null.
    void CompileLine(int index, const vstring* text, int useSubstitution);

    // The loader's side: the stacks and the arguments of a program run.
    ProgramLineRecordStack& Lines() { return m_lines; }
    RoutineList& Routines() { return m_routines; }
    vstring& Argument(int i) { return m_arguments[i]; }
    SymbolScope& Symbols() { return m_symbols; }
    int CurrentLine() const { return m_currentLine; }
    int CurrentRoutine() const { return m_currentRoutine; }
    int IsFromCommandLine() const { return m_fromCommandLine; }
    const vstring& CommandLineText() const { return m_commandLineText; }
    // The command line being dispatched now, as it was written (after
    // substitution, with its prefix); empty between commands.
    const vstring& DispatchedCommand() const { return m_dispatched; }
    // 1 while the running subroutine has a local sample in force.
    int LocalSampleFlag() const { return m_localSample; }

    // An object is going away: every symbol of every handler in the chain
    // that caches it lets it go, and the arguments and parameters of
    // running subroutines that stand for it are dropped. With `cachesOnly`
    // (the object only leaves its page's lists) only the caches go.
    void ForgetObject(nobject& object, bool cachesOnly);

    // The flow steps, run by the run loop for the line at the current line.
    void Step();

private:
    void Classify(ProgramLine& line, const vstring& text);
    void RunCommandLine(ProgramLine& line, vstring& text);
    void RunStatementLine(ProgramLine& line, const vstring& text);
    void CompileParameterList(int index, const vstring& text);
    void ReportLineError(int errorLine);

    void OpenBlock();
    void NextIteration();
    void TestBlock();
    void ExitLoop();
    // A GOTO to `target` leaves the loops that do not hold the target.
    void LeaveLoopsFor(int target);
    void Call();
    void Return();
    void BindArguments(ExtendedObjectArray* arguments, int localRoutine);
    void PopFrame();
    // The tree of a line, compiled on demand; null with the error set.
    ExprNode* TreeOf(int line);

    ExecutionHandler* m_outer;
    ProgramLineRecordStack m_lines{16};
    FlowStack m_flow{32};
    CallStack m_calls{32};
    RoutineList m_routines{32};
    SymbolScope m_symbols;
    std::unique_ptr<MyScan> m_scanner;
    std::unique_ptr<StatementParser> m_parser;
    int m_currentRoutine = 0;
    vstring m_commandLineText;
    vstring m_dispatched;
    int m_fromCommandLine;
    // The `_this` object and its page when the handler was made.
    workfile* m_rememberedPage = nullptr;
    nobject* m_rememberedObject = nullptr;
    vstring m_arguments[kProgramArgumentCount];
    int m_localSample = 0;
    int m_currentLine = 0;
};

// The process-wide program stop flag: 0 runs on, 1 after STOP; the run loop
// also stops once an error has been shown inside a program.
int ProgramStopFlag();
void SetProgramStopFlag(int value);
