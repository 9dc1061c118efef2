#include "Workbook.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ChangeStamp.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ObjectTypes.h"
#include "OpenWorkfiles.h"
#include "PageReferences.h"
#include "RecordingUiHost.h"

namespace {

class TestObject : public nobject {
public:
    explicit TestObject(int type = kTypeSeries) : nobject(8), m_type(type) {}
    int TypeCode() const override { return m_type; }
    int IsSeriesLike() const override { return m_type == kTypeSeries; }

private:
    int m_type;
};

// A data page with its lists and a sample, so that the workbook counts it
// as filled.
workfile* NewPage(const char* name = nullptr)
{
    auto* page = new workfile();
    page->SetObjects(new objectList(true, 300));
    page->SetLinks(new objectList(false, 20));
    page->SetSampleObject(new TestObject(kTypeSample));
    if (name)
        page->SetName(name, false);
    return page;
}

std::vector<std::string> PageNames(const workbook& book)
{
    std::vector<std::string> names;
    for (int i = 0; i < book.PageCount(); ++i)
        names.emplace_back(book.PageAt(i)->Name());
    return names;
}

// Answers every question with a chosen answer and keeps the questions.
// A link index built on one page and matching through one series.
class TestLinkIndex : public LinkIndex {
public:
    TestLinkIndex(const workfile* page, const nobject* series) : m_page(page), m_series(series) {}
    bool UsesPage(const workfile& page) const override { return &page == m_page; }
    bool UsesSeries(const nobject& series) const override { return &series == m_series; }

private:
    const workfile* m_page;
    const nobject* m_series;
};

// A workbook of the pages A, B and C (C current), made the current
// workfile.
class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        book = new workbook(NewPage("A"));
        book->AddPage(NewPage("B"));
        book->AddPage(NewPage("C"));
        SetCurrentWorkfile(book);
    }
    void TearDown() override
    {
        ClearError();
        SetCurrentWorkfile(nullptr);
        if (OpenWorkfileCount())
            CloseAllWorkfiles();
        else
            delete book;
        ClearError();
    }
    nobject* Place(const char* name)
    {
        auto* object = new TestObject();
        EXPECT_EQ(object->RenameIn(nullptr, name, true, true), 1) << name;
        return object;
    }

    workbook* book = nullptr;
};

TEST_F(WorkbookTest, WorkbookStandsInForItsCurrentPage)
{
    workfile* a = book->FindPage("A");
    workfile* c = book->FindPage("C");
    EXPECT_EQ(book->CurrentPage(), c);
    EXPECT_EQ(CurrentPage(), book);
    EXPECT_EQ(book->Workbook(), book);
    EXPECT_EQ(a->Workbook(), book);

    nobject* x = Place("X");
    EXPECT_EQ(c->FindObject("X", kTypeAll, false), x);
    EXPECT_EQ(x->OwningPage(false), c);
    EXPECT_EQ(book->SampleObject(), c->SampleObject());

    // A page made current through itself switches the workbook's mirror.
    a->SetCurrentPage(a);
    EXPECT_EQ(book->CurrentPage(), a);
    EXPECT_EQ(book->Objects(), a->Objects());
    EXPECT_EQ(book->FindObject("X", kTypeAll, false), nullptr);
    EXPECT_TRUE(book->ContainsObject(*x));
    nobject* y = Place("Y");
    EXPECT_EQ(a->FindObject("Y", kTypeAll, false), y);

    // Subroutine lists reach the current page and follow it.
    objectList locals;
    book->SetLocalObjects(&locals);
    EXPECT_EQ(a->LocalObjects(), &locals);
    book->SetCurrentPage(c);
    EXPECT_EQ(book->LocalObjects(), nullptr);
    book->SetCurrentPage(a);
    EXPECT_EQ(book->LocalObjects(), &locals);
    book->SetLocalObjects(nullptr);

    // The this-object belongs to the current page.
    book->SetThisObject(y);
    EXPECT_EQ(a->ThisObject(), y);
    EXPECT_EQ(book->FindObject("_THIS", kTypeAll, false), y);
    book->SetThisObject(nullptr);
}

TEST_F(WorkbookTest, PagesGetUniqueNamesAndAreFoundWithoutRegardToCase)
{
    workbook untitled;
    for (int i = 0; i < 3; ++i)
        untitled.AddPage(NewPage());
    EXPECT_EQ(PageNames(untitled), (std::vector<std::string>{"Untitled", "Untitled1", "Untitled2"}));
    EXPECT_EQ(untitled.FindPage("untitled1"), untitled.PageAt(1));
    EXPECT_EQ(untitled.CurrentPage(), untitled.PageAt(2));

    book->AddPage(NewPage("a"));
    EXPECT_STREQ(book->PageAt(3)->Name(), "a1");
    // A page that is not filled yet is passed over by lookups.
    workfile* empty = new workfile();
    empty->SetName("EMPTY", false);
    book->AddPage(empty);
    EXPECT_EQ(book->FindPage("EMPTY"), nullptr);
    // The page's own name stays when it is free.
    book->UniquePageName(*book->PageAt(0), "A");
    EXPECT_STREQ(book->PageAt(0)->Name(), "A");
}

