// Pages with an index (dated panels, undated pages structured by an
// identifier) are saved with their structure record and open with the same
// structure, labels and values.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CurrentWorkfile.h"
#include "DateTimeVal.h"
#include "DblVector.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "IdentifierColumn.h"
#include "PageCreation.h"
#include "PageStructure.h"
#include "Series.h"
#include "TestSupport.h"
#include "Workbook.h"
#include "WorkfileOpen.h"
#include "WorkfileSave.h"
#include "krvcommon.h"

namespace {

namespace fs = std::filesystem;

DblVector Numbers(const std::vector<double>& values)
{
    DblVector v(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        v[static_cast<int>(i)] = values[i];
    return v;
}

// Everything a user sees of a page's structure, to compare a page with its
// reopened copy.
struct StructureView {
    std::string describe;
    int idCount = 0;
    int dateSlot = -1;
    int crossCount = 0;
    std::vector<int> crossEnds;
    std::vector<std::string> labels;
    std::vector<double> firstDays;

    explicit StructureView(const WFStructure& s)
    {
        describe = s.Describe().optr();
        if (s.HasIndex()) {
            idCount = s.index->idCount;
            dateSlot = s.index->dateSlot;
            crossCount = s.index->crossCount;
            crossEnds = s.index->crossEnds;
        }
        for (int obs = 0; obs < s.obsCount; ++obs) {
            labels.emplace_back(s.ObsIdText(obs, false).optr());
            firstDays.push_back(s.DateOfObs(obs, false).AsDayNumber());
        }
    }
};

void ExpectSameStructure(const StructureView& a, const StructureView& b)
{
    EXPECT_EQ(a.describe, b.describe);
    EXPECT_EQ(a.idCount, b.idCount);
    EXPECT_EQ(a.dateSlot, b.dateSlot);
    EXPECT_EQ(a.crossCount, b.crossCount);
    EXPECT_EQ(a.crossEnds, b.crossEnds);
    EXPECT_EQ(a.labels, b.labels);
    ASSERT_EQ(a.firstDays.size(), b.firstDays.size());
    for (size_t i = 0; i < a.firstDays.size(); ++i) {
        if (!(ISNA(a.firstDays[i]) && ISNA(b.firstDays[i]))) {
            EXPECT_EQ(a.firstDays[i], b.firstDays[i]) << i;
        }
    }
}

class WorkfileFileStructureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        m_folder = TestHome() / "workfile_structure";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete m_opened;
        delete m_book;
        fs::remove_all(m_folder);
    }

    // A series Y = 100 + obs on the book's current page.
    void AddValues(workfile& page)
    {
        auto* y = new series(true);
        y->SetNameRaw("Y");
        ASSERT_TRUE(page.AddObject(*y));
        for (int obs = 0; obs < page.ObsCount(); ++obs)
            y->SetValueAt(obs, 100.0 + obs);
    }

    // Saves the book, opens the file and answers its first page.
    workfile* SaveAndOpen(const char* fileName)
    {
        const fs::path path = m_folder / fileName;
        EXPECT_TRUE(SaveWorkbookPages(*m_book, path.string())) << FormatErrorMessage().optr();
        m_opened = CmdWfOpen(vstring(path.string().c_str()), true, vstring(), false, false);
        EXPECT_NE(m_opened, nullptr) << FormatErrorMessage().optr();
        return m_opened ? m_opened->PageAt(0) : nullptr;
    }

    void ExpectValues(workfile& page)
    {
        auto* y = dynamic_cast<series*>(page.FindObject("Y", 0, false));
        ASSERT_NE(y, nullptr);
        for (int obs = 0; obs < page.ObsCount(); ++obs)
            EXPECT_EQ(y->ValueAt(obs), 100.0 + obs) << obs;
    }

    fs::path m_folder;
    workbook* m_book = nullptr;
    workbook* m_opened = nullptr;
};

TEST_F(WorkfileFileStructureTest, DatedPanelMadeByTheLanguageOpensAsThePanel)
{
    m_book = new workbook();
    // Two cross-sections of the ten years 2001 to 2010.
    CreatePageWithStructure(m_book, kFreqAnnual, "2001", "2010", DayTimeSpan{}, 2, "PANEL", "");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    workfile* page = m_book->CurrentPage();
    ASSERT_TRUE(page->Structure()->IsPanel());
    AddValues(*page);
    const StructureView before(*page->Structure());
    ASSERT_EQ(before.crossCount, 2);
    ASSERT_EQ(page->ObsCount(), 20);

    workfile* loaded = SaveAndOpen("panel.kwf");
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->Structure(), nullptr);
    EXPECT_TRUE(loaded->Structure()->IsPanel());
    EXPECT_EQ(loaded->Structure()->dateIndexed, 1);
    ExpectSameStructure(before, StructureView(*loaded->Structure()));
    EXPECT_EQ(before.labels.front(), "1 - 2001");
    EXPECT_EQ(before.labels.back(), "2 - 2010");
    // The identifiers stay the index's own: no page series of their names.
    EXPECT_EQ(loaded->FindObject("DATEID", 0, false), nullptr);
    EXPECT_EQ(loaded->FindObject("CROSSID", 0, false), nullptr);
    ClearError();
    ExpectValues(*loaded);
    // Lags stop at the cross-section boundary after reopening too.
    EXPECT_TRUE(loaded->Structure()->IsValidLag(8, 1));
    EXPECT_FALSE(loaded->Structure()->IsValidLag(9, 1));
    EXPECT_TRUE(loaded->Structure()->IsValidLag(10, 1));
}

