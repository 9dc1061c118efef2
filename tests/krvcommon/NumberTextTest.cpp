#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cstring>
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
    char kind;
    uint32_t flags;
    const char* text;
    bool wantConsumed;
    int status;
    double value; // NaN: NA expected
    int consumed; // checked when wantConsumed
};

constexpr uint32_t kBlankZero = 0x100;

TEST_F(NumberText, ParseReportsHowFaithfullyTheTextFollowsTheFormat)
{
    const double na = std::nan("");
    const uint32_t ft = kNumThousands;
    const ParseCase cases[] = {
        {'f', 0, "  1.5 ", false, kParseFaithful, 1.5, 0},
        {'f', ft, "1,234.5", false, kParseFaithful, 1234.5, 0},
        {'f', 0, "1,234.5", false, kParseNotNumber, na, 0},
        {'f', 0, "1,234.5", true, kParseFaithful, 1, 1},
        // Group separators: a short inner group, a long first group, one
        // where none belongs, missing ones, and a short last group (only
        // counted).
        {'f', ft, "1,23,456", false, kParseNotNumber, na, 0},
        {'f', ft, "1234,567", false, kParseNotNumber, na, 0},
        {'f', ft, "1,2", false, kParseNotNumber, na, 0},
        {'f', ft, "1234", false, kParseOtherForm, 1234, 0},
        {'f', ft, "12,345,678", false, kParseFaithful, 12345678, 0},
        {'f', ft, "12,34", false, kParseFaithful, 1234, 0},
        {'f', ft | kNumDecimalComma, "-1.234,5", false, kParseFaithful, -1234.5, 0},
        // Signs, parentheses, "$" and "%" against what the record expects.
        {'f', 0, "(5)", false, kParseOtherForm, -5, 0},
        {'f', kNumParentheses, "(5)", false, kParseFaithful, -5, 0},
        {'f', kNumParentheses, "-5", false, kParseOtherForm, -5, 0},
        {'f', kNumParentheses, "(5", false, kParseNotNumber, na, 0},
        {'f', 0, "$5", false, kParseOtherForm, 5, 0},
        {'f', kNumCurrency, "-$1.25", false, kParseFaithful, -1.25, 0},
        {'p', 0, "5%", false, kParseFaithful, 0.05, 0},
        {'f', 0, "5%", false, kParseOtherForm, 0.05, 0},
        // Exponents.
        {'g', 0, "1.5e3", false, kParseFaithful, 1500, 0},
        {'g', 0, "1.5E+03", false, kParseFaithful, 1500, 0},
        {'g', 0, "1.5d3", false, kParseFaithful, 1500, 0},
        {'g', 0, "2D-2", false, kParseFaithful, 0.02, 0},
        {'g', 0, "1.5e", true, kParseFaithful, 1.5, 3},
        {'g', 0, "1.5e", false, kParseNotNumber, na, 0},
        {'g', 0, "2e1234", false, kParseFaithful, kInf, 0},
        {'g', 0, "-2e1234", false, kParseFaithful, -kInf, 0},
        {'g', 0, "1e-400", false, kParseFaithful, 0, 0},
        {'g', 0, "1.7976931348623157e308", false, kParseFaithful, DBL_MAX, 0},
        {'g', 0, "1.7976931348623158e308", false, kParseFaithful, kInf, 0},
        {'e', 0, "15", false, kParseNotNumber, na, 0},
        {'E', 0, "1.5e1", false, kParseFaithful, 15, 0},
        // Zeros and points.
        {'g', 0, "00", false, kParseFaithful, 0, 0},
        {'g', 0, "0.", false, kParseFaithful, 0, 0},
        {'g', 0, "007.25", false, kParseFaithful, 7.25, 0},
        {'g', 0, "0e5", false, kParseFaithful, 0, 0},
        {'g', 0, "-.0025", false, kParseFaithful, -0.0025, 0},
        {'g', 0, ".", false, kParseNotNumber, na, 0},
        {'g', 0, "1.2.3", true, kParseFaithful, 1.2, 3},
        {'g', 0, "", false, kParseNotNumber, na, 0},
        {'g', 0, "   ", false, kParseNotNumber, na, 0},
        {'g', 0, "+", false, kParseNotNumber, na, 0},
        {'g', 0, "abc", false, kParseNotNumber, na, 0},
        {'g', 0, "7 x", true, kParseFaithful, 7, 1},
        // Beyond 17 significant digits the scale is kept, the digits not.
        {'g', 0, "123456789012345678901", false, kParseFaithful, 1.2345678901234568e20, 0},
        {'g', kBlankZero, "1 2", false, kParseFaithful, 102, 0},
        {'g', kBlankZero, "12  ", false, kParseFaithful, 12, 0},
        // Implied decimals.
        {'s', 0, "1234", false, kParseFaithful, 12.34, 0},
        {'s', 0, "12.5", false, kParseFaithful, 12.5, 0},
        // Integer bases and fractions.
        {'h', 0, "ff", false, kParseFaithful, 255, 0},
        {'H', 0, "-FF", false, kParseFaithful, -255, 0},
        {'b', 0, "102", false, kParseNotNumber, na, 0},
        {'b', 0, "102", true, kParseFaithful, 2, 2},
        {'o', 0, "017", false, kParseFaithful, 15, 0},
        {'i', 0, "(42)", false, kParseOtherForm, -42, 0},
        {'i', 0, "99999999999999999999", false, kParseFaithful, 1e20, 0},
        {'r', 0, "3 1/4", false, kParseFaithful, 3.25, 0},
        {'r', 0, "-1 1/2", false, kParseFaithful, -1.5, 0},
        {'r', 0, "2/0", false, kParseNotNumber, na, 0},
        {'z', 0, "1", false, kParseBadKind, na, 0},
        {'x', 0, "1", true, kParseBadKind, na, 0},
    };
    for (const ParseCase& c : cases) {
        double value = 0;
        int consumed = -1;
        int detail = -1;
        const int status = ParseNumberText(Format(c.kind, c.kind == 's' ? 2 : kDecimalsNotGiven, c.flags), c.text, 999,
                                           c.wantConsumed ? &consumed : nullptr, &value, &detail);
        const std::string label = std::string(1, c.kind) + " '" + c.text + "'";
        EXPECT_EQ(status, c.status) << label;
        EXPECT_EQ(detail, status >= kParseBadKind ? 1 : 0) << label;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(ISNA(value)) << label;
        } else {
            EXPECT_DOUBLE_EQ(value, c.value) << label;
        }
        if (c.wantConsumed) {
            EXPECT_EQ(consumed, status >= kParseBadKind ? 0 : c.consumed) << label;
        }
    }
}

