// Saving and opening workfile files: pages as segments, a save that fails
// at any write leaves the old file or the complete new one, backups, and
// damaged files kept as fixtures give their errors and never a crash.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BaseDate.h"
#include "CurrentWorkfile.h"
#include "DateTimeVal.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "MatrixObject.h"
#include "ObjectLabels.h"
#include "OpenWorkfiles.h"
#include "PageCreation.h"
#include "Scalar.h"
#include "Series.h"
#include "StringObj.h"
#include "SymMatrix.h"
#include "Vector.h"
#include "Matrix.h"
#include "TestSupport.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "Workbook.h"
#include "WorkfileChannel.h"
#include "WorkfileOpen.h"
#include "WorkfileRecordBuffer.h"
#include "WorkfileSave.h"
#include "krvcommon.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Fails the nth write step from now on (and every later one), counting
// the steps it sees.
class FailingWrites {
public:
    explicit FailingWrites(int failAt) : m_failAt(failAt)
    {
        SetWorkfileWriteHook([this] { return ++m_steps < m_failAt; });
    }
    ~FailingWrites() { SetWorkfileWriteHook(nullptr); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
    int Steps() const { return m_steps; }

private:
    int m_failAt;
    int m_steps = 0;
};

class WorkfileFileSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        m_folder = TestHome() / "workfile_save";
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override
    {
        SetWorkfileWriteHook(nullptr);
        ClearError();
        SetCurrentWorkfile(nullptr);
        delete m_book;
        fs::remove_all(m_folder);
    }

    // A workbook of a quarterly page (series X = fill + obs, matrix M) and
    // an annual page.
    workbook& MakeBook(double fill)
    {
        delete m_book;
        m_book = new workbook();
        CreatePageWithStructure(m_book, kFreqQuarterly, "1990q1", "1994q4", DayTimeSpan{}, 1, "QPAGE", "");
        EXPECT_EQ(ErrorCode(), 0);
        workfile* page = m_book->CurrentPage();
        auto* x = new series(true);
        x->SetNameRaw("X");
        EXPECT_TRUE(page->AddObject(*x));
        for (int obs = 0; obs < page->ObsCount(); ++obs)
            x->SetValueAt(obs, fill + obs);
        x->SetValueAt(3, dNA);
        CreatePageWithStructure(m_book, kFreqAnnual, "2001", "2003", DayTimeSpan{}, 1, "APAGE", "");
        EXPECT_EQ(ErrorCode(), 0);
        SetCurrentWorkfile(m_book);
        return *m_book;
    }

    fs::path m_folder;
    workbook* m_book = nullptr;
};

TEST_F(WorkfileFileSaveTest, PagesBecomeSegmentsAndOpenAgain)
{
    workbook& book = MakeBook(10);
    const fs::path path = m_folder / "two.kwf";
    ASSERT_TRUE(SaveWorkbookPages(book, path.string())) << FormatErrorMessage().optr();

    // Two segments: the first points at the second, the second is last.
    // Labels travel through the directory (objects) and the header (the
    // workbook).
    book.AddRemark(vstring("book remark"));
    book.PageAt(0)->FindObject("X", 0, false)->AddRemark(vstring("x remark"));
    // A short C is read back with room for 750 coefficients.
    auto* c = dynamic_cast<BaseMatrix*>(book.PageAt(0)->CoefVector());
    ASSERT_NE(c, nullptr);
    c->Resize(1, 10, 0.0, true);
    ASSERT_TRUE(SaveWorkbookPages(book, path.string())) << FormatErrorMessage().optr();

    workIOFile file(DiskFileChannel::Open(path.string(), false, false), false);
    ASSERT_TRUE(file.ReadHeader());
    EXPECT_FALSE(file.LastSegment());
    EXPECT_EQ(file.Header().observations, 20);
    EXPECT_NE(file.Header().pageRecordIndex, 0);
    EXPECT_EQ(file.Header().activePage, 1);
    ASSERT_TRUE(file.ReadHeader());
    EXPECT_TRUE(file.LastSegment());
    EXPECT_EQ(file.Header().observations, 3);

    workbook* opened = CmdWfOpen(vstring(path.string().c_str()), true, vstring(), false, false);
    ASSERT_NE(opened, nullptr) << FormatErrorMessage().optr();
    ASSERT_EQ(opened->PageCount(), 2);
    EXPECT_STREQ(opened->CurrentPage()->Name(), "APAGE");
    workfile* q = opened->PageAt(0);
    EXPECT_STREQ(q->Name(), "QPAGE");
    EXPECT_EQ(q->ObsCount(), 20);
    auto* x = dynamic_cast<series*>(q->FindObject("X", 0, false));
    ASSERT_NE(x, nullptr);
    for (int obs = 0; obs < 20; ++obs) {
        if (obs == 3)
            EXPECT_TRUE(ISNA(x->ValueAt(obs)));
        else
            EXPECT_EQ(x->ValueAt(obs), 10.0 + obs) << obs;
    }
    const auto* xLabels = dynamic_cast<const nobLabel*>(x->Labels());
    ASSERT_NE(xLabels, nullptr);
    EXPECT_NE(std::string(xLabels->LabelText(true).optr()).find("x remark"), std::string::npos);
    const auto* bookLabels = dynamic_cast<const nobLabel*>(opened->Labels());
    ASSERT_NE(bookLabels, nullptr);
    EXPECT_NE(std::string(bookLabels->LabelText(true).optr()).find("book remark"), std::string::npos);
    auto* loadedC = dynamic_cast<BaseMatrix*>(q->CoefVector());
    ASSERT_NE(loadedC, nullptr);
    EXPECT_EQ(loadedC->GetElementCount(), 750);
    SetCurrentWorkfile(nullptr);
    delete opened;
}

