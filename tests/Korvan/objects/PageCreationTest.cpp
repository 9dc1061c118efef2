#include "PageCreation.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "OpenWorkfiles.h"
#include "PageStructure.h"
#include "ProgramCallStack.h"
#include "ThreadState.h"
#include "Workbook.h"
#include "WorkfileUi.h"

namespace {

// The user interface of a test: the dialog answers from a script, windows
// open or fail as told, and recorded commands are kept.
class ScriptedUi : public WorkfileUi {
public:
    bool OpenWorkbookWindow(workbook&, const vstring& fileName) override
    {
        windowNames.emplace_back(fileName.optr());
        return windowsOpen;
    }
    void CloseWorkbookWindow(workbook&) override {}
    bool CloseObjectWindows(workfile&) override { return true; }
    bool RunCreateDialog(PageCreateRequest& request) override
    {
        shown.push_back(request);
        if (answers.empty())
            return false;
        answers.front()(request);
        answers.erase(answers.begin());
        return true;
    }
    bool AskPageName(const vstring&, vstring&) override { return false; }
    void RecordCommand(const vstring& text) override { recorded.emplace_back(text.optr()); }

    bool windowsOpen = true;
    std::vector<std::string> windowNames;
    std::vector<PageCreateRequest> shown;
    std::vector<void (*)(PageCreateRequest&)> answers;
    std::vector<std::string> recorded;
};

class FromProgram : public ProgramRunState {
public:
    bool IsFromProgram() override { return true; }
    void RecordErrorLine(int) override {}
};

class LocalSample : public ProgramCallStack {
public:
    bool LocalSampleInForce() override { return true; }
};

class PageCreationTest : public ::testing::Test {
protected:
    void SetUp() override { InstallWorkfileUi(&ui); }
    void TearDown() override
    {
        InstallWorkfileUi(nullptr);
        InstallProgramRunState(nullptr);
        InstallProgramCallStack(nullptr);
        SetMaxObservationsSetting(kMaxPageObservations);
        ClearError();
        CloseAllWorkfiles();
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    // Runs a command and answers the current page of the workbook made.
    workfile* Create(const char* line)
    {
        auto* book = dynamic_cast<workbook*>(CmdWorkfileCreate(line));
        return ErrorCode() || !book ? nullptr : book->CurrentPage();
    }

    ScriptedUi ui;
};

TEST_F(PageCreationTest, WorkfilesOfEachFrequency)
{
    struct Case {
        const char* line;
        int observations;
        int frequency;
        int undatedFromOne;
    };
    const Case cases[] = {
        {"wfcreate q 1990q1 2000q4", 44, kFreqQuarterly, 0},
        {"wfcreate a 1990 1999", 10, kFreqAnnual, 0},
        {"wfcreate a 1990 +9", 10, kFreqAnnual, 0},
        {"wfcreate m 1990 1999", 120, kFreqMonthly, 0},
        {"WFCREATE D7 1/1/2000 1/31/2000", 31, kFreqDaily7, 0},
        {"wfcreate d5 1/3/2000 1/14/2000", 10, kFreqDaily5, 0},
        {"wfcreate u 100", 100, kFreqUndated, 1},
        {"wfcreate u 5", 5, kFreqUndated, 1},
        {"wfcreate u 7", 7, kFreqUndated, 1},
        {"wfcreate u 1950 2000", 51, kFreqUndated, 0},
    };
    for (const Case& c : cases) {
        workfile* page = Create(c.line);
        ASSERT_NE(page, nullptr) << c.line << ": error " << ErrorCode();
        EXPECT_EQ(page->ObsCount(), c.observations) << c.line;
        ASSERT_NE(page->Structure(), nullptr) << c.line;
        EXPECT_EQ(page->Structure()->obsCount, c.observations) << c.line;
        EXPECT_EQ(page->Structure()->FrequencyCode(), c.frequency) << c.line;
        EXPECT_EQ(page->Structure()->IsUndatedFromOne(), c.undatedFromOne) << c.line;
        EXPECT_STREQ(page->Name(), "Untitled") << c.line;
        ASSERT_NE(page->SampleObject(), nullptr) << c.line;
        EXPECT_EQ(CurrentPage(), page->Workbook()) << c.line;
    }
    EXPECT_EQ(OpenWorkfileCount(), static_cast<int>(std::size(cases)));
}

TEST_F(PageCreationTest, NamesOfTheWorkfileAndThePage)
{
    workfile* page = Create("wfcreate myfile q 1990 1999");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ObsCount(), 40);
    workbook* book = dynamic_cast<workbook*>(page->Workbook());
    EXPECT_STREQ(book->WorkfileName().optr(), "MYFILE");
    EXPECT_STREQ(book->WindowFileName().optr(), "MYFILE.kwf");
    EXPECT_TRUE(book->HasWindow());

