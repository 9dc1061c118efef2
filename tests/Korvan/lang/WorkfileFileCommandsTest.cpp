// WFSAVE, PAGESAVE and WFOPEN through the command language: a workfile
// made by commands is saved, closed and opened again with the same pages,
// objects and values; mode=create refuses an existing file in a program;
// a failing save leaves the old file untouched.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DataCommandFixture.h"
#include "DataCommandSupport.h"
#include "MatrixObject.h"
#include "PageStructure.h"
#include "ObjectExpressionCommands.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesList.h"
#include "TestSupport.h"
#include "WorkfileChannel.h"
#include "WorkfileSave.h"

namespace {

std::vector<char> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WorkfileFileCommandsTest : public DataCommandTest {
protected:
    std::string PathOf(const char* name) const { return (TestHome() / name).string(); }
    std::string Quoted(const std::string& path) const { return "\"" + path + "\""; }

    void MakeWorkfile()
    {
        RunAll({"wfcreate(page=first) q 1990q1 1991q4", "genr x = 1.5", "matrix(2, 3) m", "vector(4) v"});
        // Values the declarations cannot give: distinct elements, an NA.
        if (auto* m = dynamic_cast<BaseMatrix*>(FindInPage("M")))
            for (int i = 0; i < 6; ++i)
                m->Values()[i] = 3.0 + i / 4.0;
        auto* x = dynamic_cast<series*>(FindInPage("X"));
        ASSERT_NE(x, nullptr);
        x->SetValueAt(2, dNA);
        ASSERT_TRUE(ISNA(x->ValueAt(2)));
        RunAll({"pagecreate(page=second) a 2001 2005", "genr y = 4"});
    }
};

TEST_F(WorkfileFileCommandsTest, SavedWorkfileOpensWithItsPagesAndValues)
{
    const std::string path = PathOf("roundtrip.kwf");
    std::filesystem::remove(path);
    MakeWorkfile();
    ASSERT_EQ(Run(("wfsave " + Quoted(path)).c_str()), 0) << Message();
    ASSERT_EQ(Run("wfclose"), 0) << Message();
    ASSERT_EQ(Run(("wfopen " + Quoted(path)).c_str()), 0) << Message();

    EXPECT_EQ(PageNames(), (std::vector<std::string>{"first", "second"}));
    ASSERT_EQ(Run("pageselect first"), 0) << Message();
    auto* x = dynamic_cast<series*>(FindInPage("X"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Book()->CurrentPage()->ObsCount(), 8);
    for (int obs = 0; obs < 8; ++obs) {
        if (obs == 2)
            EXPECT_TRUE(ISNA(x->ValueAt(obs)));
        else
            EXPECT_EQ(x->ValueAt(obs), 1.5) << obs;
    }
    auto* m = dynamic_cast<BaseMatrix*>(FindInPage("M"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RowCount(), 2);
    EXPECT_EQ(m->ColumnCount(), 3);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m->Values()[i], 3.0 + i / 4.0);
    auto* v = dynamic_cast<BaseMatrix*>(FindInPage("V"));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->RowCount(), 4);

    ASSERT_EQ(Run("pageselect second"), 0) << Message();
    auto* y = dynamic_cast<series*>(FindInPage("Y"));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(Book()->CurrentPage()->ObsCount(), 5);
    EXPECT_EQ(y->ValueAt(4), 4.0);

    // Saving the opened workfile again gives the same file.
    const std::string again = PathOf("roundtrip2.kwf");
    ASSERT_EQ(Run(("wfsave " + Quoted(again)).c_str()), 0) << Message();
    EXPECT_EQ(FileBytes(again).size(), FileBytes(path).size());
}

// A dated panel made by WFCREATE saves its index and opens as the same
// panel: cross-sections, observation labels and values.
TEST_F(WorkfileFileCommandsTest, PanelPageOpensWithItsStructure)
{
    const std::string path = PathOf("panel.kwf");
    std::filesystem::remove(path);
    RunAll({"wfcreate(page=pnl) a 2001 2004 3", "genr z = @obsnum"});
    WFStructure* made = Book()->CurrentPage()->Structure();
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsPanel());
    const std::string describe = made->Describe().optr();
    std::vector<std::string> labels;
    for (int obs = 0; obs < made->obsCount; ++obs)
        labels.emplace_back(made->ObsIdText(obs, false).optr());
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[4], "2 - 2001");

    ASSERT_EQ(Run(("wfsave " + Quoted(path)).c_str()), 0) << Message();
    ASSERT_EQ(Run("wfclose"), 0) << Message();
    ASSERT_EQ(Run(("wfopen " + Quoted(path)).c_str()), 0) << Message();
    WFStructure* opened = Book()->CurrentPage()->Structure();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(opened->IsPanel());
    EXPECT_EQ(opened->CrossSectionCount(), 3);
    EXPECT_EQ(opened->Describe().optr(), describe);
    for (int obs = 0; obs < 12; ++obs)
        EXPECT_EQ(opened->ObsIdText(obs, false).optr(), labels[static_cast<size_t>(obs)]) << obs;
    auto* z = dynamic_cast<series*>(FindInPage("Z"));
    ASSERT_NE(z, nullptr);
    for (int obs = 0; obs < 12; ++obs)
        EXPECT_EQ(z->ValueAt(obs), obs + 1.0) << obs;
}