TEST_F(WorkfileFileSaveTest, FailedWriteAtAnyStepLeavesTheOldOrTheNewFile)
{
    const fs::path path = m_folder / "safe.kwf";
    MakeBook(10);
    ASSERT_TRUE(CmdWfSave(*m_book, vstring(path.string().c_str()), nullptr, 0, true, false));
    const std::vector<char> oldBytes = FileBytes(path);
    // The new content: the bytes a save of the same workbook gives once its
    // first save has cleared its modified mark.
    MakeBook(20);
    const fs::path reference = m_folder / "reference.kwf";
    ASSERT_TRUE(CmdWfSave(*m_book, vstring(reference.string().c_str()), nullptr, 0, true, false));
    ASSERT_TRUE(CmdWfSave(*m_book, vstring(reference.string().c_str()), nullptr, 0, true, false));
    const std::vector<char> newBytes = FileBytes(reference);
    ASSERT_NE(oldBytes, newBytes);

    int failures = 0;
    for (int n = 1; n < 1000; ++n) {
        WriteBytes(path, oldBytes);
        ClearError();
        bool saved = false;
        {
            FailingWrites faults(n);
            saved = CmdWfSave(*m_book, vstring(path.string().c_str()), nullptr, 0, true, false);
            if (saved) {
                EXPECT_LT(faults.Steps(), n);
            }
        }
        const std::vector<char> onDisk = FileBytes(path);
        if (saved) {
            EXPECT_EQ(onDisk, newBytes) << "step " << n;
            break;
        }
        ++failures;
        EXPECT_EQ(ErrorCode(), kErrWritingFile) << "step " << n;
        EXPECT_EQ(onDisk, oldBytes) << "step " << n;
        // No temporary file is left behind.
        int files = 0;
        for (const auto& item : fs::directory_iterator(m_folder))
            files += item.path().filename().string().find(".saving-") != std::string::npos ? 1 : 0;
        EXPECT_EQ(files, 0) << "step " << n;
    }
    ClearError();
    // Writing the pages, flushing them to the disk and the rename are
    // separate steps, each of which was failed once.
    EXPECT_GE(failures, 3);
}

TEST_F(WorkfileFileSaveTest, BackupKeepsThePreviousContent)
{
    EXPECT_EQ(BackupPathOf("/d/x.kwf"), "/d/x.~wf");
    EXPECT_EQ(BackupPathOf("/d/x"), "/d/x.~");
    EXPECT_EQ(BackupPathOf("/d/x."), "/d/x.~");
    EXPECT_EQ(BackupPathOf("/d.e/x"), "/d.e/x.~");

    const fs::path path = m_folder / "kept.kwf";
    WriteBytes(path, {'o', 'l', 'd'});
    MakeBook(1);
    struct Writer {
        static bool Write(void* context, const std::string& target)
        {
            return SaveWorkbookPages(*static_cast<workbook*>(context), target);
        }
    };
    ASSERT_TRUE(SafeReplaceFile(path.string(), true, Writer::Write, m_book));
    EXPECT_EQ(FileBytes(m_folder / "kept.~wf"), (std::vector<char>{'o', 'l', 'd'}));
    EXPECT_GT(FileBytes(path).size(), 200u);
}

TEST_F(WorkfileFileSaveTest, EmptyWorkbookWritesNothing)
{
    workbook empty;
    const fs::path path = m_folder / "none.kwf";
    EXPECT_TRUE(SaveWorkbookPages(empty, path.string()));
    EXPECT_FALSE(fs::exists(path));
}

