#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "NumberFormatEngine.h"
#include "NumberFormatIntegerText.h"
#include "NumberFormatSpec.h"
#include "krvcommon.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

class NumberFormatEngine : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

struct Formatted {
    std::string text;
    int status;
    int detail;
};

Formatted Format(double x, const NumberFormatSpec& spec, int length = 30)
{
    char buffer[400];
    std::memset(buffer, 'x', sizeof buffer);
    Formatted out{};
    int written = -1;
    out.status = FormatNumber(x, spec, buffer, length, &out.detail, &written);
    EXPECT_GE(written, 0);
    EXPECT_LE(written, length);
    if (written < length) {
        EXPECT_EQ(buffer[written], 0) << "no terminator after " << written;
    }
    EXPECT_EQ(buffer[length], 'x') << "written past the buffer";
    out.text.assign(buffer, static_cast<size_t>(written));
    return out;
}

NumberFormatSpec Spec(const char* text)
{
    NumberFormatSpec spec;
    EXPECT_EQ(ParseNumberFormatSpec(text, spec, 0), 1) << text;
    return spec;
}

NumberFormatSpec Record(char kind, int decimals, uint32_t flags = 0, int width = 0, char align = '>')
{
    NumberFormatSpec spec;
    spec.kind = kind;
    spec.decimals = decimals;
    spec.flags = flags;
    spec.width = width;
    spec.align = align;
    return spec;
}

TEST_F(NumberFormatEngine, FormatTextsAreRead)
{
    struct Case {
        const char* text;
        char kind;
        char align;
        uint32_t flags;
        int width;
        int decimals;
    };
    const Case cases[] = {
        {"f.2", 'f', '>', 0, 0, 2},
        {"g.10", 'g', '>', 0, 0, 10},
        {"ft(12.3)", 'f', '>', kNumThousands | kNumParentheses, 12, 3},
        {"e.4", 'e', '>', 0, 0, 4},
        {"p.1%", 'p', '>', kNumPercent, 0, 1},
        {"F", 'F', '>', 0, 0, kDecimalsNotGiven},
        {"ft", 'f', '>', kNumThousands, 0, kDecimalsNotGiven},
        {"t.2", 'g', '>', kNumThousands, 0, 2},
        {"y.3", 'c', '>', 0, 0, 3},
        {"Y", 'C', '>', 0, 0, kDecimalsNotGiven},
        {"f+$#<08..2", 'f', '<', kNumSign | kNumCurrency | kNumKeepPoint | kNumZeroPad | kNumDecimalComma, 8, 2},
        {"i =5", 'i', '=', kNumBlankSign, 5, kDecimalsNotGiven},
        {"(.2%)", 'g', '>', kNumParentheses | kNumPercent, 0, 2},
        {".0", 'g', '>', 0, 0, 0},
        {"", 'g', '>', 0, 0, kDecimalsNotGiven},
    };
    for (const Case& c : cases) {
        NumberFormatSpec spec;
        ASSERT_EQ(ParseNumberFormatSpec(c.text, spec, 0), 1) << c.text;
        EXPECT_EQ(spec.kind, c.kind) << c.text;
        EXPECT_EQ(spec.align, c.align) << c.text;
        EXPECT_EQ(spec.flags, c.flags) << c.text;
        EXPECT_EQ(spec.width, c.width) << c.text;
        EXPECT_EQ(spec.decimals, c.decimals) << c.text;
    }

    // Not formats: kind letters outside the set, g with no digits, text
    // after the end, parentheses not closed last.
    for (const char* bad : {"d.2", "j", "q.1", "x", "a.2", "g.0", "G.", "f.2x", "f(.2", "f(.2)%", "f.2)", "+f.2"}) {
        NumberFormatSpec spec;
        EXPECT_EQ(ParseNumberFormatSpec(bad, spec, 0), 0) << bad;
    }
    NumberFormatSpec spec;
    EXPECT_EQ(ParseNumberFormatSpec(nullptr, spec, 0), 0);
    EXPECT_EQ(ParseNumberFormatSpec("f.1", spec, kNumPadRight), 1);
    EXPECT_EQ(spec.flags, kNumPadRight);
}

