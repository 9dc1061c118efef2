#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "FakeHost.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class VStringEditing : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

TEST_F(VStringEditing, Replace)
{
    struct Case {
        const char *text, *find, *repl;
        int firstOnly, caseless;
        const char* expected;
    };
    const Case cases[] = {
        {"aaa", "a", "bb", 0, 0, "bbbbbb"},
        {"aaa", "a", "bb", 1, 0, "bbaa"},
        {"aaaa", "aa", "a", 0, 0, "aa"}, // matches do not overlap
        {"a+A", "a", "x", 0, 0, "x+A"},
        {"a+A", "a", "x", 0, 1, "x+x"},
        {"abc", "abc", "", 0, 0, ""},
        {"abc", "", "x", 0, 0, "abc"},
        {"abab", "ab", "ba", 0, 0, "baba"}, // the replacement is not searched again
    };
    for (const Case& c : cases) {
        vstring s(c.text);
        s.replace(vstring(c.find), vstring(c.repl), c.firstOnly, c.caseless);
        EXPECT_STREQ(s.optr(), c.expected) << c.text << " / " << c.find;
    }
    vstring limited("x x x x");
    limited.replace_mult(vstring("x"), vstring("y"), 2);
    EXPECT_STREQ(limited.optr(), "y y x x");
    vstring caseless("Ab ab");
    caseless.caselessReplace(vstring("AB"), vstring("c"), 1);
    EXPECT_STREQ(caseless.optr(), "c ab");
}

TEST_F(VStringEditing, ReplaceKeepsWholeTextWhenItGrowsPastScratchBuffer)
{
    ScopedFakeHost fake;
    vstring s(std::string(131000, 'a').c_str());
    s.replace(vstring("a"), vstring("bbb"));
    EXPECT_EQ(s.len(), 393000);
    EXPECT_EQ(s.CharCount('b'), 393000);
}

TEST_F(VStringEditing, ReplaceName)
{
    struct Case {
        const char *text, *name, *repl;
        int result;
        const char* expected;
    };
    const Case cases[] = {
        {"X1+X", "X", "Y", 1, "X1+Y"}, {"xX", "X", "Y", 1, "xY"},         {"X", "X", "LONGER", 1, "LONGER"},
        {"AX+X_", "X", "Y", 0, "AX+X_"}, {"$X X", "X", "Y", 1, "$X Y"},   {"GDP*2", "GDP", "G", 1, "G*2"},
        {"abc", "", "Y", 0, "abc"},
    };
    for (const Case& c : cases) {
        vstring s(c.text);
        EXPECT_EQ(s.replaceName(vstring(c.name), vstring(c.repl)), c.result) << c.text;
        EXPECT_STREQ(s.optr(), c.expected) << c.text;
    }
}

TEST_F(VStringEditing, InsertAndOverwrite)
{
    struct Case {
        int pos;
        const char* expected;
    };
    const Case cases[] = {{0, "abc"}, {-1, "abc"}, {1, "aXYbc"}, {3, "abcXY"}, {9, "abcXY"}};
    for (const Case& c : cases) {
        vstring s("abc");
        s.insert(vstring("XY"), c.pos);
        EXPECT_STREQ(s.optr(), c.expected) << c.pos;
    }
    vstring self("ab");
    self.insert(self, 1);
    EXPECT_STREQ(self.optr(), "aabb");

    // Long texts are not refused.
    vstring longText(std::string(10000, 'a').c_str());
    longText.insert(vstring("X"), 5000);
    EXPECT_EQ(longText.len(), 10001);
    EXPECT_EQ(longText.instr('X'), 5001);

    vstring part("abcdef");
    part.insertPart(vstring("XYZ"), 4);
    EXPECT_STREQ(part.optr(), "abcdXY");
    part.insertPart(vstring("Q"), 6);
    EXPECT_STREQ(part.optr(), "abcdXY");
}

