#include <gtest/gtest.h>

#include <string>

#include "FakeHost.h"
#include "TextHelpers.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

class TextHelpers : public testing::Test {
protected:
    void SetUp() override { krvcommon_initialize(nullptr); }
};

using Member = vstring& (vstring::*)();

struct InPlaceCase {
    const char* text;
    const char* expected;
};

void ExpectInPlace(Member member, const char* name, std::initializer_list<InPlaceCase> cases)
{
    for (const InPlaceCase& c : cases) {
        vstring s(c.text);
        vstring& result = (s.*member)();
        EXPECT_EQ(&result, &s);
        EXPECT_STREQ(s.optr(), c.expected) << name << " of <" << c.text << ">";
        if (!*c.expected) {
            EXPECT_EQ(s.blen(), 0) << name << " leaves a block for an empty result";
        }
    }
}

TEST_F(TextHelpers, QuotesAndBraces)
{
    ExpectInPlace(&vstring::SurroundWithQuotes, "SurroundWithQuotes", {{"", "\"\""}, {"a\"b", "\"a\"b\""}});
    ExpectInPlace(&vstring::StripQuotes, "StripQuotes",
                  {{"\"", "\""}, {"\"\"", ""}, {"\"abc", "\"abc"}, {"\"a\"", "a"}, {"\"a\" \"b\"", "a\" \"b"}});
    ExpectInPlace(&vstring::MakeQuoted, "MakeQuoted", {{"say \"hi\"", "\"say \"\"hi\"\"\""}, {"", "\"\""}});
    ExpectInPlace(&vstring::ConvertFromDblQuotes, "ConvertFromDblQuotes",
                  {{"a\"\"b", "a\"b"}, {"a\"\"\"b", "a\"\"b"}, {"\"a\"", "\"a\""}});
    ExpectInPlace(&vstring::ConvertToDblQuotes, "ConvertToDblQuotes", {{"a\"b", "a\"\"b"}, {"ab", "ab"}});
    ExpectInPlace(&vstring::StripBraces, "StripBraces", {{"{a b}", "a b"}, {"{}", ""}, {"{", "{"}, {"{a", "{a"}});
    ExpectInPlace(&vstring::StripQuotesEx, "StripQuotesEx",
                  {
                      {"\"a\"\"b\"", "a\"b"},
                      {"\"abc\"   ", "abc"},
                      {"\"a\" + \"b\"", "\"a\" + \"b\""},
                      {"\"x\" \"y\"", "\"x\" \"y\""},
                      {"\"\"x\" \"y\"\"", "\"x\" \"y\""}, // what is left reads as quoted
                      {"\"a\"b\"", "a\"b"},              // one lone quote
                      {"\"  ", "\"  "},
                      {"x\"", "x\""},
                      {"\"\"", ""},
                  });
}

TEST_F(TextHelpers, CurlyQuotesCountOnlyWithCodePage1252)
{
    EXPECT_TRUE(IsQuoteChar('"'));
    EXPECT_FALSE(IsQuoteChar('\x93'));
    ScopedFakeHost fake;
    EXPECT_FALSE(IsQuoteChar('\x94'));
    fake.host.codePage = 1252;
    EXPECT_TRUE(IsQuoteChar('\x93'));
    EXPECT_TRUE(IsQuoteChar('\x94'));
    EXPECT_FALSE(IsQuoteChar('\''));

    vstring curly("\x93" "a" "\x94");
    EXPECT_STREQ(curly.StripQuotes().optr(), "a");
    vstring doubled("a\x93" "b");
    EXPECT_STREQ(doubled.ConvertToDblQuotes().optr(), "a\x93\"b");
    vstring quoted("\x93" "b");
    EXPECT_STREQ(quoted.MakeQuoted().optr(), "\"\x93" "b\"");
}

TEST_F(TextHelpers, Trimming)
{
    struct Case {
        std::string text;
        const char *ltrim, *rtrim, *rtrim1, *itrim;
    };
    const Case cases[] = {
        {" \t a b \n ", "a b \n ", " \t a b", " \t a b \n", "a b"},
        {"", "", "", "", ""},
        {" \x01 ", "", "", " \x01", ""},
        {std::string("a\0", 2), "a", "a", "a", "a"},
        {"\xE9 x \xE9", "\xE9 x \xE9", "\xE9 x \xE9", "\xE9 x \xE9", "\xE9 x \xE9"},
    };
    for (const Case& c : cases) {
        const vstring s(c.text.c_str(), static_cast<long>(c.text.size()));
        EXPECT_STREQ(s.ltrim().optr(), c.ltrim) << c.text;
        EXPECT_STREQ(s.rtrim().optr(), c.rtrim) << c.text;
        EXPECT_STREQ(s.rtrim1().optr(), c.rtrim1) << c.text;
        vstring in(s);
        EXPECT_STREQ(in.itrim().optr(), c.itrim) << c.text;
        vstring right(s);
        EXPECT_STREQ(right.TrimRight().optr(), c.rtrim) << c.text;
    }

    struct TrimCase {
        const char* text;
        int flag;
        const char* expected;
    };
    const TrimCase trims[] = {
        {"\xE9 ab  ", 0, "\xE9 ab  "}, {"ab\xE9 ", 1, "ab"}, {"ab\xE9 ", 0, "ab\xE9"}, {"  ", 0, ""},
        {" a ", 0, "a"},               {"a", 1, "a"},        {"a\xE9", 1, "a\xE9"},    {"", 0, ""},
    };
    for (const TrimCase& c : trims)
        EXPECT_STREQ(vstring(c.text).trim(c.flag).optr(), c.expected) << c.text << " flag " << c.flag;
}