struct FormatCase {
    const char* format;
    double x;
    const char* text;
    int status;
};

void ExpectFormats(std::initializer_list<FormatCase> cases)
{
    for (const FormatCase& c : cases) {
        const Formatted out = Format(c.x, Spec(c.format));
        EXPECT_EQ(out.text, c.text) << c.format << " on " << c.x;
        EXPECT_EQ(out.status, c.status) << c.format << " on " << c.x;
    }
}

TEST_F(NumberFormatEngine, FixedNotationRoundsHalfUpOnTheDecimalDigits)
{
    ExpectFormats({
        {"f.2", 0.125, "0.13", kFormatOk},
        {"f.2", 0.004, "0.00", kFormatOk},
        {"f.2", 0.006, "0.01", kFormatOk},
        {"f.2", 0.0, "0.00", kFormatOk},
        {"f.2", -0.0, "0.00", kFormatOk},
        {"f.0", 2.5, "3", kFormatOk},
        {"f.0", 0.4, "0", kFormatOk},
        {"f.1", 9.96, "10.0", kFormatOk},
        {"f.2", -1234.5, "-1234.50", kFormatOk},
        {"f.20", 1234.5, "1234.5000000000000", kFormatOk},
        {"f#.0", 5.0, "5.", kFormatOk},
        // Not given: as many as fit, f keeping its zeros.
        {"F", 0.1, "0.10000000000000000", kFormatOk},
        {"ft.2", 1234567.891, "1,234,567.89", kFormatOk},
        {"ft..2", 1234567.891, "1.234.567,89", kFormatOk},
        {"ft.0", 999999.5, "1,000,000", kFormatOk},
        {"f..1", 0.25, "0,3", kFormatOk},
        {"p.1%", 0.1234, "12.3%", kFormatOk},
        {"p.0", 0.5, "50", kFormatOk},
        {"p.2", 0.0, "0.00", kFormatOk},
        {"s.2", 1.5, "150", kFormatOk},
        {"s", 7.6, "8", kFormatOk},
        {"s.2", 0.0, "0", kFormatOk},
        // Subnormal values are zero, a negative one keeps its sign.
        {"f.1", -5e-324, "-0.0", kFormatOk},
        {"g", 5e-324, "0", kFormatOk},
    });
}

TEST_F(NumberFormatEngine, GeneralAndScientificNotation)
{
    ExpectFormats({
        {"g.3", 123456.0, "1.23e+05", kFormatOk},
        {"g.3", 0.00001234, "1.23e-05", kFormatOk},
        {"g.3", 0.0001234, "0.000123", kFormatOk},
        {"g.3", 999.7, "1e+03", kFormatOk},
        {"g.3", 9.999, "10", kFormatOk},
        {"g.4", 2.5, "2.5", kFormatOk},
        {"z.4", 2.5, "2.500", kFormatOk},
        {"g.12", 0.0, "0", kFormatOk},
        {"G.2", 1234.5, "1.2E+03", kFormatOk},
        // 17 digits from the mantissa in double arithmetic.
        {"g", 1.0 / 3.0, "0.33333333333333332", kFormatOk},
        {"g", 0.1, "0.1", kFormatOk},
        {"g", 1e20, "100000000000000000000", kFormatOk},
        {"g.15", -1.2345678901234567e-300, "-1.23456789012346e-300", kFormatOk},
        {"e.2", 1.5, "1.50e+00", kFormatOk},
        {"e.2", 9.996, "1.00e+01", kFormatOk},
        {"E.2", 1.5, "1.50E+00", kFormatOk},
        {"e.2", 1e100, "1.00e+100", kFormatOk},
        {"e.3", -1e-100, "-1.000e-100", kFormatOk},
        {"e.2", 0.0, "0.00e+00", kFormatOk},
        {"e.0", 7.0, "7e+00", kFormatOk},
        {"e#.0", 7.0, "7.e+00", kFormatOk},
    });
}

