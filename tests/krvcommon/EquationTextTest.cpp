#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "FakeHost.h"
#include "NumberText.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class EquationText : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

// A text and what it becomes when rewritten in place.
struct Rewrite {
    const char* text;
    const char* result;
};

template <typename Op>
void ExpectRewrites(std::initializer_list<Rewrite> cases, Op rewrite)
{
    for (const Rewrite& c : cases) {
        vstring text(c.text);
        rewrite(text);
        EXPECT_STREQ(text.optr(), c.result) << c.text;
    }
}

TEST_F(EquationText, NumberTest)
{
    struct Case {
        const char* text;
        int number;
    };
    const Case cases[] = {
        {"", 0},     {"  ", 0},    {"NA", 1},     {" na \t", 1}, {"NAN", 0},  {"NA x", 0},  {"N", 0},
        {"1.5", 1},  {" -1e3 ", 1}, {"$5", 1},    {"(5)", 1},    {"50%", 1},  {"1e400", 0}, {"1,000", 0},
        {"abc", 0},  {"1x", 0},
    };
    for (const Case& c : cases) {
        const vstring text(c.text);
        EXPECT_EQ(text.isNumber(), c.number) << c.text;
        EXPECT_EQ(text.IsNumberStrict(), c.number) << c.text;
    }
}