// Each damaged file of tests/data/malformed gives its error and no crash;
// nothing is left open or current.
TEST_F(WorkfileFileSaveTest, MalformedFixturesGiveTheirErrors)
{
    struct Case {
        const char* file;
        int error;
    };
    const Case cases[] = {
        {"not_a_workfile.kwf", 51},      {"newer_magic.kwf", 1094},         {"empty.kwf", 51},
        {"truncated_header.kwf", 51},    {"truncated_directory.kwf", 51},   {"truncated_body.kwf", 502},
        {"no_page_record.kwf", 51},      {"page_record_wrong_type.kwf", 51}, {"bad_directory_index.kwf", 504},
        {"unknown_record_type.kwf", 456}, {"too_many_observations.kwf", 412}, {"segment_loop.kwf", 51},
        {"huge_record_part.kwf", 512},   {"entry_past_end.kwf", 502},       {"negative_object_count.kwf", 51},
    };
    for (const Case& c : cases) {
        ClearError();
        const fs::path path = TestDataDir() / "malformed" / c.file;
        ASSERT_TRUE(fs::exists(path)) << c.file;
        workbook* opened = CmdWfOpen(vstring(path.string().c_str()), true, vstring(), false, false);
        EXPECT_EQ(ErrorCode(), c.error) << c.file << ": " << FormatErrorMessage().optr();
        if (c.error == 456) {
            // A partial load keeps the workbook, without the file's path, so
            // that a later save cannot overwrite what was not read.
            EXPECT_NE(opened, nullptr) << c.file;
            if (opened) {
                EXPECT_EQ(opened->Path().len(), 0) << c.file;
                EXPECT_TRUE(opened->IsModified());
            }
        } else {
            EXPECT_EQ(opened, nullptr) << c.file;
        }
        if (opened) {
            SetCurrentWorkfile(nullptr);
            delete opened;
        }
        EXPECT_EQ(CurrentWorkfile(), nullptr) << c.file;
    }
    ClearError();
}

// Answers every question with a fixed answer and keeps the texts asked.
class AnsweringHost : public UiHost {
public:
    explicit AnsweringHost(UiAnswer answer) : m_answer(answer) {}
    void ShowMessage(UiWindow*, const char*, const char*, MessageForm) override {}
    UiAnswer Ask(UiWindow*, const char*, const char* text, UiButtons, UiAnswer) override
    {
        asked.emplace_back(text);
        return m_answer;
    }
    void Beep() override {}
    void SetStatusText(const char*) override {}
    void ShowProgress(int, const char*) override {}
    void ClearStatusText() override {}
    bool PumpDuringWork() override { return false; }
    std::vector<std::string> asked;

private:
    UiAnswer m_answer;
};

TEST_F(WorkfileFileSaveTest, DamagedFileRollsBackToItsBackupWhenTheUserAgrees)
{
    const fs::path path = m_folder / "damaged.kwf";
    MakeBook(5);
    ASSERT_TRUE(SaveWorkbookPages(*m_book, path.string()));
    fs::copy_file(path, m_folder / "damaged.~wf");
    WriteBytes(path, std::vector<char>(300, 'z'));

    for (const UiAnswer answer : {UiAnswer::No, UiAnswer::Yes}) {
        AnsweringHost host(answer);
        const ScopedUiHost installed(&host);
        ClearError();
        workbook* opened = CmdWfOpen(vstring(path.string().c_str()), false, vstring(), false, true);
        ASSERT_EQ(host.asked.size(), 1u);
        EXPECT_EQ(host.asked[0].rfind("File does not meet .KWF workfile specification.\n\nRollback workfile", 0), 0u);
        // The backup was written a moment ago: today.
        EXPECT_NE(host.asked[0].find("\n\nSnapshot (damaged.~wf) was last saved today at "), std::string::npos)
            << host.asked[0];
        if (answer == UiAnswer::No) {
            EXPECT_EQ(opened, nullptr);
            EXPECT_EQ(ErrorCode(), 51);
            continue;
        }
        ASSERT_NE(opened, nullptr) << FormatErrorMessage().optr();
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(opened->PageCount(), 2);
        // The workbook keeps the requested path and stays modified, so that
        // a later save writes the damaged file anew.
        EXPECT_EQ(std::string(opened->Path().optr()), path.string());
        EXPECT_TRUE(opened->IsModified());
        CloseAllWorkfiles();
    }
    // A program is never asked: the error stands.
    AnsweringHost host(UiAnswer::Yes);
    const ScopedUiHost installed(&host);
    ClearError();
    EXPECT_EQ(CmdWfOpen(vstring(path.string().c_str()), true, vstring(), false, true), nullptr);
    EXPECT_EQ(ErrorCode(), 51);
    EXPECT_TRUE(host.asked.empty());
    ClearError();
}