TEST_F(NumberText, ParseStopsAtLengthAndSignalsOverflow)
{
    double value = 0;
    EXPECT_EQ(ParseNumberText(Format('c', 0), "12345", 3, nullptr, &value, nullptr), kParseFaithful);
    EXPECT_EQ(value, 123);
    // Digits well past what a double holds still read correctly rounded.
    const std::string longDigits = "0." + std::string(600, '3');
    EXPECT_EQ(ParseNumberText(Format('g', 0), longDigits.c_str(), 999, nullptr, &value, nullptr), kParseFaithful);
    EXPECT_EQ(value, 1.0 / 3.0);
    errno = 0;
    EXPECT_EQ(ParseNumberText(Format('g', 0), "9e308", 999, nullptr, &value, nullptr), kParseFaithful);
    EXPECT_EQ(value, kInf);
    EXPECT_EQ(errno, ERANGE);
}

// Text of any shape under every kind: a status, and NA exactly when it is
// not a number.
TEST_F(NumberText, MalformedTextNeverBreaksTheReader)
{
    const char* texts[] = {"((", ")", "$", "-$", "e5", "1e+", "1,,2", ",", "%", "1/", "/2", " 1 / ", "--1", "(-1)",
                           "\x80\xff", "1..", "..1", "0x1F", "1 2 3/", "9999999999999999999999999999/0"};
    for (const char kind : std::string("befghioprsz")) {
        for (const char* text : texts) {
            for (const uint32_t flags :
                 {0u, uint32_t{kNumThousands | kNumParentheses | kBlankZero}, uint32_t{kNumDecimalComma}}) {
                double value = 0;
                int consumed = -1;
                const int status = ParseNumberText(Format(kind, 2, flags), text, 999, &consumed, &value, nullptr);
                EXPECT_TRUE(status == kParseFaithful || status == kParseOtherForm || status == kParseBadKind ||
                            status == kParseNotNumber)
                    << kind << " '" << text << "'";
                EXPECT_EQ(ISNA(value) != 0 && !std::isinf(value), status >= kParseBadKind)
                    << kind << " '" << text << "'";
                EXPECT_TRUE(consumed >= 0 && consumed <= static_cast<int>(std::strlen(text))) << text;
            }
        }
    }
}

