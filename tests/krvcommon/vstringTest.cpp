#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class VString : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

int Sign(int v) { return (v > 0) - (v < 0); }

TEST_F(VString, AssignmentReusesBlockOnlyWhileSpareRoomIsSmall)
{
    vstring s("abcdef");
    const char* block = s.optr();
    s = "abc"; // spare 3
    EXPECT_EQ(s.optr(), block);
    EXPECT_EQ(s.blen(), 6);
    EXPECT_STREQ(s.optr(), "abc");

    vstring big(std::string(100, 'x').c_str());
    big = "0123456789"; // spare 90: not below 24, not below 10 / 16
    EXPECT_EQ(big.blen(), 10);

    vstring large(std::string(1000, 'x').c_str());
    const char* largeBlock = large.optr();
    large = std::string(950, 'y').c_str(); // spare 50 is below 950 / 16
    EXPECT_EQ(large.optr(), largeBlock);
    EXPECT_EQ(large.len(), 950);

    // Empty texts hold no block.
    vstring c("x");
    c.put('\0');
    EXPECT_EQ(c.blen(), 0);
    c = "y";
    c.put("");
    EXPECT_EQ(c.blen(), 0);
    EXPECT_STREQ(c.optr(), "");
}

TEST_F(VString, TextOrderPutsSpecialCharactersBeforeLetters)
{
    struct Case {
        const char *a, *b;
        int compare, compareX;
    };
    const Case cases[] = {
        {"_", "A", -1, -1},   {"Z", "_", 1, 1},    {"_", "a", -1, -1},  {"abc", "abc", 0, 0},
        {"ab", "abc", -1, -1}, {"Ab", "AB", 1, 1}, {"ab", "AC", 1, -1}, {"\xE9", "a", -1, -1},
        {"", "", 0, 0},        {"a[", "aB", -1, -1},
    };
    for (const Case& c : cases) {
        const vstring a(c.a), b(c.b);
        EXPECT_EQ(Sign(a.compare(b)), c.compare) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(a.compareX(b)), c.compareX) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(a.CompareNoCase(c.b)), c.compareX) << c.a << " vs " << c.b;
        EXPECT_EQ(a < b, c.compare < 0) << c.a << " vs " << c.b;
        EXPECT_EQ(a >= c.b, c.compare >= 0) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(vstring("abcX").cmp("abcY", 3), 0);
    EXPECT_LT(vstring("abcX").cmp(vstring("abcY"), 4), 0);
    EXPECT_EQ(vstring("HeLLo").caselessEqual("hello"), 1);
    EXPECT_EQ(vstring("hello").caselessEqual("hell"), 0);
}

TEST_F(VString, EqualityAndMatchingStart)
{
    const vstring ab("ab");
    EXPECT_TRUE(ab == "ab");
    EXPECT_TRUE("ab" == ab);
    EXPECT_TRUE(ab != vstring("abc"));
    EXPECT_EQ(vstring("a") == 'a', 1);
    EXPECT_EQ(vstring("aa") == 'a', 0);

    EXPECT_EQ(ab.MatchingStartChars(vstring("ab")), 3);
    EXPECT_EQ(ab.MatchingStartChars(vstring("abc")), 2);
    EXPECT_EQ(ab.MatchingStartChars(vstring("")), 0);
    EXPECT_EQ(ab.MatchingStartChars(vstring("x")), 0);
}

