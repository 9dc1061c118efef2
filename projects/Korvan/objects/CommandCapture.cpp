#include "CommandCapture.h"

#include "ErrorState.h"
#include "WorkfileUi.h"

namespace {
CommandCapture* g_commandCapture = nullptr;
}

void InstallCommandCapture(CommandCapture* capture) { g_commandCapture = capture; }
CommandCapture* CurrentCommandCapture() { return g_commandCapture; }

void RecordCommandInHistory(const vstring& text, uint32_t colour)
{
    CommandCapture* capture = g_commandCapture;
    ProgramRunState* run = CurrentProgramRunState();
    if (text.len() == 0 || (run && run->IsFromProgram()) || (capture && capture->IsSuppressed(text)))
        return;
    CurrentWorkfileUi().RecordCommand(text);
    if (!capture)
        return;
    capture->AddToPane(text, colour);
    if (capture->EchoesToCommandWindow())
        EchoToCommandWindow(text, colour);
}

void EchoToCommandWindow(const vstring& text, uint32_t colour)
{
    if (!g_commandCapture)
        return;
    vstring line(text);
    line += "\n";
    g_commandCapture->AppendToCommandWindow(line, colour);
}
