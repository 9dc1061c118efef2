#include "ErrorLocation.h"

#include "ErrorState.h"

namespace {
vstring g_lineNumber;
vstring g_programName;
const vstring kNone;
} // namespace

const vstring& ErrorLineNumberText() { return ErrorLineText().IsEmpty() ? kNone : g_lineNumber; }
const vstring& ErrorProgramNameText() { return ErrorLineText().IsEmpty() ? kNone : g_programName; }

void SetErrorLocation(const vstring& lineText, const vstring& lineNumber, const vstring& programName)
{
    ErrorLineText() = lineText;
    g_lineNumber = lineNumber;
    g_programName = programName;
}
