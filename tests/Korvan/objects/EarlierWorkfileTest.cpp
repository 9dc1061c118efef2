// The earlier product's workfiles: MBF singles against cells worked out by
// hand from the format, the Quorelix pair (.H text header, .WF data) and
// the big-endian Mac file read from hand-made fixtures, written byte for
// byte, opened and saved through the workfile commands, and damaged files
// that give their errors without a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CurrentWorkfile.h"
#include "EarlierWorkfile.h"
#include "EarlierWorkfilePage.h"
#include "ErrorState.h"
#include "ObjectNames.h"
#include "WorkfileFormat.h"
#include "FrequencyCodes.h"
#include "MbfSingle.h"
#include "PageCreation.h"
#include "Sample.h"
#include "Series.h"
#include "TestSupport.h"
#include "Workbook.h"
#include "WorkfileChannel.h"
#include "WorkfileFixture.h"
#include "WorkfileOpen.h"
#include "WorkfileSave.h"
#include "krvcommon.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, const std::string& text)
{
    WriteBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

uint32_t LittleCell(const std::vector<unsigned char>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint32_t BigWord(const std::vector<unsigned char>& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

bool IsNA(double value) { return std::isnan(value); }

// --- MBF singles -------------------------------------------------------

// Cells worked out by hand: |x| = b 2^e with 0.5 <= b < 1, E = e + 128,
// then 23 bits of 2b - 1 truncated; the sign is bit 23.
struct MbfCase {
    double value;
    uint32_t cell;
};
constexpr MbfCase kExactCells[] = {
    {1.0, 0x81000000u},  {0.5, 0x80000000u},   {-2.5, 0x82A00000u}, {100.0, 0x87480000u},
    {-0.75, 0x80C00000u}, {2.0, 0x82000000u},  {16.0, 0x85000000u}, {0.0, 0x00000000u},
    // 3 = 0.75 * 2^2: E = 130, 2b - 1 = 0.5 gives the top mantissa bit.
    {3.0, 0x82400000u},  {-1.0, 0x81800000u},
};

TEST(MbfSingleTest, ExactValuesEncodeAndDecodeToHandWorkedCells)
{
    for (const MbfCase& c : kExactCells) {
        EXPECT_EQ(DoubleToMbf(c.value), c.cell) << c.value;
        EXPECT_EQ(DoubleToMbfNA(c.value), c.cell) << c.value;
        EXPECT_EQ(DoubleFromMbf(c.cell), c.value) << std::hex << c.cell;
    }
}

TEST(MbfSingleTest, MantissaBitsAreTruncatedNotRounded)
{
    // 0.1 = 0.8 * 2^-3: E = 125 (0x7D); 2b - 1 = 0.6 = 0.1001 1001 ... in
    // binary, so the 23 bits are 1001100 11001100 11001100 (0x4CCCCC); a
    // rounding encoder would give ...CD.
    EXPECT_EQ(DoubleToMbf(0.1), 0x7D4CCCCCu);
    EXPECT_EQ(DoubleFromMbf(0x7D4CCCCCu), (1.0 + 0x4CCCCC / 8388608.0) / 16.0);
    EXPECT_LT(DoubleFromMbf(0x7D4CCCCCu), 0.1);
    // -1/3 = -(2/3) * 2^-1: E = 127, 2b - 1 = 1/3 = 0.0101... -> 0x2AAAAA.
    EXPECT_EQ(DoubleToMbf(-1.0 / 3.0), 0x7FAAAAAAu);
}

TEST(MbfSingleTest, MissingValuesAndRangeEnds)
{
    // 1e-37 = 0.5317... * 2^-122: E = 6; its cell is the NA cell.
    EXPECT_EQ(DoubleToMbf(1e-37), kMbfNA);
    EXPECT_EQ(kMbfNA, 0x06081CEAu);
    const double notNumbers[] = {dNA, std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), std::nan("")};
    for (const double x : notNumbers) {
        EXPECT_EQ(DoubleToMbf(x), kMbfNA);
        EXPECT_EQ(DoubleToMbfNA(x), kMbfNA);
    }
    EXPECT_TRUE(IsNA(DoubleFromMbf(kMbfNA)));
    // 2^127 needs E = 256: written as NA; just below it the largest cell.
    EXPECT_EQ(DoubleToMbf(std::ldexp(1.0, 127)), kMbfNA);
    EXPECT_EQ(DoubleToMbf(-2e38), kMbfNA);
    EXPECT_EQ(DoubleToMbf(std::nextafter(std::ldexp(1.0, 127), 0.0)), 0xFF7FFFFFu);
    EXPECT_EQ(DoubleFromMbf(0xFF7FFFFFu), std::ldexp(2.0 - std::ldexp(1.0, -23), 126));
    // 2^-129 has E = 0 (reads as 0); smaller magnitudes give 0.
    EXPECT_EQ(DoubleToMbf(std::ldexp(1.0, -129)), 0u);
    EXPECT_EQ(DoubleToMbf(1e-39), 0u);
    EXPECT_EQ(DoubleToMbf(-1e-300), 0u);
    EXPECT_EQ(DoubleToMbf(std::ldexp(1.0, -128)), 0x01000000u);
    // Any cell with E = 0 reads as 0, whatever its other bits.
    EXPECT_EQ(DoubleFromMbf(0x00FFFFFFu), 0.0);
}

TEST(MbfSingleTest, EveryCellButZeroExponentsAndNaRoundTrips)
{
    for (uint32_t exponent = 1; exponent <= 255; exponent += 7)
        for (const uint32_t low : {0x000000u, 0x000001u, 0x7FFFFFu, 0x800000u, 0xA5A5A5u, 0xFFFFFFu}) {
            const uint32_t cell = exponent << 24 | low;
            if (cell == kMbfNA)
                continue;
            EXPECT_EQ(DoubleToMbf(DoubleFromMbf(cell)), cell) << std::hex << cell;
        }
}

// --- pages -------------------------------------------------------------

class EarlierWorkfileTest : public WorkfileFixture {
protected:
    void SetUp() override { UseFolder("earlier_workfiles"); }

    // A one-page workbook of the frequency with the named series; series k
    // holds (k + 1) * (obs + 1) / 4, NA at observation 1 of the first.
    workfile& MakePage(int frequency, const char* start, const char* end, std::vector<const char*> names)
    {
        delete m_book;
        m_book = new workbook();
        CreatePageWithStructure(m_book, frequency, start, end, DayTimeSpan{}, 1, "P", "");
        EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        SetCurrentWorkfile(m_book);
        workfile* page = m_book->CurrentPage();
        for (size_t k = 0; k < names.size(); ++k)
            AddSeries(*page, names[k], [k](int obs) { return static_cast<double>(k + 1) * (obs + 1) / 4.0; });
        if (!names.empty())
            dynamic_cast<series*>(page->FindObject(names[0], 0, false))->SetValueAt(1, dNA);
        return *page;
    }

    // Opens the file as a workbook (kept for TearDown).
    workfile* Open(const fs::path& path)
    {
        delete m_opened;
        m_opened = CmdWfOpen(vstring(path.string().c_str()), true, vstring(), false, false);
        return m_opened ? m_opened->CurrentPage() : nullptr;
    }

    static series& Column(workfile& page, const char* name)
    {
        auto* column = dynamic_cast<series*>(page.FindObject(name, 0, false));
        EXPECT_NE(column, nullptr) << name;
        return *column;
    }

    static sample& PageSample(workfile& page) { return *dynamic_cast<sample*>(page.SampleObject()); }

};

TEST_F(EarlierWorkfileTest, HandMadeQuorelixPairReads)
{
    fs::copy_file(TestDataDir() / "earlier" / "QUARTER.H", m_folder / "QUARTER.H");
    fs::copy_file(TestDataDir() / "earlier" / "QUARTER.WF", m_folder / "QUARTER.WF");
    // Typed in lower case, the pair is found under the writer's names.
    workfile* page = Open(m_folder / "QUARTER.wf");
    ASSERT_NE(page, nullptr) << FormatErrorMessage().optr();
    EXPECT_EQ(m_opened->PageCount(), 1);
    EXPECT_FALSE(m_opened->IsModified());
    EXPECT_EQ(PageSample(*page).freq, kFreqQuarterly);
    EXPECT_EQ(page->ObsCount(), 6);
    EXPECT_STREQ(LegacyObsText(*page, 0).optr(), "1990Q2");
    EXPECT_STREQ(LegacyObsText(*page, 5).optr(), "1991Q3");
    // Line 2 of the header: observations 2 to 5.
    EXPECT_EQ(PageSample(*page).first, 1);
    EXPECT_EQ(PageSample(*page).last, 4);
    const double gdp[] = {1.0, 0.5, -2.5, 100.0, dNA, (1.0 + 0x4CCCCC / 8388608.0) / 16.0};
    const double rate[] = {-0.75, 2.0, 4.0, 8.0, 16.0, 0.0};
    for (int obs = 0; obs < 6; ++obs) {
        if (IsNA(gdp[obs]))
            EXPECT_TRUE(IsNA(Column(*page, "GDP").ValueAt(obs)));
        else
            EXPECT_EQ(Column(*page, "GDP").ValueAt(obs), gdp[obs]) << obs;
        EXPECT_EQ(Column(*page, "RATE").ValueAt(obs), rate[obs]) << obs;
        EXPECT_TRUE(IsNA(Column(*page, "RESID").ValueAt(obs)));
    }
    const std::string name(page->WorkfileName().optr());
    EXPECT_EQ(name.substr(name.size() - 10), "QUARTER.WF");
}

TEST_F(EarlierWorkfileTest, QuorelixWriterBytes)
{
    workfile& page = MakePage(kFreqAnnual, "1960", "1999", {"A", "B", "E"});
    ASSERT_EQ(page.ObsCount(), 40);
    ASSERT_TRUE(WriteQuorelixWorkfile(page, (m_folder / "annual.wf").string())) << FormatErrorMessage().optr();
    const std::vector<unsigned char> header = FileBytes(m_folder / "annual.H");
    EXPECT_EQ(std::string(header.begin(), header.end()),
              "0,3,40,3,0,1,1960,0,1.000000,\"##### \",0\n1,40\nA\nB\nE\n");
    const std::vector<unsigned char> data = FileBytes(m_folder / "annual.WF");
    ASSERT_EQ(data.size(), 11u + 4 * 40 * 4 + 128);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 11), std::string("QUORLIX\0\0\0\0", 11));
    // RESID (all NA), then A: 0.25 = 0.5 * 2^-1 (E 127), NA, 0.75, 1.0.
    EXPECT_EQ(LittleCell(data, 11), kMbfNA);
    const size_t a = 11 + 4 * 40;
    EXPECT_EQ(LittleCell(data, a), 0x7F000000u);
    EXPECT_EQ(LittleCell(data, a + 4), kMbfNA);
    EXPECT_EQ(LittleCell(data, a + 8), 0x80400000u);
    EXPECT_EQ(LittleCell(data, a + 12), 0x81000000u);
    // E at observation 39: 3 * 40 / 4 = 30 = 0.9375 * 2^5 -> E 133, 0x700000.
    EXPECT_EQ(LittleCell(data, 11 + 4 * 40 * 3 + 4 * 39), 0x85700000u);
    for (size_t i = data.size() - 128; i < data.size(); ++i)
        ASSERT_EQ(data[i], 0) << i;
}

