// Cell classes: packing into records, number setters and the format word,
// number texts, and the text form of graph cells.

#include "TableCell.h"

#include <string>

#include <gtest/gtest.h>

#include "DenseTable.h"
#include "ErrorState.h"
#include "krvcommon.h"

namespace {

std::string Str(const vstring* text) { return text ? text->optr() : "<null>"; }

// Releases what a packed record owns when the test ends.
struct OwnedRecord {
    CellRecord record;
    ~OwnedRecord() { ClearRecord(record, true); }
};

} // namespace

TEST(TableCell, TextPacksInlineUpToNineBytesAndAsOwnCopyBeyond)
{
    strCell nine;
    nine.SetText("123456789");
    OwnedRecord a;
    nine.Pack(a.record);
    EXPECT_EQ(a.record.kind, kCellInline);
    EXPECT_STREQ(reinterpret_cast<const char*>(a.record.payload), "123456789");

    strCell ten;
    ten.SetText("1234567890");
    OwnedRecord b;
    ten.Pack(b.record);
    ASSERT_EQ(b.record.kind, kCellText);
    ten.SetText("changed");
    EXPECT_STREQ(b.record.Text()->optr(), "1234567890");
}

TEST(TableCell, PackingDropsTheReadOnlyBitAndClearingKeepsLinesAndFormat)
{
    valCell number;
    number.SetNumberFormatted(2.5, kDisplayFixed | 2);
    number.flags = kCellReadOnly | kCellRightBorder | kCellMergeAnchor | kCellDoubleRule | 2;
    OwnedRecord packed;
    number.Pack(packed.record);
    EXPECT_EQ(packed.record.flags & kCellReadOnly, 0u);
    EXPECT_EQ(packed.record.Number(), 2.5);

    SetComment(packed.record, "note");
    ClearRecord(packed.record, true);
    EXPECT_EQ(packed.record.kind, kCellEmpty);
    EXPECT_EQ(packed.record.list, nullptr);
    EXPECT_EQ(packed.record.flags, kCellRightBorder | kCellMergeAnchor | 2u);
    EXPECT_EQ(packed.record.format, kDisplayFixed | 2);
    EXPECT_EQ(packed.record.indent, 0);
    EXPECT_EQ(packed.record.font, 255);
}

TEST(TableCell, NumberSettersAndTheFormatWord)
{
    struct Case {
        const char* name;
        void (*set)(cell&);
        DisplayFormatCode expected;
    };
    const DisplayFormatCode start = kDisplayGeneral | 7;
    const Case cases[] = {
        {"digits -99 keeps", [](cell& c) { c.SetNumberDigits(1, -99); }, start},
        {"digits 3", [](cell& c) { c.SetNumberDigits(1, 3); }, kDisplayFixed | 3},
        {"digits -4", [](cell& c) { c.SetNumberDigits(1, -4); }, kDisplayColumn | 4},
        {"spec 12.3", [](cell& c) { c.SetNumberSpec(1, 12.3f); }, kDisplayFixed | 3},
        {"spec -5", [](cell& c) { c.SetNumberSpec(1, -5); }, kDisplayColumn | 5},
        {"spec 0 keeps", [](cell& c) { c.SetNumberSpec(1, 0); }, start},
        {"explicit word", [](cell& c) { c.SetNumberFormatted(1, kDisplayScientific | 2); }, kDisplayScientific | 2},
    };
    for (const Case& test : cases) {
        valCell number;
        number.format = start;
        test.set(number);
        EXPECT_EQ(number.format, test.expected) << test.name;
        EXPECT_EQ(number.Value(), 1) << test.name;
    }
}

TEST(TableCell, TextCellsFormatNumbersAsText)
{
    strCell text;
    text.SetNumberDigits(2.5, -99);
    vstring expected;
    expected.iformat(2.5, -10);
    EXPECT_EQ(Str(text.Text(nullptr, 0, nullptr)), expected.optr());
    EXPECT_EQ(text.format, kDefaultCellFormat);

    text.SetNumberFormatted(2.5, kDisplayFixed | 1);
    EXPECT_EQ(Str(text.Text(nullptr, 0, nullptr)), " 2.5");
}

TEST(TableCell, NumberTexts)
{
    struct Case {
        const char* name;
        double value;
        uint32_t flags;
        const char* naText;
        const char* expected;
    };
    const Case cases[] = {
        {"NA in parentheses", dNA, kCellParentheses, nullptr, " (NA)"},
        {"NA text replaces NA", dNA, kCellParentheses, "n/a", "n/a"},
        {"right drops the sign blank", 1.5, kCellJustifyRight, nullptr, "1.500000"},
        {"automatic is right for numbers", 1.5, kCellJustifyAuto, nullptr, "1.500000"},
        {"centred keeps the blank", 1.5, kCellJustifyCentre, nullptr, " 1.500000"},
        {"negative in parentheses", -1.5, kCellParentheses, nullptr, "(-1.500000)"},
    };
    for (const Case& test : cases) {
        valCell number;
        number.SetNumberFormatted(test.value, kDefaultCellFormat);
        number.flags = test.flags;
        EXPECT_EQ(Str(number.Text(nullptr, 0, test.naText)), test.expected) << test.name;
    }
    valCell number;
    number.SetNumberFormatted(1.0 / 3, kDefaultCellFormat);
    EXPECT_EQ(Str(number.Text(nullptr, 1, nullptr)), "0.3333333333333333");
}

TEST(TableCell, PrefixAndSuffixSurroundNumbersButNotNA)
{
    DenseTable table(2, 2, 100, false);
    valCell number;
    number.flags = kCellJustifyRight;
    table.SetCellPrefix(number, "$");
    table.SetCellSuffix(number, "m");
    number.SetNumberFormatted(12.5, kDisplayFixed | 1);
    EXPECT_EQ(Str(number.Text(&table, 0, nullptr)), "$ 12.5m");
    number.SetNumberFormatted(dNA, kDisplayFixed | 1);
    EXPECT_EQ(Str(number.Text(&table, 0, nullptr)), "NA");
}

TEST(TableCell, GraphCellText)
{
    struct Case {
        int width;
        size_t zeroColumn;
        size_t pointColumn;
    };
    for (const Case& test : {Case{21, 10, 20}, Case{11, 5, 10}}) {
        graphCell graph;
        graph.SetMark(graphCell::kZeroMark, 126);
        graph.SetMark(graphCell::kPoint, 253);
        const std::string text = Str(graph.TextForWidth(nullptr, test.width));
        ASSERT_EQ(text.size(), static_cast<size_t>(test.width));
        EXPECT_EQ(text[test.zeroColumn], '|') << test.width;
        EXPECT_EQ(text[test.pointColumn], '*') << test.width;
    }
    graphCell bar;
    bar.SetMark(graphCell::kZeroMark, 0);
    bar.SetMark(graphCell::kBarStart, 0);
    bar.SetMark(graphCell::kBarEnd, 126);
    bar.SetMark(graphCell::kMark3, 253);
    EXPECT_EQ(Str(bar.TextForWidth(nullptr, 10)), "|****    .");
}

TEST(TableCell, InlineTextNeverCutsAUtf8Character)
{
    inlineCell text;
    text.SetText("abcdefgh\xC3\xA9");
    EXPECT_EQ(Str(text.Text(nullptr, 0, nullptr)), "abcdefgh");
}