TEST_F(VString, ByteSearch)
{
    struct Case {
        const char* text;
        char c;
        unsigned k, start;
        int expected;
    };
    const Case forward[] = {
        {"abc", 'c', 1, 3, 3}, {"abcabc", 'a', 2, 0, 4}, {"abcabc", 'a', 2, 2, 0}, {"abc", 'a', 1, 4, 0},
        {"abc", 'a', 0, 3, 2}, {"", 'x', 1, 1, 0},       {"abc", 'b', 1, 3, 0},
    };
    for (const Case& c : forward)
        EXPECT_EQ(vstring(c.text).instr(c.c, c.k, c.start), c.expected) << c.text << " " << c.c << c.k << c.start;

    const Case backward[] = {
        {"abcabc", 'a', 1, 0, 4}, {"abcabc", 'a', 2, 0, 1}, {"abcabc", 'a', 1, 3, 1},
        {"abcabc", 'c', 1, 99, 6}, {"abcabc", 'a', 3, 0, 0}, {"", 'a', 1, 0, 0},
    };
    for (const Case& c : backward)
        EXPECT_EQ(vstring(c.text).rinstr(c.c, c.k, c.start), c.expected) << c.text << " " << c.c << c.k << c.start;

    const vstring abc("abca");
    EXPECT_EQ(abc.instr('a'), 1);
    EXPECT_EQ(abc.rinchar('a'), 4);
    EXPECT_EQ(vstring("abc").rinchar('a'), 1);
    EXPECT_EQ(abc.inchar(0), 0);
    EXPECT_EQ(vstring().instr('x'), 0);
    EXPECT_EQ(abc.CharCount('a'), 2);
    EXPECT_EQ(vstring("a?").hasWildCard(0), 0);
    EXPECT_EQ(vstring("a?").hasWildCard(1), 1);
    EXPECT_EQ(vstring("a*").hasWildCard(0), 1);
}

TEST_F(VString, TextSearchCountsOverlappingOccurrences)
{
    const vstring text("aaaa");
    EXPECT_EQ(text.instrsub("aa", 1, 1), 1);
    EXPECT_EQ(text.instrsub("aa", 2, 1), 2);
    EXPECT_EQ(text.instrsub("aa", 3, 0), 3);
    EXPECT_EQ(text.instrsub("aa", 4, 1), 0);
    EXPECT_EQ(text.instrsub("aa", 1, 4), 0);
    EXPECT_EQ(text.instrsub("aa", 1, 5), 0);
    EXPECT_EQ(text.instrsub("aa", 0, 3), 2);
    EXPECT_EQ(text.rinstrsub("aa", 1, 0), 3);
    EXPECT_EQ(text.rinstrsub("aa", 3, 0), 1);
    EXPECT_EQ(text.rinstrsub("aa", 4, 0), 0);
    EXPECT_EQ(text.rinstrsub("aa", 1, 2), 2); // starts at or before position 2
    EXPECT_EQ(text.rinstrsub("aa", 1, 99), 3);

    const vstring sentence("one two one two");
    EXPECT_EQ(sentence.instr("two"), 5);
    EXPECT_EQ(sentence.instr(vstring("two"), 2, 1), 13);
    EXPECT_EQ(sentence.instr("one", 1, 2), 9);
    EXPECT_EQ(sentence.rinstr("one"), 9);
    EXPECT_EQ(sentence.rinstr(vstring("one"), 2), 1);
    EXPECT_EQ(sentence.instr("three"), 0);
    EXPECT_EQ(sentence.instr(""), 0);
}

TEST_F(VString, LastWordBreak)
{
    const vstring text("ab cd\tef");
    EXPECT_EQ(text.GetLastWordBreak(-1), 5);
    EXPECT_EQ(text.GetLastWordBreak(5), 2);
    EXPECT_EQ(text.GetLastWordBreak(2), -1);
    EXPECT_EQ(vstring("caf\xC3\xA9s").GetLastWordBreak(-1), -1);
    EXPECT_EQ(vstring().GetLastWordBreak(-1), -1);
}

TEST_F(VString, HashValues)
{
    EXPECT_EQ(vstring().hash(), 2255423537u);
    EXPECT_EQ(vstring("abc").hash(), 1348423111u);
    EXPECT_NE(vstring("abd").hash(), vstring("abc").hash());
}

TEST_F(VString, LengthsAboveLimitAreReportedAndStillMade)
{
    ScopedFakeHost fake;
    vstring s;
    char* text = s.alloc(64000000);
    EXPECT_EQ(fake.host.errorCode, 2121);
    text[64000000 - 1] = 'x';
    EXPECT_EQ(s.len(), 64000000);
}

} // namespace
