#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class WordListTest : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

std::string S(const vstring& v) { return v.optr(); }

TEST_F(WordListTest, WordsEndAtBlanksOutsideQuotesAndGroups)
{
    struct Case {
        const char* text;
        int count;
        const char* first; // WordQ(1)
    };
    const Case cases[] = {
        {"\"a b\" c", 2, "\"a b\""},
        {"log(x)+1 y", 2, "log(x)+1"},
        {"x(-1)*2", 1, "x(-1)*2"},
        {"f(a)g", 2, "f(a)"},
        {"f(a, b)", 1, "f(a, b)"},
        {"sum(a (b) c", 1, "sum(a (b) c"},
        {"a)b c", 2, "a)b"},
        {"\"a (b\" c", 2, "\"a (b\""},
        {"\"open to the end", 1, "\"open to the end"},
        {" \t a\n\rb ", 2, "a"},
        {"\xE9t\xE9 x", 2, "\xE9t\xE9"},
        {"", 0, ""},
        {"   ", 0, ""},
    };
    for (const Case& c : cases) {
        const vstring list(c.text);
        EXPECT_EQ(list.WCount(), c.count) << c.text;
        EXPECT_EQ(S(list.WordQ(1)), c.first) << c.text;
    }
    const vstring quoted("\"a b\" c");
    EXPECT_EQ(S(quoted.Word(1)), "a b");
    EXPECT_EQ(S(quoted.Word(2)), "c");
}

TEST_F(WordListTest, CurlyQuotesCountOnlyWithAHostOnCodePage1252)
{
    const vstring curly("\x93" "a b\x94 c");
    const vstring mixed("\x93" "a b\" c");
    EXPECT_EQ(curly.WCount(), 3);
    EXPECT_EQ(S(mixed.Word(1)), "\x93" "a");
    ScopedFakeHost scoped;
    scoped.host.codePage = 1252;
    EXPECT_EQ(curly.WCount(), 2);
    EXPECT_EQ(S(mixed.Word(1)), "a b");
    EXPECT_EQ(S(mixed.WKeep(vstring("*"))), "\"a b\" c");
    scoped.host.codePage = 65001;
    EXPECT_EQ(curly.WCount(), 3);
}

TEST_F(WordListTest, PickingWordsByPosition)
{
    const vstring list("a  b \"c d\" e");
    struct Case {
        int m, n;
        const char* mid;
    };
    const Case mids[] = {{0, 3, ""}, {2, 0, ""},         {2, 5, "b \"c d\" e"}, {1, 2, "a b"},
                         {4, 1, "e"}, {5, 1, ""},        {-1, 2, ""},           {3, 1, "\"c d\""}};
    for (const Case& c : mids)
        EXPECT_EQ(S(list.WMid(c.m, c.n)), c.mid) << c.m << "," << c.n;

    const std::pair<int, const char*> lefts[] = {{0, ""}, {1, "a"}, {3, "a b \"c d\""}, {9, "a b \"c d\" e"}};
    for (const auto& [n, expected] : lefts)
        EXPECT_EQ(S(list.WLeft(n)), expected) << n;

    const vstring spaced("a   b");
    EXPECT_EQ(S(spaced.WRight(5)), "a   b"); // the whole text as it stands
    EXPECT_EQ(S(spaced.WRight(2)), "a   b");
    EXPECT_EQ(S(spaced.WRight(1)), "b");
    EXPECT_EQ(S(spaced.WRight(0)), "");
    EXPECT_EQ(S(list.WRight(2)), "\"c d\" e");
    EXPECT_EQ(S(vstring("   ").WRight(1)), "");

    ScopedFakeHost scoped;
    scoped.host.errorCode = 14;
    EXPECT_EQ(S(spaced.WRight(1)), "");
}

TEST_F(WordListTest, FindComparesWordsAsTheyStand)
{
    vstring list("a x b \"q r\" X");
    struct Case {
        const char* word;
        int caseless;
        int index;
        int offset;
    };
    const Case cases[] = {
        {"X", 1, 2, 2}, {"X", 0, 5, 12}, {"x", 0, 2, 2},    {"\"q r\"", 0, 4, 6},
        {"q r", 0, 0, -1}, {"c", 1, 0, -1}, {"", 0, 0, -1}, {"a x", 0, 0, -1},
    };
    for (const Case& c : cases) {
        int offset = 99;
        EXPECT_EQ(list.WFind(vstring(c.word), c.caseless, &offset), c.index) << c.word;
        EXPECT_EQ(offset, c.offset) << c.word;
    }
    EXPECT_EQ(list.WFind(vstring("b"), 0, nullptr), 3);
}