struct RoundTripCase {
    int frequency;
    const char* start;
    const char* end;
    const char* sampleText;
    int first;
    int last;
};

TEST_F(EarlierWorkfileTest, BothFormatsKeepPageDatesSampleAndValues)
{
    const RoundTripCase cases[] = {
        {kFreqQuarterly, "1990Q3", "1994Q2", "1991Q1 1993Q4", 2, 13},
        {kFreqMonthly, "2001M11", "2003M02", "2002M01 2002M12", 2, 13},
        {kFreqAnnual, "1950", "1960", "1952 1955", 2, 5},
    };
    struct File {
        const char* name;
        bool mac;
    };
    const File files[] = {{"rt.wf", false}, {"rt.mac", true}, {"rtmacw", true}};
    for (const RoundTripCase& c : cases)
        for (const File& f : files) {
            const char* file = f.name;
            const bool mac = f.mac;
            SCOPED_TRACE(std::string(c.start) + " " + file);
            workfile& page = MakePage(c.frequency, c.start, c.end, {"X", "Y"});
            PageSample(page).Set(c.sampleText, 0, 1);
            ASSERT_EQ(ErrorCode(), 0);
            Column(page, "Y").SetValueAt(0, 0.1);
            const fs::path path = m_folder / file;
            ASSERT_TRUE(CmdWfSave(*m_book, vstring(path.string().c_str()), nullptr, 0, true, false))
                << FormatErrorMessage().optr();
            workfile* opened = Open(path);
            ASSERT_NE(opened, nullptr) << FormatErrorMessage().optr();
            EXPECT_EQ(PageSample(*opened).freq, c.frequency);
            EXPECT_EQ(opened->ObsCount(), page.ObsCount());
            EXPECT_STREQ(LegacyObsText(*opened, 0).optr(), c.start);
            EXPECT_STREQ(LegacyObsText(*opened, opened->ObsCount() - 1).optr(), c.end);
            // The Mac file keeps one range over the page; the Quorelix
            // header keeps the current sample.
            EXPECT_EQ(PageSample(*opened).first, mac ? 0 : c.first);
            EXPECT_EQ(PageSample(*opened).last, mac ? page.ObsCount() - 1 : c.last);
            for (int obs = 0; obs < page.ObsCount(); ++obs) {
                if (obs == 1)
                    EXPECT_TRUE(IsNA(Column(*opened, "X").ValueAt(obs)));
                else
                    EXPECT_EQ(Column(*opened, "X").ValueAt(obs), (obs + 1) / 4.0);
                if (obs > 0) {
                    EXPECT_EQ(Column(*opened, "Y").ValueAt(obs), (obs + 1) / 2.0);
                }
            }
            // 0.1 comes back as its truncated MBF single or as the nearest
            // IEEE single.
            EXPECT_EQ(Column(*opened, "Y").ValueAt(0),
                      mac ? static_cast<double>(0.1f) : (1.0 + 0x4CCCCC / 8388608.0) / 16.0);
        }
}

