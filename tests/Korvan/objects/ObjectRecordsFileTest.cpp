// Every base data object through a saved workfile file and back: a page
// holding one object of each kind is saved to disk, opened again and
// finished (FinishLoadedRecords), and each object compared bit for bit.

#include <bit>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoefVector.h"
#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "FinishLoadedRecords.h"
#include "FrequencyCodes.h"
#include "Matrix.h"
#include "PageCreation.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "SeriesList.h"
#include "StringObj.h"
#include "SymMatrix.h"
#include "TestSupport.h"
#include "Vector.h"
#include "Workbook.h"
#include "WorkfileOpen.h"
#include "WorkfileRecordBuffer.h"
#include "WorkfileSave.h"
#include "krvcommon.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint64_t> Bits(const BaseMatrix& m)
{
    std::vector<uint64_t> out;
    for (int i = 0; i < m.GetElementCount(); ++i)
        out.push_back(std::bit_cast<uint64_t>(m.Values()[i]));
    return out;
}

const std::vector<double> kValues = {
    3.141592653589793, dNA, -0.0, 5e-324, std::numeric_limits<double>::max(), -1e-300, 0.1, 42.0,
};

class ObjectRecordsFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        ClearError();
        m_folder = TestHome() / "object_records";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete m_saved;
        delete m_opened;
        SaveFormatSwitches() = WorkfileSaveFormat{};
        fs::remove_all(m_folder);
        ClearError();
    }

    template <class T>
    T* Add(workfile& page, T* obj, const char* name)
    {
        obj->SetNameRaw(name);
        EXPECT_TRUE(page.AddObject(*obj)) << name;
        return obj;
    }

    template <class T>
    T* Find(workfile& page, const char* name)
    {
        auto* found = dynamic_cast<T*>(page.FindObject(name, 0, false));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    fs::path m_folder;
    workbook* m_saved = nullptr;
    workbook* m_opened = nullptr;
};

TEST_P(ObjectRecordsFileTest, EveryBaseTypeComesBackBitForBit)
{
    m_saved = new workbook();
    CreatePageWithStructure(m_saved, kFreqQuarterly, "1990q1", "1991q4", DayTimeSpan{}, 1, "QPAGE", "");
    ASSERT_EQ(ErrorCode(), 0);
    workfile& page = *m_saved->CurrentPage();
    ASSERT_EQ(page.ObsCount(), 8);

    auto* x = Add(page, new series(true), "X");
    for (int i = 0; i < 8; ++i)
        x->Data()[i] = kValues[static_cast<size_t>(i)];
    auto* y = Add(page, new series(true), "Y");
    for (int i = 0; i < 8; ++i)
        y->Data()[i] = i % 3 == 0 ? dNA : 0.25 * i;
    auto* m = Add(page, new Matrix(3, 2, true), "M");
    for (int i = 0; i < 6; ++i)
        m->Values()[i] = kValues[static_cast<size_t>(i + 1)];
    m->SetRowLabels("top bottom");
    auto* v = Add(page, new Vector(4, Vector::kRow, true), "V");
    v->Values()[2] = dNA;
    auto* cc = Add(page, new coefficient(3), "CC");
    cc->Values()[1] = -7.5;
    auto* s = Add(page, new TriangularMatrix(3), "S");
    for (int i = 0; i < 6; ++i)
        s->Values()[i] = 1.0 / (i + 1);
    Add(page, new Scalar(2.75), "SC");
    Add(page, new StringObj(vstring("text \xC3\xA9")), "ST");
    auto* range = Add(page, new sample(&page, "1990q3 1991q2"), "SS");
    ASSERT_EQ(range->included, 4);
    auto* group = new series_list(4);
    group->AddMembersFromText("X Y(-1)", false, true, 1, false, false);
    Add(page, group, "G");
    ASSERT_EQ(ErrorCode(), 0);

    SaveFormatSwitches().compressed = GetParam();
    const fs::path path = m_folder / "every.kwf";
    ASSERT_TRUE(SaveSinglePage(page, path.string())) << FormatErrorMessage().optr();
    SaveFormatSwitches() = WorkfileSaveFormat{};

    m_opened = new workbook();
    ASSERT_TRUE(LoadWorkfilePages(*m_opened, path.string(), false, vstring(), nullptr))
        << FormatErrorMessage().optr();
    ASSERT_EQ(m_opened->PageCount(), 1);
    workfile& read = *m_opened->PageAt(0);
    SetCurrentWorkfile(m_opened);
    FinishLoadedRecords(read);
    ASSERT_EQ(ErrorCode(), 0);

    for (const char* name : {"X", "Y"}) {
        SCOPED_TRACE(name);
        auto* back = Find<series>(read, name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Bits(*back), Bits(*Find<series>(page, name)));
    }
    for (const char* name : {"M", "V", "CC", "S"}) {
        SCOPED_TRACE(name);
        auto* back = Find<BaseMatrix>(read, name);
        auto* original = Find<BaseMatrix>(page, name);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->TypeCode(), original->TypeCode());
        EXPECT_EQ(back->RowCount(), original->RowCount());
        EXPECT_EQ(back->ColumnCount(), original->ColumnCount());
        EXPECT_EQ(Bits(*back), Bits(*original));
    }
    ASSERT_NE(Find<Matrix>(read, "M")->RowLabels(), nullptr);
    EXPECT_STREQ(Find<Matrix>(read, "M")->RowLabels()->optr(), "top bottom");
    EXPECT_EQ(Find<Scalar>(read, "SC")->Value(), 2.75);
    EXPECT_STREQ(Find<StringObj>(read, "ST")->Text().optr(), "text \xC3\xA9");

    auto* backRange = Find<sample>(read, "SS");
    ASSERT_NE(backRange, nullptr);
    EXPECT_EQ(backRange->first, 2);
    EXPECT_EQ(backRange->last, 5);
    EXPECT_EQ(backRange->included, 4);
    EXPECT_EQ(std::memcmp(backRange->Mask(), range->Mask(), 8), 0);

    auto* backGroup = Find<series_list>(read, "G");
    ASSERT_NE(backGroup, nullptr);
    ASSERT_EQ(backGroup->Count(), 2);
    EXPECT_EQ(backGroup->GetMember(0), Find<series>(read, "X"));
    EXPECT_EQ(backGroup->GetMember(1), Find<series>(read, "Y"));
    EXPECT_EQ(backGroup->MemberElementIndex(1), -1);
}

INSTANTIATE_TEST_SUITE_P(PlainAndCompressed, ObjectRecordsFileTest, ::testing::Bool());

} // namespace