TEST_F(WordListTest, KeepAndDropByWildcardPatterns)
{
    struct Case {
        const char* list;
        const char* patterns;
        const char* kept;
        const char* dropped;
    };
    const Case cases[] = {
        {"gdp gdp_us cpi \"gdp x\"", "gdp*", "gdp gdp_us \"gdp x\"", "cpi"},
        {"gdp cpi", "", "", "gdp cpi"},
        {"a1 b22 c3 a1", "?1 ??2", "a1 b22 a1", "c3"},
        {"abcbc ab aXbYc abcab", "a*b*c", "abcbc aXbYc", "ab abcab"},
        {"abc abd", "*c", "abc", "abd"},
        {"x.y xy", "*.*", "x.y", "xy"},
        {"Ab ab", "a*", "ab", "Ab"},
        {"x  y", "\"x\" z", "x", "y"},
        {"\"a b\" c", "\"* *\"", "\"a b\"", "c"},
        {"\"a b\" c", "*\" \"*", "", "\"a b\" c"}, // quotes inside a pattern are literal
        {"aaa", "a**a", "aaa", ""},
    };
    for (const Case& c : cases) {
        const vstring list(c.list);
        const vstring patterns(c.patterns);
        EXPECT_EQ(S(list.WKeep(patterns)), c.kept) << c.list << " / " << c.patterns;
        EXPECT_EQ(S(list.WDrop(patterns)), c.dropped) << c.list << " / " << c.patterns;
    }
}

TEST_F(WordListTest, ReplaceRewritesMatchingWords)
{
    struct Case {
        const char* list;
        const char* source;
        const char* destination;
        const char* expected;
    };
    const Case cases[] = {
        {"x1 x2 y1", "x*", "z*", "z1 z2 y1"},
        {"x1 x2 y1", "x?", "?z", "1z 2z y1"},
        {"a_b_c q", "*_*", "*.*", "a.b_c q"},    // a middle "*" takes the shortest run
        {"gdp_us  cpi_us", "*_us", "us_*", "us_gdp us_cpi"},
        {"\"a b\" c", "*", "*", "\"a b\" c"},      // quotes taken off are put back
        {"\"a b\" ab", "a *", "*", "b ab"},     // white space in the source: quoted only with a blank
        {"\"a b\" ac", "a*", "*", "\" b\" c"},  // none in the source: a quoted word stays quoted
        {"f(a, b) x", "x", "y z", "\"f(a, b)\" \"y z\""},
        {"xx", "xx", "y", "y"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(vstring(c.list).WReplace(vstring(c.source), vstring(c.destination))), c.expected)
            << c.list << " / " << c.source << " -> " << c.destination;
}

TEST_F(WordListTest, ReplaceRefusesInconsistentPatterns)
{
    ScopedFakeHost scoped;
    FakeHost& host = scoped.host;
    const std::pair<const char*, const char*> bad[] = {
        {"x*", "z"}, {"x**", "z*"}, {"*?*", "*?*"}, {"x?", "*"}, {"a?", "?-?"}, {"x", "*"},
    };
    const vstring list("x1  x2");
    for (const auto& [source, destination] : bad) {
        host.errorCode = 0;
        EXPECT_EQ(S(list.WReplace(vstring(source), vstring(destination))), "x1  x2") << source << " -> " << destination;
        EXPECT_EQ(host.errorCode, 828) << source << " -> " << destination;
    }
    host.errorCode = 0;
    EXPECT_EQ(S(list.WReplace(vstring("x*a*"), vstring("*b*"))), "x1 x2");
    EXPECT_EQ(host.errorCode, 0);
}

TEST_F(WordListTest, ReplaceKeepsAWordWhoseRewriteDoesNotFitWithoutAHost)
{
    const std::string big(8190, 'x');
    const vstring list(("a" + big + " ab").c_str());
    const std::string result = S(list.WReplace(vstring("a*"), vstring("*b")));
    EXPECT_EQ(result, "a" + big + " bb");
}

TEST_F(WordListTest, SetOperations)
{
    struct Case {
        const char* a;
        const char* b;
        const char* intersect;
        const char* unite;
        const char* notIn;
    };
    const Case cases[] = {
        {"a b c d", "d c", "c d", "a b c d", "a b"},
        {"d c", "a b c d", "c d", "d c a b", ""},
        {"a b a", "b c", "b", "a b c", "a"},
        {"a b a c", "b", "b", "a b c", "a c"},
        {"x y", "y x", "x y", "x y", ""}, // equal lengths: the order of this list
        {"A a", "a", "a", "A a", "A"},
        {"\"a\" a", "a", "a", "\"a\" a", "\"a\""},
        {"", "a b", "", "a b", ""},
        {"a  b", "", "", "a b", "a b"},
        {"c c c", "c c", "c", "c", ""},
    };
    for (const Case& c : cases) {
        const vstring a(c.a);
        const vstring b(c.b);
        EXPECT_EQ(S(a.WIntersect(b)), c.intersect) << c.a << " & " << c.b;
        EXPECT_EQ(S(a.WUnion(b)), c.unite) << c.a << " | " << c.b;
        EXPECT_EQ(S(a.WNotIn(b)), c.notIn) << c.a << " - " << c.b;
    }
    EXPECT_EQ(S(vstring("b a b  c a").WUnique()), "b a c");
    EXPECT_EQ(S(vstring("f(a, b) f(a,b) f(a, b)").WUnique()), "f(a, b) f(a,b)");
}

// Straightforward forms of the set operations, to check the hashed ones on
// long lists with many repeats.
std::vector<std::string> Split(const std::string& s)
{
    std::vector<std::string> out;
    size_t p = 0;
    while ((p = s.find_first_not_of(' ', p)) != std::string::npos) {
        const size_t e = s.find(' ', p);
        out.push_back(s.substr(p, e - p));
        p = e;
    }
    return out;
}

std::string Join(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words)
        out += (out.empty() ? "" : " ") + w;
    return out;
}

