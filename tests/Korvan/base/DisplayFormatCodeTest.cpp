// Display format codes: format texts to codes and back, codes to number
// format records, and the cell display format record.
#include "DisplayFormatCode.h"

#include <string>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "NumberFormatEngine.h"

namespace {

class DisplayFormatCodeTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

constexpr DisplayFormatCode kUntouched = 0x1234;

TEST_F(DisplayFormatCodeTest, FormatTextsGiveCodesOrErrors)
{
    const struct {
        const char* text;
        DisplayFormatCode code;
        int error;
    } cases[] = {
        {"f.2", 0x32, 0},
        {"\"f.2\"", 0x32, 0},
        {"F.2", 0x32, 0},
        {"ft..2", 0x3032, 0},
        {"p.1%", 0x8051, 0},
        {"e.15", 0x4F, 0},
        {"e.20", 0x4F, 0},
        {"g", 0x2F, 0},
        {"f+(.2)", 0x4832, 0},
        {"y.9", 0x19, 0},
        {"r.3", 0x63, 0},
        // Pad widths are refused and leave the code; no kind letter keeps
        // the digits and flags with kind 0.
        {"f12.2", kUntouched, kErrFormatPadWidth},
        {"t.2", 0x1002, kErrIncompleteFormat},
        {".3", 0x0003, kErrIncompleteFormat},
        {"b.2", 0x0002, kErrIncompleteFormat},
        {"h.2", 0x0002, kErrIncompleteFormat},
        // Date format words.
        {"YYYY:Q", 0x74, 0},
        {"YY:Q", 0x174, 0},
        {"Mon dd YYYY", 0x84, 0},
        {"dd Mon YY", 0x2184, 0},
        {"YYYYMMdd", 0x83, 0},
        {"ddMMYY HH:MI:SS.SSS", 0x2195, 0},
        {"YYYYMMDD HH:MI", 0x96, 0},
        {"hm:MI am", 0xA6, 0},
        // Neither a number format nor a known date word.
        {"dd/mm/YYYY", kUntouched, 0},
        {"mon dd yyyy", kUntouched, 0},
        {"hello", kUntouched, 0},
        {"", 0x000F, kErrIncompleteFormat},
    };
    for (const auto& c : cases) {
        ClearError();
        DisplayFormatCode code = kUntouched;
        EXPECT_EQ(&ParseDisplayFormatCode(code, c.text), &code);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
        if (c.error == kErrIncompleteFormat) {
            EXPECT_STREQ(CurrentError().prefix.optr(), "Incomplete format specified");
        }
    }
}

TEST_F(DisplayFormatCodeTest, CodesGiveTheirFormatTexts)
{
    const struct {
        DisplayFormatCode code;
        const char* text;
    } cases[] = {
        {0x3032, "ft..2"},
        {0x4832, "f+(.2)"},
        {0x8051, "p.1%"},
        {0x0007, ".7"},
        {0x0084, "Mon dd YYYY"},
        {0x2184, "dd Mon YY"},
        {0x0174, "YY:Q"},
        {0x0170, "WF"},
        {0x007A, "Mon-YYYY"},
        {0x007B, ""},
        {0x2092, "ddmmYYYY HH:MI:SS.SSS"},
        {0x2097, "YYYYMMDD HH:MI:SS"},
        {0x0198, "YYMMDD HH:MI:SS.SSS"},
        {0x0099, ""},
        {0x21A3, "HH:MI"},
        {0x00A8, "hm:MI:SS.SSS am"},
        {0x00B0, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(DisplayCodeFormatText(c.code).optr(), c.text) << std::hex << c.code;
}

// Every numeric code with a kind reads back from its text (but general with
// no digits: "g.0" is no number format); every date word reads back to a
// code with the same word.
TEST_F(DisplayFormatCodeTest, FormatTextsRoundTrip)
{
    const DisplayFormatCode flagBits[] = {kDisplaySign, kDisplayThousands, kDisplayDecimalComma, kDisplayParentheses,
                                          kDisplayPercent};
    for (DisplayFormatCode kind = kDisplayColumn; kind <= kDisplayFraction; kind += 0x10)
        for (int mask = 0; mask < 32; ++mask)
            for (int digits = 0; digits <= 15; ++digits) {
                if (kind == kDisplayGeneral && digits == 0)
                    continue;
                auto code = static_cast<DisplayFormatCode>(kind | digits);
                for (int b = 0; b < 5; ++b)
                    if (mask & (1 << b))
                        code |= flagBits[b];
                const std::string text = DisplayCodeFormatText(code).optr();
                DisplayFormatCode back = 0;
                ParseDisplayFormatCode(back, text.c_str());
                ASSERT_EQ(ErrorCode(), 0) << text;
                ASSERT_EQ(back, code) << text;
            }
    for (DisplayFormatCode kind = kDisplayPeriod; kind <= kDisplayTimeOfDay; kind += 0x10)
        for (const DisplayFormatCode flags : {0, 0x100, 0x2000, 0x2100})
            for (int digits = 0; digits <= 15; ++digits) {
                const auto code = static_cast<DisplayFormatCode>(kind | flags | digits);
                const std::string text = DisplayCodeFormatText(code).optr();
                if (text.empty())
                    continue;
                DisplayFormatCode back = kUntouched;
                ParseDisplayFormatCode(back, text.c_str());
                EXPECT_EQ(DisplayCodeKind(back), kind) << text;
                EXPECT_EQ(DisplayCodeFormatText(back).optr(), text);
            }
}

TEST_F(DisplayFormatCodeTest, NumericCodesBecomeEngineRecords)
{
    NumberFormatSpec spec;
    DisplayCodeToSpec(0x4832, spec);
    EXPECT_EQ(spec.kind, 'F');
    EXPECT_EQ(spec.width, 0);
    EXPECT_EQ(spec.decimals, 2);
    EXPECT_EQ(spec.flags, uint32_t{kNumBlankSign | kNumParentheses | kNumSign});
    DisplayCodeToSpec(0xB053, spec);
    EXPECT_EQ(spec.kind, 'P');
    EXPECT_EQ(spec.flags, uint32_t{kNumBlankSign | kNumThousands | kNumDecimalComma | kNumPercent});
    // The engine shows what the code says.
    char out[32];
    int written = 0;
    DisplayCodeToSpec(0x1032, spec);
    ASSERT_EQ(FormatNumber(-1234.5, spec, out, 31, nullptr, &written), kFormatOk);
    EXPECT_EQ(std::string(out, written), "-1,234.50");
    // Date kinds: j and i for periods and dates, the letter kept otherwise.
    const struct {
        DisplayFormatCode code;
        char kind;
    } dates[] = {{0x74, 'j'}, {0x2184, 'i'}, {0x93, 'x'}, {0xA1, 'x'}};
    for (const auto& d : dates) {
        spec.kind = 'x';
        DisplayCodeToSpec(d.code, spec);
        EXPECT_EQ(spec.kind, d.kind) << std::hex << d.code;
    }
}

TEST_F(DisplayFormatCodeTest, MadeCodesAndDigitChanges)
{
    const struct {
        int n;
        DisplayFormatCode code;
    } made[] = {{-9, 0x19}, {40, 0x3F}, {0, 0x30}, {-20, 0x1F}, {3, 0x33}};
    for (const auto& m : made) {
        DisplayFormatCode code = kUntouched;
        MakeDisplayFormatCode(code, m.n);
        EXPECT_EQ(code, m.code) << m.n;
    }
    DisplayFormatCode code = 0x4832;
    SetDisplayFormatDigits(code, -20);
    EXPECT_EQ(code, 0x483F);
    DefaultDateDisplayFormat(code, 2, false);
    EXPECT_EQ(code, 0x90);
    DefaultDateDisplayFormat(code, 1, true);
    EXPECT_EQ(code, 0x2080);
    EXPECT_EQ(ReplaceDisplayCodeAllButDigits(0x4832, 0x1045), 0x1042);
    EXPECT_EQ(ReplaceDisplayCodeKind(0x4832, 0x50), 0x4852);
    EXPECT_EQ(ReplaceDisplayCodeHighByte(0x4832, 0x8012), 0x8032);
}

TEST_F(DisplayFormatCodeTest, CellFormatPicksCodesAndCopiesOnlyItsBytes)
{
    CellDisplayFormat format;
    format.codes[0] = 0x32;
    const struct {
        DisplayFormatCode code0;
        int valueClass;
        int index;
    } classes[] = {{0x80, 1, 1}, {0x32, 1, 0}, {0x94, 2, 1}, {0x32, 4, 2},
                   {0x80, 6, 1}, {0x32, 7, 1}, {0x80, 9, 0}, {0x80, 0, 0}};
    for (const auto& c : classes) {
        format.codes[0] = c.code0;
        EXPECT_EQ(CodeForClass(format, c.valueClass), &format.codes[c.index]) << c.valueClass;
    }

    SetCellOptions(format, 1, 0x0F, 0x03);
    EXPECT_EQ(CellOptionByte(format, 1), 0x0C);
    SetCellOptions(format, 3, 0xFF, 0);
    EXPECT_EQ(CellOptionByte(format, 3), 0);

    format.width = 12;
    format.valueClass = 6;
    format.codes[4] = 0xBEEF;
    format.ownerTexts[0] = "kept by the owner";
    CellDisplayFormat copy;
    copy.ownerTexts[1] = "old";
    copy = format;
    uint8_t a[16];
    uint8_t b[16];
    format.ToBytes(a);
    copy.ToBytes(b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a), 16), std::string(reinterpret_cast<char*>(b), 16));
    EXPECT_EQ(copy.ownerTexts[0].len(), 0);
    EXPECT_EQ(copy.ownerTexts[1].len(), 0);
    EXPECT_EQ(a[8], 0xEF);
    EXPECT_EQ(a[9], 0xBE);
    EXPECT_EQ(a[14], 0x0C);

    CellDisplayFormat made;
    InitCellDisplayFormat(made, -7);
    EXPECT_EQ(made.codes[0], 0x17);
    EXPECT_EQ(made.codes[2], 0x17);
    EXPECT_EQ(made.codes[3], 0);
    DefaultCellDisplayFormat() = format;
    InitCellDisplayFormat(made, 0);
    EXPECT_EQ(made.codes[4], 0xBEEF);
    EXPECT_EQ(made.width, 12);
    DefaultCellDisplayFormat() = CellDisplayFormat();
}

} // namespace
