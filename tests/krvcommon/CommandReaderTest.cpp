#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeHost.h"
#include "command.h"
#include "krvcommon.h"

namespace {

using Words = std::vector<std::string>;

// Reads with `read` until the end of the text (or a read that does not move).
template <typename Read>
Words ReadAll(command& c, Read read)
{
    Words words;
    for (int guard = 0; guard < 100 && !c.AtEnd(); ++guard) {
        const int before = c.GetOffset();
        words.emplace_back(read(c).optr());
        if (c.GetOffset() == before)
            break;
    }
    return words;
}

class CommandReader : public testing::Test {
protected:
    ScopedFakeHost fake;
    FakeHost& host = fake.host;
};

TEST_F(CommandReader, WordKeepsGroupsAndQuotesTogether)
{
    const struct {
        const char* text;
        Words words;
    } cases[] = {
        {"  ls y c x @ z", {"ls", "y", "c", "x", "@", "z"}},
        {"f(a, b) + 1 next", {"f(a, b)", "+", "1", "next"}},
        {"f(a,b)+1", {"f(a,b)+1"}},
        {"log(x)y", {"log(x)", "y"}},
        {"log(x).ls(h) eq", {"log(x).ls(h)", "eq"}},
        {"\"a b\"c d", {"\"a b\"c", "d"}},
        {"x(\"(\") y", {"x(\"(\")", "y"}},
        {"(a))", {"(a)", ")"}},
        {"a\tb\nc", {"a", "b", "c"}},
        {"caf\xC3\xA9 x", {"caf\xC3\xA9", "x"}},
    };
    for (const auto& tc : cases) {
        command c(tc.text);
        EXPECT_EQ(ReadAll(c, [](command& r) -> vstring& { return r.word(1); }), tc.words) << tc.text;
    }
}

TEST_F(CommandReader, UnbalancedTextIsReportedOnlyWhenStrict)
{
    const struct {
        const char* text;
        int strictCode;
    } cases[] = {
        {"(a))", 23},
        {"f(a b", 23},
        {"\"abc def", 102},
        {"a ) b", 23},
        {"f(a) \"x\"", 0},
    };
    for (const auto& tc : cases) {
        for (int strict : {0, 1}) {
            host.errorCode = 0;
            command c(tc.text);
            ReadAll(c, [strict](command& r) -> vstring& { return r.word(strict); });
            EXPECT_EQ(host.errorCode, strict ? tc.strictCode : 0) << tc.text << " strict " << strict;
        }
    }
}

TEST_F(CommandReader, CurlyQuotesCountOnlyUnderCodePage1252)
{
    const char* text = "\x93" "a b\x94 c";
    command c(text);
    EXPECT_STREQ(c.word(1).optr(), "\x93" "a");
    host.codePage = 1252;
    c.reset();
    EXPECT_STREQ(c.word(1).optr(), "\x93" "a b\x94");
    EXPECT_STREQ(c.word(1).optr(), "c");
}

TEST_F(CommandReader, BackupRestoresTheCursorBeforeSkippedBlanks)
{
    command c("ab   cd  ef");
    c.word(1);
    EXPECT_EQ(c.GetOffset(), 5);
    EXPECT_STREQ(c.word(1).optr(), "cd");
    c.backup();
    EXPECT_EQ(c.GetOffset(), 5);
    EXPECT_STREQ(c.Remainder().optr(), "cd  ef");
    EXPECT_EQ(c.GetOffset(), 5);
    c.word(1);
    c.word(1);
    EXPECT_TRUE(c.AtEnd());

    // Replacing or extending the text rewinds; trunc keeps the cursor but
    // reading never runs past the shorter text.
    c.SetOffset(3);
    c.cat(" gh");
    EXPECT_EQ(c.GetOffset(), 0);
    c.SetOffset(8);
    c.trunc(2);
    EXPECT_STREQ(c.word(1).optr(), "");
    c = "x y";
    EXPECT_EQ(c.GetOffset(), 0);
    c.putUpr("p q");
    EXPECT_STREQ(c.word(1).optr(), "P");
}

TEST_F(CommandReader, LongWordsAreCutAtTheScratchLength)
{
    const int scratch = host.TempBufferLength();
    const std::string text = std::string(scratch + 5, 'a') + " b";
    command c(text.c_str());
    EXPECT_EQ(c.word(1).len(), scratch - 1);
    EXPECT_EQ(c.GetOffset(), scratch - 1);
    EXPECT_EQ(host.errorCode, 0);

    command item(text.c_str());
    EXPECT_EQ(item.word(',', 0, 1).len(), scratch);
    EXPECT_EQ(host.errorCode, 2146);
}

TEST_F(CommandReader, SeparatorFormSplitsItemsAndStopsAtFreeAt)
{
    const struct {
        const char* text;
        char separator;
        int ignoreQuotes;
        Words items;
    } cases[] = {
        {"  ls y c x @ z", ' ', 0, {"ls", "y", "c", "x", ""}},
        {"a , f(b,c), \"d,e\",g", ',', 0, {"a", "f(b,c)", "\"d,e\"", "g"}},
        {"a b,c", ',', 0, {"a b", "c"}},
        {"\"d,e\",g", ',', 1, {"\"d", "e\"", "g"}},
        {"x@y z", ' ', 0, {"x@y", "z"}},
    };
    for (const auto& tc : cases) {
        command c(tc.text);
        const Words items = ReadAll(c, [&](command& r) -> vstring& { return r.word(tc.separator, tc.ignoreQuotes, 1); });
        EXPECT_EQ(items, tc.items) << tc.text;
    }
    // The cursor stays on a free-standing "@", read after read.
    command c("x @ z");
    c.word(' ', 0, 1);
    EXPECT_STREQ(c.word(' ', 0, 1).optr(), "");
    EXPECT_EQ(c.GetOffset(), 2);
    EXPECT_EQ(host.errorCode, 0);
}

TEST_F(CommandReader, SeparatorFormReportsStrayParenthesisAndMovesOn)
{
    command c("a) b");
    EXPECT_STREQ(c.word(' ', 0, 1).optr(), "a");
    EXPECT_EQ(host.errorCode, 23);
    EXPECT_STREQ(c.word(' ', 0, 1).optr(), "b");

    host.errorCode = 0;
    command lax("a) b");
    EXPECT_STREQ(lax.word(' ', 0, 0).optr(), "a)");
    EXPECT_EQ(host.errorCode, 0);
}

TEST_F(CommandReader, WordWithBracketNestsBracketsAndReportsAlways)
{
    command c("x[1, 2]+y z(a)[b] v[1](2) w");
    EXPECT_EQ(ReadAll(c, [](command& r) -> vstring& { return r.wordwithbracket(); }),
              (Words{"x[1, 2]+y", "z(a)", "[b]", "v[1]", "(2)", "w"}));
    EXPECT_EQ(host.errorCode, 0);

    const struct {
        const char* text;
        const char* first;
        int code;
    } bad[] = {
        {"a] b", "a", 23},
        {"x[1 y", "x[1 y", 23},
        {"\"open", "\"open", 102},
        {"v @ w", "v", 0},
    };
    for (const auto& tc : bad) {
        host.errorCode = 0;
        command b(tc.text);
        EXPECT_STREQ(b.wordwithbracket().optr(), tc.first) << tc.text;
        EXPECT_EQ(host.errorCode, tc.code) << tc.text;
    }
}

TEST_F(CommandReader, WordVariants)
{
    command q("\"a \"\"b\"\"\" rest");
    EXPECT_STREQ(q.forWord().optr(), "a \"b\"");

    command cs("a,b c,d");
    EXPECT_EQ(ReadAll(cs, [](command& r) -> vstring& { return r.wordCommaSpace(); }), (Words{"a", "b", "c", "d"}));
    // A comma inside parentheses sends the item on to the next comma.
    command paren("f(a, b) c");
    EXPECT_STREQ(paren.wordCommaSpace().optr(), "f(a, b) c");
    command inner("f(a,b) c, d");
    EXPECT_STREQ(inner.wordCommaSpace().optr(), "f(a,b) c");

    command db("mydb::gdp cpi::x::y z");
    EXPECT_EQ(ReadAll(db, [](command& r) -> vstring& { return r.wordStripDB(); }), (Words{"gdp", "x::y", "z"}));
}

TEST_F(CommandReader, FirstWordToSeparator)
{
    const struct {
        const char* text;
        const char* word;
        char separator;
        int hadParens;
        int cursor;
    } cases[] = {
        {"f(1) = 2", "f", '=', 1, 5},
        {"x.ls y", "x", '.', 0, 1},
        {"x = 3", "x", '=', 0, 2},
        {"ls(h) y", "ls", '(', 1, 6},
        {"eq1 ' note", "eq1", ' ', 0, 4},
        {"abc", "abc", 0, 0, 3},
        {"", "", 0, 0, 0},
    };
    for (const auto& tc : cases) {
        command c(tc.text);
        c.SetOffset(static_cast<int>(std::string(tc.text).size()));
        char separator = 'z';
        int hadParens = -1;
        EXPECT_STREQ(c.FirstWordToSeperator(separator, hadParens).optr(), tc.word) << tc.text;
        EXPECT_EQ(separator, tc.separator) << tc.text;
        EXPECT_EQ(hadParens, tc.hadParens) << tc.text;
        EXPECT_EQ(c.GetOffset(), tc.cursor) << tc.text;
    }
}

TEST_F(CommandReader, WordToSeparatorSplitsAtOperators)
{
    command c(" ab+c d*(e)");
    EXPECT_EQ(ReadAll(c, [](command& r) -> vstring& { return r.WordToSeperator(); }),
              (Words{"ab", "+", "c", "d", "*", "(", "e", ")"}));
}

TEST_F(CommandReader, ExpressionTokens)
{
    const struct {
        const char* text;
        Words tokens;
    } cases[] = {
        {"x1+2.5e-3*y", {"x1", "+", "2.5E-3", "*", "y"}},
        {"1.5 E -3", {"1.5E-3"}},
        {"2D+4", {"2E+4"}},
        {".5e+1<=x", {".5E+1", "<", "=", "x"}},
        {"a ' comment", {"a", ""}},
        {"x'c", {"x", ""}},
        {"s=\"a\"\"b\" + t", {"s", "=", "\"a\"\"b\"", "+", "t"}},
        {"db::\"my name\"+1", {"db::\"my name\"", "+", "1"}},
        {"x@ + @", {"x", "+", "@"}},
        {"ab E-3", {"ab", "E", "-", "3"}},
        {"v[2]^2", {"v", "[", "2", "]", "^", "2"}},
    };
    for (const auto& tc : cases) {
        command c(tc.text);
        Words tokens;
        for (int guard = 0; guard < 20; ++guard) {
            tokens.emplace_back(c.eqword().optr());
            if (tokens.back().empty())
                break;
        }
        if (tc.tokens.back() != "")
            tokens.pop_back();
        EXPECT_EQ(tokens, tc.tokens) << tc.text;
    }
    // The comment apostrophe stays under the cursor.
    command c("a ' comment");
    c.eqword();
    c.eqword();
    EXPECT_EQ(c.GetOffset(), 2);
    EXPECT_EQ(host.errorCode, 0);
}

TEST_F(CommandReader, ExpressionTokenErrors)
{
    command open("x + \"abc");
    vstring token;
    open.eqword(token);
    open.eqword(token);
    open.eqword(token);
    EXPECT_STREQ(token.optr(), "");
    EXPECT_EQ(host.errorCode, 102);

    // With an error pending nothing is read.
    open.reset();
    token = "old";
    open.eqword(token);
    EXPECT_STREQ(token.optr(), "");
    EXPECT_EQ(open.GetOffset(), 0);

    host.errorCode = 0;
    command longest((std::string(200, 'a') + " " + std::string(201, 'b')).c_str());
    EXPECT_EQ(longest.eqword().len(), 200);
    EXPECT_EQ(host.errorCode, 0);
    EXPECT_STREQ(longest.eqword().optr(), "");
    EXPECT_EQ(host.errorCode, 14);
}

TEST_F(CommandReader, CountsArgumentsWithoutMoving)
{
    const struct {
        const char* text;
        int count;
        int code;
    } cases[] = {
        {" (a, \"x,y\", f(d, e))", 3, 0},
        {"()", 0, 0},
        {"(a,,b)", 2, 0},
        {"(a, ())", 1, 0},
        {"(\"\", b)", 2, 0},
        {"(a, \xC3\xA9)", 1, 0},
        {"x(a)", 0, 0},
        {"(a, b", 2, 23},
        {"(a, \"b)", 1, 102},
    };
    for (const auto& tc : cases) {
        host.errorCode = 0;
        command c(tc.text);
        EXPECT_EQ(c.eqCountArgs(), tc.count) << tc.text;
        EXPECT_EQ(c.GetOffset(), 0) << tc.text;
        EXPECT_EQ(host.errorCode, tc.code) << tc.text;
    }
}

TEST_F(CommandReader, GroupBetweenParentheses)
{
    command c("  ( a + b  OR c AND \"x  y\" ) rest");
    EXPECT_STREQ(c.get_between_parens().optr(), "(a+b OR c AND \"x  y\")");
    EXPECT_STREQ(c.word(1).optr(), "rest");

    command none("x (a)");
    EXPECT_STREQ(none.get_between_parens().optr(), "");
    EXPECT_EQ(none.GetOffset(), 0);

    command open("(a (b)");
    EXPECT_STREQ(open.get_between_parens().optr(), "(a(b)");
    EXPECT_EQ(host.errorCode, 14);
}

TEST_F(CommandReader, RemovesWhiteSpaceFromExpressions)
{
    const struct {
        const char* text;
        int from;
        const char* rewritten;
    } cases[] = {
        {"y = a and  b + 1.5 E -2 ' note", 0, "y=a and b+1.5E-2"},
        {"x>1 OR NOT y", 0, "x>1 OR  NOT y"},
        {"smpl IF x > 1", 5, " IF x>1"},
        {"@recode(IF(x, 1, 2))", 0, "@recode(IF(x,1,2))"},
        {"s = \"a  b\"", 0, "s=\"a  b\""},
    };
    for (const auto& tc : cases) {
        command c(tc.text);
        c.SetOffset(tc.from);
        c.eqRemoveWhiteSpace();
        EXPECT_STREQ(c.optr(), tc.rewritten) << tc.text;
        EXPECT_EQ(c.GetOffset(), 0);
    }
    host.errorCode = 5;
    command pending("a + b");
    pending.eqRemoveWhiteSpace();
    EXPECT_STREQ(pending.optr(), "a + b");
}

TEST_F(CommandReader, CountsWordsAndConvertsListForms)
{
    command c("  a f(x, y)  \"b c\" ");
    c.SetOffset(4);
    EXPECT_EQ(c.wordcount(), 3);
    EXPECT_EQ(c.num_words(), 3);
    EXPECT_EQ(c.GetOffset(), 0);

    command list("a b  c");
    list.TranslateIntoListForm();
    EXPECT_STREQ(list.optr(), "{a, b, c}");
    list.TranslateFromListForm();
    EXPECT_STREQ(list.optr(), "a b c");

    command empty;
    empty.TranslateIntoListForm();
    EXPECT_STREQ(empty.optr(), "{}");
    command bare("a,b");
    bare.TranslateFromListForm();
    EXPECT_STREQ(bare.optr(), "a b");
}

TEST_F(CommandReader, ExpandsWordsIntoWildcardPattern)
{
    const struct {
        const char* text;
        const char* pattern;
        const char* result;
        int code;
    } cases[] = {
        {"gdp cpi", "*_SA", "GDP_SA CPI_SA", 0},
        {"gdp cpi", "log_* rest", "LOG_GDP LOG_CPI", 0},
        {"gdp", "plain name", "PLAIN NAME", 0},
        {"gdp", "*_*", "", 828},
        {"gdp", "a*?", "", 828},
        {"gdp", " *", "", 828},
        {"", "*_SA", "", 0},
    };
    for (const auto& tc : cases) {
        host.errorCode = 0;
        command c(tc.text);
        EXPECT_STREQ(c.ExpandListWithWildcards(vstring(tc.pattern)).optr(), tc.result) << tc.pattern;
        EXPECT_EQ(host.errorCode, tc.code) << tc.pattern;
    }
    host.errorCode = 7;
    command c("gdp");
    EXPECT_STREQ(c.ExpandListWithWildcards(vstring("x")).optr(), "");
}

TEST(CommandReaderWithoutHost, ReadsAndReportsNothing)
{
    krvcommon_initialize(nullptr);
    command c("f(a b");
    EXPECT_STREQ(c.word(1).optr(), "f(a b");
    command cut("a) b c");
    EXPECT_EQ(ReadAll(cut, [](command& r) -> vstring& { return r.word(' ', 0, 1); }), (Words{"a", "b", "c"}));
    EXPECT_EQ(HostErrorCode(), 0);
}

} // namespace