bool Contains(const std::vector<std::string>& words, const std::string& w)
{
    return std::find(words.begin(), words.end(), w) != words.end();
}

std::vector<std::string> FirstOccurrences(const std::vector<std::string>& words, const std::vector<std::string>& excluded)
{
    std::vector<std::string> out;
    for (const std::string& w : words) {
        if (!Contains(out, w) && !Contains(excluded, w))
            out.push_back(w);
    }
    return out;
}

TEST_F(WordListTest, SetOperationsOnLongListsAgreeWithPlainScans)
{
    std::mt19937 random(20240531);
    auto makeList = [&random](int words, int vocabulary) {
        std::string list;
        for (int i = 0; i < words; ++i)
            list += (i ? " " : "") + std::string("w") + std::to_string(random() % static_cast<unsigned>(vocabulary));
        return list;
    };
    const int sizes[][4] = {{3000, 900, 4000, 1200}, {50, 40, 2500, 5000}, {2500, 3000, 60, 30}};
    for (const auto& size : sizes) {
        const std::string a = makeList(size[0], size[1]);
        const std::string b = makeList(size[2], size[3]);
        const std::vector<std::string> wa = Split(a);
        const std::vector<std::string> wb = Split(b);

        const bool aShorter = a.size() < b.size();
        const std::vector<std::string>& longer = aShorter ? wb : wa;
        const std::vector<std::string>& shorter = aShorter ? wa : wb;
        std::vector<std::string> common;
        for (const std::string& w : FirstOccurrences(longer, {}))
            if (Contains(shorter, w))
                common.push_back(w);
        std::vector<std::string> both = wa;
        both.insert(both.end(), wb.begin(), wb.end());

        const vstring va(a.c_str());
        const vstring vb(b.c_str());
        EXPECT_EQ(S(va.WIntersect(vb)), Join(common));
        EXPECT_EQ(S(va.WUnion(vb)), Join(FirstOccurrences(both, {})));
        EXPECT_EQ(S(va.WNotIn(vb)), Join(FirstOccurrences(wa, wb)));
        EXPECT_EQ(S(va.WUnique()), Join(FirstOccurrences(wa, {})));
    }
}

TEST_F(WordListTest, DelimiterChanges)
{
    struct Case {
        const char* list;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"a b c", "S", "C", "a,b,c"},
        {"a \"x y\" b", "s", ";", "a;x y;b"},
        {"a;x y;b", ";", "S", "a \"x y\" b"},
        {"a,,b", "c", "s", "a \"\" b"},
        {"a,,b", ",", ";", "a;;b"},
        {"a,b,", ",", ";", "a;b"},
        {" a , b ", ",", "|", "a|b"},
        {"a;b", ";", "t", "a\tb"},
        {"f(a;b);c", ";", ",", "f(a;b),c"},
        {"\"a,b\" c", "s", ",", "\"a,b\",c"},
        {"\"say \"\"hi\"\"\" x", "s", ";", "say \"hi\";x"},
        {"a @ b", "s", ",", "a,@,b"},
        {"", "s", ",", ""},
        {"  ", "s", "s", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(vstring(c.list).WDelim(vstring(c.from), vstring(c.to))), c.expected)
            << c.list << " / " << c.from << " -> " << c.to;
}

