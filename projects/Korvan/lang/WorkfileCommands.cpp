// The commands that close, select, reorder and use open workfiles:
//
//   WFCLOSE[(noerr)] [name]
//   WFSELECT name                 (name may be "wf::page")
//   WFORDER page page ...
//   WFUSE name [page]
//   WORKFILE name [arguments]     (also WF)
//
// Names of workfiles are read from the line as typed: a name may be a file
// path, and paths tell letters of different case apart.
#include "DataCommands.h"

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "ErrorState.h"
#include "OpenWorkfiles.h"
#include "PageReferences.h"
#include "Workbook.h"
#include "command.h"

namespace {

constexpr const char* kWorkfileExtension = ".KWF";

// The next word of the reader, which names a workfile; false, with error
// 865 when there is none.
bool ReadWorkfileWord(command& reader, vstring& word)
{
    word = reader.word(1);
    if (ErrorCode())
        return false;
    if (word.len())
        return true;
    SetError(dataerr::kPageNameMissing);
    return false;
}

// WFCLOSE: the named open workfile, or the current one, is closed. With
// noerr neither a missing workfile nor an unknown name is reported.
void WorkfileCloseCommand(CommandContext& context)
{
    const bool report = !context.HasOption("NOERR");
    if (RequireCurrentPage(false, report))
        return;
    command reader(context.rawArgs);
    const vstring name = NextWordUnquoted(reader);
    if (ErrorCode())
        return;
    workbook* book = nullptr;
    if (name.len()) {
        book = FindOpenWorkfileByText(name);
        if (!book && report) {
            vstring before("Workfile ");
            before.cat(name);
            SetErrorText(dataerr::kNotFound, before, vstring());
        }
    } else {
        book = CurrentWorkbook(report);
    }
    if (book)
        CloseWorkfile(book);
}

// WFSELECT: the named open workfile (and the page the name carries)
// becomes current.
void WorkfileSelectCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true) || RefuseUnderLocalSample())
        return;
    command reader(context.rawArgs);
    vstring name;
    if (!ReadWorkfileWord(reader, name))
        return;
    bool found = false;
    SelectOpenWorkfile(name, found);
}

// WFORDER: the named pages move to the front of the current workfile in
// that order.
void WorkfileOrderCommand(CommandContext& context)
{
    if (RequireCurrentPage(true, true))
        return;
    if (workbook* book = CurrentWorkbook(true))
        book->ReorderPages(context.args.optr());
}

// The workfile file WFUSE would open for a workfile that is not open: a
// name with a folder needs its extension, which must be that of workfile
// files; a bare name gets it.
void OpenWorkfileFile(const vstring& workfileText)
{
    vstring path(workfileText);
    const vstring extension(path.GetExt());
    if (!extension.len() && path.inchar('/')) {
        SetError(dataerr::kNoExtension);
        return;
    }
    if (extension.len() && !extension.caselessEqual(kWorkfileExtension)) {
        SetError(dataerr::kNotAWorkfileFile);
        return;
    }
    path.addPathAndExt(kWorkfileExtension);
    if (ErrorCode())
        return;
    vstring after("for \"");
    after.cat(path);
    after.cat("\": this program does not read workfile files");
    SetErrorText(dataerr::kUnavailable, vstring(), after);
}

// WFUSE: the named workfile becomes current when it is open (with the page
// it names: after "::", or as the next word unless that begins with "@");
// otherwise its file is opened.
void WorkfileUseCommand(CommandContext& context)
{
    if (RefuseUnderLocalSample())
        return;
    command reader(context.rawArgs);
    vstring first;
    if (!ReadWorkfileWord(reader, first))
        return;
    vstring workfileText, pageText;
    SplitWorkfilePageText(first, workfileText, pageText);
    if (!pageText.len()) {
        vstring next(reader.word(1));
        if (ErrorCode())
            return;
        if (next.len() && next[0] != '@') {
            next.StripQuotes();
            next.upr();
            pageText = next;
        }
    }
    bool found = false;
    SelectOpenWorkfile(workfileText, pageText, found);
    if (!found && ErrorCode() == dataerr::kNotFound)
        ClearError();
    if (found || ErrorCode())
        return;
    OpenWorkfileFile(workfileText);
}

// WORKFILE, WF: an open workfile of the name becomes current; any other
// line creates a workfile, read as WFCREATE reads its words.
void WorkfileCommand(CommandContext& context)
{
    if (RefuseUnderLocalSample())
        return;
    command reader(context.rawArgs);
    const vstring name(reader.word(1));
    if (ErrorCode())
        return;
    if (OpenWorkfileCount() > 0 && name.len()) {
        bool found = false;
        SelectOpenWorkfile(name, found);
        if (found || ErrorCode() != dataerr::kNotFound)
            return;
        ClearError();
    }
    CommandService create = FindCommandService("WFCREATE");
    if (!create) {
        SetErrorText(dataerr::kIllegalCommand, "WFCREATE", vstring());
        return;
    }
    create(context);
}

constexpr CommandServiceEntry kWorkfileServices[] = {
    {"WF", WorkfileCommand},
    {"WFCLOSE", WorkfileCloseCommand},
    {"WFORDER", WorkfileOrderCommand},
    {"WFSELECT", WorkfileSelectCommand},
    {"WFUSE", WorkfileUseCommand},
    {"WORKFILE", WorkfileCommand},
    {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* WorkfileCommandServices() { return kWorkfileServices; }
