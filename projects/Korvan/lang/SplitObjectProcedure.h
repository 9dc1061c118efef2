#pragma once

// The object name of an object command and the view or procedure joined to
// it by a dot: "EQ1.LS(COV=WHITE)" names the object EQ1 and the procedure
// LS with its options. A number's decimal point is no such dot ("X1.5",
// "1.5E+3"); a dot in first place names no object.

#include "vstring.h"

class CommandContext;

// Error of a procedure written without an object: "No object specified for
// method or view".
constexpr int kErrNoObjectForProcedure = 189;

// The 1-based position of the dot that separates the object name from a
// procedure in `word`, 0 when there is none: the rightmost dot outside
// parentheses after which the characters, past any digits (and past an "E"
// or "e" that a sign follows, where the digits stop at one), reach a letter.
int ObjectProcedureDot(const vstring& word);

// The place in the typed remainder that matches the read position of the
// upper-case remainder.
int TypedReadPosition(const CommandContext& context);

// Takes the next word of the context's upper-case remainder as the object
// name (the remainder as typed advances over the same word) and splits a
// procedure off it into the context's procedure, upper-cased and without
// its options. The options in the procedure's parentheses replace the 25
// upper-case options, those of the word as typed the 25 options as typed.
// Without a procedure the options stay and the procedure is empty. A
// procedure with no object name sets error 189.
void SplitObjectProcedure(CommandContext& context);