TEST_F(NumberFormatEngine, SignsCurrencyParenthesesAndPadding)
{
    ExpectFormats({
        {"f(.2)", -5.0, "(5.00)", kFormatOk},
        {"f(.2)", 5.0, "5.00 ", kFormatOk},
        {"f$.2", -5.0, "-$5.00", kFormatOk},
        {"f+.1", 2.0, "+2.0", kFormatOk},
        {"f .1", 2.0, " 2.0", kFormatOk},
        {"f08.2", -1.5, "-0001.50", kFormatOk},
        {"f$08.2", 1.5, "$0001.50", kFormatOk},
        {"f10.2", kPi, "      3.14", kFormatOk},
        {"f(8.1)", -5.0, "   (5.0)", kFormatOk},
        {"f<8.1", 2.5, "2.5", kFormatOk},
        {"f=6.1", 2.5, "   2.5", kFormatOk},
        {"f.1%", 12.5, "12.5%", kFormatOk},
    });
    EXPECT_EQ(Format(kPi, Record('f', 2, kNumPadRight, 10)).text, "3.14      ");
    EXPECT_EQ(Format(1234567, Record('f', 0, kNumThousands | kNumBlankGroups)).text, "1 234 567");
    // A width beyond the buffer is cut to it.
    EXPECT_EQ(Format(1.0, Record('f', 0, 0, 100), 6).text, "     1");
}

TEST_F(NumberFormatEngine, RoundingFlagsTruncateOrRoundUp)
{
    EXPECT_EQ(Format(0.129, Record('f', 2, kNumTruncate)).text, "0.12");
    EXPECT_EQ(Format(0.121, Record('f', 2, kNumRoundUp)).text, "0.13");
    EXPECT_EQ(Format(0.12, Record('f', 2, kNumRoundUp)).text, "0.12");
    EXPECT_EQ(Format(0.004, Record('f', 2, kNumRoundUp)).text, "0.01");
    EXPECT_EQ(Format(99.99, Record('f', 0, kNumTruncate)).text, "99");
}

TEST_F(NumberFormatEngine, DigitsCutToTheRoomAndOverflow)
{
    ExpectFormats({
        // The carry to 100 needs a third place.
        {"f=2.0", 99.7, "##", kFormatNoFit},
        // The carry gives 10.0, whose decimal no longer fits.
        {"f=3.1", 9.99, " 10", kFormatDigitsDropped},
        {"f<4.4", kPi, "3.14", kFormatDigitsDropped},
        {"f=3.0", 12345.0, "###", kFormatNoFit},
        {"p=3.0", 12.5, "###", kFormatNoFit},
        {"s=2.1", 12.5, "##", kFormatNoFit},
        // A general value goes scientific instead.
        {"g<6", 1234567.0, "1e+06", kFormatOk},
        {"g<4", 1234567.0, "####", kFormatNoFit},
        // Dropped digits that are all zeros are not missing.
        {"g<6.20", 0.5, "0.5", kFormatOk},
        {"g<6.20", 1.0 / 3.0, "0.3333", kFormatDigitsDropped},
        // Not given: as many as fit, never reported.
        {"g<6", 1.0 / 3.0, "0.3333", kFormatOk},
        // No room at all.
        {"f<.2", 1.0, "", kFormatNoFit},
        {"c.3", 12345.0, "###", kFormatNoFit},
        // Column form: a blank for the sign, the width cut to the digits.
        {"c.8", kPi, " 3.14159", kFormatDigitsDropped},
        {"c.8", -2.0, "-2.00000", kFormatDigitsDropped},
    });
    // Without alignment the whole buffer takes the marks.
    const Formatted wide = Format(1e300, Spec("f.2"), 8);
    EXPECT_EQ(wide.text, "########");
    EXPECT_EQ(wide.detail, kDetailNoFitPositive);
    EXPECT_EQ(Format(-1e300, Spec("f=4.2")).detail, kDetailNoFitNegative);
    // No more than 17 significant digits, however many are asked for.
    EXPECT_EQ(Format(0.1, Record('f', 60), 12).text, "0.1000000000");
    EXPECT_EQ(Format(0.1, Record('f', 60), 12).status, kFormatDigitsDropped);
    EXPECT_EQ(Format(1.0, Record('e', INT_MAX)).text, "1.0000000000000000e+00");
}