TEST_F(WorkbookTest, DeletingPagesKeepsACurrentPage)
{
    EXPECT_EQ(book->DeletePage("nosuch", false), 0);
    EXPECT_EQ(ErrorCode(), 866);
    EXPECT_STREQ(CurrentError().prefix.optr(), "nosuch");
    ClearError();
    // Without a window the current page cannot be meant by an empty name.
    EXPECT_EQ(book->DeletePage("", false), 0);
    EXPECT_EQ(ErrorCode(), 865);
    ClearError();

    EXPECT_EQ(book->DeletePage("c", false), 1);
    EXPECT_EQ(PageNames(*book), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(book->CurrentPage(), book->FindPage("A"));
    EXPECT_EQ(book->Objects(), book->FindPage("A")->Objects());

    book->SetCurrentPage(book->FindPage("B"));
    EXPECT_EQ(book->DeletePage("A", false), 1);
    EXPECT_EQ(book->CurrentPage(), book->FindPage("B"));
}

TEST_F(WorkbookTest, TypedDeletionAsksFirst)
{
    RecordingUiHost no(UiAnswer::No);
    {
        ScopedUiHost scoped(&no);
        EXPECT_EQ(book->DeletePage("B", true), 0);
    }
    ASSERT_EQ(no.questions.size(), 1u);
    EXPECT_EQ(no.questions[0], "Delete the entire \"B\" page from the workfile?");
    EXPECT_EQ(book->PageCount(), 3);

    // Deleting the last page closes the workfile.
    workbook* single = new workbook(NewPage("ONLY"));
    ASSERT_TRUE(RegisterOpenWorkfile(*single));
    single->SetHasWindow(true);
    SetCurrentWorkfile(single);
    RecordingUiHost yes(UiAnswer::Yes);
    {
        ScopedUiHost scoped(&yes);
        EXPECT_EQ(single->DeletePage("", true), 1);
    }
    ASSERT_EQ(yes.questions.size(), 1u);
    EXPECT_EQ(yes.questions[0],
              "Workfile contains only one page. Deleting the page will close the workfile.\n\nContinue?");
    EXPECT_EQ(OpenWorkfileCount(), 0);
    EXPECT_EQ(CurrentWorkfile(), nullptr);
}

TEST_F(WorkbookTest, RenamingAPageChecksTheName)
{
    struct Case {
        const char* page;
        const char* name;
        int error;
        const char* after;
    };
    const Case cases[] = {
        {"A", "a b", 867, "A"},     {"A", "Page$1", 0, "Page$1"}, {"B", "page$1", 8, "B"},
        {"B", "b", 0, "b"},         {"C", "and", 867, "C"},        {"C", "RESID", 0, "RESID"},
        {"X", "Y", 866, nullptr},
    };
    for (const Case& c : cases) {
        workfile* page = book->FindPage(c.page);
        book->RenamePage(c.page, c.name);
        EXPECT_EQ(ErrorCode(), c.error) << c.page << " -> " << c.name;
        if (c.after) {
            EXPECT_STREQ(page->Name(), c.after) << c.name;
        }
        ClearError();
    }
    book->RenamePage("b", "");
    EXPECT_EQ(ErrorCode(), 0) << "the console asks nothing and the rename ends";
    EXPECT_STREQ(book->PageAt(1)->Name(), "b");
}

TEST_F(WorkbookTest, ReorderingMovesTheNamedPagesToTheFront)
{
    struct Case {
        const char* words;
        int error;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"C A", 0, {"C", "A", "B"}}, {"A A", 865, {"A", "B", "C"}}, {"a A", 865, {"A", "B", "C"}},
        {"", 865, {"A", "B", "C"}},  {"B X", 865, {"A", "B", "C"}}, {"b c a", 0, {"B", "C", "A"}},
    };
    for (const Case& c : cases) {
        workbook ordered(NewPage("A"));
        ordered.AddPage(NewPage("B"));
        ordered.AddPage(NewPage("C"));
        ordered.ReorderPages(c.words);
        EXPECT_EQ(ErrorCode(), c.error) << c.words;
        EXPECT_EQ(PageNames(ordered), c.order) << c.words;
        ClearError();
    }
}

TEST_F(WorkbookTest, PreviousAndNextStopAtTheEnds)
{
    book->NextPage();
    EXPECT_STREQ(book->CurrentPage()->Name(), "C");
    book->PreviousPage();
    book->PreviousPage();
    book->PreviousPage();
    EXPECT_STREQ(book->CurrentPage()->Name(), "A");
    EXPECT_EQ(book->CurrentPageIndex(), 0);
}

TEST_F(WorkbookTest, RemovedPageBelongsToNoWorkbook)
{
    workfile* c = book->RemovePageAt(2);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Workbook(), nullptr);
    EXPECT_EQ(book->CurrentPage(), book->FindPage("A"));
    EXPECT_EQ(book->RemovePageAt(5), nullptr);
    delete c;
}

