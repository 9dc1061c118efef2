#include "EarlierWorkfile.h"

#include <cstring>
#include <strings.h>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "WorkfileFormat.h"
#include "Workbook.h"
#include "Workfile.h"

namespace {

bool EndsWithCaseless(const std::string& text, const char* tail)
{
    const size_t length = std::strlen(tail);
    return text.size() >= length && strcasecmp(text.c_str() + text.size() - length, tail) == 0;
}

} // namespace

int EarlierWorkfileKind(const std::string& given)
{
    std::string path = given;
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = path.substr(1, path.size() - 2);
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (EndsWithCaseless(name, ".wf"))
        return kFileKindQuorelix;
    if (EndsWithCaseless(name, ".mac") || EndsWithCaseless(name, "macw"))
        return kFileKindMac;
    return 0;
}

bool LoadEarlierWorkfile(workbook& book, const std::string& path, int kind)
{
    if (ErrorCode())
        return false;
    workfile* const previous = CurrentWorkfile();
    auto* page = new workfile();
    SetCurrentWorkfile(page);
    if (kind == kFileKindQuorelix)
        ReadQuorelixWorkfile(*page, path);
    else if (kind == kFileKindMac)
        ReadMacWorkfile(*page, path);
    else
        SetError(kErrReadingFile);
    SetCurrentWorkfile(previous);
    if (ErrorCode()) {
        delete page;
        return false;
    }
    page->SetName("Untitled", false);
    book.AddPage(page);
    book.SetModified(false);
    return true;
}