TEST_F(NumberFormatEngine, NonFiniteValuesAndBadKinds)
{
    struct Case {
        double x;
        int detail;
    };
    for (const Case& c : {Case{kInf, kDetailPlusInfinity}, Case{-kInf, kDetailMinusInfinity}, Case{std::nan(""), kDetailNaN},
                          Case{dNA, kDetailNaN}}) {
        const Formatted out = Format(c.x, Spec("f6.2"));
        EXPECT_EQ(out.text, "      ");
        EXPECT_EQ(out.status, kFormatNotFinite);
        EXPECT_EQ(out.detail, c.detail);
    }
    EXPECT_EQ(Format(kInf, Spec("f.2")).text, "");
    for (char kind : {'d', 'a', 'x', '\0'}) {
        const Formatted out = Format(1.0, Record(kind, 2));
        EXPECT_EQ(out.text, "");
        EXPECT_EQ(out.status, kFormatBadKind);
        EXPECT_EQ(out.detail, kDetailBadKind);
    }
    // A null or empty buffer receives nothing.
    int written = -1;
    EXPECT_EQ(FormatNumber(1.0, Spec("f.2"), nullptr, 10, nullptr, &written), kFormatNoFit);
    EXPECT_EQ(written, 0);
    char one[1] = {'x'};
    EXPECT_EQ(FormatNumber(1.0, Spec("f.2"), one, 0, nullptr, &written), kFormatNoFit);
    EXPECT_EQ(one[0], 'x');
}

TEST_F(NumberFormatEngine, IntegerAndFractionKinds)
{
    ExpectFormats({
        {"i", 42.5, "43", kFormatOk},
        {"i", -7.5, "-8", kFormatOk},
        {"i.5", 42.0, "00042", kFormatOk},
        {"i+", 42.0, "+42", kFormatOk},
        {"i(6)", -42.0, "  (42)", kFormatOk},
        {"i06", -42.0, "-00042", kFormatOk},
        {"h", 255.0, "FF", kFormatOk},
        {"h.4", 255.0, "00FF", kFormatOk},
        {"o", 8.0, "10", kFormatOk},
        {"b", 5.0, "101", kFormatOk},
        {"i<2", 123.0, "##", kFormatNoFit},
        {"i<2", 99.5, "##", kFormatNoFit},
        {"i", 1e300, "##############################", kFormatNoFit},
        {"r", 1.75, "1 3/4", kFormatOk},
        {"r", 0.5, "1/2", kFormatOk},
        {"r", -0.5, "-1/2", kFormatOk},
        {"r", 3.0, "3", kFormatOk},
        {"r.2", kPi, "3 1/7", kFormatOk},
        {"r.3", kPi, "3 16/113", kFormatOk},
        {"r.0", 2.6, "3", kFormatOk},
        {"r(.2)", -1.75, "(1 3/4)", kFormatOk},
        {"r", 0.0, "0", kFormatOk},
    });
    // A fixed denominator, reduced or not.
    EXPECT_EQ(Format(1.5, Record('r', 1, kNumFixedDenominator)).text, "1 5/9");
    EXPECT_EQ(Format(1.0 / 3.0, Record('r', 1, kNumFixedDenominator | kNumReduceFraction)).text, "1/3");
}