TEST_F(WorkfileFileCommandsTest, WfsaveWithoutPathWritesTheFileItCameFrom)
{
    const std::string path = PathOf("nopath.kwf");
    std::filesystem::remove(path);
    MakeWorkfile();
    EXPECT_EQ(Run("wfsave"), dataerr::kBatchIncomplete);
    ASSERT_EQ(Run(("wfsave " + Quoted(path)).c_str()), 0) << Message();
    // The workfile now goes by the file's name.
    EXPECT_STREQ(Book()->WorkfileName().optr(), "NOPATH");
    RunAll({"pageselect first", "genr x = 2.5", "pageselect second"});
    ASSERT_EQ(Run("wfsave"), 0) << Message();
    ASSERT_EQ(Run("wfclose"), 0);
    ASSERT_EQ(Run(("wfopen " + Quoted(path) + " second").c_str()), 0) << Message();
    EXPECT_EQ(CurrentPageName(), "second");
    ASSERT_EQ(Run("pageselect first"), 0);
    auto* x = dynamic_cast<series*>(FindInPage("X"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->ValueAt(0), 2.5);
}

TEST_F(WorkfileFileCommandsTest, PagesaveWritesTheActivePageAlone)
{
    const std::string path = PathOf("onepage.kwf");
    std::filesystem::remove(path);
    MakeWorkfile();
    ASSERT_EQ(Run(("pagesave " + Quoted(path)).c_str()), 0) << Message();
    ASSERT_EQ(Run(("wfopen " + Quoted(path)).c_str()), 0) << Message();
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"second"}));
}

TEST_F(WorkfileFileCommandsTest, ModeCreateRefusesAnExistingFileInAProgram)
{
    const std::string path = PathOf("exists.kwf");
    std::ofstream(path) << "old content";
    MakeWorkfile();
    EXPECT_EQ(Run(("wfsave(mode=create) " + Quoted(path)).c_str(), true), kErrAlreadyExists);
    EXPECT_EQ(std::string(FileBytes(path).data(), FileBytes(path).size()), "old content");
    // Typed, the question is answered with its default and the file is
    // replaced.
    EXPECT_EQ(Run(("wfsave(mode=create) " + Quoted(path)).c_str()), 0) << Message();
    EXPECT_NE(FileBytes(path).size(), 11u);
}

TEST_F(WorkfileFileCommandsTest, OpeningSomethingElseFailsAndKeepsTheCurrentWorkfile)
{
    MakeWorkfile();
    workfile* before = CurrentWorkfile();
    const std::string text = PathOf("text.kwf");
    std::ofstream(text) << "this is not a workfile at all, only some text that is long enough";
    EXPECT_EQ(Run(("wfopen " + Quoted(text)).c_str()), dataerr::kNotAWorkfileFile);
    EXPECT_EQ(CurrentWorkfile(), before);
    EXPECT_EQ(OpenWorkfileCount(), 1);
    EXPECT_NE(Run(("wfopen " + Quoted(PathOf("missing.kwf"))).c_str()), 0);
    EXPECT_EQ(CurrentWorkfile(), before);
    // OPEN leaves programs to their own service.
    EXPECT_EQ(Run("open prog.prg"), dataerr::kIllegalCommand);
    EXPECT_EQ(Run(("open " + Quoted(text)).c_str()), dataerr::kNotAWorkfileFile);
    EXPECT_EQ(CurrentWorkfile(), before);
}