    page = Create("wfcreate(wf=\"other\", page=Macro) a 2000 2010");
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->Name(), "Macro");
    EXPECT_STREQ(dynamic_cast<workbook*>(page->Workbook())->WorkfileName().optr(), "OTHER");
    EXPECT_EQ(ui.windowNames, (std::vector<std::string>{"MYFILE.kwf", "OTHER.kwf"}));

    // PAGECREATE adds to the current workfile under a free name.
    auto* book2 = dynamic_cast<workbook*>(CmdWorkfileCreate("pagecreate m 2000 2000"));
    ASSERT_EQ(ErrorCode(), 0);
    ASSERT_EQ(book2, page->Workbook());
    EXPECT_EQ(book2->PageCount(), 2);
    EXPECT_STREQ(book2->CurrentPage()->Name(), "Untitled");
    CmdWorkfileCreate("pagecreate m 2001 2001");
    EXPECT_STREQ(book2->CurrentPage()->Name(), "Untitled1");
    EXPECT_EQ(book2->CurrentPage()->ObsCount(), 12);
    EXPECT_EQ(CurrentWorkfile(), book2);
    EXPECT_EQ(OpenWorkfileCount(), 2);
}

TEST_F(PageCreationTest, BalancedPanel)
{
    ASSERT_NE(Create("wfcreate a 2000 2001"), nullptr);
    auto* book = dynamic_cast<workbook*>(CmdWorkfileCreate("pagecreate a 1990 1999 10"));
    ASSERT_EQ(ErrorCode(), 0);
    workfile* page = book->CurrentPage();
    EXPECT_EQ(page->ObsCount(), 100);
    WFStructure* structure = page->Structure();
    ASSERT_NE(structure, nullptr);
    EXPECT_TRUE(structure->IsPanel());
    EXPECT_TRUE(structure->IsDated());
    EXPECT_EQ(structure->CrossSectionCount(), 10);
    vstring dateName, otherNames;
    structure->IdNames(dateName, otherNames);
    EXPECT_STREQ(dateName.optr(), "DATEID");
    EXPECT_STREQ(otherNames.optr(), "CROSSID");
    int first = 0, last = 0;
    EXPECT_EQ(structure->CrossSectionRange(3, first, last), 1);
    EXPECT_EQ(first, 30);
    EXPECT_EQ(last, 39);
    EXPECT_STREQ(structure->RangeText().optr(), "1990 1999");
    // A count below 2 makes a plain page.
    CmdWorkfileCreate("pagecreate a 1990 1999 1");
    EXPECT_FALSE(book->CurrentPage()->Structure()->IsPanel());
    EXPECT_EQ(book->CurrentPage()->ObsCount(), 10);
}