TEST_F(NumberFormatEngine, IntegerAndFractionTextReadsBack)
{
    const double values[] = {0.0, 1.0, 7.5, 255.0, 65535.5, 123456789.0, 1099511627779.0, 9007199254740991.0};
    const std::pair<const char*, int> kinds[] = {{"b", 2}, {"o", 8}, {"i", 10}, {"h", 16}};
    for (const auto& [format, base] : kinds) {
        for (double v : values) {
            const Formatted out = Format(v, Spec(format), 60);
            long long back = -1;
            const auto r = std::from_chars(out.text.data(), out.text.data() + out.text.size(), back, base);
            EXPECT_EQ(r.ptr, out.text.data() + out.text.size()) << format << " wrote " << out.text;
            EXPECT_EQ(back, static_cast<long long>(std::floor(v + 0.5))) << format << " wrote " << out.text;
        }
    }
    // Whole part, blank, numerator, slash, denominator: within 1/999 of x.
    for (double v : {0.1, 0.3333, 2.71828182845904, 17.0625, 1234.987654, 0.0007}) {
        const Formatted out = Format(v, Spec("r.3"));
        long long whole = 0;
        long long numerator = 0;
        long long denominator = 1;
        const char* p = out.text.c_str();
        const char* end = p + out.text.size();
        const char* slash = std::strchr(p, '/');
        if (slash) {
            const char* blank = std::strchr(p, ' ');
            if (blank)
                p = std::from_chars(p, blank, whole).ptr + 1;
            p = std::from_chars(p, slash, numerator).ptr;
            ASSERT_EQ(p, slash) << out.text;
            std::from_chars(slash + 1, end, denominator);
            EXPECT_LE(denominator, 999) << out.text;
        } else {
            std::from_chars(p, end, whole);
        }
        EXPECT_NEAR(static_cast<double>(whole) + static_cast<double>(numerator) / static_cast<double>(denominator), v,
                    1.0 / 999)
            << out.text;
    }
}

TEST_F(NumberFormatEngine, FieldsFormWritesAndReturnsTheLength)
{
    char buffer[31];
    EXPECT_EQ(FormatNumberFields(buffer, 30, 1234.5, 'f', kNumThousands, 1, 10), 10);
    EXPECT_STREQ(buffer, "   1,234.5");
    EXPECT_EQ(FormatNumberFields(buffer, 30, 1.0, 'q', 0, 1, 0), 0);
}

TEST_F(NumberFormatEngine, PowersOfTenAndDecimalDecomposition)
{
    // Exact up to 10^22, one rounding step for the reciprocals.
    for (int n = 0; n <= 22; ++n)
        EXPECT_EQ(ScaleByPowerOfTen(1.0, n), std::stod("1e" + std::to_string(n))) << n;
    for (int n = -30; n < 0; ++n)
        EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(1.0, n), std::stod("1e" + std::to_string(n))) << n;
    EXPECT_DOUBLE_EQ(ScaleByPowerOfTen(1e-300, 600), 1e300);
    EXPECT_EQ(ScaleByPowerOfTen(1.0, 400), kInf);
    EXPECT_EQ(ScaleByPowerOfTen(0.0, INT_MAX), 0.0);
    EXPECT_EQ(ScaleByPowerOfTen(-kInf, 5), -kInf);
    EXPECT_TRUE(std::isnan(ScaleByPowerOfTen(dNA, 5)));

    EXPECT_EQ(PowerOfTen(0), 1.0);
    EXPECT_EQ(PowerOfTen(22), 1e22);
    EXPECT_DOUBLE_EQ(PowerOfTen(300), 1e300);
    EXPECT_DOUBLE_EQ(PowerOfTen(-300), 1e-300);
    EXPECT_EQ(PowerOfTen(-3), 1.0 / 1000);
    EXPECT_EQ(PowerOfTen(512), kInf);
    EXPECT_EQ(PowerOfTen(-512), 0.0);

    struct Exponent {
        double x;
        int k;
    };
    for (const Exponent& c : {Exponent{1.0, 0}, Exponent{9.999, 0}, Exponent{10.0, 1}, Exponent{0.1, -1},
                              Exponent{0.0999, -2}, Exponent{-250.0, 2}, Exponent{1e300, 300}, Exponent{DBL_MAX, 308},
                              Exponent{DBL_MIN, -308}, Exponent{0.0, -309}, Exponent{5e-324, -309},
                              Exponent{kInf, 309}, Exponent{dNA, 309}})
        EXPECT_EQ(DecimalExponent(c.x), c.k) << c.x;

    double mantissa = 0;
    int exponent = 0;
    EXPECT_EQ(DecomposeDecimal(-1234.5, 15, &mantissa, &exponent), 0);
    EXPECT_EQ(mantissa, -123450000000000.0);
    EXPECT_EQ(exponent, 4);
    EXPECT_EQ(DecomposeDecimal(0.5, 17, &mantissa, &exponent), 0);
    EXPECT_EQ(mantissa, 5e16);
    EXPECT_EQ(exponent, 0);
    EXPECT_EQ(DecomposeDecimal(5e-324, 15, &mantissa, &exponent), 0);
    EXPECT_EQ(mantissa, 0.0);
    EXPECT_EQ(exponent, 0);
    EXPECT_EQ(DecomposeDecimal(-kInf, 15, &mantissa, &exponent), 1);
    EXPECT_EQ(mantissa, -kInf);
    EXPECT_EQ(exponent, 1);
    // The mantissa keeps exactly P integer digits across the whole range.
    for (double x = 1e-307; x < 1e308; x *= 7.3) {
        ASSERT_EQ(DecomposeDecimal(x, 15, &mantissa, &exponent), 0);
        EXPECT_GE(mantissa, 1e14) << x;
        EXPECT_LT(mantissa, 1e15) << x;
    }
}

