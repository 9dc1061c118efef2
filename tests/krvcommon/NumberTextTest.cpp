#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "NumberText.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class NumberText : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

NumberFormat Format(char kind, int digits, uint32_t flags = 0, int width = 0, char align = 0)
{
    NumberFormat format;
    format.kind = kind;
    format.digits = digits;
    format.flags = flags;
    format.width = width;
    format.align = align;
    return format;
}

struct ParseCase {
    const char* text;
    uint32_t flags;
    bool wantEnd;
    int status;
    double value; // NaN: NA expected
    int end;      // checked when wantEnd
};

TEST_F(NumberText, ParseReadsSignsCurrencyExponentsAndPercent)
{
    const double na = std::nan("");
    const ParseCase cases[] = {
        {"  1.5", 0, false, kParseWhole, 1.5, 0},
        {"12 \t", 0, false, kParseWhole, 12, 0},
        {"-2", 0, false, kParseWhole, -2, 0},
        {"+.5", 0, false, kParseWhole, 0.5, 0},
        {"(4)", 0, false, kParseWhole, -4, 0},
        {"(4", 0, false, kParseNotNumber, na, 0},
        {"-$1.25", 0, false, kParseWhole, -1.25, 0},
        {"1.5e3", 0, false, kParseWhole, 1500, 0},
        {"1.5D3", 0, false, kParseWhole, 1500, 0},
        {"2d-2", 0, false, kParseWhole, 0.02, 0},
        {"50%", 0, false, kParseWhole, 0.5, 0},
        {"1e400", 0, false, kParseWhole, kInf, 0},
        {"-1e400", 0, false, kParseWhole, -kInf, 0},
        {"1e-400", 0, false, kParseWhole, 0, 0},
        // An exponent letter without digits is not part of the number.
        {"1e", 0, true, kParseMore, 1, 1},
        {"1e", 0, false, kParseNotNumber, na, 0},
        // Without separators a comma ends the number.
        {"1,234", 0, true, kParseMore, 1, 1},
        {"1,234", 0, false, kParseNotNumber, na, 0},
        {"1,234.5", kNumThousands, false, kParseWhole, 1234.5, 0},
        {"1.234,5", kNumThousands | kNumDecimalComma, false, kParseWhole, 1234.5, 0},
        {"1.2.3", 0, true, kParseMore, 1.2, 3},
        {"7 x", 0, true, kParseMore, 7, 1},
        {"   ", 0, false, kParseBlank, na, 0},
        {"", 0, false, kParseBlank, na, 0},
        {"abc", 0, false, kParseNotNumber, na, 0},
        {".", 0, false, kParseNotNumber, na, 0},
        {"+", 0, false, kParseNotNumber, na, 0},
    };
    for (const ParseCase& c : cases) {
        double value = 0;
        int end = -1;
        int failed = -1;
        const int status =
            ParseNumberText(Format('c', kAllDigits, c.flags), c.text, 999, c.wantEnd ? &end : nullptr, &value, &failed);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(failed, status == kParseNotNumber ? 1 : 0) << c.text;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(ISNA(value)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
        if (c.wantEnd) {
            EXPECT_EQ(end, c.end) << c.text;
        }
    }
}

TEST_F(NumberText, ParseStopsAtLengthAndRefusesUnknownKinds)
{
    double value = 0;
    EXPECT_EQ(ParseNumberText(Format('c', 0), "12345", 3, nullptr, &value, nullptr), kParseWhole);
    EXPECT_EQ(value, 123);
    EXPECT_EQ(ParseNumberText(Format('x', 0), "1", 1, nullptr, &value, nullptr), kParseBadKind);
    EXPECT_TRUE(ISNA(value));
    // Digits well past what a double holds still read correctly rounded.
    const std::string longDigits = "0." + std::string(600, '3');
    EXPECT_EQ(ParseNumberText(Format('g', 0), longDigits.c_str(), 999, nullptr, &value, nullptr), kParseWhole);
    EXPECT_EQ(value, 1.0 / 3.0);
}

struct FormatCase {
    double value;
    NumberFormat format;
    const char* text;
    int status;
};

TEST_F(NumberText, FormatLaysOutEachKind)
{
    const FormatCase cases[] = {
        {1234.5, Format('f', 2, kNumTrailingZeros), "1234.50", kFormatOk},
        {1234.5, Format('f', 2), "1234.5", kFormatOk},
        {1234567.891, Format('c', 2, kNumTrailingZeros), "1,234,567.89", kFormatOk},
        {123.0, Format('c', 0), "123", kFormatOk},
        {-1234.5, Format('c', 1, kNumParentheses | kNumCurrency), "($1,234.5)", kFormatOk},
        {1234.5, Format('c', 2, kNumTrailingZeros | kNumDecimalComma), "1.234,50", kFormatOk},
        {1234.56, Format('e', 3, kNumTrailingZeros), "1.235e+03", kFormatOk},
        {1500.0, Format('e', 3), "1.5e+03", kFormatOk},
        {0.0001234, Format('g', 3), "0.000123", kFormatOk},
        {1.5e-5, Format('g', 3), "1.5e-05", kFormatOk},
        {123456.0, Format('g', 3), "1.23e+05", kFormatOk},
        {123456.0, Format('E', 3), "1.23E+05", kFormatOk},
        {7.0, Format('E', 7, kNumTrailingZeros), "7.000000", kFormatOk},
        {0.0, Format('g', 12), "0", kFormatOk},
        {0.1, Format('g', kAllDigits), "0.1", kFormatOk},
        {1.0 / 3.0, Format('g', kAllDigits), "0.3333333333333333", kFormatOk},
        {1.0, Format('f', 0, kNumSign), "+1", kFormatOk},
        // A value written as zeros carries no sign.
        {-0.001, Format('f', 2, kNumTrailingZeros), "0.00", kFormatOk},
        {-0.0, Format('g', 6), "0", kFormatOk},
        // Padding: right, left, zeros after the sign, none under '<'.
        {2.5, Format('f', 3, kNumTrailingZeros, 12), "       2.500", kFormatOk},
        {2.5, Format('f', 3, kNumTrailingZeros | kNumLeftAlign, 8), "2.500   ", kFormatOk},
        {-2.5, Format('f', 1, kNumZeroPad, 6), "-002.5", kFormatOk},
        {2.5, Format('f', 1, 0, 6, '<'), "2.5", kFormatOk},
        {2.5, Format('f', 1, 0, 6, '='), "   2.5", kFormatOk},
        // Too long for a capped width: digits go first, then "#".
        {3.14159, Format('f', 4, 0, 4, '<'), "3.14", kFormatDigitsDropped},
        {3.14159, Format('f', 4, kNumRounding, 4, '<'), "3.14", kFormatOk},
        {12345.0, Format('f', 0, 0, 3, '='), "###", kFormatNoFit},
        {std::nan(""), Format('f', 2, 0, 4), "    ", kFormatNA},
        {kInf, Format('f', 2, 0, 3), "   ", kFormatPlusInfinity},
        {-kInf, Format('f', 2), "", kFormatMinusInfinity},
        {1.0, Format('x', 2), "", kFormatBadKind},
    };
    for (const FormatCase& c : cases) {
        char out[64];
        int status = -1;
        int length = -1;
        EXPECT_EQ(FormatNumber(c.value, c.format, out, sizeof out, &status, &length), c.status) << c.text;
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_STREQ(out, c.text);
        EXPECT_EQ(length, static_cast<int>(std::string(c.text).size())) << c.text;
    }
}

TEST_F(NumberText, FormatKeepsWithinTheBuffer)
{
    // The spool's form: 15 significant digits in 30 bytes.
    char out[30];
    EXPECT_EQ(FormatNumber(-1.2345678901234567e-300, Format('g', 15), out, sizeof out, nullptr, nullptr), kFormatOk);
    EXPECT_STREQ(out, "-1.23456789012346e-300");
    // Every decimal of a long expansion is asked for: cut to fit.
    EXPECT_EQ(FormatNumber(0.1, Format('f', 60, kNumTrailingZeros), out, 12, nullptr, nullptr), kFormatDigitsDropped);
    EXPECT_STREQ(out, "0.100000000");
    EXPECT_EQ(FormatNumber(1e300, Format('f', 2), out, 8, nullptr, nullptr), kFormatNoFit);
    EXPECT_STREQ(out, "#######");
    // A width beyond the buffer is capped to it.
    EXPECT_EQ(FormatNumber(1.0, Format('f', 0, 0, 100), out, 6, nullptr, nullptr), kFormatOk);
    EXPECT_STREQ(out, "    1");
}

TEST_F(NumberText, FormattedTextReadsBackToTheSameValue)
{
    const double values[] = {0.1, 1.0 / 3.0, 123456.789, -2.5e-300, 1.7976931348623157e308, 5e-324};
    for (double v : values) {
        char out[40];
        ASSERT_EQ(FormatNumber(v, Format('g', kAllDigits), out, sizeof out, nullptr, nullptr), kFormatOk) << v;
        double back = 0;
        EXPECT_EQ(ParseNumberText(Format('g', 0), out, 40, nullptr, &back, nullptr), kParseWhole) << out;
        EXPECT_EQ(back, v) << out;
    }
}

TEST_F(NumberText, ScalePow10)
{
    EXPECT_EQ(ScalePow10(1.5, 2), 150.0);
    EXPECT_EQ(ScalePow10(1.0, -3), 0.001);
    EXPECT_EQ(ScalePow10(3.0, 22), 3e22);
    EXPECT_DOUBLE_EQ(ScalePow10(1e-300, 600), 1e300);
    EXPECT_DOUBLE_EQ(ScalePow10(1e300, -600), 1e-300);
    EXPECT_EQ(ScalePow10(1.0, 400), kInf);
    EXPECT_EQ(ScalePow10(-1.0, -400), 0.0);
    EXPECT_EQ(ScalePow10(0.0, INT_MAX), 0.0);
    EXPECT_EQ(ScalePow10(2.0, 0), 2.0);
    EXPECT_EQ(ScalePow10(-kInf, 5), -kInf);
    EXPECT_TRUE(std::isnan(ScalePow10(dNA, 5)));
}

TEST_F(NumberText, ScanDecimalsFindsTheCommonDecimals)
{
    struct Column {
        std::initializer_list<double> values;
        bool exact;
        int decimals;
        int lead;
    };
    const double tolerance = 6.661338147750939e-16;
    const Column columns[] = {
        {{1000, 2000, 30000}, true, 3, 4},
        {{1.5, 2.25, 10}, true, -2, 1},
        {{0.1 + 0.2}, true, -1, -1},
        {{12.5, 0.0, std::nan(""), kInf, -0.25}, true, -2, 1},
        {{1.0 / 3.0}, false, 0, 0},
    };
    for (const Column& column : columns) {
        int decimals = 0;
        int seen = 0;
        int lead = 0;
        bool exact = true;
        for (double v : column.values)
            exact = ScanDecimals(v, tolerance, decimals, seen, lead) && exact;
        EXPECT_EQ(exact, column.exact) << *column.values.begin();
        EXPECT_EQ(decimals, column.decimals) << *column.values.begin();
        EXPECT_EQ(lead, column.lead) << *column.values.begin();
    }
}

} // namespace
