// The string and word functions run as program statements on an annual
// page: slicing by characters and by words, word-list algebra, trimming,
// case, searching, conversions between numbers and texts, and the
// argument-count and argument-kind errors of the family.
//
// Every expected text is worked out by hand from the word model: words are
// separated by blanks, a double-quoted run belongs to its word.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "ObjectExpressionCommands.h"
#include "StatementFixture.h"
#include "Scalar.h"
#include "StringObj.h"
#include "StringWords.h"
#include "TestSupport.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class StringWordsTest : public StatementTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        RunAll({"wfcreate a 1990 1999"});
    }

};

struct TextCase {
    const char* expression;
    const char* expected;
};

TEST_F(StringWordsTest, CharacterSlicesFollowTheirCountRules)
{
    const TextCase cases[] = {
        {"@left(\"abc\", 5)", "abc"},
        {"@left(\"abc\", 2)", "ab"},
        {"@left(\"abc\", 0)", ""},
        {"@left(\"abc\", -3)", ""},
        {"@left(\"abc\", 2.9)", "ab"},
        {"@mid(\"abcdef\", 3)", "cdef"},
        {"@mid(\"abcdef\", 0)", "abcdef"},
        {"@mid(\"abcdef\", -4, 2)", "ab"},
        {"@mid(\"abcdef\", 2, 3)", "bcd"},
        {"@mid(\"abcdef\", 2, 0)", ""},
        {"@mid(\"abcdef\", 9)", ""},
        {"@right(\"abcdef\", 2)", "ef"},
        {"@right(\"ab\", 5)", "ab"},
        {"@right(\"ab\", 0)", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
}

TEST_F(StringWordsTest, WordSlicesKeepQuotedPhrasesWhole)
{
    const TextCase cases[] = {
        {"@wleft(\"a b c d\", 2)", "a b"},
        {"@wleft(\"a b c d\", 0)", ""},
        {"@wright(\"a b c d\", 3)", "b c d"},
        {"@wright(\"a b\", 9)", "a b"},
        {"@wmid(\"a b c d\", 2)", "b c d"},
        {"@wmid(\"a b c d\", 2, 2)", "b c"},
        {"@wmid(\"a b c d\", 0, 2)", ""},
        {"@wmid(\"a b c d\", 2, 0)", ""},
        {"@word(\"one \"\"two three\"\" four\", 2)", "two three"},
        {"@wordq(\"one \"\"two three\"\" four\", 2)", "\"two three\""},
        {"@word(\"one two\", 3)", ""},
        {"@word(\"f(a, b) g\", 1)", "f(a, b)"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
}

TEST_F(StringWordsTest, WordListAlgebra)
{
    const TextCase cases[] = {
        {"@wkeep(\"gdp cpi gdp2 m1\", \"gdp*\")", "gdp gdp2"},
        {"@wdrop(\"gdp cpi gdp2 m1\", \"gdp*\")", "cpi m1"},
        {"@wintersect(\"a b c\", \"c a z\")", "a c"},
        {"@wunion(\"a b\", \"b c\")", "a b c"},
        {"@wnotin(\"a b c\", \"b\")", "a c"},
        {"@wunique(\"a b a c b\")", "a b c"},
        {"@wreplace(\"x1 x2 y1\", \"x*\", \"z*\")", "z1 z2 y1"},
        {"@wdelim(\"a,b,c\", \",\", \"s\")", "a b c"},
        {"@wcross(\"a b\", \"1 2\")", "a1 a2 b1 b2"},
        {"@wcross(\"a b\", \"1 2\", \"?_?\")", "a_1 a_2 b_1 b_2"},
        {"@winterleave(\"a b c\", \"1 2 3\")", "a 1 b 2 c 3"},
        {"@winterleave(\"a b c d\", \"1 2\", 2, 1)", "a b 1 c d 2"},
        {"@wsort(\"c a b\")", "a b c"},
        {"@wsort(\"c a b\", \"d\")", "c b a"},
        {"@wsort(\"b \"\"a z\"\"\", \"ascending\")", "\"a z\" b"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
}

TEST_F(StringWordsTest, OneTextFunctions)
{
    const TextCase cases[] = {
        {"@ltrim(\"  a b  \")", "a b  "},
        {"@rtrim(\"  a b  \")", "  a b"},
        {"@trim(\"  a  b  \")", "a  b"},
        {"@upper(\"aBc1\")", "ABC1"},
        {"@lower(\"aBc1\")", "abc1"},
        {"@stripparens(\"(a + b)\")", "a + b"},
        {"@stripquotes(\"\"\"a b\"\"\")", "a b"},
        {"@addquotes(\"a b\")", "\"a b\""},
        {"@stripcommas(\" ,a,b, \")", "a,b"},
        {"@stripcommas(\",,\")", ""},
        {"@stripcommas(\"a\")", "a"},
        {"@equaloption(\"w\")", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
}

TEST_F(StringWordsTest, NumbersToTexts)
{
    const TextCase cases[] = {
        {"@chr(65.9)", "A"},
        {"@chr(256)", ""},
        {"@chr(0)", ""},
        {"@chr(-5)", ""},
        {"@chr(na)", ""},
        {"@str(1.5)", "1.5"},
        {"@str(na)", "NA"},
        {"@str(3.14159, \"f.2\")", "3.14"},
        {"@option(26)", ""},
        {"@option(1)", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
}

struct ValueCase {
    const char* expression;
    double expected;
};

TEST_F(StringWordsTest, TextsToNumbers)
{
    const ValueCase cases[] = {
        {"@len(\"abcd\")", 4},
        {"@length(\"\")", 0},
        {"@strlen(\"a b\")", 3},
        {"@asc(\"A\")", 65},
        {"@asc(@chr(233))", -23},
        {"@asc(\"\")", 0},
        {"@wcount(\"a \"\"b c\"\" d\")", 3},
        {"@wcount(\"\")", 0},
        {"@rinstr(\"abcabc\", \"bc\")", 5},
        {"@rinstr(\"abcabc\", \"bc\", 2)", 2},
        {"@rinstr(\"abcabc\", \"bc\", 1, 4)", 2},
        {"@rinstr(\"abcabc\", \"x\")", 0},
        {"@rinstr(\"abcabc\", \"bc\", 0)", 0},
        {"@val(\"12.5\")", 12.5},
        {"@val(\"-3e2\")", -300},
        {"@val(\"(3)\")", -3},
        {"@val(\"1,234.5\", \"f.1\")", NA},
        {"@val(\"ff\", \"h\")", 255},
        {"@val(\"abc\")", NA},
    };
    for (const ValueCase& c : cases) {
        const double got = Value(c.expression);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(got)) << c.expression << " gave " << got << ": " << message;
        else
            EXPECT_DOUBLE_EQ(got, c.expected) << c.expression << ": " << message;
    }
}

// The messages the user reads; the error is shown and cleared by the
// command window.
TEST_F(StringWordsTest, ArgumentErrors)
{
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"string t = @left(\"abc\", 1, 2)", "Incorrect number of arguments"},
        {"string t = @left(\"abc\")", "Incorrect number of arguments"},
        {"string t = @mid(\"abc\", 1, 2, 3)", "Incorrect number of arguments"},
        {"string t = @wreplace(\"a\", \"b\")", "Incorrect number of arguments"},
        {"string t = @winterleave(\"a\", \"b\", 1, 1, 1)", "Incorrect number of arguments"},
        {"string t = @upper(\"a\", \"b\")", "Too many arguments"},
        {"scalar s = @len(3)", "Invalid string argument"},
        {"scalar s = @len(\"a\", \"b\")", "Too many arguments"},
        {"scalar s = @rinstr(\"abc\", \"b\", 1, -1)", "Invalid argument"},
        {"scalar s = @rinstr(\"a\", \"b\", 1, 1, 1)", "Too many arguments"},
        {"string t = @str(1, \"g\", 3)", "Too many arguments"},
        {"scalar s = @val(\"1\", \"c\", \"x\")", "Too many arguments"},
        {"string t = @left(3, 1)", "cannot be converted to a string"},
        {"string t = @left(\"abc\", \"x\")", "Non numeric argument"},
        {"string t = @wcross(\"a b\", \"1\", \"?\")", "Pattern for @WCROSS must contain exactly two question marks"},
        {"string t = @winterleave(\"a\", \"b\", 0)", "Function argument out of range"},
    };
    for (const auto& c : cases) {
        const std::string shown = Line(c.line);
        EXPECT_NE(shown.find(c.message), std::string::npos) << c.line << " showed: " << shown;
    }
}

// Writes a file in the test folder; its full path.
std::string WriteFile(const char* name, const std::string& content)
{
    const std::string path = (TestHome() / name).string();
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

TEST_F(StringWordsTest, ReadCutsTheFileByItsFormat)
{
    const std::string csv = WriteFile("items.csv", "a,\"b c\",d\r\ne, ,f\n");
    const std::string tab = WriteFile("items.txt", "x 1\ty\n\"p\tq\"\tz\n");
    const std::string plain = WriteFile("plain.txt", "one two\n\"three four\" five\n");
    const struct {
        std::string expression;
        const char* expected;
    } cases[] = {
        {"@wread(\"" + csv + "\")", "a \"b c\" d e f"},
        {"@wread(\"" + csv + "\", \"comma\")", "a \"b c\" d e f"},
        {"@wread(\"" + csv + "\", \"t\")", "\"a,\"\"b c\"\",d\" \"e, ,f\""},
        {"@wread(\"" + csv + "\", \"raw\")", "a,\"b c\",d\r\ne, ,f\n"},
        {"@wread(\"" + tab + "\")", "\"x 1\" y \"p\tq\" z"},
        {"@wread(\"" + plain + "\")", "one two \"three four\" five"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.expression), c.expected) << c.expression << ": " << message;
    const std::string missing = (TestHome() / "missing.txt").string();
    EXPECT_NE(Line("string t = @wread(\"" + missing + "\")").find("Unable to open file"), std::string::npos);
}

TEST_F(StringWordsTest, DirListsTheMatchingFiles)
{
    std::filesystem::create_directories(TestHome() / "listed");
    WriteFile("listed/b.csv", "1");
    WriteFile("listed/a.csv", "1");
    WriteFile("listed/a b.csv", "1");
    WriteFile("listed/c.txt", "1");
    const std::string folder = (TestHome() / "listed").string();
    EXPECT_EQ(Text("@wdir(\"" + folder + "/*.csv\")"), "\"a b.csv\" a.csv b.csv") << message;
    EXPECT_EQ(Value("@wcount(@wdir(\"" + folder + "\"))"), 4) << message;
}

TEST_F(StringWordsTest, MembersWithoutTheirServiceSaySo)
{
    EXPECT_EQ(Line("string t = @wlookup(\"x*\")"), "@WLOOKUP is not available in this build.");
    EXPECT_EQ(Line("string t = @attrnames(\"x*\")"), "@ATTRNAMES is not available in this build.");
    // The count is checked first.
    EXPECT_EQ(Line("string t = @wquery(\"a\", \"b\", \"c\", \"d\")"), "Incorrect number of arguments");
}

TEST_F(StringWordsTest, SplitSignedWordReadsTheSignAndTheRest)
{
    struct Case {
        const char* text;
        const char* word;
        int positive;
        const char* rest;
    } const cases[] = {
        {"-red blue", "red", 0, " blue"},
        {"+green", "green", 1, ""},
        {"\"light blue\" x", "\"light blue\"", 1, " x"},
        {"f(a b) c", "f(a b)", 1, " c"},
    };
    for (const Case& c : cases) {
        const char* rest = nullptr;
        vstring word;
        int positive = -1;
        ASSERT_EQ(SplitSignedWord(c.text, rest, word, positive), 1) << c.text;
        EXPECT_STREQ(word.optr(), c.word) << c.text;
        EXPECT_EQ(positive, c.positive) << c.text;
        EXPECT_STREQ(rest, c.rest) << c.text;
    }
    const char* rest = "kept";
    vstring word("kept");
    int positive = 7;
    EXPECT_EQ(SplitSignedWord("", rest, word, positive), 0);
    EXPECT_EQ(SplitSignedWord(nullptr, rest, word, positive), 0);
    EXPECT_STREQ(rest, "kept");
    EXPECT_STREQ(word.optr(), "kept");
    EXPECT_EQ(positive, 7);
}

} // namespace
