#pragma once

// The program loader: reads a program file (.prg: plain command text with
// LF or CR LF line ends, a line continued on the next while it ends in " _")
// and divides it into the logical lines the run loop runs, with the flow
// record of every line that steers the run and the list of subroutines.
//
// What the loader checks, so that the flow steps never meet a badly nested
// program: every NEXT, WEND, ELSE, ENDIF, RETURN and ENDSUB closes a block
// that is open (else error 213 "found outside of loop or IF statement", or
// 153 "ENDSUB outside of subroutine", with the word); a SUBROUTINE inside
// another is error 154 "Nested subroutine"; a subroutine must end before
// the file does (155) and must have a name (1663 "Syntax error in control
// statement"); at most 4000 subroutines (219); a GOTO names a label of its
// own routine or of the main program when it stands outside subroutines (a
// line holding only "NAME:"), else error 6 "is not defined" with "Label"
// and the name; a GOTO may leave loops but not jump into one (1663). A FOR, WHILE or IF that is never closed loads, and stops the
// program with 212 "statement unterminated" when it is reached.

#include <memory>
#include <vector>

#include "FlowRecord.h"
#include "ProgramText.h"
#include "vstring.h"

// One logical line of a loaded program.
struct LoadedLine {
    // The first physical line (0-based) and its 1-based line number.
    int position = 0;
    int lineNumber = 0;
    int kind = kLineNotCompiled;
    std::unique_ptr<FlowRecord> flow;
};

struct LoadedProgram {
    std::vector<LoadedLine> lines;
    std::vector<RoutineEntry> routines;
};

// At most this many subroutines in one program.
constexpr int kMaxSubroutines = 4000;

// Divides the text into logical lines with their flow records and the
// routine list. False, with the error set on the calling thread's record
// (its location recorded as the offending line's text and number), when the
// program is not well nested.
bool AnalyseProgram(const ProgramText& text, LoadedProgram& program);

// Runs a program file: the path gets ".prg" when it has no extension, and a
// relative path is taken from the folder of the program now running, if
// any. The words of `arguments` become the program's arguments, each also
// the string variable "%0", "%1", ... of the program; `thisName`, when not
// empty, names the current page's object that "_THIS" stands for while the
// program runs; `maxErrors` above 0 is the number of errors the program may
// meet before one stops it (else the limit in force). The program's errors
// are shown as they stop it; a file that cannot be read (40 "Path or file
// not found") or a program that does not load is left on the error record.
void RunProgramFile(const vstring& path, const vstring& arguments, const vstring& thisName, int maxErrors);

// Registers RUN and EXEC with the dispatcher: RUN path args and
// EXEC(THIS=name, MAXERRS=n) path args, the path in double quotes when it
// holds blanks.
void RegisterProgramCommands();
