#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "RomanNumerals.h"

namespace {

std::string Roman(int value, bool lowerCase = false, int room = 20)
{
    char buffer[24];
    std::memset(buffer, 'x', sizeof buffer);
    const int n = RomanText(buffer, room, value, lowerCase);
    EXPECT_EQ(buffer[n], 'x') << "a terminator or more was written for " << value;
    return std::string(buffer, static_cast<size_t>(n));
}

TEST(RomanNumerals, Writes)
{
    const std::pair<int, const char*> cases[] = {
        {1, "I"},     {3, "III"},       {4, "IV"}, {9, "IX"}, {14, "XIV"}, {40, "XL"}, {90, "XC"}, {400, "CD"},
        {900, "CM"}, {1994, "MCMXCIV"}, {3888, "MMMDCCCLXXXVIII"}, {3999, "MMMCMXCIX"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Roman(value), text);
    EXPECT_EQ(Roman(3, true), "iii");
    EXPECT_EQ(Roman(1994, true), "mcmxciv");
    // Too little room, zero and values without a Roman form write nothing.
    EXPECT_EQ(Roman(8, false, 2), "");
    EXPECT_EQ(Roman(8, false, 4), "VIII");
    for (int value : {0, -1, 4000, 1 << 30})
        EXPECT_EQ(Roman(value), "") << value;
}

TEST(RomanNumerals, Reads)
{
    struct Case {
        const char* text;
        int value;
        int end;
    };
    const Case cases[] = {
        {"iv", 4, 2},       {"XLII", 42, 4},    {"MMMM", 3000, 3},     {"IIII", 3, 3},  {"  xiv rest", 14, 5},
        {"MCMXCIV", 1994, 7}, {"VIII", 8, 4},   {"IVI", 4, 2},         {"  abc", 0, 2}, {"", 0, 0},
        {"M M", 1000, 1},   {"DM", 500, 1},     {"mmmcmxcix", 3999, 9},
    };
    for (const Case& c : cases) {
        int value = -1;
        EXPECT_EQ(ParseRomanText(&value, c.text, static_cast<int>(std::strlen(c.text))), c.end) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    int value = -1;
    EXPECT_EQ(ParseRomanText(&value, "XIV", 2), 2);
    EXPECT_EQ(value, 11);
    EXPECT_EQ(ParseRomanText(&value, nullptr, 5), 0);
    EXPECT_EQ(value, 0);
}

TEST(RomanNumerals, EveryValueReadsBack)
{
    for (bool lowerCase : {false, true}) {
        for (int v = 1; v <= 3999; ++v) {
            const std::string text = Roman(v, lowerCase);
            int back = 0;
            ASSERT_EQ(ParseRomanText(&back, text.c_str(), static_cast<int>(text.size())), static_cast<int>(text.size())) << text;
            ASSERT_EQ(back, v) << text;
        }
    }
}

} // namespace