TEST_F(NumberText, FractionTextReadsWholePartsAndDecimals)
{
    const double na = std::nan("");
    const struct {
        const char* text;
        double value;
        int consumed;
    } cases[] = {
        {"3 1/4", 3.25, 5}, {"-3 1/4", -3.25, 6}, {"1/8", 0.125, 3}, {"2/0", na, 3},      {"1.5", 1.5, 3},
        {"3 1", 3, 1},      {"3 1 / 4x", 3.25, 7}, {"5", 5, 1},      {"x", na, 0},        {"4/", 4, 1},
    };
    for (const auto& c : cases) {
        double value = 0;
        EXPECT_EQ(ParseFractionText(&value, c.text, 99), c.consumed) << c.text;
        if (std::isnan(c.value)) {
            EXPECT_TRUE(ISNA(value)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(NumberText, IntegerTextSaturatesAndChecksCommaGroups)
{
    const struct {
        const char* text;
        int base;
        uint32_t flags;
        uint32_t value;
        int consumed;
    } unsignedCases[] = {
        {"1,234", 10, kNumThousands, 1234, 5},
        {",123", 10, kNumThousands, 0, 0},
        {"1,2345", 10, kNumThousands, 0, 0},
        {"1234,567", 10, kNumThousands, 0, 0},
        {"12,345,678", 10, kNumThousands, 12345678, 10},
        {"1,234", 10, 0, 1, 1},
        {" $0042z", 10, kNumCurrency, 42, 6},
        {"99999999999", 10, 0, 4294967295u, 11},
        {"4294967295", 10, 0, 4294967295u, 10},
        {"4294967296", 10, 0, 4294967295u, 10},
        {"ffffFFFF", 16, 0, 4294967295u, 8},
        {"zz", 36, 0, 1295, 2},
        {"129", 8, 0, 10, 2},
    };
    for (const auto& c : unsignedCases) {
        uint32_t value = 7;
        EXPECT_EQ(ParseUInt32Text(&value, c.text, 99, c.base, c.flags), c.consumed) << c.text;
        if (c.consumed > 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    uint64_t wide = 0;
    EXPECT_EQ(ParseUInt64Text(&wide, "18446744073709551615", 99, 10, 0), 20);
    EXPECT_EQ(wide, UINT64_MAX);
    EXPECT_EQ(ParseUInt64Text(&wide, "18446744073709551616", 99, 10, 0), 20);
    EXPECT_EQ(wide, UINT64_MAX);
    EXPECT_EQ(ParseUInt64Text(&wide, "4294967296", 99, 10, 0), 10);
    EXPECT_EQ(wide, 4294967296u);

    const struct {
        const char* text;
        uint32_t flags;
        int32_t value;
        int consumed;
    } signedCases[] = {
        {"-2147483649", 0, INT32_MIN, 11}, {"3000000000", 0, INT32_MAX, 10}, {" +17 ", 0, 17, 4},
        {"(12)", kNumParentheses, -12, 4}, {"(12)", 0, 0, 0},                {"-", 0, 0, 0},
    };
    for (const auto& c : signedCases) {
        int32_t value = 0;
        EXPECT_EQ(ParseIntText(&value, c.text, 99, 10, c.flags), c.consumed) << c.text;
        if (c.consumed > 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }

    double real = 1;
    EXPECT_EQ(ParseRealInBase(&real, "  123456789012345678901234", 99, 10), 26);
    EXPECT_DOUBLE_EQ(real, 1.2345678901234568e23);
    EXPECT_EQ(ParseRealInBase(&real, "-", 99, 10), 0);
    EXPECT_TRUE(std::signbit(real) && real == 0);
    EXPECT_EQ(ParseRealInBase(&real, "1 2", 99, 2), 1);
    EXPECT_EQ(real, 1);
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

// Every layout the writer makes reads back faithfully under the same
// record, to the value within half a unit of the last digit shown. The z
// kind has no reader of its own and is read as g.
TEST_F(NumberText, FormattedTextReadsBackUnderTheSameFormat)
{
    struct Layout {
        const char* format;
        double tolerance; // of the last digit shown: absolute, or relative for significant digits
        bool relative;
    };
    const Layout layouts[] = {
        {"f.2", 0.005, false},     {"f.0", 0.5, false},        {"ft.3", 0.0005, false},  {"ft..3", 0.0005, false},
        {"f+($.2)", 0.005, false}, {"f .4", 0.00005, false},   {"f#.1", 0.05, false},    {"F08.2", 0.005, false},
        {"p.1%", 0.0005, false},   {"pt..2%", 0.00005, false}, {"e.4", 5e-5, true},      {"E.10", 5e-11, true},
        {"g.3", 5e-3, true},       {"g.6", 5e-6, true},        {"z.5", 5e-5, true},      {"Gt(.8)", 5e-8, true},
        {"g", 1e-16, true},        {"c.12", 5e-10, true},      {"s.2", 0.005, false},    {"r.3", 1e-3, false},
        {"i", 1, false},           {"h", 1, false},            {"o", 1, false},          {"b", 1, false},
    };
    const double values[] = {0.0, 1.0, -1.0, 0.5, 0.125, 2.675, -3.14159265358979, 1234567.891, -0.000123456789,
                             99.995, 1e-5, 6.02214076e23, -9.999999, 0.1, 1.0 / 3.0, 42.0};
    for (const Layout& layout : layouts) {
        NumberFormatSpec spec;
        ASSERT_EQ(ParseNumberFormatSpec(layout.format, spec, 0), 1) << layout.format;
        NumberFormatSpec reader = spec;
        if (reader.kind == 'z' || reader.kind == 'Z')
            reader.kind = 'g';
        for (double v : values) {
            char out[40];
            int written = 0;
            const int status = FormatNumber(v, spec, out, 30, nullptr, &written);
            out[written] = 0;
            if (status == kFormatNoFit)
                continue; // "#" marks: nothing to read
            ASSERT_TRUE(status == kFormatOk || status == kFormatDigitsDropped) << layout.format << " " << v;
            double back = 0;
            ASSERT_EQ(ParseNumberText(reader, out, written, nullptr, &back, nullptr), kParseFaithful)
                << layout.format << " wrote '" << out << "'";
            double allowed = layout.relative ? layout.tolerance * std::fabs(v) : layout.tolerance;
            // Digits cut to the room: half a unit of the last digit shown.
            if (status == kFormatDigitsDropped)
                allowed = 0.5 * std::pow(10.0, 1 - SignificantDigitsShown(out)) * std::fabs(v);
            EXPECT_LE(std::fabs(back - v), allowed * (1 + 1e-9) + 1e-300) << layout.format << " wrote '" << out << "'";
            // The value read back writes the same text again (a negative
            // value shown as zero reads back as zero, written unsigned).
            char again[40];
            int writtenAgain = 0;
            FormatNumber(back, spec, again, 30, nullptr, &writtenAgain);
            again[writtenAgain] = 0;
            if (status == kFormatOk && back != 0) {
                EXPECT_STREQ(again, out) << layout.format << " " << v;
            }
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
        EXPECT_EQ(ParseNumberText(Format('g', 0), out, 40, nullptr, &back, nullptr), kParseFaithful) << out;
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
