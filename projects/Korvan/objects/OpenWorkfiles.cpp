#include "OpenWorkfiles.h"

#include <algorithm>
#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "PageReferences.h"
#include "Workbook.h"
#include "WorkfileUi.h"

namespace {

constexpr int kErrTooManyWorkfiles = 21;
// Entries the list holds at most.
constexpr int kMaxOpenEntries = kMaxOpenWorkfiles + 1;

std::vector<workbook*>& OpenList()
{
    static std::vector<workbook*> list;
    return list;
}

} // namespace

int OpenWorkfileCount() { return static_cast<int>(OpenList().size()); }

workbook* OpenWorkfileAt(int i)
{
    return i >= 0 && i < OpenWorkfileCount() ? OpenList()[static_cast<size_t>(i)] : nullptr;
}

bool RegisterOpenWorkfile(workbook& book)
{
    std::vector<workbook*>& list = OpenList();
    if (OpenWorkfileCount() >= kMaxOpenEntries || std::find(list.begin(), list.end(), &book) != list.end())
        return false;
    list.push_back(&book);
    return true;
}

void UnregisterOpenWorkfile(const workbook& book)
{
    std::vector<workbook*>& list = OpenList();
    list.erase(std::remove(list.begin(), list.end(), &book), list.end());
}

workbook* FindOpenWorkfile(const char* name)
{
    const vstring wanted = WorkfileNameOfText(vstring(name ? name : ""));
    if (!wanted.len())
        return nullptr;
    for (workbook* book : OpenList())
        if (wanted.caselessEqual(book->WorkfileName()))
            return book;
    return nullptr;
}

int CheckOpenWorkfileRoom()
{
    if (OpenWorkfileCount() <= kMaxOpenWorkfiles)
        return 0;
    SetError(kErrTooManyWorkfiles);
    return 1;
}

void CloseWorkfile(workbook* book)
{
    if (!book)
        return;
    const bool wasCurrent = CurrentWorkfile() == book || CurrentPage() == book;
    if (book->HasWindow()) {
        CurrentWorkfileUi().CloseWorkbookWindow(*book);
        book->SetHasWindow(false);
    }
    UnregisterOpenWorkfile(*book);
    delete book;
    if (wasCurrent)
        SetCurrentWorkfile(OpenWorkfileCount() ? OpenWorkfileAt(OpenWorkfileCount() - 1) : nullptr);
}

void CloseAllWorkfiles()
{
    while (OpenWorkfileCount())
        CloseWorkfile(OpenWorkfileAt(OpenWorkfileCount() - 1));
}
