// Helper pages: objects read by name from workfile files (a chosen page,
// a group with its members), from a single-object file under a new name,
// and copied from an open page; sources this program has no reader for
// and names a page does not hold give their errors, and the current
// workfile is always put back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>

#include "BaseDate.h"
#include "CurrentWorkfile.h"
#include "DateTimeVal.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "HelperWF.h"
#include "ObjectLabels.h"
#include "PageCreation.h"
#include "PageObjectList.h"
#include "Series.h"
#include "SeriesList.h"
#include "TestSupport.h"
#include "Workbook.h"
#include "WorkfileChannel.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"
#include "WorkfileFixture.h"
#include "WorkfileSave.h"
#include "krvcommon.h"

namespace {

namespace fs = std::filesystem;

class HelperWFTest : public WorkfileFixture {
protected:
    void SetUp() override { UseFolder("helper_pages"); }

    // A series rising by one from `base`.
    static series* AddSeries(workfile& page, const char* name, double base)
    {
        return WorkfileFixture::AddSeries(page, name, [base](int obs) { return base + obs; });
    }

    // Pages Q1 (quarterly 1990-1994, GDP from 100) and Q2 (quarterly
    // 2000-2001, GDP from 200, CONS and the group G of GDP and CONS),
    // saved to `path`.
    void SaveTwoPages(const fs::path& path)
    {
        m_book = new workbook();
        CreatePageWithStructure(m_book, kFreqQuarterly, "1990q1", "1994q4", DayTimeSpan{}, 1, "Q1", "");
        ASSERT_EQ(ErrorCode(), 0);
        AddSeries(*m_book->CurrentPage(), "GDP", 100);
        CreatePageWithStructure(m_book, kFreqQuarterly, "2000q1", "2001q4", DayTimeSpan{}, 1, "Q2", "");
        ASSERT_EQ(ErrorCode(), 0);
        workfile& q2 = *m_book->CurrentPage();
        AddSeries(q2, "GDP", 200);
        AddSeries(q2, "CONS", 50);
        SetCurrentWorkfile(m_book);
        auto* group = new series_list(4);
        group->AddMembersFromText("GDP CONS", false, true, 1, false, false);
        group->SetNameRaw("G");
        ASSERT_TRUE(q2.AddObject(*group));
        ASSERT_EQ(ErrorCode(), 0);
        ASSERT_TRUE(SaveWorkbookPages(*m_book, path.string())) << FormatErrorMessage().optr();
        SetCurrentWorkfile(nullptr);
    }