TEST_F(PageCreationTest, ErrorsNameTheirCause)
{
    struct Case {
        const char* line;
        int error;
        const char* suffix;
    };
    const Case cases[] = {
        {"wfcreate d 1990 2000", kErrBareDailyCode, ""},
        {"wfcreate q 2000 1990", 7, ": End date '1990' is before start date '2000'"},
        {"wfcreate q abc 1990", 39, "abc"},
        {"wfcreate q 1990 xyz", 39, "xyz"},
        {"wfcreate sec 1/1/1990 1/1/2000", kErrWorkfileTooLarge, ""},
        {"wfcreate(page=a.b) a 1990 2000", 867, ""},
        {"wfcreate(i) a 1990 2000", 2, ""},
        {"wfcreate", 999, ""},
        {"pagecreate a 1990 2000", 20, ""},
    };
    for (const Case& c : cases) {
        workfile* result = CmdWorkfileCreate(c.line);
        EXPECT_EQ(ErrorCode(), c.error) << c.line;
        EXPECT_STREQ(CurrentError().suffix.optr(), c.suffix) << c.line;
        EXPECT_EQ(result, nullptr) << c.line;
        EXPECT_EQ(CurrentWorkfile(), nullptr) << c.line;
        ClearError();
    }
    EXPECT_EQ(OpenWorkfileCount(), 0);

    const std::string longName(256, 'W');
    CmdWorkfileCreate(("wfcreate(wf=" + longName + ") a 1990 2000").c_str());
    EXPECT_EQ(ErrorCode(), kErrWorkfileNameTooLong);
    ClearError();
    CmdWorkfileCreate(("wfcreate " + longName + " a 1990 2000").c_str());
    EXPECT_EQ(ErrorCode(), kErrWorkfileNameTooLong);
    ClearError();

    SetMaxObservationsSetting(100);
    CmdWorkfileCreate("wfcreate u 101");
    EXPECT_EQ(ErrorCode(), kErrTooManyObservations);
    ClearError();
    EXPECT_NE(Create("wfcreate u 100"), nullptr);

    LocalSample local;
    InstallProgramCallStack(&local);
    CmdWorkfileCreate("wfcreate u 10");
    EXPECT_EQ(ErrorCode(), kErrLocalSampleInForce);
}

TEST_F(PageCreationTest, AFailedCreationRestoresTheCurrentWorkfile)
{
    workfile* page = Create("wfcreate a 1990 1999");
    ASSERT_NE(page, nullptr);
    workfile* book = page->Workbook();
    EXPECT_EQ(CmdWorkfileCreate("pagecreate q 2000 1990"), book);
    EXPECT_EQ(ErrorCode(), 7);
    ClearError();
    EXPECT_EQ(CurrentWorkfile(), book);
    EXPECT_EQ(book->PageCount(), 1);

    // A window that does not open takes the new workfile with it.
    ui.windowsOpen = false;
    EXPECT_EQ(CmdWorkfileCreate("wfcreate u 10"), book);
    EXPECT_EQ(ErrorCode(), kErrSilent);
    ClearError();
    EXPECT_EQ(CurrentWorkfile(), book);
    EXPECT_EQ(OpenWorkfileCount(), 1);
}

TEST_F(PageCreationTest, ProgramsNeedPromptForTheDialog)
{
    ASSERT_NE(Create("wfcreate q 1990q1 2000q4"), nullptr);
    FromProgram program;
    InstallProgramRunState(&program);
    CmdWorkfileCreate("pagecreate");
    EXPECT_EQ(ErrorCode(), kErrIncompleteInBatch);
    ClearError();
    CmdWorkfileCreate("wfcreate q");
    EXPECT_EQ(ErrorCode(), kErrIncompleteInBatch);
    ClearError();
    EXPECT_TRUE(ui.shown.empty());

    // With PROMPT the dialog opens, prefilled from the current page.
    CmdWorkfileCreate("pagecreate(prompt)");
    EXPECT_EQ(ErrorCode(), kErrSilent) << "the dialog was cancelled";
    ClearError();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].frequency, kFreqQuarterly);
    EXPECT_STREQ(ui.shown[0].start.optr(), "1990Q1");
    EXPECT_STREQ(ui.shown[0].end.optr(), "2000Q4");
    EXPECT_TRUE(ui.shown[0].addsPage);
}