TEST_F(TextHelpers, TruncateAndCopy)
{
    vstring forty(std::string(40, 'x').c_str());
    forty.trunc(3);
    EXPECT_STREQ(forty.optr(), "xxx");
    EXPECT_EQ(forty.blen(), 3);
    vstring ten("0123456789");
    const char* block = ten.optr();
    ten.trunc(3);
    EXPECT_EQ(ten.optr(), block);
    EXPECT_STREQ(ten.optr(), "012");
    ten.trunc(5);
    EXPECT_STREQ(ten.optr(), "012");
    ten.trunc(0);
    EXPECT_EQ(ten.blen(), 0);

    vstring dest("old");
    const vstring src("abcdef");
    EXPECT_STREQ(dest.cpytext(src, 2, 3).optr(), "cde");
    EXPECT_STREQ(dest.cpytext(src, 4, 9).optr(), "ef");
    EXPECT_TRUE(dest.cpytext(src, 1, 0).isNull());
    vstring self("abcdef");
    EXPECT_STREQ(self.cpytext(self, 1, 3).optr(), "bcd");

    vstring p;
    EXPECT_STREQ(p.putch("abc\0def", 7).optr(), "abc");
    EXPECT_STREQ(p.putch("abcdef", 2).optr(), "ab");
    EXPECT_TRUE(p.putch(nullptr, 4).isNull());
    EXPECT_STREQ(p.putch("xyz", 3).putch(p.optr() + 1, 2).optr(), "yz");
}

TEST_F(TextHelpers, RemovingCharacters)
{
    vstring white(" a\tb \xE9\n");
    EXPECT_STREQ(white.removeWhiteSpace().optr(), "ab\xE9");
    vstring nq("a b \"c d\" \xE9\"\xE9\"");
    EXPECT_STREQ(nq.removeWhiteSpacenq().optr(), "ab\"c d\"\"\xE9\"");
    vstring chars("a-b-c");
    EXPECT_STREQ(chars.removeCharacter('-').optr(), "abc");
    vstring all("---");
    EXPECT_EQ(all.removeCharacter('-').blen(), 0);

    struct DropCase {
        const char *text, *classes, *expected;
    };
    const DropCase drops[] = {
        {"a1 b2", "dw", "ab"}, {"a-b.c", "P", "abc"}, {"a1 b2\xE9", "ap", "1 2"}, {"a1 b2", "xyz", "a1 b2"},
        {"a1", "AD", ""},
    };
    for (const DropCase& c : drops)
        EXPECT_STREQ(vstring(c.text).dropchars(vstring(c.classes)).optr(), c.expected) << c.text << " " << c.classes;

    vstring plain("__x_1");
    EXPECT_STREQ(plain.MakeAlphaNumeric(nullptr, 0).optr(), "x_1");
    vstring extra("__x_1");
    EXPECT_STREQ(extra.MakeAlphaNumeric("_", 1).optr(), "__x_1");
    vstring none("-+-");
    EXPECT_TRUE(none.MakeAlphaNumeric("", 0).isNull());
}

TEST_F(TextHelpers, KindsOfText)
{
    struct Case {
        const char* text;
        int integer, alphaNumeric, whiteSpace, separator;
    };
    const Case cases[] = {
        {"  -42", 1, 0, 1, 1}, {"-", 0, 0, 0, 1},   {"4 2", 0, 0, 1, 1}, {"42 ", 0, 0, 1, 1},
        {"+7", 1, 0, 0, 1},    {"ab12", 0, 1, 0, 0}, {"", 0, 1, 0, 0},    {"a^b", 0, 0, 0, 1},
        {"a\rb", 0, 0, 1, 0},  {"a.b", 0, 0, 0, 0}, {"\xE9", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const vstring s(c.text);
        EXPECT_EQ(s.isInteger(), c.integer) << c.text;
        EXPECT_EQ(s.IsAlphaNumeric(), c.alphaNumeric) << c.text;
        EXPECT_EQ(s.hasWhiteSpace(), c.whiteSpace) << c.text;
        EXPECT_EQ(s.hasSeperator(), c.separator) << c.text;
    }
    const vstring withNul("ab\0c", 4);
    EXPECT_EQ(withNul.hasSeperator(), 1);
}

TEST_F(TextHelpers, BaseOfNumberedName)
{
    struct Case {
        const char* text;
        const char* base;
        int number;
    };
    const Case cases[] = {
        {"GDP12", "GDP", 12}, {"x 3", "x", 3}, {"abc", "abc", 0}, {"123", "", 123},
        {"b\xE9" "12", "b\xE9", 12}, {"", "", 0}, {"c ", "c", 0}, {"v 12 ", "v", 12},
    };
    for (const Case& c : cases) {
        int number = -1;
        EXPECT_STREQ(vstring(c.text).GetBaseStr(number).optr(), c.base) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
    }
}

TEST_F(TextHelpers, NonBlankTextLooksPastSpacesAndTabsOnly)
{
    const struct {
        const char* text;
        bool nonBlank;
    } cases[] = {
        {nullptr, false}, {"", false}, {" \t  ", false}, {" \t x", true},
        {"\n", true},      {"\x80", true}, {"  mon-fri", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasNonBlankText(c.text), c.nonBlank) << (c.text ? c.text : "<null>");
}

TEST_F(TextHelpers, IsWordUsesCommandReader)
{
    EXPECT_EQ(vstring("abc").isWord(), 1);
    EXPECT_EQ(vstring("log(x)+y").isWord(), 1);
    EXPECT_EQ(vstring("a b").isWord(), 0);
    EXPECT_EQ(vstring(" a").isWord(), 0);

    ScopedFakeHost fake;
    EXPECT_EQ(vstring("f(a").isWord(), 1);
    EXPECT_EQ(fake.host.errorCode, 23);
}

} // namespace
