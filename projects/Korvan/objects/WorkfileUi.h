#pragma once

// What the workfile code asks of the user interface: the window of a
// workfile, the windows of a page's objects, the workfile-create dialog,
// the page-name prompt and the command history. The desktop host installs
// its own; until one is installed the console answers: a workfile window
// counts as opened (there is no window to show), object windows close
// without a question, dialogs cannot be shown and count as cancelled, and
// there is no command history to record into. Questions with Yes and No
// go through the user-interface host (UiHost.h).

#include "vstring.h"

class workbook;
class workfile;
struct PageCreateRequest;

class WorkfileUi {
public:
    // Opens the window of a new workfile showing the file name; false when
    // no window could be opened.
    virtual bool OpenWorkbookWindow(workbook& book, const vstring& fileName) = 0;
    // Closes and destroys the workfile's window.
    virtual void CloseWorkbookWindow(workbook& book) = 0;
    // Closes the windows of the page's objects, asking about unsaved edits;
    // false when the user refuses.
    virtual bool CloseObjectWindows(workfile& page) = 0;
    // The workfile-create dialog over the request; true for OK.
    virtual bool RunCreateDialog(PageCreateRequest& request) = 0;
    // The one-line prompt for a new page name (at most 301 characters),
    // showing the present name; true for OK with the answer.
    virtual bool AskPageName(const vstring& present, vstring& answer) = 0;
    // Adds a command line to the command history.
    virtual void RecordCommand(const vstring& text) = 0;

protected:
    ~WorkfileUi() = default;
};

// Installs the user interface's answers (null restores the console's).
void InstallWorkfileUi(WorkfileUi* ui);
// The installed answers, or the console's.
WorkfileUi& CurrentWorkfileUi();

// True while the running command comes from a program or automation:
// questions and dialogs are then not shown.
bool IsCommandFromProgram();
