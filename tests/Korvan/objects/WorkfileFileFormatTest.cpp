// The bytes of a workfile file: object entries in their two forms, headers
// in their two forms, the directory, the magic texts, the display code
// permutation, and the record buffer's capacity and read limits.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "Matrix.h"
#include "ObjectLabels.h"
#include "WorkfileChannel.h"
#include "WorkfileFields.h"
#include "WorkfileFormat.h"
#include "WorkfileRecordBuffer.h"

namespace {

constexpr int64_t k4GiB = int64_t{1} << 32;

TEST(WorkfileFileFormatTest, EntryFormFollowsTheModeAndTheOffsets)
{
    struct Case {
        int64_t offset;
        int64_t link;
        int mode;
        int bytes;
    };
    const Case cases[] = {
        {100, 0, kEntryModeAuto, 18},      {k4GiB - 1, 0, kEntryModeAuto, 18}, {k4GiB, 0, kEntryModeAuto, 26},
        {100, k4GiB + 5, kEntryModeAuto, 26}, {100, 0, kEntryModeLong, 26},  {k4GiB + 7, 0, kEntryModeShort, 18},
    };
    for (const Case& c : cases) {
        DirectoryEntry entry;
        entry.recordType = 11;
        entry.totalLength = 822;
        entry.trailingLength = 800;
        entry.offset = c.offset;
        entry.link = c.link;
        unsigned char bytes[kLongEntryBytes] = {};
        ASSERT_EQ(EncodeEntry(entry, c.mode, bytes), c.bytes) << c.offset << " mode " << c.mode;
        EXPECT_EQ((bytes[1] & 0x80) != 0, c.bytes == 26);
        DirectoryEntry back;
        ASSERT_EQ(DecodeEntry(bytes, kLongEntryBytes, false, back), c.bytes);
        EXPECT_EQ(back.recordType, 11);
        EXPECT_EQ(back.totalLength, 822);
        EXPECT_EQ(back.trailingLength, 800);
        // The short form keeps the low 32 bits only.
        const int64_t mask = c.bytes == 18 ? 0xFFFFFFFFLL : -1;
        EXPECT_EQ(back.offset, c.offset & mask);
        EXPECT_EQ(back.link, c.link & mask);
    }
}

TEST(WorkfileFileFormatTest, BigEndianEntryIsReversedFieldByField)
{
    const unsigned char bytes[18] = {0, 11, 0, 0, 3, 0x36, 0, 0, 3, 0x20, 0, 0, 0, 0xB4, 0, 0, 0, 0};
    DirectoryEntry entry;
    ASSERT_EQ(DecodeEntry(bytes, 18, true, entry), 18);
    EXPECT_EQ(entry.recordType, 11);
    EXPECT_EQ(entry.totalLength, 822);
    EXPECT_EQ(entry.trailingLength, 800);
    EXPECT_EQ(entry.offset, 180);
    EXPECT_EQ(entry.link, 0);
}

TEST(WorkfileFileFormatTest, HeaderIs180BytesShortAnd196Long)
{
    FileHeader header;
    std::memcpy(header.magic, kPageMagic, std::strlen(kPageMagic));
    header.directory.recordType = kDirectoryRecordType;
    header.directory.offset = 196;
    header.directory.totalLength = 468;
    header.observations = 40;
    header.pageRecordIndex = 3;
    header.activePage = 2;
    header.labelsOffset = 5000;
    header.labelsLength = 12;
    header.nextSegment = 9000;
    std::vector<unsigned char> bytes = EncodeHeader(header);
    ASSERT_EQ(bytes.size(), 180u);
    EXPECT_EQ(bytes[32], 0);
    EXPECT_EQ(bytes[48], 2);
    int16_t major = 0;
    std::memcpy(&major, bytes.data() + 34, 2);
    EXPECT_EQ(major, 8);

    FileHeader back;
    ASSERT_TRUE(DecodeHeader(bytes.data(), static_cast<int>(bytes.size()), back));
    EXPECT_EQ(back.Version(), 801039);
    EXPECT_EQ(back.directory.offset, 196);
    EXPECT_EQ(back.observations, 40);
    EXPECT_EQ(back.pageRecordIndex, 3);
    EXPECT_EQ(back.labelsOffset, 5000);
    EXPECT_EQ(back.nextSegment, 9000);
    EXPECT_FALSE(back.longForm);

    header.longForm = true;
    header.nextSegment = k4GiB + 10;
    bytes = EncodeHeader(header);
    ASSERT_EQ(bytes.size(), 196u);
    std::memcpy(&major, bytes.data() + 34, 2);
    EXPECT_EQ(static_cast<uint16_t>(major), 0x8008);
    ASSERT_TRUE(DecodeHeader(bytes.data(), static_cast<int>(bytes.size()), back));
    EXPECT_TRUE(back.longForm);
    EXPECT_EQ(back.Version(), 801039);
    EXPECT_EQ(back.nextSegment, k4GiB + 10);
    EXPECT_EQ(back.directory.offset, 196);
}

TEST(WorkfileFileFormatTest, MagicTextsAreJudgedByTheirFirstTenCharacters)
{
    struct Case {
        const char* text;
        int code;
    };
    const Case cases[] = {
        {"New Quorelix Workfile", 0}, {"Korvan File", 0},        {"Korvan File V01", 0},
        {"Korvan File V02", 1094},    {"Korvan FileX", 1094},    {"Korvan Fil", 1094},
        {"Korvan Fi", 51},            {"New Quorelix Workfil", 51}, {"", 51},
    };
    for (const Case& c : cases) {
        char magic[kMagicBytes] = {};
        std::memcpy(magic, c.text, std::strlen(c.text));
        EXPECT_EQ(JudgeMagic(magic), c.code) << c.text;
    }
}

TEST(WorkfileFileFormatTest, DirectoryOfFiveSlotsTakes2180BytesAndRecords2188)
{
    ObjectDirectory directory;
    directory.Reset(1, 5);
    directory.slots[0].entry = DirectoryEntry{11, 822, 800, 400, 0};
    directory.slots[0].longName = std::string(25, 'A') + "LONG";
    directory.slots[0].shortName = directory.slots[0].longName.substr(0, kShortNameMax);
    directory.slots[0].displayCode = static_cast<int16_t>(5 << 8 | 3);
    directory.slots[0].view = 7;
    directory.slots[0].labelsReference = k4GiB + 3;
    const std::vector<unsigned char> bytes = EncodeDirectory(directory);
    EXPECT_EQ(bytes.size(), 2180u);
    EXPECT_EQ(directory.RecordedLength(), 2188);

    int32_t first = 0;
    int32_t last = 0;
    int16_t entrySize = 0;
    ASSERT_TRUE(DecodeDirectoryHead(bytes.data(), false, first, last, entrySize));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(entrySize, 430);
    // The stored display code carries the permuted value 23 in bits 8-12.
    int16_t stored = 0;
    std::memcpy(&stored, bytes.data() + 30 + 48, 2);
    EXPECT_EQ((stored >> 8) & 0x1F, 23);

    struct Case {
        int version;
        bool longNames;
        int64_t labels;
    };
    for (const Case c : {Case{801039, true, k4GiB + 3}, Case{800900, false, 3}, Case{800461, false, 3}}) {
        ObjectDirectory back;
        back.Reset(1, 5);
        back.entrySize = entrySize;
        ClearError();
        ASSERT_TRUE(DecodeDirectorySlots(bytes.data() + 30, static_cast<int64_t>(bytes.size()) - 30, false, c.version,
                                         back));
        const NobEntry& slot = back.slots[0];
        EXPECT_EQ(slot.shortName, std::string(24, 'A'));
        EXPECT_EQ(slot.longName, c.longNames ? directory.slots[0].longName : slot.shortName) << c.version;
        EXPECT_EQ(slot.displayCode, directory.slots[0].displayCode);
        EXPECT_EQ(slot.labelsReference, c.labels) << c.version;
        EXPECT_EQ(slot.view, c.version > 800461 ? 7 : 0) << c.version;
        EXPECT_EQ(slot.entry.offset, 400);
        EXPECT_TRUE(slot.NameMatches("aaaaaaaaaaaaaaaaaaaaaaaa"));
    }
}

TEST(WorkfileFileFormatTest, DisplayCodePermutationIsInvertedOnReading)
{
    const int pairs[][2] = {{5, 23}, {6, 5}, {7, 8}, {8, 6}, {23, 7}, {4, 4}, {31, 31}};
    for (const auto& pair : pairs) {
        const auto code = static_cast<int16_t>(0x6003 | pair[0] << 8);
        const int16_t stored = StoredDisplayCode(code);
        EXPECT_EQ((stored >> 8) & 0x1F, pair[1]) << pair[0];
        EXPECT_EQ(stored & ~0x1F00, code & ~0x1F00);
        EXPECT_EQ(MemoryDisplayCode(stored), code);
    }
}

TEST(WorkfileFileFormatTest, BufferTakesExactlyItsCapacity)
{
    ClearError();
    workIOFile file;
    diskBuffer buffer(file, 13, 6);
    buffer.WriteInt32(1);
    buffer.WriteInt16(2);
    EXPECT_EQ(ErrorCode(), 0);
    buffer.WriteU8(3);
    EXPECT_EQ(ErrorCode(), kErrRecordOverflow);
    EXPECT_EQ(std::string(CurrentError().suffix.optr()),
              "-  (7-6-1)   obType: 13\n\nPlease report this error message to Ostrev");
    ClearError();

    DirectoryEntry entry;
    const double data[2] = {1.5, 2.5};
    EXPECT_EQ(buffer.FlushWith(entry, data, sizeof data), 22);
    EXPECT_EQ(entry.totalLength, 22);
    EXPECT_EQ(entry.trailingLength, 16);

    diskBuffer reader(file, entry);
    EXPECT_EQ(reader.Remaining(), 6);
    EXPECT_EQ(reader.ReadInt32(), 1);
    int16_t peeked = 0;
    EXPECT_TRUE(reader.Peek(&peeked, 2, 0));
    EXPECT_EQ(peeked, 2);
    EXPECT_FALSE(reader.Peek(&peeked, 2, 1));
    EXPECT_EQ(ErrorCode(), kErrRecordShort);
    ClearError();
    EXPECT_EQ(reader.ReadInt16(), 2);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(reader.ReadU8(), 0);
    EXPECT_EQ(ErrorCode(), kErrRecordShort);
    ClearError();
}

TEST(WorkfileFileFormatTest, RecordPartAbove200MillionBytesIsRefused)
{
    ClearError();
    workIOFile file;
    DirectoryEntry entry{11, kMaxRecordPartBytes + 1 + 8, 8, 0, 0};
    diskBuffer tooLarge(file, entry);
    EXPECT_EQ(ErrorCode(), kErrRecordTooLarge);
    ClearError();
    // At the limit the size is accepted and the read then finds the file
    // too short.
    entry.totalLength = kMaxRecordPartBytes + 8;
    diskBuffer atLimit(file, entry);
    EXPECT_EQ(ErrorCode(), kErrRecordShort);
    ClearError();
}

TEST(WorkfileFileFormatTest, StringFieldsAndLongEntriesInsideARecord)
{
    ClearError();
    workIOFile file;
    diskBuffer buffer(file, 65, 100);
    const vstring empty;
    const vstring one("x");
    WriteStringField(buffer, &empty);
    WriteStringField(buffer, &one);
    WriteStringField(buffer, nullptr);
    DirectoryEntry far{3, 10, 10, k4GiB + 1, 0};
    buffer.WriteEntry(far);
    EXPECT_EQ(buffer.Position(), 18 * 3 + 26);
    EXPECT_EQ(file.Size(), 2); // only the one-character string has a body
    DirectoryEntry entry;
    buffer.Flush(entry);

    diskBuffer reader(file, entry);
    const DirectoryEntry emptyEntry = reader.ReadEntry();
    EXPECT_EQ(emptyEntry.recordType, 3);
    EXPECT_EQ(emptyEntry.totalLength, 0);
    EXPECT_EQ(emptyEntry.offset, 0);
    const DirectoryEntry oneEntry = reader.ReadEntry();
    EXPECT_EQ(oneEntry.totalLength, 2);
    EXPECT_EQ(std::string(ReadTextBody(file, oneEntry).optr()), "x");
    EXPECT_TRUE(reader.ReadEntry().IsZero());
    EXPECT_EQ(reader.ReadEntry().offset, k4GiB + 1);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(WorkfileFileFormatTest, BigEndianFieldsAndTimeStamps)
{
    ClearError();
    workIOFile file(true);
    const unsigned char body[] = {0x12, 0x34, 0, 0, 0, 1, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    file.Write(body, sizeof body);
    diskBuffer reader(file, DirectoryEntry{5, sizeof body, 0, 0, 0});
    EXPECT_EQ(reader.ReadInt16(), 0x1234);
    EXPECT_EQ(reader.ReadInt32(), 1);
    EXPECT_EQ(reader.ReadDouble(), 1.5);
    EXPECT_EQ(reader.ReadTimeStamp(), static_cast<int32_t>(kBigEndianTimeShift));
    EXPECT_EQ(ErrorCode(), 0);
}

// A file of more than 4 GiB without the disk space: writes are kept as
// pieces, the space between them reads as zeros.
class SparseChannel : public WorkfileChannel {
public:
    struct Store {
        std::vector<std::pair<int64_t, std::vector<unsigned char>>> pieces;
        int64_t size = 0;
    };
    explicit SparseChannel(std::shared_ptr<Store> store) : m_store(std::move(store)) {}
    int64_t Size() const override { return m_store->size; }
    bool Append(const void* data, int64_t n) override { return WriteAt(m_store->size, data, n); }
    bool WriteAt(int64_t offset, const void* data, int64_t n) override
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_store->pieces.emplace_back(offset, std::vector<unsigned char>(bytes, bytes + n));
        m_store->size = std::max(m_store->size, offset + n);
        return true;
    }
    bool ReadAt(int64_t offset, int64_t n, void* destination) override
    {
        if (offset < 0 || n < 0 || offset + n > m_store->size)
            return false;
        auto* out = static_cast<unsigned char*>(destination);
        std::memset(out, 0, static_cast<size_t>(n));
        for (const auto& [at, bytes] : m_store->pieces) {
            const int64_t from = std::max(at, offset);
            const int64_t to = std::min(at + static_cast<int64_t>(bytes.size()), offset + n);
            if (from < to)
                std::memcpy(out + (from - offset), bytes.data() + (from - at), static_cast<size_t>(to - from));
        }
        return true;
    }
    void Skip(int64_t n) { m_store->size += n; }

private:
    std::shared_ptr<Store> m_store;
};

TEST(WorkfileFileFormatTest, BodiesPast4GiBUseLongEntriesAndHeaders)
{
    ClearError();
    auto store = std::make_shared<SparseChannel::Store>();
    auto channel = std::make_unique<SparseChannel>(store);
    SparseChannel* sparse = channel.get();
    int index = 0;
    {
        workIOFile file(std::move(channel), false);
        file.SetLastSegment(false);
        ASSERT_TRUE(file.WriteHeader(3));
        sparse->Skip(k4GiB);
        Matrix m(2, 3, true);
        m.SetNameRaw("FAR");
        for (int i = 0; i < 6; ++i)
            m.Values()[i] = 0.5 + i;
        index = file.StoreObject(m);
        ASSERT_EQ(index, 1) << FormatErrorMessage().optr();
        ASSERT_TRUE(file.Finish());
        file.SetLastSegment(true);
        ASSERT_TRUE(file.WriteHeader(2));
        ASSERT_TRUE(file.Finish());
    }

    workIOFile reader(std::make_unique<SparseChannel>(store), false);
    ASSERT_TRUE(reader.ReadHeader());
    // The next segment lies past 4 GiB: the header is long (bit 15 of the
    // major version set).
    unsigned char major[2] = {};
    ASSERT_TRUE(reader.ReadAt(34, 2, major));
    EXPECT_EQ(major[1] & 0x80, 0x80);
    EXPECT_TRUE(reader.Header().longForm);
    EXPECT_EQ(reader.Version(), 801039);
    EXPECT_GT(reader.Header().nextSegment, k4GiB);
    const NobEntry* entry = reader.EntryAtIndex(index);
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry->entry.offset, k4GiB);
    EXPECT_GT(entry->extrasOffset, k4GiB);
    std::unique_ptr<nobject> loaded(reader.LoadObjectAt(index));
    ASSERT_NE(loaded, nullptr) << FormatErrorMessage().optr();
    EXPECT_STREQ(loaded->Name(), "FAR");
    auto* far = dynamic_cast<Matrix*>(loaded.get());
    ASSERT_NE(far, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(far->Values()[i], 0.5 + i);
    ASSERT_TRUE(reader.ReadHeader());
    EXPECT_TRUE(reader.LastSegment());
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(WorkfileFileFormatTest, BigEndianHeaderIsReversedFieldByField)
{
    std::vector<unsigned char> bytes(kShortHeaderBytes, 0);
    std::memcpy(bytes.data(), kPageMagic, std::strlen(kPageMagic));
    bytes[32] = 1;
    const auto put16 = [&](int at, int v) {
        bytes[at] = static_cast<unsigned char>(v >> 8);
        bytes[at + 1] = static_cast<unsigned char>(v);
    };
    const auto put32 = [&](int at, int64_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    put16(34, 8);
    put16(36, 1039);
    put16(70, 1);         // directory entry type
    put32(70 + 10, 4000); // its offset
    put32(114, 3);        // page record index
    put32(140, 25);       // observations
    put32(144, 9000);     // next segment
    FileHeader header;
    ASSERT_TRUE(DecodeHeader(bytes.data(), static_cast<int>(bytes.size()), header));
    EXPECT_EQ(header.byteOrder, 1);
    EXPECT_EQ(header.Version(), 801039);
    EXPECT_EQ(header.directory.recordType, 1);
    EXPECT_EQ(header.directory.offset, 4000);
    EXPECT_EQ(header.pageRecordIndex, 3);
    EXPECT_EQ(header.observations, 25);
    EXPECT_EQ(header.nextSegment, 9000);
}

TEST(WorkfileFileFormatTest, SingleObjectFileCarriesTheEntryInItsHeader)
{
    ClearError();
    workIOFile file;
    Matrix m(2, 2, true);
    m.SetNameRaw("ALONE");
    m.AddRemark(vstring("kept with the object"));
    for (int i = 0; i < 4; ++i)
        m.Values()[i] = i - 1.5;
    file.SetHandedObject(&m);
    ASSERT_TRUE(file.WriteHeader(1, true));
    ASSERT_EQ(file.StoreObject(m), 1);
    ASSERT_TRUE(file.Finish());
    EXPECT_STREQ(reinterpret_cast<const char*>(file.Bytes().data()), "Korvan File");
    EXPECT_EQ(file.Bytes()[33], 1);

    workIOFile reader;
    reader.Bytes() = file.Bytes();
    ASSERT_TRUE(reader.ReadHeader());
    EXPECT_TRUE(reader.SingleObject());
    EXPECT_EQ(reader.Header().objectType, m.TypeCode());
    EXPECT_GT(reader.Header().labelsLength, 0);
    std::unique_ptr<nobject> loaded(reader.LoadObjectAt(1));
    ASSERT_NE(loaded, nullptr) << FormatErrorMessage().optr();
    EXPECT_STREQ(loaded->Name(), "ALONE");
    const auto* labels = dynamic_cast<const nobLabel*>(loaded->Labels());
    ASSERT_NE(labels, nullptr);
    EXPECT_NE(std::string(labels->LabelText(true).optr()).find("kept with the object"), std::string::npos);
    auto* back = dynamic_cast<Matrix*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Values()[3], 1.5);
}

} // namespace
