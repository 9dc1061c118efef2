// The registration of the workfile, page, sample, series and declaration
// commands, and what they share: the guards, the current workbook and the
// selection of an open workfile by name.
#include "DataCommands.h"

#include "DataCommandSupport.h"

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "OpenWorkfiles.h"
#include "PageReferences.h"
#include "ProgramCallStack.h"
#include "Workbook.h"
#include "command.h"

namespace {

constexpr const char* kWorkfileExtension = ".kwf";

bool SamePath(const vstring& a, const vstring& b)
{
    // POSIX paths: the file system tells letters of different case apart.
    return a.len() && a.compare(b) == 0;
}

} // namespace

void RegisterDataCommands()
{
    for (const CommandServiceEntry* table :
         {WorkfileCommandServices(), WorkfileFileCommandServices(), PageCommandServices(), SampleCommandServices(),
          GenrCommandServices(), FormulaCommandServices(), DeclarationCommandServices()})
        RegisterCommandServices(table);
}

bool RefuseUnderLocalSample()
{
    if (!IsLocalSampleInForce())
        return false;
    SetError(dataerr::kUnderLocalSample);
    return true;
}

workbook* CurrentWorkbook(bool report)
{
    auto* book = dynamic_cast<workbook*>(CurrentPage());
    if (!book && report)
        SetErrorText(dataerr::kUnavailable, vstring(), "for a page that belongs to no workfile");
    return book;
}

vstring NextWordUnquoted(command& reader)
{
    vstring word(reader.word(1));
    word.StripQuotes();
    return word;
}

workbook* FindOpenWorkfileByText(const vstring& text)
{
    const vstring name = WorkfileNameOfText(text);
    if (!name.len())
        return nullptr;
    for (int i = OpenWorkfileCount() - 1; i >= 0; --i)
        if (name.caselessEqual(OpenWorkfileAt(i)->WorkfileName()))
            return OpenWorkfileAt(i);
    vstring path(text);
    path.addPathAndExt(kWorkfileExtension);
    for (int i = OpenWorkfileCount() - 1; i >= 0; --i)
        if (SamePath(path, OpenWorkfileAt(i)->Path()))
            return OpenWorkfileAt(i);
    return nullptr;
}

void SelectOpenWorkfile(const vstring& workfileText, const vstring& pageText, bool& found)
{
    found = false;
    if (ErrorCode())
        return;
    workbook* book = FindOpenWorkfileByText(workfileText);
    if (!book) {
        vstring before("Workfile ");
        before.cat(workfileText);
        SetErrorText(dataerr::kNotFound, before, vstring());
        return;
    }
    found = true;
    workfile* page = nullptr;
    if (pageText.len()) {
        page = book->FindPage(pageText.optr());
        if (!page) {
            SetErrorText(dataerr::kNoSuchPage, pageText, vstring());
            return;
        }
    }
    SetCurrentWorkfile(book);
    if (page)
        book->SetCurrentPage(page);
}

void SelectOpenWorkfile(const vstring& text, bool& found)
{
    vstring workfileText, pageText;
    SplitWorkfilePageText(text, workfileText, pageText);
    SelectOpenWorkfile(workfileText, pageText, found);
}