// Undated pages structured by identifiers: one identifier column held by
// the index alone, the same with a page series of its name (which stays a
// page series), and an undated panel of two identifiers.
TEST_F(WorkfileFileStructureTest, UndatedIndexedPagesOpenWithTheirIndex)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> columns; // outermost first
        bool pageSeries;
        std::string describe;
    };
    const Case cases[] = {
        {"index", {{5, 7, 9, 11, 13, 15}}, false, "1 6 (indexed)"},
        {"series", {{5, 7, 9, 11, 13, 15}}, true, "1 6 (indexed)"},
        {"panel", {{1, 1, 1, 2, 2, 2}, {10, 20, 30, 10, 20, 30}}, false, "1 6   Dim(2,3)"},
        // An outer identifier that does not ascend keeps the index out of
        // the older readers' fields.
        {"unordered", {{2, 2, 2, 1, 1, 1}, {10, 20, 30, 10, 20, 30}}, false, "1 6   Dim(2,3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete m_opened;
        m_opened = nullptr;
        delete m_book;
        m_book = new workbook();
        CreatePageWithStructure(m_book, kFreqUndated, "1", "6", DayTimeSpan{}, 1, "IDS", "");
        ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        workfile* page = m_book->CurrentPage();
        const int count = static_cast<int>(c.columns.size());
        std::vector<std::unique_ptr<IdColumn>> owned;
        std::vector<IdentifierColumn*> list;
        const char* names[] = {"FIRM", "ID"};
        for (int j = 0; j < count; ++j) {
            const char* name = count == 1 ? "ID" : names[j];
            owned.push_back(std::make_unique<IdColumn>(name, Numbers(c.columns[static_cast<size_t>(j)])));
            list.push_back(owned.back().get());
            if (c.pageSeries) {
                auto* s = new series(true);
                s->SetNameRaw(name);
                ASSERT_TRUE(page->AddObject(*s));
                for (int obs = 0; obs < 6; ++obs)
                    s->SetValueAt(obs, c.columns[static_cast<size_t>(j)][static_cast<size_t>(obs)]);
            }
        }
        WFStructure& structure = *page->Structure();
        ASSERT_TRUE(structure.BuildIndexFromList(list.data(), count, false, nullptr));
        for (int slot = 0; slot < count; ++slot)
            structure.index->idFlags[slot] |= kIdOwned;
        for (auto& column : owned)
            column.release();
        AddValues(*page);
        const StructureView before(structure);
        EXPECT_EQ(before.describe, c.describe);
        EXPECT_EQ(structure.index->outerOrdered, std::string(c.name) == "unordered" ? 0 : 1);

        workfile* loaded = SaveAndOpen((std::string(c.name) + ".kwf").c_str());
        ASSERT_NE(loaded, nullptr);
        ASSERT_TRUE(loaded->Structure()->HasIndex());
        EXPECT_EQ(loaded->Structure()->dateIndexed, 0);
        ExpectSameStructure(before, StructureView(*loaded->Structure()));
        EXPECT_EQ(loaded->FindObject("ID", 0, false) != nullptr, c.pageSeries);
        ClearError();
        ExpectValues(*loaded);
    }
}

// An annual page whose observations are dated by an identifier with gaps
// (an irregular dated page) keeps its dates.
TEST_F(WorkfileFileStructureTest, IrregularDatedPageKeepsItsDates)
{
    m_book = new workbook();
    CreatePageWithStructure(m_book, kFreqAnnual, "2001", "2004", DayTimeSpan{}, 1, "IRREG", "");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    workfile* page = m_book->CurrentPage();
    std::vector<double> days;
    for (const int year : {2001, 2003, 2004, 2008}) {
        int day = 0;
        ASSERT_TRUE(YmdToDay(year, 1, 1, false, day));
        days.push_back(day);
    }
    auto column = std::make_unique<IdColumn>("DATEID", Numbers(days));
    IdentifierColumn* list[] = {column.get()};
    WFStructure& structure = *page->Structure();
    const Calendar calendar = structure.calendar;
    ASSERT_TRUE(structure.BuildIndexFromList(list, 1, true, &calendar));
    structure.index->idFlags[0] |= kIdOwned;
    column.release();
    AddValues(*page);
    const StructureView before(structure);
    EXPECT_EQ(before.labels, (std::vector<std::string>{"2001", "2003", "2004", "2008"}));

    workfile* loaded = SaveAndOpen("irregular.kwf");
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->Structure()->HasIndex());
    EXPECT_EQ(loaded->Structure()->dateIndexed, 1);
    EXPECT_EQ(loaded->Structure()->Kind(), StructureKind::Irregular);
    ExpectSameStructure(before, StructureView(*loaded->Structure()));
    EXPECT_EQ(loaded->FindObject("DATEID", 0, false), nullptr);
    ClearError();
    ExpectValues(*loaded);
}

} // namespace
