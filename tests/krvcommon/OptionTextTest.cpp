#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class OptionText : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

std::vector<std::string> Texts(const vstring* slots, int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(slots[i].optr());
    return out;
}

using TextList = std::vector<std::string>;

// A text, an argument, and what the text becomes when rewritten in place.
template <typename Arg>
struct Rewrite {
    const char* text;
    Arg arg;
    const char* result;
};

template <typename Arg, typename Op>
void ExpectRewrites(std::initializer_list<Rewrite<Arg>> cases, Op rewrite)
{
    for (const Rewrite<Arg>& c : cases) {
        vstring text(c.text);
        rewrite(text, c.arg);
        EXPECT_STREQ(text.optr(), c.result) << c.text << " with " << c.arg;
    }
}

TEST_F(OptionText, CommaListSkipsLeadingCommasAndEndsWithAnEmptySlot)
{
    struct Case {
        const char* text;
        TextList pieces; // the stored pieces and the emptied slot after them
    };
    const Case cases[] = {
        {",,a,b", {"a", "b", ""}},
        {"a,,b", {"a", "", "b", ""}},
        {"a(1,2)", {"a(1", "2)", ""}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        vstring* slots = vstring(c.text).parse_commalist();
        EXPECT_EQ(Texts(slots, static_cast<int>(c.pieces.size())), c.pieces) << c.text;
    }

    std::string many;
    for (int i = 0; i < 30; ++i)
        many += (i ? "," : "") + std::to_string(i);
    vstring* slots = vstring(many.c_str()).parse_commalist();
    EXPECT_STREQ(slots[23].optr(), "23");
    EXPECT_STREQ(slots[24].optr(), "");

    // Splitting one of the array's own slots.
    slots[0] = "x,y";
    slots = slots[0].parse_commalist();
    EXPECT_EQ(Texts(slots, 3), (TextList{"x", "y", ""}));
}

TEST_F(OptionText, DelimitedListFormsKeepTheirOwnRulesForEmptyPiecesAndQuotes)
{
    struct Case {
        const char* text;
        const char* sep;
        int quotes; // -1: the character form without the flag
        int n;
        TextList out; // all four slots; "keep" marks an untouched slot
    };
    const Case cases[] = {
        {";a;b", ";", -1, 4, {"a", "b", "keep", "keep"}},
        {"a;;b;", ";", -1, 4, {"a", "", "b", ""}},
        {"", ";", -1, 4, {"", "keep", "keep", "keep"}},
        {"a;b;c", ";", -1, 2, {"a", "b", "keep", "keep"}},
        {"a;\"b;c\";d", ";", 1, 4, {"a", "\"b;c\"", "d", "keep"}},
        {";;a;;b", ";", 1, 4, {"a", "", "b", "keep"}},
        {"\"x\\\";y\";z", ";", 1, 4, {"\"x\\\";y\"", "z", "keep", "keep"}},
        {"a;\"b;c\"", ";", 0, 4, {"a", "\"b", "c\"", "keep"}},
        {"a::b::c", "::", 0, 2, {"a", "b", "keep", "keep"}},
        {"::a::\"x::y\"", "::", 1, 4, {"a", "\"x::y\"", "keep", "keep"}},
    };
    for (const Case& c : cases) {
        vstring out[4] = {"keep", "keep", "keep", "keep"};
        const vstring text(c.text);
        if (c.quotes < 0)
            vstring(text).parse_delimitedlist(out, c.n, c.sep[0]);
        else if (c.sep[1] == 0)
            vstring(text).parse_delimitedlist(out, c.n, c.sep[0], c.quotes);
        else
            vstring(text).parse_delimitedlist(out, c.n, c.sep, 2, c.quotes);
        EXPECT_EQ(Texts(out, 4), c.out) << c.text << " quotes " << c.quotes;
    }
    vstring untouched[1] = {"keep"};
    vstring("a").parse_delimitedlist(untouched, 0, ';');
    vstring("a").parse_delimitedlist(nullptr, 3, ';');
    EXPECT_STREQ(untouched[0].optr(), "keep");
}

TEST_F(OptionText, AddOptionsWritesUpToTheLastNonEmptyOptionUpperCasedOutsideQuotes)
{
    struct Case {
        TextList options;
        const char* result;
    };
    const Case cases[] = {
        {{"h", "cov=hac"}, "LS(H,COV=HAC)"},
        {{"h", "", ""}, "LS(H)"},
        {{"", "x"}, "LS(,X)"},
        {{"t=\"My File\"", "\xC3\xA9"}, "LS(T=\"My File\",\xC3\xA9)"},
        {{"", ""}, "LS"},
        {{}, "LS"},
    };
    for (const Case& c : cases) {
        std::vector<vstring> options;
        for (const std::string& option : c.options)
            options.emplace_back(option.c_str());
        vstring text("LS");
        text.add_options(options.data(), static_cast<int>(options.size()));
        EXPECT_STREQ(text.optr(), c.result);
    }
}

TEST_F(OptionText, ParenthesisedGroups)
{
    ExpectRewrites<int>({{"ls (h)", 0, "ls "},
                         {"(h)", 0, ""},
                         {"ls h)", 0, "ls h)"},
                         {"  ls(a(b))  ", 0, "ls"},
                         {"ls(a))", 0, "ls(a))"}},
                        [](vstring& text, int) { text.strip_options(); });

    struct Only {
        const char* text;
        int only;
        const char* withoutParens;
    };
    const Only onlys[] = {
        {" (a+(b)) ", 1, " (a+(b)) "}, {"(a)(b)", 0, "(a)(b)"}, {"(a", 0, "(a"},  {"((a))", 1, "(a)"},
        {"()", 1, ""},                 {"a", 0, "a"},           {"(a))", 0, "(a))"},
    };
    for (const Only& o : onlys) {
        vstring text(o.text);
        EXPECT_EQ(text.OnlyParenExpression(), o.only) << o.text;
        EXPECT_STREQ(text.remove_parens().optr(), o.withoutParens) << o.text;
    }

    vstring brackets("[[a]]");
    EXPECT_STREQ(brackets.remove_brackets().optr(), "[a]");
    vstring plain("ab");
    EXPECT_STREQ(plain.SurroundWithBraces().optr(), "{ab}");
    EXPECT_STREQ(plain.optr(), "ab");
}

TEST_F(OptionText, AssignmentPosition)
{
    struct Case {
        const char* text;
        int position;
    };
    const Case cases[] = {
        {"x = 1", 3},
        {"x(1)=2", 5},
        {"x[2] = 1", 6},
        {"x == y", 3},
        {"a b = 1", 0},
        {"x <= 1", 0},
        {"=x", 0},
        {"a OR b = c", 8},
        {"a or b = c", 0},
        {"a AND NOT b = 1", 13},
        {"NOT a = 1", 7},
        {"x = a b", 0},
        {"\"a=b\" = 1", 7},
        {"f(a=1)", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vstring(c.text).instrAssign(), c.position) << c.text;

    // Curly quotes quote only under code page 1252.
    const vstring curly("\x93" "a=b\x94 = 1");
    EXPECT_EQ(curly.instrAssign(), 3);
    ScopedFakeHost host;
    host.host.codePage = 1252;
    EXPECT_EQ(curly.instrAssign(), 7);
}

TEST_F(OptionText, SidesOfTheFirstEqualsSign)
{
    const vstring text(" a = b = c ");
    EXPECT_STREQ(text.left_of_equal().optr(), "a");
    EXPECT_STREQ(text.right_of_equal().optr(), "b = c");
    const vstring none("abc");
    EXPECT_STREQ(none.left_of_equal().optr(), "");
    EXPECT_STREQ(none.right_of_equal().optr(), "");
}

TEST_F(OptionText, CommentsStartAtAnApostropheOutsideQuotes)
{
    EXPECT_EQ(vstring("\"it's\" 'c").findCommentChar(), 8);
    EXPECT_EQ(vstring("\"a,b\",c").incharnq(','), 6);
    EXPECT_EQ(vstring("abc").incharnq('x'), 0);

    ExpectRewrites<int>(
        {
            {"x ' note", 1, "x "},
            {"'all", 0, ""},
            {"@ x", 1, ""},
            {"@", 1, ""},
            {"@x 'c", 1, "@x "},
            {"@ x 'c", 0, "@ x "},
            {"s = \"a'b\"", 0, "s = \"a'b\""},
        },
        [](vstring& text, int atLine) { text.StripComments(atLine); });
}

TEST_F(OptionText, QuotesAddedOnlyForWhiteSpace)
{
    ExpectRewrites<bool>(
        {
            {"\"a b\"", true, "\"a b\""},
            {"\"a b\"", false, "\"\"\"a b\"\"\""},
            {"a b", true, "\"a b\""},
            {"a\tb", false, "\"a\tb\""},
            {"ab", false, "ab"},
        },
        [](vstring& text, bool outsideOnly) { text.AddQuotesIfNecessary(outsideOnly); });
}

TEST_F(OptionText, ConstantTermMovedToItsWordPosition)
{
    ExpectRewrites<int>(
        {
            {"Y X1 C X2", 1, "C Y X1 X2 "},
            {"Y X1 C X2", 3, "Y X1 C X2 "},
            {"Y X1 C X2", 9, "Y X1 X2 C "},
            {"Y X1", 3, "Y X1 C "},
            {"Y log(a b) c", 2, "Y C log(a b) c "},
            {"", 1, "C "},
        },
        [](vstring& text, int k) { text.adjustCPosition(k); });
}

TEST_F(OptionText, SplitOptionsTakesOnlyATrailingGroup)
{
    struct Case {
        const char* text;
        const char* rest;
        TextList slots; // the first four slots
    };
    const Case cases[] = {
        {"ls(cov=white, h) y c x", "ls(cov=white, h) y c x", {"", "", "", ""}},
        {"ls(cov=white, h)", "ls", {"cov=white", "h", "", ""}},
        {"ls(\"a,b\", f(1,2))", "ls", {"\"a,b\"", "f(1,2)", "", ""}},
        {"  ls (a,,b)  ", "ls ", {"a", "", "b", ""}},
        {"ls(a)(b)", "ls(a)(b)", {"", "", "", ""}},
        {"ls(a", "ls(a", {"", "", "", ""}},
        {"ls(", "ls(", {"", "", "", ""}},
        {"ls(\"a)", "ls(\"a)", {"", "", "", ""}},
        {"ls \"(x)\"", "ls \"(x)\"", {"", "", "", ""}},
        {"ls()", "ls", {"", "", "", ""}},
        // Multibyte characters at the start of an option are kept whole.
        {"ls(\xC3\xA9t\xC3\xA9)", "ls", {"\xC3\xA9t\xC3\xA9", "", "", ""}},
    };
    for (const Case& c : cases) {
        vstring slots[4] = {"old", "old", "old", "old"};
        vstring text(c.text);
        EXPECT_EQ(text.split_options(slots, 4, 1), slots);
        EXPECT_STREQ(text.optr(), c.rest) << c.text;
        EXPECT_EQ(Texts(slots, 4), c.slots) << c.text;
    }
}

TEST_F(OptionText, SplitOptionsReportsTooManyOptions)
{
    ScopedFakeHost host;
    vstring slots[1];
    vstring text("ls(a, b)");
    text.split_options(slots, 1, 0);
    EXPECT_EQ(host.host.errorCode, 216);
    EXPECT_EQ(host.host.errorBefore, "");
    EXPECT_EQ(host.host.errorAfter, "in ls(a, b)");
    EXPECT_STREQ(slots[0].optr(), "a");
    EXPECT_STREQ(text.optr(), "ls");

    // The shared array: at most n slots, all 25 when n is not positive.
    host.host.errorCode = 0;
    vstring shared("ls(a,b,c)");
    vstring* slotsUsed = shared.split_options(2);
    EXPECT_EQ(host.host.errorCode, 216);
    EXPECT_EQ(Texts(slotsUsed, 2), (TextList{"a", "b"}));

    host.host.errorCode = 0;
    std::string many = "x(";
    for (int i = 0; i < 25; ++i)
        many += (i ? "," : "") + std::to_string(i);
    vstring all((many + ")").c_str());
    slotsUsed = all.split_options(0);
    EXPECT_EQ(host.host.errorCode, 0);
    EXPECT_STREQ(slotsUsed[24].optr(), "24");
}

} // namespace
