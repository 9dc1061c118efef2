#include "PageReferences.h"

#include "AsciiText.h"
#include "ErrorState.h"
#include "ObjectNames.h"
#include "OpenWorkfiles.h"
#include "ThreadState.h"
#include "Workbook.h"

namespace {

constexpr const char* kWorkfilePageSeparator = "::";
// Ends a page part before an object name ("wf::page\name").
constexpr char kObjectSeparator = '\\';
constexpr char kFolderSeparator = '/';

bool IsPageNameChar(char c) { return ascii::IsAlphaNumeric(c) || c == '$' || c == '_'; }

bool IsBlankText(const vstring& text)
{
    for (int i = 0; i < text.len(); ++i)
        if (!ascii::IsWhiteSpace(text[i]))
            return false;
    return true;
}

// A part of a reference: trimmed and unquoted.
vstring Part(const vstring& text)
{
    vstring part(text.trim(0));
    part.StripQuotes();
    return part;
}

} // namespace

int ValidPageName(const vstring& name, bool report)
{
    bool valid = name.len() >= 1 && name.len() <= kMaxPageNameLength;
    for (int i = 0; valid && i < name.len(); ++i)
        valid = IsPageNameChar(name[i]);
    if (valid) {
        vstring upper(name);
        upper.upr();
        valid = !IsReservedName(upper, 0);
    }
    if (valid)
        return 0;
    if (report)
        SetErrorText(kErrIllegalPageName, IsBlankText(name) ? vstring("An empty string") : name, "");
    return 1;
}

int SplitWorkfilePageText(const vstring& text, vstring& workfileText, vstring& pageText)
{
    vstring whole(text);
    whole.StripQuotes();
    if (const int at = whole.instr(kWorkfilePageSeparator)) {
        workfileText = Part(whole.left(at - 1));
        vstring page(whole.mid(at + 2, whole.len()));
        page.itrim();
        if (page.len() && page[page.len() - 1] == kObjectSeparator)
            page.trunc(page.len() - 1);
        pageText = Part(page);
        pageText.upr();
        return 1;
    }
    if (!whole.GetExt().len()) {
        if (const int at = whole.rinchar(kFolderSeparator)) {
            workfileText = Part(whole.left(at - 1));
            pageText = Part(whole.mid(at + 1, whole.len()));
            pageText.upr();
            return 1;
        }
    }
    workfileText = Part(whole);
    pageText = vstring();
    return 0;
}

vstring JoinWorkfilePageText(const vstring& workfileText, const vstring& pageText)
{
    vstring text(workfileText);
    if (pageText.len()) {
        text += kWorkfilePageSeparator;
        text += pageText;
        text += kObjectSeparator;
    }
    return text;
}

vstring WorkfileNameOfText(const vstring& text)
{
    vstring name(text);
    name.stripPathAndExt(nullptr, 1);
    name.upr();
    return name;
}

workfile* FindPageByText(workbook& book, const vstring& text, bool thisWorkbookOnly)
{
    if (!text.len() || ErrorCode())
        return nullptr;
    vstring workfileText, pageText;
    SplitWorkfilePageText(text, workfileText, pageText);
    if (!workfileText.len())
        return pageText.len() ? book.FindPage(pageText.optr()) : nullptr;
    if (!pageText.len())
        if (workfile* page = book.FindPage(workfileText.optr()))
            return page;
    const vstring name = WorkfileNameOfText(workfileText);
    workbook* named = name.caselessEqual(book.WorkfileName()) ? &book : nullptr;
    if (thisWorkbookOnly)
        return named && pageText.len() ? named->FindPage(pageText.optr()) : nullptr;
    if (!named)
        named = FindOpenWorkfile(name.optr());
    if (!named)
        return nullptr;
    return pageText.len() ? named->FindPage(pageText.optr()) : named->CurrentPage();
}

vstring& WorkbookNameOf(const workbook& book)
{
    vstring& text = NextRingString();
    const workfile* page = book.CurrentPage();
    text = page && page->Name() ? page->Name() : "";
    return text;
}
