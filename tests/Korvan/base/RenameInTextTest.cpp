#include <gtest/gtest.h>

#include <string>

#include "ErrorState.h"
#include "NamePatterns.h"
#include "StringSpool.h"

namespace {

class RenameInTextTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

std::string Rename(const char* text, const char* source, const char* destination, bool* ok = nullptr)
{
    StringSpool out;
    const bool done = RenameInText(out, text, source, destination, false, true);
    if (ok)
        *ok = done;
    return std::string(out.optr(), static_cast<size_t>(out.len()));
}

TEST_F(RenameInTextTest, RenamesWholeTokensOnly)
{
    struct Case {
        const char* text;
        const char* source;
        const char* destination;
        const char* expected;
    };
    const Case cases[] = {
        // Not inside longer names, strings, comments, numbers or functions.
        {"gdp + gdp2 + xgdp", "gdp", "y", "y + gdp2 + xgdp"},
        {"x = \"gdp\" + gdp 'gdp here", "gdp", "y", "x = \"gdp\" + y 'gdp here"},
        {"1e5*gdp + @log(gdp) + 2.5e-3", "GDP", "out", "1e5*out + @log(out) + 2.5e-3"},
        // Wildcards carry over; a qualifier stays in front.
        {"x12 + x3*x12a - y1", "x*", "z*_old", "z12_old + z3_old*z12a_old - y1"},
        {"pg::x1 + db:x1", "x?", "w?", "pg::w1 + db:w1"},
        // Without a source lag list a token keeps its own; with one, only
        // those lags are renamed and take the destination's.
        {"gdp(-1) + gdp", "gdp", "y", "y(-1) + y"},
        {"gdp(-1) + gdp(-2) + gdp", "gdp(-1)", "y(-3)", "y(-3) + gdp(-2) + gdp"},
        {"log(gdp)", "log", "ln", "ln(gdp)"}, // a call, not a lag list
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Rename(c.text, c.source, c.destination, &ok), c.expected) << c.text;
        EXPECT_TRUE(ok);
    }
}

TEST_F(RenameInTextTest, BadPatterns)
{
    bool ok = true;
    EXPECT_EQ(Rename("a + b", "1x", "y", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(ErrorCode(), 1685);
    EXPECT_STREQ(CurrentError().suffix.optr(), "1x");
    ClearError();
    // Incompatible wildcards, or a lag list on one side only: refused
    // without an error and with nothing written.
    for (const auto& pair : {std::pair{"x*", "y?"}, std::pair{"x(-1)", "y"}}) {
        EXPECT_EQ(Rename("x1", pair.first, pair.second, &ok), "");
        EXPECT_FALSE(ok);
        EXPECT_EQ(ErrorCode(), 0);
    }
    // An unreadable destination is reported only when asked.
    StringSpool out;
    EXPECT_FALSE(RenameInText(out, "x", "x", "(", false, false));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(RenameInText(out, "x", "x", "(", false, true));
    EXPECT_EQ(ErrorCode(), 1685);
}

TEST_F(RenameInTextTest, NameTokens)
{
    EXPECT_TRUE(TextHasNameToken("3 + x", -1));
    EXPECT_FALSE(TextHasNameToken("3 + 4.5e2 * @pi \"s\" 'c", -1));
    EXPECT_FALSE(TextHasNameToken("", -1));
    const char* text = "a:b(1, 4) + c(x)";
    const int n = static_cast<int>(std::string(text).size());
    char name[16];
    int first = 0;
    int second = 0;
    int end = 0;
    EXPECT_EQ(NextNameToken(text, n, 0, name, sizeof name, &first, &second, &end), 2);
    EXPECT_STREQ(name, "b");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 4);
    EXPECT_EQ(end, 9);
    EXPECT_EQ(NextNameToken(text, n, end, name, sizeof name, &first, &second, &end), 12);
    EXPECT_STREQ(name, "c");
    EXPECT_EQ(first, kMissingLag);
    EXPECT_EQ(end, 13);
}

} // namespace
