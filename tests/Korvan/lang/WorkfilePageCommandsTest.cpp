// Workfile and page commands run through the dispatcher: selecting,
// ordering, renaming, deleting and closing pages and workfiles, and the
// errors of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataCommandFixture.h"

namespace {

using Names = std::vector<std::string>;

class WorkfilePageCommandsTest : public DataCommandTest {
protected:
    // A workfile FIRST with the pages main (quarterly), p2 and p3 (annual);
    // p3 is current.
    void ThreePages()
    {
        RunAll({"wfcreate(wf=first, page=main) q 1990q1 2000q4", "pagecreate(page=p2) a 1990 2000",
                "pagecreate(page=p3) a 1990 2000"});
    }
};

TEST_F(WorkfilePageCommandsTest, SelectsPagesByNameAndPosition)
{
    ThreePages();
    ASSERT_EQ(PageNames(), (Names{"main", "p2", "p3"}));
    RunAll({"pageselect main"});
    EXPECT_EQ(CurrentPageName(), "main");
    RunAll({"pageselectid 2"});
    EXPECT_EQ(CurrentPageName(), "p2");
    // A page reference with its workfile goes to the workfile selection.
    RunAll({"pageselect first::p3"});
    EXPECT_EQ(CurrentPageName(), "p3");
}

TEST_F(WorkfilePageCommandsTest, ErrorsOfPageCommands)
{
    struct Case {
        const char* line;
        bool fromProgram;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"pageselect", false, 865, "Workfile page name not specified"},
        {"pageselect nosuch", false, 866, "NOSUCH page not found."},
        {"pageselectid 0", false, 1931, "Invalid page number"},
        {"pageselectid 4", false, 1931, "Invalid page number"},
        {"pageselectid 1.5", false, 1931, "Invalid page number"},
        {"pageselectid", false, 1931, "Invalid page number"},
        {"pagerename nosuch other", false, 866, "nosuch page not found."},
        // A program must name the new page.
        {"pagerename p2", true, 80, "Incomplete command in batch mode"},
        {"pagerename", true, 865, "Workfile page name not specified"},
        {"pagedelete", true, 865, "Workfile page name not specified"},
        {"wforder", false, 865, "Workfile page name not specified"},
        {"wforder p2 p2", false, 865, "Workfile page name not specified"},
        {"wfselect", false, 865, "Workfile page name not specified"},
        {"wfselect other", false, 182, "Workfile other was not found."},
        {"wfselect first::nosuch", false, 866, "NOSUCH page not found."},
        {"wfclose other", false, 182, "Workfile other was not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ThreePages();
        EXPECT_EQ(Run(c.line, c.fromProgram), c.code);
        EXPECT_EQ(Message(), c.message);
        // A refused command changes nothing.
        EXPECT_EQ(PageNames(), (Names{"main", "p2", "p3"}));
        EXPECT_EQ(CurrentPageName(), "p3");
        ClearError();
        CloseAllWorkfiles();
    }
}

TEST_F(WorkfilePageCommandsTest, RenamesOrdersAndDeletesPages)
{
    ThreePages();
    RunAll({"pagerename p2 annual", "wforder p3 annual"});
    EXPECT_EQ(PageNames(), (Names{"p3", "annual", "main"}));
    // Deletion stops at the first page that fails; those before it are gone.
    EXPECT_EQ(Run("pagedelete annual nosuch p3", true), 866);
    EXPECT_EQ(PageNames(), (Names{"p3", "main"}));
}

TEST_F(WorkfilePageCommandsTest, DeletingTheLastPageClosesTheWorkfile)
{
    RunAll({"wfcreate(wf=first, page=main) a 1990 2000"});
    // The workfile goes with its only page: a further name is no page.
    EXPECT_EQ(Run("pagedelete main p2", true), 866);
    EXPECT_EQ(OpenWorkfileCount(), 0);
    EXPECT_EQ(CurrentPage(), nullptr);
}

TEST_F(WorkfilePageCommandsTest, DeletionRecordsItsCommandWhenAsked)
{
    ThreePages();
    RunAll({"pagedelete(cmdstr) p2"});
    EXPECT_EQ(PageNames(), (Names{"main", "p3"}));
    EXPECT_EQ(ui.recorded, (Names{"pagedelete p2"}));
    // The typed deletion was confirmed.
    EXPECT_EQ(host.questions.size(), 1u);
}

TEST_F(WorkfilePageCommandsTest, SelectsUsesCreatesAndClosesWorkfiles)
{
    ThreePages();
    RunAll({"wfcreate(wf=second) a 2000 2010"});
    ASSERT_EQ(OpenWorkfileCount(), 2);
    RunAll({"wfselect first::p2"});
    EXPECT_EQ(Book()->WorkfileName(), vstring("FIRST"));
    EXPECT_EQ(CurrentPageName(), "p2");
    RunAll({"wfuse second", "wfuse first main"});
    EXPECT_EQ(Book()->WorkfileName(), vstring("FIRST"));
    EXPECT_EQ(CurrentPageName(), "main");
    // WORKFILE selects an open workfile, or creates one from its words.
    RunAll({"workfile second"});
    EXPECT_EQ(Book()->WorkfileName(), vstring("SECOND"));
    RunAll({"workfile third u 10"});
    EXPECT_EQ(OpenWorkfileCount(), 3);
    EXPECT_EQ(Book()->WorkfileName(), vstring("THIRD"));
    // WFCLOSE: a named workfile, then the current one.
    RunAll({"wfclose first"});
    EXPECT_EQ(OpenWorkfileCount(), 2);
    EXPECT_EQ(Book()->WorkfileName(), vstring("THIRD"));
    RunAll({"wfclose"});
    EXPECT_EQ(OpenWorkfileCount(), 1);
    EXPECT_EQ(Book()->WorkfileName(), vstring("SECOND"));
    // With noerr an unknown name closes nothing and reports nothing.
    RunAll({"wfclose(noerr) nosuch"});
    EXPECT_EQ(OpenWorkfileCount(), 1);
}

TEST_F(WorkfilePageCommandsTest, WorkfileUseOfFilesThatAreNotOpen)
{
    ThreePages();
    const struct {
        const char* line;
        int code;
    } cases[] = {
        {"wfuse", 865},
        {"wfuse /data/sheet.xls", 51},
        {"wfuse /data/name::p1", 1933},
        // A bare name would be read from the default folder with ".kwf".
        {"wfuse archive", 1343},
        // An open workfile without the page named.
        {"wfuse first nosuch", 866},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(c.line), c.code);
        EXPECT_EQ(Book()->WorkfileName(), vstring("FIRST"));
        EXPECT_EQ(CurrentPageName(), "p3");
    }
}

TEST_F(WorkfilePageCommandsTest, LocalSampleRefusesCommandsThatChangePages)
{
    ThreePages();
    program.localSample = true;
    for (const char* line : {"pageselect p2", "pageselectid 1", "pagedelete p2", "wfselect first", "wfuse first",
                             "workfile first"}) {
        EXPECT_EQ(Run(line, true), 1988) << line;
    }
    EXPECT_EQ(PageNames(), (Names{"main", "p2", "p3"}));
    EXPECT_EQ(CurrentPageName(), "p3");
}

TEST_F(WorkfilePageCommandsTest, PageCommandsNeedAWorkfile)
{
    for (const char* line : {"pageselect p2", "pagedelete p2", "pagerename a b", "wforder a", "wfselect a"})
        EXPECT_EQ(Run(line), 20) << line;
    EXPECT_EQ(Run("wfclose"), 20);
    EXPECT_EQ(Run("wfclose(noerr)"), 0);
}

} // namespace
