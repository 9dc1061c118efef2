#pragma once

// Where the error being reported happened: besides the line text kept with
// the error record (ErrorLineText), the number of the program line and the
// name of the program file. Filled by the interpreter when an error stops a
// line of a program; empty for lines of command text. The three texts are
// one record: the number and the name read as empty whenever the line text
// is (clearing or showing the error empties it). Process-wide, used on the
// user-interface thread only.

#include "vstring.h"

const vstring& ErrorLineNumberText();
const vstring& ErrorProgramNameText();

// Sets all three texts.
void SetErrorLocation(const vstring& lineText, const vstring& lineNumber, const vstring& programName);