TEST_F(EarlierWorkfileTest, UndatedAndOtherFrequenciesReadBackUndatedFromOne)
{
    struct Case {
        int frequency;
        const char* start;
        const char* end;
        int n;
    };
    const Case cases[] = {{kFreqUndated, "1", "12", 12}, {kFreqWeekly, "1/3/2000", "3/27/2000", 13}};
    for (const Case& c : cases)
        for (const char* file : {"u.wf", "u.mac"}) {
            SCOPED_TRACE(file);
            workfile& page = MakePage(c.frequency, c.start, c.end, {"Z"});
            ASSERT_EQ(page.ObsCount(), c.n);
            const fs::path path = m_folder / file;
            ASSERT_TRUE(CmdWfSave(*m_book, vstring(path.string().c_str()), nullptr, 0, true, false))
                << FormatErrorMessage().optr();
            workfile* opened = Open(path);
            ASSERT_NE(opened, nullptr) << FormatErrorMessage().optr();
            EXPECT_EQ(PageSample(*opened).freq, kFreqUndated);
            EXPECT_EQ(opened->ObsCount(), c.n);
            EXPECT_STREQ(LegacyObsText(*opened, 0).optr(), "1");
            EXPECT_EQ(Column(*opened, "Z").ValueAt(c.n - 1), c.n / 4.0);
        }
    const std::vector<unsigned char> header = FileBytes(m_folder / "u.H");
    const std::string expected = "0,1,13,3,0,1,1,0,1.000000,\"##### \",0\n";
    EXPECT_EQ(std::string(header.begin(), header.begin() + static_cast<long>(expected.size())), expected);
}