TEST_F(WorkfileFileCommandsTest, CompressedAndSinglePrecisionSavesOpen)
{
    for (const char* option : {"c", "1", "2"}) {
        const std::string path = PathOf((std::string("format_") + option + ".kwf").c_str());
        std::filesystem::remove(path);
        MakeWorkfile();
        ASSERT_EQ(Run(("wfsave(" + std::string(option) + ") " + Quoted(path)).c_str()), 0) << option << Message();
        const std::vector<char> bytes = FileBytes(path);
        ASSERT_GT(bytes.size(), 22u);
        EXPECT_EQ(std::string(bytes.data()), *option == 'c' ? "Korvan File V01" : "New Quorelix Workfile");
        ASSERT_EQ(Run("wfclose"), 0);
        ASSERT_EQ(Run(("wfopen " + Quoted(path)).c_str()), 0) << option << Message();
        ASSERT_EQ(Run("pageselect first"), 0);
        auto* x = dynamic_cast<series*>(FindInPage("X"));
        ASSERT_NE(x, nullptr) << option;
        EXPECT_EQ(x->ValueAt(7), 1.5) << option;
        ASSERT_EQ(Run("wfclose"), 0);
    }
}

TEST_F(WorkfileFileCommandsTest, PageSampleComesBackAndWorks)
{
    const std::string path = PathOf("samples.kwf");
    std::filesystem::remove(path);
    RunAll({"wfcreate q 1990q1 1991q4", "smpl 1990q2 1991q1"});
    ASSERT_EQ(Run(("wfsave " + Quoted(path)).c_str()), 0) << Message();
    ASSERT_EQ(Run("wfclose"), 0);
    ASSERT_EQ(Run(("wfopen " + Quoted(path)).c_str()), 0) << Message();
    auto* pageSample = dynamic_cast<sample*>(Book()->CurrentPage()->SampleObject());
    ASSERT_NE(pageSample, nullptr);
    EXPECT_EQ(pageSample->first, 1);
    EXPECT_EQ(pageSample->last, 4);
    EXPECT_EQ(pageSample->included, 4);
    // The sample belongs to the opened page and is in force.
    EXPECT_EQ(Run("genr z = 2"), 0) << Message();
    auto* z = dynamic_cast<series*>(FindInPage("Z"));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(ISNA(z->ValueAt(0)));
    EXPECT_EQ(z->ValueAt(1), 2.0);
    EXPECT_EQ(z->ValueAt(4), 2.0);
    EXPECT_TRUE(ISNA(z->ValueAt(5)));
}

} // namespace

// Groups and named samples refer to other objects of their page, which may
// be stored after them; they are whole again once the workfile is open.
TEST_F(WorkfileFileCommandsTest, GroupsAndSamplesAreWholeAfterOpening)
{
    const std::string path = PathOf("groups.kwf");
    std::filesystem::remove(path);
    RegisterObjectCommands();
    RunAll({"wfcreate q 1990q1 1991q4", "genr x = 1", "genr z = 2", "group g z x", "sample s1 1990q3 1990q4"});
    ASSERT_EQ(Run(("wfsave " + Quoted(path)).c_str()), 0) << Message();
    ASSERT_EQ(Run("wfclose"), 0) << Message();
    ASSERT_EQ(Run(("wfopen " + Quoted(path)).c_str()), 0) << Message();

    auto* g = dynamic_cast<series_list*>(FindInPage("G"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Count(), 2);
    EXPECT_STREQ(g->GetMemberText(0).optr(), "Z");
    EXPECT_STREQ(g->GetMemberText(1).optr(), "X");
    auto* s = dynamic_cast<sample*>(FindInPage("S1"));
    ASSERT_NE(s, nullptr);
    std::vector<int> included;
    for (int i = 0; i < 8; ++i)
        included.push_back(s->IsIncluded(i) ? 1 : 0);
    EXPECT_EQ(included, (std::vector<int>{0, 0, 1, 1, 0, 0, 0, 0}));
}
