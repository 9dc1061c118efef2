#pragma once

// The flow record of a program line that steers the run (FOR, NEXT, IF,
// ELSE, ENDIF, WHILE, WEND, GOTO, EXITLOOP, STOP, CALL, SUBROUTINE, RETURN,
// ENDSUB), made when the program is loaded. Line numbers here are 1-based
// indexes into the handler's line stack.

#include <cstdint>

#include "vstring.h"

// Kinds of a line record.
enum ProgramLineKind : int {
    // Never compiled: blank and comment lines, labels and the flow lines
    // that need no tree.
    kLineNotCompiled = 0,
    // Assignment, declaration, expression, or a word the language does not
    // define (the run loop makes command lines of command words).
    kLineExpression = 1,
    kLineCommand = 2,
    kLineSubroutineHeader = 3,
};

enum FlowCode : int16_t {
    kFlowNone = 0,
    kFlowExitLoop = 1,
    kFlowCall = 2,
    kFlowReturnFromCall = 3,
    kFlowElse = 4,
    kFlowEndif = 5,
    kFlowEndsub = 6,
    kFlowFor = 7,
    kFlowGoto = 8,
    kFlowGotoSub = 9,
    kFlowIf = 10,
    kFlowNext = 11,
    kFlowRepeat = 12,
    kFlowReturn = 13,
    kFlowStop = 14,
    kFlowForString = 15,
    kFlowSubroutine = 16,
    kFlowUntil = 17,
    kFlowWend = 18,
    kFlowWhile = 19,
    // Passes over a block that is not entered by falling into it (the body
    // of a subroutine).
    kFlowSkip = 20,
};

// The name of a flow code as messages show it ("For", "Call", ...); empty
// for codes without a name.
const char* FlowCodeName(int code);

struct FlowRecord {
    // The line to jump to: the exit of a block, the target of a GOTO, the
    // line after a CALL, the line after the end for STOP.
    int target = 0;
    // The first line of the block's body (the line after FOR, WHILE or IF).
    int body = 0;
    // The line whose tree holds the loop variable or the condition: FOR,
    // WHILE and IF themselves; for NEXT and WEND the line of their loop.
    int headLine = 0;
    int16_t code = kFlowNone;
    // Nonzero when the loader found the statement that closes the block.
    int terminated = 0;
};

// A subroutine of a program.
struct RoutineEntry {
    // Upper-case name.
    vstring name;
    // The line after SUBROUTINE and the ENDSUB line.
    int firstBodyLine = 0;
    int lastLine = 0;
    int local = 0;
};