// "count:text" of a writer's result, the whole room when it wrote "#".
std::string Written(const char* buffer, int n, int room)
{
    return std::to_string(n) + ":" + std::string(buffer, static_cast<size_t>(n > 0 ? n : room));
}

TEST_F(NumberFormatEngine, UnsignedAndOrdinalText)
{
    const std::pair<uint32_t, const char*> ordinals[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"},   {12, "12th"},   {13, "13th"},
        {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {31, "31st"}, {111, "111th"}, {112, "112th"}, {0, "0th"},
    };
    for (const auto& [value, text] : ordinals) {
        char buffer[16];
        const int n = UnsignedIntText(buffer, sizeof buffer, value, 10, 0, kNumOrdinal);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), text);
    }
    struct Case {
        uint32_t value;
        int base;
        int minimum;
        uint32_t flags;
        int room;
        const char* expected;
    };
    const Case cases[] = {
        {255, 16, 4, kNumZeroPad, 10, "4:00FF"},
        {255, 16, 4, kNumZeroPad, 2, "2:FF"},
        {255, 16, 4, kNumZeroPad, 1, "0:#"},
        {255, 16, 4, 0, 10, "4:  FF"},
        {0, 10, 0, 0, 5, "1:0"},
        {4294967295u, 2, 0, 0, 40, "32:11111111111111111111111111111111"},
        {35, 36, 0, 0, 5, "1:Z"},
        {4294967295u, 10, 0, kNumOrdinal, 11, "0:###########"},
    };
    for (const Case& c : cases) {
        char buffer[48];
        std::memset(buffer, 'x', sizeof buffer);
        const int n = UnsignedIntText(buffer, c.room, c.value, c.base, c.minimum, c.flags);
        EXPECT_EQ(Written(buffer, n, c.room), c.expected) << c.value << " base " << c.base;
        EXPECT_EQ(buffer[c.room], 'x') << "written past the room";
    }
    char buffer[8];
    EXPECT_EQ(UnsignedIntText(buffer, 8, 5, 1, 0, 0), 0);
    EXPECT_EQ(UnsignedIntText(buffer, 8, 5, 37, 0, 0), 0);
}

TEST_F(NumberFormatEngine, SignedText)
{
    struct Case {
        int32_t value;
        int minimum;
        uint32_t flags;
        int room;
        const char* text;
    };
    const Case cases[] = {
        {-42, 6, 0, 10, "6:   -42"},
        {-42, 6, kNumZeroPad, 10, "6:-00042"},
        {42, 0, kNumSign, 10, "3:+42"},
        {42, 4, kNumSign, 10, "4: +42"},
        {42, 0, kNumBlankSign, 10, "3: 42"},
        {INT_MIN, 0, 0, 20, "11:-2147483648"},
        {-42, 0, 0, 2, "0:##"},
        {7, 3, 0, 10, "3:  7"},
    };
    for (const Case& c : cases) {
        char buffer[24];
        const int n = SignedIntText(buffer, c.room, c.value, 10, c.minimum, c.flags);
        EXPECT_EQ(Written(buffer, n, c.room), c.text) << c.value;
    }
}