TEST_F(VStringEditing, AppendingWithSeparators)
{
    vstring a("a");
    a.catwithcomma(vstring("b"));
    EXPECT_STREQ(a.optr(), "a, b");
    a.catwithcomma(vstring());
    EXPECT_STREQ(a.optr(), "a, b, ");
    vstring empty;
    empty.catwithcomma(vstring("b"));
    EXPECT_STREQ(empty.optr(), "b");

    vstring lines("x");
    lines.catwithlinebreak(vstring("y"));
    lines.catwithlinebreak(vstring());
    EXPECT_STREQ(lines.optr(), "x\ny");
    vstring self("z");
    self.catwithlinebreak(self);
    EXPECT_STREQ(self.optr(), "z\nz");

    vstring p("f");
    p.paren_int(12);
    p.paren_int(1, -3);
    EXPECT_STREQ(p.optr(), "f(12)(1,-3)");

    EXPECT_STREQ(("pre" + vstring("fix")).optr(), "prefix");
    EXPECT_STREQ(('x' + vstring("y")).optr(), "xy");
    EXPECT_STREQ((vstring("y") + 'x').optr(), "yx");
    EXPECT_STREQ((vstring("a") + vstring("b") + "c").optr(), "abc");
    EXPECT_TRUE(("" + vstring()).isNull());
}

TEST_F(VStringEditing, HexAndLineEnds)
{
    vstring bin;
    char* bytes = bin.alloc(3);
    bytes[0] = '\x00';
    bytes[1] = '\xAB';
    bytes[2] = '\x7F';
    bytes[3] = 0;
    bin.bin2hex(3);
    EXPECT_STREQ(bin.optr(), "00AB7F");
    bin.bin2hex(2);
    EXPECT_STREQ(bin.optr(), "3030");

    const vstring text("a\r\nb\rc\n\rd\ne");
    EXPECT_STREQ(text.CR_LF_to_LF().optr(), "a\nb\nc\nd\ne");
    EXPECT_STREQ(text.optr(), "a\r\nb\rc\n\rd\ne");

    vstring tabs("a\tb\t");
    EXPECT_STREQ(tabs.TabToSpace().optr(), "a b ");
}

TEST_F(VStringEditing, Substrings)
{
    struct Case {
        int start, n;
        const char* expected;
    };
    const Case cases[] = {{1, 2, "ab"}, {0, 2, "ab"}, {-5, 9, "abcde"}, {4, 9, "de"},
                          {5, 1, "e"},  {6, 1, ""},   {2, 0, ""}};
    const vstring text("abcde");
    for (const Case& c : cases)
        EXPECT_STREQ(text.mid(c.start, c.n).optr(), c.expected) << c.start << "," << c.n;
    EXPECT_STREQ(text.Left(2).optr(), "ab");
    EXPECT_STREQ(text.left(9).optr(), "abcde");
    EXPECT_TRUE(text.left(0).isNull());
    EXPECT_STREQ(text.right(2).optr(), "de");
    EXPECT_STREQ(text.right(7).optr(), "abcde");
    EXPECT_TRUE(text.right(-1).isNull());
}

TEST_F(VStringEditing, ReadingNumbers)
{
    struct IntCase {
        const char* text;
        int value;
    };
    const IntCase ints[] = {{"  42abc", 42}, {"-17", -17}, {"+5", 5}, {"x1", 0}, {"", 0},
                            {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
    for (const IntCase& c : ints) {
        EXPECT_EQ(vstring(c.text).lval(), c.value) << c.text;
        EXPECT_EQ(vstring(c.text).ival(), c.value) << c.text;
    }

    EXPECT_TRUE(ISNA(vstring("NA").dval()));
    struct DoubleCase {
        const char* text;
        double value;
    };
    const DoubleCase doubles[] = {{"na", 0}, {" 1.5e3x", 1500}, {"-.25", -0.25}, {"3.", 3}, {"1e", 1},
                                  {"2E-2", 0.02}, {".", 0}, {"inf", 0}, {"0x10", 0}, {"\t+7", 7}};
    for (const DoubleCase& c : doubles)
        EXPECT_DOUBLE_EQ(vstring(c.text).dval(), c.value) << c.text;

    // The decimal mark is "." whatever the locale.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_DOUBLE_EQ(vstring("1.5").dval(), 1.5);
        std::setlocale(LC_NUMERIC, "C");
    }
}

} // namespace
