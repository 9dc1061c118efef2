#include "WorkfileUi.h"

#include "ErrorState.h"

namespace {

// The console's answers: no windows of its own, no dialogs, no history.
class ConsoleWorkfileUi : public WorkfileUi {
public:
    bool OpenWorkbookWindow(workbook&, const vstring&) override { return true; }
    void CloseWorkbookWindow(workbook&) override {}
    bool CloseObjectWindows(workfile&) override { return true; }
    bool RunCreateDialog(PageCreateRequest&) override { return false; }
    bool AskPageName(const vstring&, vstring&) override { return false; }
    void RecordCommand(const vstring&) override {}
};

WorkfileUi*& Installed()
{
    static WorkfileUi* installed = nullptr;
    return installed;
}

} // namespace

void InstallWorkfileUi(WorkfileUi* ui) { Installed() = ui; }

WorkfileUi& CurrentWorkfileUi()
{
    static ConsoleWorkfileUi console;
    WorkfileUi* ui = Installed();
    return ui ? *ui : console;
}

bool IsCommandFromProgram()
{
    ProgramRunState* run = CurrentProgramRunState();
    return run && run->IsFromProgram();
}