TEST_F(NumberFormatEngine, IntegersOfAnySizeAndBase)
{
    struct Case {
        double x;
        int base;
        int minimum;
        uint32_t flags;
        const char* text;
    };
    const Case cases[] = {
        // Inner chunks of 9 digits keep their leading zeros.
        {12345000000007.0, 10, 0, 0, "12345000000007"},
        {1000000000.0, 10, 0, 0, "1000000000"},
        {-9.99, 10, 0, 0, "-9"},
        {0.7, 10, 0, 0, "0"},
        {243.0, 3, 0, 0, "100000"},
        {255.0, 16, 0, 0, "FF"},
        {4294967296.0, 16, 0, 0, "100000000"},
        {9007199254740993.0, 2, 0, 0, "100000000000000000000000000000000000000000000000000000"},
        {1e23, 10, 0, 0, "99999999999999991611392"},
        {-5.0, 10, 4, 0, "  -5"},
        {-5.0, 10, 4, kNumZeroPad, "-005"},
        {5.0, 10, 4, kNumSign, "  +5"},
    };
    for (const Case& c : cases) {
        char buffer[80];
        const int n = IntegerTextInBase(buffer, sizeof buffer, c.x, c.base, c.minimum, c.flags);
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), c.text) << c.x << " base " << c.base;
    }
    char buffer[400];
    EXPECT_EQ(IntegerTextInBase(buffer, sizeof buffer, DBL_MAX, 10, 0, 0), 309);
    EXPECT_EQ(std::string(buffer, 17), "17976931348623157");
    EXPECT_EQ(IntegerTextInBase(buffer, 3, 1234.0, 10, 0, 0), 0);
    EXPECT_EQ(IntegerTextInBase(buffer, 10, kInf, 10, 0, 0), 0);
}

TEST_F(NumberFormatEngine, FractionsApproximateAndFallBack)
{
    struct Case {
        double x;
        double largest;
        uint32_t flags;
        double whole, numerator, denominator;
    };
    const Case cases[] = {
        {1.75, 99, 0, 1, 3, 4},
        {kPi, 99, 0, 3, 1, 7},
        {kPi, 999, 0, 3, 16, 113},
        {0.999999999, 99, 0, 1, 0, 1},
        {-1.25, 99, 0, -2, 3, 4},
        {0.3, 0, 0, 0, 0, 1},
        {0.75, 8, kNumFixedDenominator, 0, 6, 8},
        {0.75, 8, kNumFixedDenominator | kNumReduceFraction, 0, 3, 4},
        {0.99, 8, kNumFixedDenominator, 1, 0, 8},
    };
    for (const Case& c : cases) {
        double whole = 0;
        double numerator = 0;
        double denominator = 0;
        const double error = ApproximateFraction(&whole, &numerator, &denominator, c.x, c.largest, c.flags);
        EXPECT_EQ(whole, c.whole) << c.x;
        EXPECT_EQ(numerator, c.numerator) << c.x;
        EXPECT_EQ(denominator, c.denominator) << c.x;
        EXPECT_NEAR(error, c.x - (whole + numerator / denominator), 1e-15) << c.x;
    }

    char buffer[40];
    int n = 0;
    EXPECT_EQ(FractionText(buffer, 40, &n, 1.75, 99, 0, DBL_MAX), kFormatOk);
    EXPECT_STREQ(buffer, "1 3/4");
    EXPECT_EQ(n, 5);
    // Too little room for "-1 3/4": the number in general form instead.
    EXPECT_EQ(FractionText(buffer, 5, &n, -1.75, 99, 0, DBL_MAX), kFormatOk);
    EXPECT_STREQ(buffer, "-1.75");
    // An error above the limit also falls back.
    EXPECT_EQ(FractionText(buffer, 40, &n, kPi, 99, 0, 1e-6), kFormatOk);
    EXPECT_STREQ(buffer, "3.141592653589793");
    EXPECT_EQ(FractionText(buffer, 1, &n, -1.75, 99, 0, DBL_MAX), kFormatNoFit);
    EXPECT_EQ(n, 0);
}

} // namespace