TEST_F(EquationText, NumberReadsCurrencySignsAndThousandsCommas)
{
    struct Case {
        const char* text;
        double value; // NaN: NA expected
    };
    const double na = std::nan("");
    const Case cases[] = {
        {"$1,234.50", 1234.5}, {"- .5", -0.5}, {"1.5,3", 1.5}, {"12abc", 12}, {"1 000", 1}, {"1,2,3", 123},
        {" $ - 2", -2},        {"1e3", 1000},  {".25", 0.25},  {"abc", na},   {"+", na},    {".", na},
        {"-.", na},            {"", na},       {"   ", na},    {"-$2", na},
    };
    for (const Case& c : cases) {
        const double value = vstring(c.text).number();
        if (std::isnan(c.value)) {
            EXPECT_TRUE(ISNA(value)) << c.text;
        } else {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST_F(EquationText, EvaluateGoesThroughTheHost)
{
    EXPECT_TRUE(ISNA(vstring("2+3").evaluate(nullptr)));
    EXPECT_EQ(vstring("2+3").evaluateToInt(nullptr), 0);

    ScopedFakeHost host;
    std::string asked;
    host.host.evaluate = [&](const vstring& text, int* refersToData) {
        asked = text.optr();
        if (refersToData)
            *refersToData = 1;
        return 5.0;
    };
    int refers = -1;
    EXPECT_EQ(vstring("2+3").evaluate(&refers), 5.0);
    EXPECT_EQ(asked, "2+3");
    EXPECT_EQ(refers, 1);
}

TEST_F(EquationText, EvaluateToIntReadsPlainIntegersAndFloorsHostValues)
{
    ScopedFakeHost host;
    struct Case {
        const char* text;
        double hostValue;
        int result;
        bool asksHost;
        int error;
    };
    const double na = std::nan("");
    const Case cases[] = {
        {"42", 0, 42, false, 0},
        {" +12", 0, 12, false, 0},
        {"-7", 0, -7, false, 0},
        {"99999999999", 0, INT_MAX, false, 0},
        {"-99999999999", 0, INT_MIN, false, 0},
        {"-", 0, 0, false, 0},
        {"", 0, 0, false, 0},
        {"2+3", 5, 5, true, 0},
        {"x", -3.5, -4, true, 0},
        {"42 ", 42.9, 42, true, 0},
        {"y", -2147483648.0, INT_MIN, true, 0},
        {"1e10", 1e10, 0, true, 65},
        {"z", na, 0, true, 0},
    };
    for (const Case& c : cases) {
        host.host.errorCode = 0;
        int calls = 0;
        host.host.evaluate = [&](const vstring&, int*) {
            ++calls;
            return c.hostValue;
        };
        int refers = -1;
        EXPECT_EQ(vstring(c.text).evaluateToInt(&refers), c.result) << c.text;
        EXPECT_EQ(calls, c.asksHost ? 1 : 0) << c.text;
        EXPECT_EQ(host.host.errorCode, c.error) << c.text;
        EXPECT_EQ(refers, 0) << c.text;
    }

    // A pending error stops it before anything is read.
    host.host.errorCode = 5;
    int calls = 0;
    host.host.evaluate = [&](const vstring&, int*) {
        ++calls;
        return 1.0;
    };
    EXPECT_EQ(vstring("7").evaluateToInt(nullptr), 0);
    EXPECT_EQ(vstring("a+1").evaluateToInt(nullptr), 0);
    EXPECT_EQ(calls, 0);
}

TEST_F(EquationText, FormatAndPlacesCodes)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        float code;
        unsigned flags;
        const char* text;
    };
    const Case cases[] = {
        {1234.5678, 0.0f, 0, "1234.5678"},
        {1.0 / 3.0, 0.0f, 0, "0.333333333333"},
        {1e20, 0.0f, 0, "1e+20"},
        {2.5, 12.3f, 0, "       2.500"},
        {2.5, 12.9f, 0, " 2.500000000"},
        {1.5, 3.2f, 0, "1.50"},
        {-5.0, 8.1f, kNumParentheses, "   (5.0)"},
        {1234.5, 0.07f, 0, "1234.500"},
        {1234.5, 0.02f, 0, "1.2E+03"},
        {1234.5, -2.0f, 0, "1,234.50"},
        {1234.56, -1003.0f, 0, "1.235e+03"},
        {dNA, 12.3f, 0, "NA"},
        {inf, 0.0f, 0, "NA"},
        {1.0, std::nanf(""), 0, "1"},
    };
    for (const Case& c : cases) {
        vstring text("old");
        EXPECT_STREQ(text.format(c.x, c.code, c.flags).optr(), c.text) << c.code;
    }

    vstring padded;
    EXPECT_STREQ(padded.format(0.1, 0, 0).optr(), "0.1");
    EXPECT_STREQ(padded.format(1.5, 3.2f, 1, 2).optr(), " 1.50  ");
    EXPECT_STREQ(padded.format(1.5, 3.2f, 0, -4).optr(), "1.50");
    EXPECT_STREQ(padded.format(dNA, 3.2f, 2, 0).optr(), "  NA");
}

TEST_F(EquationText, PlacesCodes)
{
    struct Case {
        double x;
        int places;
        const char* text;
    };
    const Case cases[] = {
        {1234.5, 2, "1234.50"},
        {1234.5, -2, "1,234.50"},
        {-1234567.891, -1, "-1,234,567.9"},
        {1234.56, -1003, "1.235e+03"},
        {0.000123, -1002, "1.23e-04"},
        // Too wide for the 30 characters: "#" one longer than the decimals.
        {1e300, 2, "###"},
        {1e300, 60, "##############################"},
        {dNA, 2, "NA"},
        // Far more decimals than a double holds: 17 significant digits.
        {1.0, INT_MIN, "1.0000000000000000e+00"},
    };
    for (const Case& c : cases) {
        vstring text;
        EXPECT_STREQ(text.iformat(c.x, c.places).optr(), c.text) << c.places;
    }
}

TEST_F(EquationText, SurroundForMultWrapsTopLevelSumsAndComparisons)
{
    ExpectRewrites(
        {
            {"a*b", "a*b"},
            {"-x", "-x"},
            {"(a+b)", "(a+b)"},
            {"f(a+b)", "f(a+b)"},
            {"a", "a"},
            {"a-b", "(a-b)"},
            {"a=b", "(a=b)"},
            {"(a)+(b)", "((a)+(b))"},
            {"x AND y", "(x AND y)"},
            {"x OR y", "(x OR y)"},
            {"x and y", "x and y"},
        },
        [](vstring& text) { text.surroundForMult(); });
}

TEST_F(EquationText, ConstantTermWords)
{
    struct Case {
        const char* text;
        int has;
        int at;
        const char* removed;
    };
    const Case cases[] = {
        {"X C Y", 1, 2, "X Y "},
        {"C", 1, 0, ""},
        {"C X Y", 1, 0, "X Y "},
        {"CX", 0, -1, "CX "},
        {"XC", 0, -1, "XC "},
        {"c", 0, -1, "c "},
        {"C(1) C", 1, 5, "C(1) "},
        {"\xC3" "C\xA9", 1, 1, "\xC3" "C\xA9 "},
    };
    for (const Case& c : cases) {
        vstring text(c.text);
        EXPECT_EQ(text.hasC(), c.has) << c.text;
        EXPECT_EQ(text.findC(), c.at) << c.text;
        EXPECT_STREQ(text.removeC().optr(), c.removed) << c.text;
    }
}

TEST_F(EquationText, SplitEquationFindsSidesBracketAndInstruments)
{
    struct Case {
        const char* text;
        const char* lhs;
        const char* rhs;
        const char* bracket;
        const char* instruments;
    };
    const Case cases[] = {
        {"y = c(1) + c(2)*x @ z w", "y", "c(1) + c(2)*x", "", "z w"},
        {"y = a + [ar(1)=0.5]", "y", "a", "ar(1)=0.5", ""},
        {"y = a+[x]+[ma(1)=0]", "y", "a+[x]", "ma(1)=0", ""},
        {"y = [x]", "y", "", "x", ""},
        {"log(y) = c(1)*x", "log(y)", "c(1)*x", "", ""},
        {"y c x", "", "y c x", "", ""},
        {"y c x @ z", "", "y c x ", "", "z"},
    };
    for (const Case& c : cases) {
        vstring lhs("old");
        vstring rhs("old");
        vstring bracket("old");
        vstring instruments("old");
        vstring(c.text).SplitEquation(lhs, rhs, bracket, instruments);
        EXPECT_STREQ(lhs.optr(), c.lhs) << c.text;
        EXPECT_STREQ(rhs.optr(), c.rhs) << c.text;
        EXPECT_STREQ(bracket.optr(), c.bracket) << c.text;
        EXPECT_STREQ(instruments.optr(), c.instruments) << c.text;
    }

    // The equation's own string may receive one of the parts.
    vstring equation("y = a + [x]");
    vstring lhs;
    vstring bracket;
    vstring instruments;
    equation.SplitEquation(lhs, equation, bracket, instruments);
    EXPECT_STREQ(equation.optr(), "a");
    EXPECT_STREQ(bracket.optr(), "x");
}

TEST_F(EquationText, SplitEquationReportsBadBracketTerms)
{
    ScopedFakeHost host;
    struct Case {
        const char* text;
        int error;
        const char* after;
    };
    const Case cases[] = {
        {"y = a [x]", 702, "in \"Y = A [X]\""},
        {"y = a + []", 702, "in \"Y = A + []\""},
        {"y = a + x]", 701, "in \"Y = A + X]\""},
        {"y = \"s\" + x]", 701, "in \"Y = \"s\" + X]\""},
    };
    for (const Case& c : cases) {
        host.host.errorCode = 0;
        vstring lhs, rhs, bracket, instruments;
        vstring(c.text).SplitEquation(lhs, rhs, bracket, instruments);
        EXPECT_EQ(host.host.errorCode, c.error) << c.text;
        EXPECT_EQ(host.host.errorBefore, "") << c.text;
        EXPECT_EQ(host.host.errorAfter, c.after) << c.text;
    }

    // With an error pending nothing is touched.
    vstring lhs("keep");
    vstring rhs("keep");
    vstring bracket("keep");
    vstring instruments("keep");
    vstring("y = x").SplitEquation(lhs, rhs, bracket, instruments);
    EXPECT_STREQ(lhs.optr(), "keep");
    EXPECT_STREQ(rhs.optr(), "keep");
}

TEST_F(EquationText, CompoundEqualitiesBecomeOneEqualityPerName)
{
    ExpectRewrites(
        {
            {"a=b=0", "a=0,b=0"},
            {"x=y=z=1", "x=1,y=1,z=1"},
            {"a=b=0, c=1", "a=0,b=0, c=1"},
            {"a", "a"},
            {"=a=1", "=a=1"},
            {"a=1,,b=c=2", "a=1,,b=2,c=2"},
            {"", ""},
        },
        [](vstring& text) { text.ConvertFromCompoundEquality(); });
    const vstring names("a b");
    EXPECT_STREQ(names.ExpandOptionRangeNames().optr(), "a b");
}

} // namespace