// Writes fields most significant byte first, as the 1904-based machines
// stored their workfiles.
class BigEndianBytes {
public:
    void Int(int64_t v, int width)
    {
        for (int i = width - 1; i >= 0; --i)
            bytes.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
    }
    void Double(double v)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        Int(static_cast<int64_t>(bits), 8);
    }
    void Text(const char* text, size_t width)
    {
        const size_t n = std::strlen(text);
        bytes.insert(bytes.end(), text, text + n);
        bytes.insert(bytes.end(), width - n, '\0');
    }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, '\0'); }
    // An entry in its short (18) or long (26) form.
    void Entry(int type, int length, int dataLength, int64_t offset, bool longForm)
    {
        Int(type | (longForm ? 0x8000 : 0), 2);
        Int(length, 4);
        Int(dataLength, 4);
        Int(offset, longForm ? 8 : 4);
        Int(0, longForm ? 8 : 4);
    }
    std::vector<char> bytes;
};

TEST_F(WorkfileFileSaveTest, BigEndianWorkfileIsReadFieldByField)
{
    constexpr int kDirectory = 180;
    constexpr int kName = kDirectory + 30 + 70 + 360;
    constexpr int kRecord = kName + 7;
    constexpr int kRecordLength = 4 + 7 * 18 + 4;
    int day = 0;
    ASSERT_TRUE(YmdToDay(2000, 1, 1, false, day));

    BigEndianBytes b;
    b.Text(kPageMagic, 22);
    b.Zeros(10);
    b.Int(1, 1); // byte order: most significant first
    b.Int(0, 1);
    b.Int(8, 2);
    b.Int(1039, 2);
    b.Int(0, 4);  // labels offset
    b.Int(0, 4);  // labels length
    b.Int(53, 2); // object type
    b.Int(0, 1);  // active page
    b.Zeros(21);
    b.Entry(1, 468, 0, kDirectory, false);
    b.Zeros(24);
    b.Zeros(1);
    b.Int(0, 1);  // date order
    b.Int(1, 4);  // page record index
    b.Int(0, 4);  // update time
    b.Int(0, 2);  // annual
    b.Int(1, 2);
    b.Int(0, 2);
    b.Int(2000, 4);
    b.Int(0, 4);
    b.Int(0, 4);
    b.Int(12, 4); // observations
    b.Int(0, 4);  // no next segment
    b.Double(day);
    b.Int(1, 2); // unit: year
    b.Int(1, 2);
    b.Zeros(20);
    ASSERT_EQ(b.bytes.size(), 180u);

    b.Int(1, 4);
    b.Int(1, 4);
    b.Int(430, 2);
    b.Zeros(2 + 18);
    b.Entry(4, kRecordLength, 0, kRecord, false);
    b.Zeros(30 + 2 + 4 + 4 + 2 + 4 + 1 + 1 + 4);
    b.Zeros(12);
    b.Entry(4, kRecordLength, 0, kRecord, true);
    b.Zeros(8 + 8 + 306);
    ASSERT_EQ(b.bytes.size(), static_cast<size_t>(kName));
    b.Text("BEPAGE", 7);

    b.Int(0, 4); // no objects
    b.Zeros(18); // range
    b.Zeros(18); // file name
    b.Zeros(18); // workbook labels
    b.Entry(3, 7, 7, kName, false);
    b.Zeros(18 * 3); // sample, structure, display columns
    b.Int(0, 4);
    ASSERT_EQ(b.bytes.size(), static_cast<size_t>(kRecord + kRecordLength));

    const fs::path path = m_folder / "bigendian.kwf";
    WriteBytes(path, b.bytes);
    workbook* opened = CmdWfOpen(vstring(path.string().c_str()), true, vstring(), false, false);
    ASSERT_NE(opened, nullptr) << FormatErrorMessage().optr();
    ASSERT_EQ(opened->PageCount(), 1);
    workfile* page = opened->PageAt(0);
    EXPECT_STREQ(page->Name(), "BEPAGE");
    EXPECT_EQ(page->ObsCount(), 12);
    ASSERT_NE(page->BaseDates(), nullptr);
    EXPECT_EQ(page->BaseDates()->freq, kFreqAnnual);
    DateTimeVal first;
    page->BaseDates()->DateOfObs(first, 0);
    EXPECT_EQ(first.day, day);
    SetCurrentWorkfile(nullptr);
    delete opened;
}

