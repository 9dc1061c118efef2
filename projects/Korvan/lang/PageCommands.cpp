// The commands over the pages of the current workfile:
//
//   PAGESELECT page                   a page of the current workfile, or
//                                     "wf::page" / "wf/page" of another
//   PAGESELECTID number               the page at that tab position (from 1)
//   PAGERENAME old new                (also RENAMEPAGE)
//   PAGEDELETE[(CMDSTR)] [page ...]   (also DELETEPAGE)
//
// A page name that carries a workfile part is handed to the selection of
// open workfiles, as WFSELECT does.
#include "DataCommands.h"

#include <cmath>

#include "CommandCapture.h"
#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "ErrorState.h"
#include "Workbook.h"
#include "command.h"

namespace {

// A page reference that names its workfile too.
bool HasWorkfilePart(const vstring& text) { return text.inchar('/') || text.instr("::"); }

// What the selection commands share: the preconditions (a current page
// with data, no local sample) and the first word of the line as typed. A
// word that names its workfile too is handed to the selection of open
// workfiles; otherwise the current workbook, in which the word selects a
// page, is answered. Null when nothing is left to do or on an error.
workbook* WorkbookForSelection(CommandContext& context, vstring& word)
{
    if (RequireCurrentPage(true, true) || RefuseUnderLocalSample())
        return nullptr;
    command reader(context.rawArgs);
    word = reader.word(1);
    if (ErrorCode())
        return nullptr;
    if (HasWorkfilePart(word)) {
        bool found = false;
        SelectOpenWorkfile(word, found);
        return nullptr;
    }
    return CurrentWorkbook(true);
}

void SelectPage(workbook& book, workfile& page)
{
    book.SetCurrentPage(&page);
    SetCurrentWorkfile(&book);
}

void PageSelectCommand(CommandContext& context)
{
    vstring word;
    workbook* book = WorkbookForSelection(context, word);
    if (!book)
        return;
    word.StripQuotes();
    if (!word.len()) {
        SetError(dataerr::kPageNameMissing);
        return;
    }
    word.upr();
    if (workfile* page = book->FindPage(word.optr()))
        SelectPage(*book, *page);
    else
        SetErrorText(dataerr::kNoSuchPage, word, vstring());
}

void PageSelectIdCommand(CommandContext& context)
{
    vstring word;
    workbook* book = WorkbookForSelection(context, word);
    if (!book)
        return;
    const double number = word.len() && word.isNumber() ? word.dval() : -1.0;
    if (!(number >= 1 && number <= book->PageCount() && number == std::floor(number))) {
        SetError(dataerr::kBadPageNumber);
        return;
    }
    SelectPage(*book, *book->PageAt(static_cast<int>(number) - 1));
}

// PAGERENAME old new: the workbook asks for the new name when it is missing
// and the command was typed; a program must give both.
void PageRenameCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    command reader(context.rawArgs);
    const vstring oldName = NextWordUnquoted(reader);
    const vstring newName = NextWordUnquoted(reader);
    if (ErrorCode())
        return;
    workbook* book = CurrentWorkbook(true);
    if (!book)
        return;
    if (context.IsFromProgram() && oldName.len() && !newName.len()) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    book->RenamePage(oldName.optr(), newName.optr());
}

// PAGEDELETE: each named page in turn, stopping at the first error, or the
// current page when none is named; each deletion is confirmed when typed.
// Deleting the last page closes its workfile, after which no further page
// of it can be named.
void PageDeleteCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true) || RefuseUnderLocalSample())
        return;
    workbook* book = CurrentWorkbook(true);
    if (!book)
        return;
    command reader(context.args);
    vstring name = NextWordUnquoted(reader);
    vstring named;
    if (!name.len()) {
        book->DeletePage("", true);
    } else {
        for (; name.len() && !ErrorCode(); name = NextWordUnquoted(reader)) {
            if (!book) {
                SetErrorText(dataerr::kNoSuchPage, name, vstring());
                break;
            }
            const bool closesWorkfile = book->PageCount() == 1;
            if (!book->DeletePage(name.optr(), true))
                continue;
            if (closesWorkfile)
                book = nullptr;
            named.cat(' ');
            named.cat(name);
        }
    }
    if (ErrorCode() || !context.HasOption("CMDSTR"))
        return;
    vstring recorded("pagedelete");
    named.lwr();
    recorded.cat(named);
    RecordCommandInHistory(recorded, kRecordedCommandColour);
}

constexpr CommandServiceEntry kPageServices[] = {
    {"DELETEPAGE", PageDeleteCommand},
    {"PAGEDELETE", PageDeleteCommand},
    {"PAGERENAME", PageRenameCommand},
    {"PAGESELECT", PageSelectCommand},
    {"PAGESELECTID", PageSelectIdCommand},
    {"RENAMEPAGE", PageRenameCommand},
    {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* PageCommandServices() { return kPageServices; }