TEST_F(WordListTest, DelimiterChangeRefusesQuotesLettersDigitsAndLongArguments)
{
    ScopedFakeHost scoped;
    FakeHost& host = scoped.host;
    const std::pair<const char*, const char*> bad[] = {
        {"AB", ","}, {"1", ","}, {"s", "x"}, {"\"", ","}, {"", ","}, {"s", "\xE9\xE9"},
    };
    for (const auto& [from, to] : bad) {
        host.errorCode = 0;
        EXPECT_EQ(S(vstring("a b").WDelim(vstring(from), vstring(to))), "a b") << from << " -> " << to;
        EXPECT_EQ(host.errorCode, 2112) << from << " -> " << to;
    }
    // Unbalanced groups are reported by the reader; the words still come.
    host.errorCode = 0;
    EXPECT_EQ(S(vstring("a,f(b").WDelim(vstring(","), vstring("s"))), "a f(b");
    EXPECT_EQ(host.errorCode, 23);
}

TEST_F(WordListTest, CrossJoinsEveryPair)
{
    struct Case {
        const char* a;
        const char* b;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"a b", "1 2", "?_?", "a_1 a_2 b_1 b_2"},
        {"a b", "1 2", "", "a1 a2 b1 b2"},
        {"a b", "1 2", "  <?|?>  ", "<a|1> <a|2> <b|1> <b|2>"},
        {"a", "1", "? ?", "\"a 1\""},
        {"\"x y\" z", "1", "??", "\"x y1\" z1"},
        {"a", "", "??", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(vstring(c.a).WCross(vstring(c.b), vstring(c.pattern))), c.expected)
            << c.a << " x " << c.b << " / " << c.pattern;

    ScopedFakeHost scoped;
    for (const char* bad : {"?x", "???", "x"}) {
        scoped.host.errorCode = 0;
        EXPECT_EQ(S(vstring("a b").WCross(vstring("1"), vstring(bad))), "") << bad;
        EXPECT_EQ(scoped.host.errorCode, 2115) << bad;
    }
}

TEST_F(WordListTest, InterleavePadsTheShorterList)
{
    struct Case {
        const char* a;
        const char* b;
        int k1, k2;
        const char* expected;
    };
    const Case cases[] = {
        {"a b c", "1 2", 1, 1, "a 1 b 2 c \"\""},
        {"a b c", "1 2", 2, 1, "a b 1 c \"\" 2"},
        {"a", "1 2 3", 1, 2, "a 1 2 \"\" 3 \"\""},
        {"\"a b\" c", "1", 1, 1, "\"a b\" 1 c \"\""},
        {"", "", 1, 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S(vstring(c.a).WInterleave(vstring(c.b), c.k1, c.k2)), c.expected) << c.a << " / " << c.b;

    ScopedFakeHost scoped;
    EXPECT_EQ(S(vstring("a").WInterleave(vstring("b"), 0, 1)), "");
    EXPECT_EQ(scoped.host.errorCode, 110);
}

TEST_F(WordListTest, ElementsAndTruncation)
{
    vstring spaced("  ab  cd ");
    const std::pair<int, const char*> elements[] = {{0, "ab"}, {1, "cd"}, {2, ""}, {-1, ""}};
    for (const auto& [n, expected] : elements)
        EXPECT_EQ(S(spaced.GetElement(n)), expected) << n;
    vstring accented("ab\xE9" "cd \"x y\"");
    EXPECT_EQ(S(accented.GetElement(1)), "cd");
    EXPECT_EQ(S(accented.GetElement(2)), "\"x");

    vstring list("abc def");
    const std::pair<int, const char*> cuts[] = {{5, "abc"}, {4, "abc"}, {3, "abc"}, {2, ""}, {0, ""}};
    for (const auto& [n, expected] : cuts)
        EXPECT_EQ(S(list.truncateList(n)), expected) << n;
    EXPECT_EQ(&list.truncateList(20), &list);
    EXPECT_EQ(&list.truncateList(7), &list);
}

TEST_F(WordListTest, ResultsMayReuseTheSlotOfTheirSource)
{
    // A list that is itself a temporary stays readable while the result is
    // written into the ring.
    ScopedFakeHost scoped;
    vstring& source = NextTempString();
    source = "a b c";
    for (int i = 0; i < 95; ++i)
        NextTempString();
    EXPECT_EQ(S(source.WMid(2, 1)), "b");
    source = "abc def";
    for (int i = 0; i < 95; ++i)
        NextTempString();
    EXPECT_EQ(S(source.GetElement(1)), "def");
}

} // namespace