TEST_F(PageCreationTest, DialogChoicesAreCreatedAndRecorded)
{
    auto* book = dynamic_cast<workbook*>(CmdWorkfileCreate("wfcreate u 10"));
    ASSERT_NE(book, nullptr);
    ui.answers.push_back([](PageCreateRequest& request) {
        request.mode = PageCreateRequest::Dated;
        request.frequency = kFreqDaily7;
        request.filter.firstWeekday = 1;
        request.filter.lastWeekday = 5;
        request.start = "1/3/2000";
        request.end = "1/7/2000";
    });
    CmdWorkfileCreate("pagecreate(page=days)");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(book->CurrentPage()->ObsCount(), 5);
    EXPECT_STREQ(book->CurrentPage()->Name(), "days");
    ASSERT_EQ(ui.recorded.size(), 1u);
    EXPECT_EQ(ui.recorded[0], "pagecreate(page=days) d7(Mon-Fri) 1/3/2000 1/7/2000");

    // A bad weekday choice fails; typed, the failure stays pending here
    // because this thread may not show errors.
    ui.answers.push_back([](PageCreateRequest& request) { request.filter.firstWeekday = 9; });
    CmdWorkfileCreate("pagecreate(?) a 1990 1999");
    EXPECT_EQ(ErrorCode(), kErrBadDayTimeChoice);
    ClearError();
}

TEST_F(PageCreationTest, TypedFailuresReopenTheDialog)
{
    ASSERT_NE(Create("wfcreate u 10"), nullptr);
    CurrentThreadState().mayShowErrors = 1;
    ui.answers.push_back([](PageCreateRequest& request) { request.end = "1999"; });
    testing::internal::CaptureStderr();
    workfile* result = CmdWorkfileCreate("pagecreate a 1990 1980");
    const std::string shown = testing::internal::GetCapturedStderr();
    CurrentThreadState().mayShowErrors = 0;
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_NE(shown.find("End date '1980' is before start date '1990'"), std::string::npos) << shown;
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_STREQ(ui.shown[0].end.optr(), "1980");
    EXPECT_EQ(dynamic_cast<workbook*>(result)->CurrentPage()->ObsCount(), 10);
    ASSERT_EQ(ui.recorded.size(), 1u);
    EXPECT_EQ(ui.recorded[0], "pagecreate a 1990 1999");
}

TEST_F(PageCreationTest, RecordedTextsOfRequests)
{
    PageCreateRequest undated;
    undated.mode = PageCreateRequest::Undated;
    undated.obsCountText = "100";
    undated.workfileName = "MYFILE";
    EXPECT_STREQ(PageCreateCommandText(undated, true, false).optr(), "wfcreate(wf=MYFILE) u 100");

    PageCreateRequest daily;
    daily.frequency = kFreqDaily7;
    daily.start = "1/1/2000";
    daily.end = "12/31/2000";
    EXPECT_STREQ(PageCreateCommandText(daily, false, false).optr(), "wfcreate d7 1/1/2000 12/31/2000");
    daily.filter.lastWeekday = 5;
    daily.addsPage = true;
    daily.pageName = "P";
    EXPECT_STREQ(PageCreateCommandText(daily, false, true).optr(),
                 "pagecreate(page=P) d7(Mon-Fri) 1/1/2000 12/31/2000");

    PageCreateRequest panel;
    panel.mode = PageCreateRequest::DatedPanel;
    panel.frequency = kFreqAnnual;
    panel.start = "1990";
    panel.end = "1999";
    panel.crossCountText = "10";
    EXPECT_STREQ(PageCreateCommandText(panel, false, false).optr(), "wfcreate a 1990 1999 10");
}

TEST_F(PageCreationTest, AtMostThirtyOneWorkfilesAreOpen)
{
    for (int i = 0; i <= kMaxOpenWorkfiles; ++i)
        ASSERT_NE(Create("wfcreate u 1"), nullptr) << i;
    CmdWorkfileCreate("wfcreate u 1");
    EXPECT_EQ(ErrorCode(), 21);
    ClearError();
    // Pages may still be added.
    EXPECT_NE(CmdWorkfileCreate("pagecreate u 1"), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