    static std::unique_ptr<HelperWF> EmptyHelper() { return std::make_unique<HelperWF>(basedate(), 1, 1); }

};

TEST_F(HelperWFTest, APageQualifiedNameReadsThatPagesObject)
{
    const fs::path path = m_folder / "pages.kwf";
    SaveTwoPages(path);

    struct Case {
        const char* name;
        double first;
        int observations;
    };
    const Case cases[] = {{"Q2\\GDP", 200, 8}, {"q1\\gdp", 100, 20}, {"GDP", 100, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HelperWF> helper = EmptyHelper();
        nobject* read = ReadObjectFromWorkfile(*helper, vstring(path.string().c_str()), vstring(c.name));
        ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        auto* gdp = dynamic_cast<series*>(read);
        ASSERT_NE(gdp, nullptr);
        EXPECT_STREQ(gdp->Name(), "GDP");
        EXPECT_EQ(gdp->ValueAt(0), c.first);
        // The helper takes the page's observations and quarterly axis.
        EXPECT_EQ(helper->ObsCount(), c.observations);
        EXPECT_EQ(helper->dates.freq, kFreqQuarterly);
        EXPECT_EQ(helper->FindObject("GDP"), read);
        EXPECT_EQ(helper->IsHelperPage(), 1);
        EXPECT_FALSE(helper->IsPanel());
        EXPECT_EQ(CurrentWorkfile(), nullptr);
    }

    // No page of that name: null without an error.
    std::unique_ptr<HelperWF> helper = EmptyHelper();
    EXPECT_EQ(ReadObjectFromWorkfile(*helper, vstring(path.string().c_str()), vstring("Q3\\GDP")), nullptr);
    EXPECT_EQ(ErrorCode(), 0);

    // The extension is added; a name the page lacks is error 182 with it.
    const std::string withoutExtension = (m_folder / "pages").string();
    EXPECT_EQ(ReadObjectFromWorkfile(*helper, vstring(withoutExtension.c_str()), vstring("Q2\\NOSUCH")), nullptr);
    EXPECT_EQ(ErrorCode(), kErrObjectNotFound);
    EXPECT_STREQ(FormatErrorMessage().optr(), "NOSUCH was not found.");
}

TEST_F(HelperWFTest, AGroupBringsItsMembers)
{
    const fs::path path = m_folder / "group.kwf";
    SaveTwoPages(path);
    std::unique_ptr<HelperWF> helper = EmptyHelper();
    nobject* read = ReadObjectFromWorkfile(*helper, vstring(path.string().c_str()), vstring("Q2\\G"));
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    auto* group = dynamic_cast<series_list*>(read);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 2);
    auto* cons = dynamic_cast<series*>(helper->FindObject("CONS"));
    ASSERT_NE(cons, nullptr);
    EXPECT_EQ(group->GetMember(1), cons);
    EXPECT_EQ(cons->ValueAt(7), 57.0);
    EXPECT_EQ(dynamic_cast<series*>(group->GetMember(0))->ValueAt(0), 200.0);
}

TEST_F(HelperWFTest, OpenPagesGiveCopiesAndTheOneObjectHelperTakesItsObject)
{
    const fs::path path = m_folder / "open.kwf";
    SaveTwoPages(path);
    workfile& q1 = *m_book->PageAt(0);
    SetCurrentWorkfile(m_book);
    const vstring newName("GDP_COPY");
    std::unique_ptr<HelperWF> helper(HelperFromObject(q1.FindObject("GDP"), q1, &newName));
    ASSERT_NE(helper, nullptr) << FormatErrorMessage().optr();
    EXPECT_EQ(CurrentWorkfile(), m_book);
    auto* copy = dynamic_cast<series*>(helper->FindObject("GDP_COPY"));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, q1.FindObject("GDP"));
    EXPECT_EQ(copy->ValueAt(19), 119.0);
    EXPECT_EQ(helper->ObsCount(), 20);
    helper->fetchText = "from q1";
    helper->fetchAnswer = 6;

    HelperWF one(*helper, 0);
    EXPECT_EQ(helper->Objects()->Count(), 0);
    EXPECT_EQ(one.FindObject("GDP_COPY"), copy);
    EXPECT_EQ(one.ObsCount(), 20);
    EXPECT_EQ(one.fetchAnswer, 6);
    EXPECT_STREQ(one.fetchText.optr(), "from q1");

