// The plain field helpers of workfile records and channels: the 50-byte
// font record, big-endian values and number texts on a channel, and the
// number-or-NA reading of text files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "WorkfileChannel.h"
#include "WorkfileFields.h"
#include "WorkfileRecordBuffer.h"
#include "krvcommon.h"

namespace {

TEST(WorkfileFileHelpersTest, FontRecordTakesFiftyBytesInFieldOrder)
{
    ClearError();
    StoredFont font;
    font.height = -13;
    font.width = 7;
    font.escapement = 900;
    font.orientation = -900;
    font.weight = 700;
    font.italic = 1;
    font.underline = 2;
    font.strikeOut = 3;
    font.charSet = 4;
    font.outPrecision = 5;
    font.clipPrecision = 6;
    font.quality = 7;
    font.pitchAndFamily = 8;
    // A face of 32 characters loses its last one to the terminating NUL.
    std::memset(font.face, 'F', sizeof font.face);

    workIOFile file;
    diskBuffer buffer(file, 13, kFontRecordBytes);
    WriteFontRecord(buffer, font);
    ASSERT_EQ(ErrorCode(), 0);
    DirectoryEntry entry;
    buffer.Flush(entry);
    const std::vector<unsigned char>& bytes = file.Bytes();
    ASSERT_EQ(bytes.size(), static_cast<size_t>(kFontRecordBytes));
    const unsigned char head[18] = {0xF3, 0xFF, 7, 0, 0x84, 3, 0x7C, 0xFC, 0xBC, 2, 1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    EXPECT_EQ(bytes[18 + 30], 'F');
    EXPECT_EQ(bytes[18 + 31], 0);

    diskBuffer reader(file, entry);
    StoredFont back;
    ReadFontRecord(reader, back);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(back.height, -13);
    EXPECT_EQ(back.orientation, -900);
    EXPECT_EQ(back.weight, 700);
    EXPECT_EQ(back.pitchAndFamily, 8);
    EXPECT_EQ(std::strlen(back.face), 31u);
    // One byte short of a font record is error 502.
    diskBuffer shortReader(file, DirectoryEntry{13, kFontRecordBytes - 1, 0, 0, 0});
    ReadFontRecord(shortReader, back);
    EXPECT_EQ(ErrorCode(), kErrRecordShort);
    ClearError();
}

TEST(WorkfileFileHelpersTest, BigEndianValuesAndNumberText)
{
    MemoryChannel channel;
    ASSERT_TRUE(WriteInt16BE(channel, -2));
    ASSERT_TRUE(WriteInt32BE(channel, 0x01020304));
    ASSERT_TRUE(WriteFloatBE(channel, 0.1f));
    ASSERT_TRUE(WriteDoubleText(channel, 0.1));
    ASSERT_TRUE(WriteDoubleText(channel, -1e300));
    const std::vector<unsigned char> expected = {0xFF, 0xFE, 1, 2, 3, 4, 0x3D, 0xCC, 0xCC, 0xCD};
    const std::vector<unsigned char>& bytes = *channel.Memory();
    ASSERT_GE(bytes.size(), expected.size());
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 10), expected);
    EXPECT_EQ(std::string(bytes.begin() + 10, bytes.end()), "0.1-1e+300");
}

TEST(WorkfileFileHelpersTest, NumberOrNaFromText)
{
    struct Case {
        const char* text;
        bool read;
        double value; // NaN for NA
    };
    const Case cases[] = {
        {"1.5", true, 1.5},   {"  -2e3 rest", true, -2000}, {"NA", true, dNA},  {"na", true, dNA},
        {"value: nA", true, dNA}, {"N A", false, 0},        {"", false, 0},     {"abc", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double out = 7;
        EXPECT_EQ(ParseNumberOrNA(c.text, out), c.read);
        if (!c.read) {
            EXPECT_EQ(out, 7);
        } else if (ISNA(c.value)) {
            EXPECT_TRUE(ISNA(out));
        } else {
            EXPECT_EQ(out, c.value);
        }
    }
}

} // namespace
