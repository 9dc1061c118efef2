#include <gtest/gtest.h>

#include "TokenLength.h"

namespace {

TEST(TokenLengthTest, QuotedAndSeparatedTokens)
{
    struct {
        const char* text;
        int mode, length;
    } const cases[] = {
        {"ab, cd", 0, 2},      {"ab cd", 1, 5},       {"ab cd,e", 2, 2},     {"ab,cd e", 2, 5},
        {"\"a\"\"b\" x", 0, 6}, {"\"abc", 0, -1},      {"\"a\"\"\" ", 0, 5},  {"x]", 1, 1},
        {"x]y", 1, 3},         {"]", 0, 0},           {"", 0, 0},            {nullptr, 0, 0},
        {"abc", 0, 3},         {"a\tb", 0, 1},        {"\"\"", 1, 2},        {"\"\"\"", 1, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenLength(c.text, c.mode), c.length) << (c.text ? c.text : "(null)") << " mode " << c.mode;
}

} // namespace