TEST_F(WorkbookTest, LinkIndexesGoWithTheirPageOrSeries)
{
    workfile* a = book->FindPage("A");
    workfile* b = book->FindPage("B");
    TestObject series;
    book->AddLinkIndex(new TestLinkIndex(a, nullptr));
    book->AddLinkIndex(new TestLinkIndex(b, &series));
    book->AddLinkIndex(new TestLinkIndex(b, nullptr));
    EXPECT_EQ(book->DropLinkIndexes(a), a);
    EXPECT_EQ(book->LinkIndexCount(), 2);
    book->DropSeriesLinks(series);
    EXPECT_EQ(book->LinkIndexCount(), 1);
    // Deleting a page drops the indexes built on it.
    book->DeletePage("B", false);
    EXPECT_EQ(book->LinkIndexCount(), 0);
}

TEST_F(WorkbookTest, PageReferencesSplitAndFind)
{
    struct Case {
        const char* text;
        int result;
        const char* workfile;
        const char* page;
    };
    const Case cases[] = {
        {"kwf::page2", 1, "kwf", "PAGE2"},
        {"/data/kwf/page2", 1, "/data/kwf", "PAGE2"},
        {"kwf", 0, "kwf", ""},
        {"\"my wf::p\"", 1, "my wf", "P"},
        {"kwf:: page2 \\", 1, "kwf", "PAGE2"},
        {"/data/kwf.kwf", 0, "/data/kwf.kwf", ""},
    };
    for (const Case& c : cases) {
        vstring wf, page;
        EXPECT_EQ(SplitWorkfilePageText(c.text, wf, page), c.result) << c.text;
        EXPECT_STREQ(wf.optr(), c.workfile) << c.text;
        EXPECT_STREQ(page.optr(), c.page) << c.text;
    }
    EXPECT_STREQ(JoinWorkfilePageText("kwf", "P").optr(), "kwf::P\\");
    EXPECT_STREQ(JoinWorkfilePageText("kwf", "").optr(), "kwf");

    book->SetWorkfileName("MACRO");
    workfile* b = book->FindPage("B");
    EXPECT_EQ(FindPageByText(*book, "b", false), b);
    EXPECT_EQ(FindPageByText(*book, "::b", true), b);
    EXPECT_EQ(FindPageByText(*book, "macro::b", true), b);
    EXPECT_EQ(FindPageByText(*book, "macro", false), book->CurrentPage());
    EXPECT_EQ(FindPageByText(*book, "macro", true), nullptr);
    EXPECT_EQ(FindPageByText(*book, "other::b", false), nullptr);

    // Another open workfile is found by its name.
    workbook* other = new workbook(NewPage("Q"));
    other->SetWorkfileName("OTHER");
    ASSERT_TRUE(RegisterOpenWorkfile(*other));
    EXPECT_EQ(FindPageByText(*book, "other::q", false), other->FindPage("Q"));
    EXPECT_EQ(FindPageByText(*book, "other::q", true), nullptr);
    CloseWorkfile(other);
}

TEST_F(WorkbookTest, PageNamesFollowTheirRule)
{
    struct Case {
        const char* name;
        int valid;
        const char* prefix;
    };
    const Case cases[] = {
        {"Page$1", 1, ""}, {"_x9", 1, ""},   {"C", 1, ""},         {"RESID", 1, ""},
        {"a b", 0, "a b"}, {"a.b", 0, "a.b"}, {"   ", 0, "An empty string"}, {"", 0, "An empty string"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidPageName(c.name, true) == 0, c.valid == 1) << c.name;
        EXPECT_EQ(ErrorCode(), c.valid ? 0 : 867) << c.name;
        EXPECT_STREQ(CurrentError().prefix.optr(), c.prefix) << c.name;
        ClearError();
    }
    EXPECT_NE(ValidPageName(vstring(std::string(301, 'P').c_str()), false), 0);
    EXPECT_EQ(ValidPageName(vstring(std::string(300, 'P').c_str()), false), 0);
}

TEST_F(WorkbookTest, NameIsTheWorkfileNameAndTimesCoverEveryPage)
{
    book->SetWorkfileName("macro");
    EXPECT_STREQ(book->NameString().optr(), "MACRO");
    EXPECT_STREQ(WorkbookNameOf(*book).optr(), "C");

    // A page touched later than everything else gives the latest time.
    constexpr int32_t kLater = 2000000000;
    SetStampClock([] { return kLater; });
    book->FindPage("B")->Touch();
    SetStampClock(nullptr);
    book->FindPage("A")->TouchAt(100);
    EXPECT_EQ(book->LatestChangeTime(), kLater);
    EXPECT_EQ(book->LastWriteTime(), kLater);
    EXPECT_TRUE(book->IsModified());
}

TEST(PageMenu, ItemsRunTheirCommandWords)
{
    EXPECT_STREQ(PageMenuCommand(11), "PAGESTACK");
    EXPECT_STREQ(PageMenuCommand(21), "PAGEDELETE(CMDSTR)");
    EXPECT_STREQ(PageMenuCommand(26), "PAGECOPY(BYLINK)");
    EXPECT_EQ(PageMenuCommand(15), nullptr);
    EXPECT_EQ(PageMenuCommand(0), nullptr);
}

} // namespace