// Every base object type stored in a page comes back bit for bit: the
// values of the matrix family (NA, signed zero and extremes included), the
// scalar and the string.
TEST_F(WorkfileFileSaveTest, BaseObjectsComeBackBitForBit)
{
    workbook& book = MakeBook(0);
    workfile* page = book.PageAt(0);
    const double special[] = {dNA, -0.0, 1e-300, -1.7976931348623157e308, 0.1, 1e-37 * 1.0000001, 42};
    struct Stored {
        const char* name;
        BaseMatrix* matrix;
    };
    auto* m = new Matrix(3, 3, true);
    auto* v = new Vector(5, 0, true);
    auto* t = new TriangularMatrix(3);
    const Stored matrices[] = {{"M", m}, {"V", v}, {"T", t}};
    for (const Stored& stored : matrices) {
        stored.matrix->SetNameRaw(stored.name);
        for (int i = 0; i < stored.matrix->GetElementCount(); ++i)
            stored.matrix->Values()[i] = special[i % 7] + (i >= 7 ? i : 0);
        ASSERT_TRUE(page->AddObject(*stored.matrix)) << stored.name;
    }
    auto* scalar = new Scalar(-2.5e-7);
    scalar->SetNameRaw("SC");
    ASSERT_TRUE(page->AddObject(*scalar));
    auto* text = new StringObj(vstring("a string\twith a tab"));
    text->SetNameRaw("STR");
    ASSERT_TRUE(page->AddObject(*text));

    const fs::path path = m_folder / "types.kwf";
    ASSERT_TRUE(SaveWorkbookPages(book, path.string())) << FormatErrorMessage().optr();
    workbook* opened = CmdWfOpen(vstring(path.string().c_str()), true, vstring(), false, false);
    ASSERT_NE(opened, nullptr) << FormatErrorMessage().optr();
    workfile* back = opened->PageAt(0);
    for (const Stored& stored : matrices) {
        auto* loaded = dynamic_cast<BaseMatrix*>(back->FindObject(stored.name, 0, false));
        ASSERT_NE(loaded, nullptr) << stored.name;
        EXPECT_EQ(loaded->TypeCode(), stored.matrix->TypeCode()) << stored.name;
        EXPECT_EQ(loaded->RowCount(), stored.matrix->RowCount()) << stored.name;
        EXPECT_EQ(loaded->ColumnCount(), stored.matrix->ColumnCount()) << stored.name;
        ASSERT_EQ(loaded->GetElementCount(), stored.matrix->GetElementCount()) << stored.name;
        EXPECT_EQ(std::memcmp(loaded->Values(), stored.matrix->Values(),
                              sizeof(double) * static_cast<size_t>(loaded->GetElementCount())),
                  0)
            << stored.name;
    }
    auto* scalarBack = dynamic_cast<Scalar*>(back->FindObject("SC", 0, false));
    ASSERT_NE(scalarBack, nullptr);
    EXPECT_EQ(scalarBack->Value(), -2.5e-7);
    auto* textBack = dynamic_cast<StringObj*>(back->FindObject("STR", 0, false));
    ASSERT_NE(textBack, nullptr);
    EXPECT_STREQ(textBack->Text().optr(), "a string\twith a tab");
    SetCurrentWorkfile(nullptr);
    delete opened;
}

// A user break while the objects are stored ends the save as a failure;
// the old file stays.
TEST_F(WorkfileFileSaveTest, UserBreakDuringSaveKeepsTheOldFile)
{
    class BreakingHost : public AnsweringHost {
    public:
        BreakingHost() : AnsweringHost(UiAnswer::Yes) {}
        bool PumpDuringWork() override { return ++pumps == 2; }
        int pumps = 0;
    } host;
    const fs::path path = m_folder / "break.kwf";
    WriteBytes(path, {'o', 'l', 'd'});
    MakeBook(3);
    const int mayShow = CurrentThreadState().mayShowErrors;
    CurrentThreadState().mayShowErrors = 1;
    {
        const ScopedUiHost installed(&host);
        EXPECT_FALSE(CmdWfSave(*m_book, vstring(path.string().c_str()), nullptr, 0, false, false));
    }
    CurrentThreadState().mayShowErrors = mayShow;
    EXPECT_EQ(ErrorCode(), kErrUserBreak);
    EXPECT_EQ(host.pumps, 2);
    EXPECT_EQ(FileBytes(path), (std::vector<char>{'o', 'l', 'd'}));
    ClearError();
}

} // namespace