TEST_F(EarlierWorkfileTest, AnnualHeaderStartingInYearOneIsUndated)
{
    WriteText(m_folder / "one.H", "0,1,3,3,0,1,1,0,1.000000,\"##### \",0\n1,3\nV\n");
    std::vector<unsigned char> data = {'Q', 'U', 'O', 'R', 'L', 'I', 'X', 0, 0, 0, 0};
    for (const uint32_t cell : {kMbfNA, kMbfNA, kMbfNA, 0x81000000u, 0x82000000u, 0x82400000u})
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<unsigned char>(cell >> shift));
    WriteBytes(m_folder / "one.wf", data);
    workfile* page = Open(m_folder / "one.wf");
    ASSERT_NE(page, nullptr) << FormatErrorMessage().optr();
    EXPECT_EQ(PageSample(*page).freq, kFreqUndated);
    EXPECT_EQ(Column(*page, "V").ValueAt(2), 3.0);
}

TEST_F(EarlierWorkfileTest, HandMadeMacFileReads)
{
    fs::copy_file(TestDataDir() / "earlier" / "SMALL.MAC", m_folder / "SMALL.MAC");
    workfile* page = Open(m_folder / "SMALL.MAC");
    ASSERT_NE(page, nullptr) << FormatErrorMessage().optr();
    EXPECT_EQ(PageSample(*page).freq, kFreqMonthly);
    EXPECT_EQ(page->ObsCount(), 4);
    EXPECT_STREQ(LegacyObsText(*page, 0).optr(), "2001M11");
    EXPECT_EQ(PageSample(*page).first, 1);
    EXPECT_EQ(PageSample(*page).last, 2);
    EXPECT_EQ(Column(*page, "X").ValueAt(0), 1.0);
    EXPECT_TRUE(IsNA(Column(*page, "X").ValueAt(1)));
    EXPECT_EQ(Column(*page, "X").ValueAt(2), -2.5);
    EXPECT_EQ(Column(*page, "X").ValueAt(3), 3.25);
    EXPECT_EQ(Column(*page, "Y").ValueAt(1), 2.0);
    // An infinity (all exponent bits set) reads as NA.
    EXPECT_TRUE(IsNA(Column(*page, "Y").ValueAt(2)));
}

