// The commands that save and open workfile files:
//
//   WFSAVE[(options)] [path]      (also SAVE) every page of the workfile
//   PAGESAVE[(options)] path      (also SAVEPAGE) the active page alone
//   WFOPEN[(options)] path [page ...]   (also OPEN, WFLOAD)
//
// Save options: 1 single precision, 2 double precision, C compressed,
// mode=create (a program refuses to replace an existing file, error 8),
// type=json (the JSON description whatever the extension). The path's
// name picks the file kind: .kwf (or none) the native workfile, .wf the
// earlier product's .H/.WF pair, .mac or a name ending in "macw" its Mac
// workfile, .json the JSON description; WFOPEN reads the first three.
// Without a path WFSAVE writes the file the workfile came from. WFOPEN's
// page words before the first word beginning with "@" name the page to
// make active; with the option PAGE only the listed pages are read.
// OPEN takes workfile paths only (those WFOPEN reads, and ".wf2") and
// leaves other files to the services that open them. Paths are read as typed: POSIX
// paths tell letters of different case apart.
#include "DataCommands.h"

#include <cstring>
#include <strings.h>

#include "CommandContext.h"
#include "CurrentWorkfile.h"
#include "DataCommandSupport.h"
#include "EarlierWorkfile.h"
#include "ErrorState.h"
#include "Workbook.h"
#include "WorkfileOpen.h"
#include "WorkfileSave.h"
#include "command.h"

namespace {

void SaveCommand(CommandContext& context, bool onePage)
{
    if (RequireCurrentPage(true, true))
        return;
    workfile* current = CurrentWorkfile();
    command reader(context.rawArgs);
    vstring path = NextWordUnquoted(reader);
    if (ErrorCode())
        return;
    auto* book = dynamic_cast<workbook*>(current);
    if (!path.len() && book && !onePage)
        path = book->Path();
    if (!path.len()) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    CmdWfSave(*current, path, context.options, kCommandOptionCount, context.IsFromProgram() != 0, onePage);
}

void WorkfileSaveCommand(CommandContext& context) { SaveCommand(context, false); }

void PageSaveCommand(CommandContext& context) { SaveCommand(context, true); }

// True for a path the workfile readers take: ".kwf", ".wf2", no
// extension, or one of the earlier product's workfiles.
bool IsWorkfilePath(const vstring& path)
{
    const char* text = path.optr();
    const char* slash = std::strrchr(text, '/');
    const char* dot = std::strrchr(slash ? slash : text, '.');
    return !dot || strcasecmp(dot, ".kwf") == 0 || strcasecmp(dot, ".wf2") == 0 ||
           EarlierWorkfileKind(std::string(text)) != 0;
}

void OpenFile(CommandContext& context, bool workfilesOnly)
{
    if (RefuseUnderLocalSample())
        return;
    command reader(context.rawArgs);
    const vstring path = NextWordUnquoted(reader);
    if (ErrorCode())
        return;
    if (!path.len()) {
        SetError(dataerr::kBatchIncomplete);
        return;
    }
    // OPEN also names programs and databases, which other services open.
    if (!workfilesOnly && !IsWorkfilePath(path)) {
        SetErrorText(dataerr::kIllegalCommand, context.word, vstring());
        return;
    }
    vstring pages;
    for (;;) {
        const vstring word(reader.word(1));
        if (ErrorCode() || word.len() == 0 || word[0] == '@')
            break;
        if (pages.len())
            pages += " ";
        pages += word;
    }
    if (ErrorCode())
        return;
    CmdWfOpen(path, context.IsFromProgram() != 0, pages, context.HasOption("PAGE"), true);
}

void WorkfileOpenCommand(CommandContext& context) { OpenFile(context, true); }

void OpenCommand(CommandContext& context) { OpenFile(context, false); }

constexpr CommandServiceEntry kWorkfileFileServices[] = {
    {"OPEN", OpenCommand},   {"PAGESAVE", PageSaveCommand}, {"SAVE", WorkfileSaveCommand},
    {"SAVEPAGE", PageSaveCommand},   {"WFLOAD", WorkfileOpenCommand}, {"WFOPEN", WorkfileOpenCommand},
    {"WFSAVE", WorkfileSaveCommand}, {nullptr, nullptr},
};

} // namespace

const CommandServiceEntry* WorkfileFileCommandServices() { return kWorkfileFileServices; }
