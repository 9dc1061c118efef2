#pragma once

// Helpers of the scalar and string object tests: a current page with a
// host that answers questions, and short forms of cell texts and clipboard
// format lists.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "PageObjectList.h"
#include "PlaceObject.h"
#include "Table.h"
#include "RecordingUiHost.h"
#include "Workfile.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"
#include "NamedObject.h"

namespace onevaluetest {

// Answers every question with `answer` and keeps the last question.
// An empty current page; errors are reported through the program's host.
class PageFixture : public ::testing::Test {
protected:
    PageFixture() : host(&answers)
    {
        krvcommon_initialize(&TheKrvCommonCallback());
        ClearError();
        page = new workfile();
        page->SetObjects(new objectList(true, 20));
        page->SetLinks(new objectList(false, 20));
        SetCurrentWorkfile(page);
    }
    ~PageFixture() override
    {
        ClearError();
        delete page;
        SetCurrentWorkfile(nullptr);
        ClearError();
    }

    // The object stored in the current page under the name (unnamed for an
    // empty one), as a command makes it; null on failure.
    template <class T>
    T* Add(T* object, const char* name)
    {
        return static_cast<T*>(AddToCurrentPage(object, vstring(name), false, false, "", nullptr, false, ""));
    }

    RecordingUiHost answers{UiAnswer::Yes};
    ScopedUiHost host;
    workfile* page = nullptr;
};

struct WordCase {
    const char* word;
    int code; // -1: error 187
};

// Each word gives its view or command code; a word the object does not
// know gives -1 and error 187.
inline void ExpectViewCodes(nobject& object, std::initializer_list<WordCase> cases)
{
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(object.ViewCode(vstring(c.word)), c.code);
        EXPECT_EQ(ErrorCode(), c.code == -1 ? 187 : 0);
        ClearError();
    }
}

// The text a cell shows, "(none)" when there is no cell.
inline std::string CellText(Table& table, int column, int row)
{
    cell* c = table.CellAt(column, row);
    if (!c)
        return "(none)";
    const vstring* text = c->Text(&table, 0, "NA");
    return text ? std::string(text->optr(), static_cast<size_t>(text->len())) : std::string();
}

// A format list up to its end mark.
inline std::vector<int> FormatList(const int* formats)
{
    std::vector<int> out;
    for (; *formats != -1; ++formats)
        out.push_back(*formats);
    return out;
}

} // namespace onevaluetest