TEST_F(EarlierWorkfileTest, MacWriterBytes)
{
    workfile& page = MakePage(kFreqQuarterly, "1990Q2", "1990Q4", {"A"});
    Column(page, "A").SetValueAt(2, 1e300);
    ASSERT_TRUE(WriteMacWorkfile(page, (m_folder / "q.mac").string())) << FormatErrorMessage().optr();
    const std::vector<unsigned char> bytes = FileBytes(m_folder / "q.mac");
    std::vector<unsigned char> expected = {'Q', 'u', 'o', 'r', 'e', 'l', 'i', 'x', ' ', 'w', 'o', 'r', 'k', 'f',
                                           'i', 'l', 'e', 0,   0,   0,   0,   0,   0,   0,   2,   0,   1};
    const uint32_t words[] = {3, 1, 4, 1990, 2, 0x3DCCCCCDu /* 0.1f */};
    for (const uint32_t w : words)
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.push_back(static_cast<unsigned char>(w >> shift));
    for (const char ch : std::string("\0\x06####.#", 8))
        expected.push_back(static_cast<unsigned char>(ch));
    for (const uint32_t w : {0u, 1u, 3u, 0u, 1u, 3u})
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.push_back(static_cast<unsigned char>(w >> shift));
    expected.push_back(0);
    expected.push_back(0);
    // 0.25f, NA, 1e300 (beyond a single: NA), then the name, 1, 0, 0, "".
    for (const uint32_t w : {0x3E800000u, 0x7F8000FFu, 0x7F8000FFu})
        for (int shift = 24; shift >= 0; shift -= 8)
            expected.push_back(static_cast<unsigned char>(w >> shift));
    for (const int b : std::initializer_list<int>{0, 1, 'A', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})
        expected.push_back(static_cast<unsigned char>(b));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(BigWord(bytes, 27), 3u);
}

