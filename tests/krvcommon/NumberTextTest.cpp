#include <gtest/gtest.h>

#include <cfloat>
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

NumberFormatSpec Format(char kind, int decimals, uint32_t flags = 0)
{
    NumberFormatSpec format;
    format.kind = kind;
    format.decimals = decimals;
    format.flags = flags;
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
            ParseNumberText(Format('c', kDecimalsNotGiven, c.flags), c.text, 999, c.wantEnd ? &end : nullptr, &value, &failed);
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

// The significant digits of a number's text, up to its exponent letter.
int SignificantDigitsShown(const char* text)
{
    int count = 0;
    for (const char* p = text; *p && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '0' && *p <= '9' && (count > 0 || *p != '0'))
            ++count;
    return count;
}

// Every layout the writer makes reads back under the same record to the
// value within half a unit of the last digit shown.
TEST_F(NumberText, FormattedTextReadsBackUnderTheSameFormat)
{
    struct Layout {
        const char* format;
        double tolerance; // of the last digit shown: absolute, or relative for significant digits
        bool relative;
    };
    const Layout layouts[] = {
        {"f.2", 0.005, false},      {"f.0", 0.5, false},        {"ft.3", 0.0005, false},   {"ft..3", 0.0005, false},
        {"f+($.2)", 0.005, false},  {"f .4", 0.00005, false},   {"f#.1", 0.05, false},     {"F08.2", 0.005, false},
        {"p.1%", 0.0005, false},    {"pt..2%", 0.00005, false}, {"e.4", 5e-5, true},       {"E.10", 5e-11, true},
        {"g.3", 5e-3, true},        {"g.6", 5e-6, true},        {"z.5", 5e-5, true},       {"Gt(.8)", 5e-8, true},
        {"g", 1e-16, true},         {"c.12", 5e-10, true},      {"s.2", 0.005, false},
    };
    const double values[] = {0.0, 1.0, -1.0, 0.5, 0.125, 2.675, -3.14159265358979, 1234567.891, -0.000123456789,
                             99.995, 1e-5, 6.02214076e23, -9.999999, 0.1, 1.0 / 3.0, 42.0};
    for (const Layout& layout : layouts) {
        NumberFormatSpec spec;
        ASSERT_EQ(ParseNumberFormatSpec(layout.format, spec, 0), 1) << layout.format;
        for (double v : values) {
            char out[40];
            int written = 0;
            const int status = FormatNumber(v, spec, out, 30, nullptr, &written);
            out[written] = 0;
            if (status == kFormatNoFit)
                continue; // "#" marks: nothing to read
            ASSERT_TRUE(status == kFormatOk || status == kFormatDigitsDropped) << layout.format << " " << v;
            // Read as a decimal number with the layout's separators and marks.
            NumberFormatSpec reader = spec;
            reader.kind = 'f';
            double back = 0;
            ASSERT_EQ(ParseNumberText(reader, out, written, nullptr, &back, nullptr), kParseWhole)
                << layout.format << " wrote '" << out << "'";
            double allowed = layout.relative ? layout.tolerance * std::fabs(v) : layout.tolerance;
            // The scaled kind shows v * 10^2.
            if (spec.kind == 's')
                back /= 100;
            // Digits cut to the room: half a unit of the last digit shown.
            if (status == kFormatDigitsDropped)
                allowed = 0.5 * std::pow(10.0, 1 - SignificantDigitsShown(out)) * std::fabs(v);
            EXPECT_LE(std::fabs(back - v), allowed * (1 + 1e-9) + 1e-300) << layout.format << " wrote '" << out << "'";
        }
    }
}

// Without a digit count the general form writes 17 digits from a double
// mantissa: the text reads back within two units in the last place.
TEST_F(NumberText, FullPrecisionTextReadsBackClosely)
{
    const double values[] = {0.1, 1.0 / 3.0, 123456.789, -2.5e-300, 1.7976931348623157e308, 2.2250738585072014e-308,
                             4.35, 0.3, 1e23, 9007199254740993.0};
    for (double v : values) {
        char out[40];
        ASSERT_EQ(FormatNumber(v, Format('g', kDecimalsNotGiven), out, 39, nullptr, nullptr), kFormatOk) << v;
        double back = 0;
        EXPECT_EQ(ParseNumberText(Format('g', 0), out, 40, nullptr, &back, nullptr), kParseWhole) << out;
        EXPECT_LE(std::fabs(back - v), 2 * DBL_EPSILON * std::fabs(v)) << out;
    }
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