    // A group comes as a new group over copies of its members.
    workfile& q2 = *m_book->PageAt(1);
    std::unique_ptr<HelperWF> withGroup(HelperFromObject(q2.FindObject("G"), q2, nullptr));
    ASSERT_NE(withGroup, nullptr) << FormatErrorMessage().optr();
    auto* group = dynamic_cast<series_list*>(withGroup->FindObject("G"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Count(), 2);
    EXPECT_EQ(group->GetMember(0), withGroup->FindObject("GDP"));
    EXPECT_NE(group->GetMember(0), q2.FindObject("GDP"));
    EXPECT_EQ(withGroup->ObsCount(), 8);

    EXPECT_EQ(HelperFromObject(nullptr, q1, &newName), nullptr);
    EXPECT_EQ(ErrorCode(), kErrObjectNotFound);
    ClearError();
    SetCurrentWorkfile(nullptr);

    // Not open: read from the file, under the new name.
    std::unique_ptr<HelperWF> fromFile(HelperFromOpenOrFile(vstring("Q2\\CONS"), vstring(path.string().c_str()),
                                                            &newName));
    ASSERT_NE(fromFile, nullptr) << FormatErrorMessage().optr();
    auto* cons = dynamic_cast<series*>(fromFile->FindObject("GDP_COPY"));
    ASSERT_NE(cons, nullptr);
    EXPECT_EQ(cons->ValueAt(0), 50.0);
}

TEST_F(HelperWFTest, ASingleObjectFileIsReadUnderItsFileName)
{
    // A single-object file of the series X on an annual axis of 5 years,
    // on disk and in memory (a pasted object).
    const fs::path path = m_folder / "income.kwf";
    std::vector<unsigned char> pasted;
    {
        m_book = new workbook();
        CreatePageWithStructure(m_book, kFreqAnnual, "1991", "1995", DayTimeSpan{}, 1, "A", "");
        ASSERT_EQ(ErrorCode(), 0);
        workfile& page = *m_book->CurrentPage();
        series* x = AddSeries(page, "X", 7);
        workIOFile file(DiskFileChannel::Open(path.string(), true, true), false);
        ASSERT_TRUE(file.WriteHeader(1, true));
        file.Header().observations = page.ObsCount();
        EncodeBaseDateShort(*page.BaseDates(), file.Header().dateBaseShort);
        EncodeBaseDateLong(*page.BaseDates(), file.Header().dateBaseLong);
        ASSERT_NE(file.StoreObject(*x), 0) << FormatErrorMessage().optr();
        ASSERT_TRUE(file.Finish()) << FormatErrorMessage().optr();
        workIOFile memory;
        ASSERT_TRUE(memory.WriteHeader(1, true));
        memory.Header().observations = page.ObsCount();
        EncodeBaseDateShort(*page.BaseDates(), memory.Header().dateBaseShort);
        EncodeBaseDateLong(*page.BaseDates(), memory.Header().dateBaseLong);
        ASSERT_NE(memory.StoreObject(*x), 0) << FormatErrorMessage().optr();
        ASSERT_TRUE(memory.Finish()) << FormatErrorMessage().optr();
        pasted = memory.Bytes();
    }
    std::unique_ptr<HelperWF> fromBytes(LoadHelperFromBytes(pasted));
    ASSERT_NE(fromBytes, nullptr) << FormatErrorMessage().optr();
    auto* x = dynamic_cast<series*>(fromBytes->FindObject("X"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->ValueAt(0), 7.0);
    EXPECT_EQ(fromBytes->ObsCount(), 5);
    EXPECT_EQ(fromBytes->dates.freq, kFreqAnnual);
    pasted.resize(10);
    EXPECT_EQ(LoadHelperFromBytes(pasted), nullptr);
    EXPECT_EQ(ErrorCode(), kErrNotDatabank);
    ClearError();

    vstring finalName;
    std::unique_ptr<HelperWF> helper(LoadHelperWorkfile(vstring(path.string().c_str()), nullptr, &finalName));
    ASSERT_NE(helper, nullptr) << FormatErrorMessage().optr();
    EXPECT_STREQ(finalName.optr(), "INCOME");
    auto* income = dynamic_cast<series*>(helper->FindObject("INCOME"));
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(helper->ObsCount(), 5);
    EXPECT_EQ(helper->dates.freq, kFreqAnnual);
    EXPECT_EQ(income->ValueAt(4), 11.0);
    // The file's path is the previous name the history records.
    const auto* labels = dynamic_cast<const nobLabel*>(income->Labels());
    ASSERT_NE(labels, nullptr);
    EXPECT_NE(std::string(labels->LabelText(true).optr()).find("Original name: " + path.string()), std::string::npos);
}

TEST_F(HelperWFTest, SourcesThatAreNotWorkfileRecordsAreRefused)
{
    const fs::path text = m_folder / "GDP.DB";
    std::ofstream(text) << "not a workfile\n";
    const fs::path pages = m_folder / "pages.kwf";
    SaveTwoPages(pages);
    struct Case {
        const char* what;
        std::function<HelperWF*()> load;
        std::string name;
    };
    const Case cases[] = {
        {"a text file", [&] { return LoadHelperWorkfile(vstring(text.string().c_str()), nullptr, nullptr); },
         text.string()},
        {"a workfile of pages", [&] { return LoadHelperWorkfile(vstring(pages.string().c_str()), nullptr, nullptr); },
         pages.string()},
        {"a missing file",
         [&] { return LoadHelperWorkfile(vstring((m_folder / "none.kwf").string().c_str()), nullptr, nullptr); },
         (m_folder / "none.kwf").string()},
        {"a data bank file", [&] { return FetchHelper(vstring(text.string().c_str())); }, text.string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        EXPECT_EQ(c.load(), nullptr);
        EXPECT_EQ(ErrorCode(), kErrNotDatabank);
        EXPECT_STREQ(FormatErrorMessage().optr(), (c.name + " does not meet databank file specification.").c_str());
        EXPECT_EQ(CurrentWorkfile(), nullptr);
    }
}

} // namespace