// The Mac reader refuses a file of no series; the writer refuses such a
// page with the same error and leaves no file behind.
TEST_F(EarlierWorkfileTest, MacWriterRefusesAPageWithoutSeries)
{
    workfile& page = MakePage(kFreqQuarterly, "1990Q2", "1990Q4", std::vector<const char*>{});
    const fs::path path = m_folder / "empty.mac";
    EXPECT_FALSE(WriteMacWorkfile(page, path.string()));
    EXPECT_EQ(ErrorCode(), kErrBadMacWorkfile);
    EXPECT_FALSE(fs::exists(path));
    ClearError();
}

TEST_F(EarlierWorkfileTest, MacConditionWithoutMarkLeavesTheRanges)
{
    std::vector<unsigned char> bytes = FileBytes(TestDataDir() / "earlier" / "SMALL.MAC");
    // The empty condition (two zero bytes before the values) becomes "abc",
    // which has no 0xA5: the sample text ends in a bare IF.
    const size_t condition = 0x54;
    ASSERT_EQ(bytes[condition], 0);
    ASSERT_EQ(bytes[condition + 1], 0);
    bytes[condition + 1] = 3;
    bytes.insert(bytes.begin() + static_cast<long>(condition) + 2, {'a', 'b', 'c'});
    WriteBytes(m_folder / "cond.mac", bytes);
    workfile* page = Open(m_folder / "cond.mac");
    ASSERT_NE(page, nullptr) << FormatErrorMessage().optr();
    EXPECT_EQ(PageSample(*page).first, 1);
    EXPECT_EQ(PageSample(*page).last, 2);
}

// Damaged files give their error and never a crash; nothing is left open.
TEST_F(EarlierWorkfileTest, DamagedFilesGiveTheirErrors)
{
    const std::vector<unsigned char> mac = FileBytes(TestDataDir() / "earlier" / "SMALL.MAC");
    const std::vector<unsigned char> wf = FileBytes(TestDataDir() / "earlier" / "QUARTER.WF");
    const std::string h = "0,2,6,3,0,4,1990,2,0.100000,\"####.#\",0\n2,5\nGDP\nRATE\n";
    auto macWith = [&](size_t at, std::vector<unsigned char> patch) {
        std::vector<unsigned char> out = mac;
        std::copy(patch.begin(), patch.end(), out.begin() + static_cast<long>(at));
        return out;
    };
    struct MacCase {
        const char* what;
        std::vector<unsigned char> bytes;
        int code;
    };
    const std::vector<MacCase> macCases = {
        {"no magic", macWith(0, {'X'}), kErrNoMacMagic},
        {"too short for the magic", std::vector<unsigned char>(mac.begin(), mac.begin() + 20), kErrNoMacMagic},
        {"no observations", macWith(27, {0, 0, 0, 0}), kErrBadMacWorkfile},
        {"no series", macWith(31, {0, 0, 0, 0}), kErrBadMacWorkfile},
        {"two periods a year", macWith(35, {0, 0, 0, 2}), kErrBadMacWorkfile},
        {"month 13", macWith(43, {0, 0, 0, 13}), kErrBadMacWorkfile},
        {"counts beyond the file", macWith(27, {0x7F, 0, 0, 0}), kErrBadMacWorkfile},
        {"values cut short", std::vector<unsigned char>(mac.begin(), mac.begin() + 0x60), kErrBadMacWorkfile},
        {"names cut short", std::vector<unsigned char>(mac.begin(), mac.end() - 18), kErrBadMacWorkfile},
        {"range count beyond the file", macWith(0x3C, {0x40, 0, 0, 0}), kErrBadMacWorkfile},
    };
    for (const MacCase& c : macCases) {
        SCOPED_TRACE(c.what);
        WriteBytes(m_folder / "bad.mac", c.bytes);
        ClearError();
        EXPECT_EQ(Open(m_folder / "bad.mac"), nullptr);
        EXPECT_EQ(ErrorCode(), c.code);
    }
    WriteBytes(m_folder / "bad.mac", mac);
    ClearError();
    ASSERT_NE(Open(m_folder / "bad.mac"), nullptr);
    EXPECT_STREQ(FormatErrorMessage().optr(), "");

    struct QuorelixCase {
        const char* what;
        std::string header;
        size_t dataBytes;
        int code;
    };
    const QuorelixCase quorelixCases[] = {
        {"first field not 0", "1" + h.substr(1), wf.size(), kErrBadQuorelixWorkfile},
        {"header cut in line 1", h.substr(0, 20), wf.size(), kErrBadQuorelixWorkfile},
        {"no observations", "0,2,0,3,0,4,1990,2,0.1,\"#\",0\n1,1\nGDP\nRATE\n", wf.size(), kErrBadQuorelixWorkfile},
        {"a name missing", h.substr(0, h.size() - 5), wf.size(), kErrBadQuorelixWorkfile},
        {"no sample line", h.substr(0, h.find('\n') + 1), wf.size(), kErrBadQuorelixWorkfile},
        {"two periods a year", "0,2,6,3,0,2,1990,2,0.1,\"#\",0\n2,5\nGDP\nRATE\n", wf.size(), kErrBadMacWorkfile},
        {"data cut short", h, 11 + 4 * 6 * 3 - 1, kErrReadingFile},
        {"an illegal name", "0,2,6,3,0,4,1990,2,0.1,\"#\",0\n2,5\nGDP\n9X\n", wf.size(), kErrIllegalName},
    };
    for (const QuorelixCase& c : quorelixCases) {
        SCOPED_TRACE(c.what);
        WriteText(m_folder / "bad.H", c.header);
        WriteBytes(m_folder / "bad.WF",
                   std::vector<unsigned char>(wf.begin(), wf.begin() + static_cast<long>(c.dataBytes)));
        ClearError();
        EXPECT_EQ(Open(m_folder / "bad.WF"), nullptr);
        EXPECT_EQ(ErrorCode(), c.code);
    }
    ClearError();
    EXPECT_EQ(Open(m_folder / "missing.wf"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrOpeningFile);
    ClearError();
    SetErrorText(kErrBadQuorelixWorkfile, vstring("File does not meet Quorelix workfile specification"), vstring());
    EXPECT_STREQ(FormatErrorMessage().optr(), "File does not meet Quorelix workfile specification.");
}

// A write that fails at any step leaves the old file whole.
TEST_F(EarlierWorkfileTest, FailedWriteLeavesTheOldFile)
{
    workfile& page = MakePage(kFreqAnnual, "1960", "1969", {"A"});
    const fs::path path = m_folder / "safe.mac";
    ASSERT_TRUE(WriteMacWorkfile(page, path.string()));
    const std::vector<unsigned char> oldBytes = FileBytes(path);
    Column(page, "A").SetValueAt(0, 42.0);
    bool saved = false;
    for (int failAt = 1; failAt < 50 && !saved; ++failAt) {
        int steps = 0;
        SetWorkfileWriteHook([&steps, failAt] { return ++steps < failAt; });
        ClearError();
        saved = WriteMacWorkfile(page, path.string());
        SetWorkfileWriteHook(nullptr);
        if (!saved) {
            EXPECT_EQ(ErrorCode(), kErrWritingFile) << failAt;
            EXPECT_EQ(FileBytes(path), oldBytes) << failAt;
        }
    }
    ASSERT_TRUE(saved);
    ClearError();
    workfile* opened = Open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Column(*opened, "A").ValueAt(0), 42.0);
}

TEST_F(EarlierWorkfileTest, FileKindsByName)
{
    struct Case {
        const char* path;
        int kind;
    };
    const Case cases[] = {{"a.wf", 3},    {"/x/A.WF", 3},     {"\"my file.wf\"", 3}, {"b.mac", 5},
                          {"b.MAC", 5},   {"/d/datamacw", 5}, {"DATAMACW", 5},       {"c.kwf", 0},
                          {"wf", 0},      {"x.wfx", 0},       {"macw.kwf", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(EarlierWorkfileKind(c.path), c.kind) << c.path;
}

} // namespace
