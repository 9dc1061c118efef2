// Date rules: reading, evaluating in a year, ranges and writing back.
#include <gtest/gtest.h>

#include <string>

#include "CivilDays.h"
#include "DateRules.h"

namespace {

struct RuleCase {
    const char* text;
    int year;
    unsigned month, day;
};

TEST(DateRules, RulesEvaluateToPublishedDates)
{
    const RuleCase cases[] = {
        {"thanksgiving", 2024, 11, 28}, {"thanks", 2024, 11, 28},     {"Thanksgiving", 2023, 11, 23},
        {"christmas", 2024, 12, 25},    {"christmas~", 2022, 12, 26}, {"christmas~", 2021, 12, 24},
        {"CHRISTMAS~", 2024, 12, 25},   {"easter(-2)", 2024, 3, 29},  {"easter(1)", 2025, 4, 21},
        {"easter( +1 )", 2025, 4, 21},  {"cny", 2024, 2, 10},         {"cny(-1)", 2025, 1, 28},
        {"May-1Mon", 2024, 5, 27},      {"Mar2Sun", 2024, 3, 10},     {"Oct-1Sun", 2024, 10, 27},
        {"Feb5Mon", 2024, 3, 4},        {"Jul4", 2024, 7, 4},         {"Jul4~", 2021, 7, 5},
        {"  jan1 ", 2024, 1, 1},        {"September+1Mon", 2024, 9, 2}};
    for (const RuleCase& c : cases) {
        DateTimeVal value;
        ASSERT_TRUE(DateRuleToDay(value, c.year, c.text, -1, nullptr)) << c.text;
        EXPECT_EQ(value, At(c.year, c.month, c.day)) << c.text;
    }
}

TEST(DateRules, ParsedFieldsAndKinds)
{
    int month = 0, weekday = 0, n = 0, flags = 0, offset = 0, used = 0;
    EXPECT_EQ(ParseDateRule(month, weekday, n, flags, &offset, "Oct-1Sun~(3) rest", -1, &used), kRuleMonth);
    EXPECT_EQ(month, 10);
    EXPECT_EQ(weekday, 7);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(flags, kRuleObserved);
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(used, 12);
    EXPECT_EQ(ParseDateRule(month, weekday, n, flags, nullptr, "easter", -1, nullptr), kRuleEaster);
    EXPECT_EQ(ParseDateRule(month, weekday, n, flags, nullptr, "cny", -1, nullptr), kRuleChineseNewYear);
    // Jul-4 without a weekday is the fixed day 4.
    ASSERT_TRUE(ParseMonthWeekRule(month, weekday, n, "Jul-4", -1, nullptr));
    EXPECT_EQ(weekday, 0);
    EXPECT_EQ(n, 4);
}

TEST(DateRules, BadTextsAreNoRule)
{
    const char* bad[] = {"",          "Ma2Sun",  "Mar",         "MarSun",     "Mar0Sun",  "easter(",
                         "easter(2",  "easter()", "easter(x)",  "Mar2Sun x",  "holiday",  "Mayday1",
                         "Mar123Sun", "christmas(1"};
    for (const char* text : bad) {
        int month = 0, weekday = 0, n = 0, flags = 0, offset = 0;
        EXPECT_EQ(ParseDateRule(month, weekday, n, flags, &offset, text, -1, nullptr), kRuleNone) << text;
        EXPECT_EQ(month, -1) << text;
        DateTimeVal value = At(2024, 1, 1);
        EXPECT_FALSE(DateRuleToDay(value, 2024, text, -1, nullptr)) << text;
        EXPECT_TRUE(value.IsNA()) << text;
    }
    // Rules that read but have no date in the year.
    DateTimeVal value;
    EXPECT_FALSE(DateRuleToDay(value, 1644, "cny", -1, nullptr));
    EXPECT_FALSE(DateRuleToDay(value, 2024, "Feb30", -1, nullptr));
    EXPECT_TRUE(value.IsNA());
}

TEST(DateRules, RangesReadOneOrTwoRules)
{
    DateTimeVal first, last;
    ASSERT_TRUE(ParseDateRuleRange(first, last, 2024, "Dec24 Dec26", -1, nullptr));
    EXPECT_EQ(first, At(2024, 12, 24));
    EXPECT_EQ(last, At(2024, 12, 26));
    ASSERT_TRUE(ParseDateRuleRange(first, last, 2024, "easter(-2) easter(1)", -1, nullptr));
    EXPECT_EQ(first, At(2024, 3, 29));
    EXPECT_EQ(last, At(2024, 4, 1));
    ASSERT_TRUE(ParseDateRuleRange(first, last, 2024, " thanks ", -1, nullptr));
    EXPECT_EQ(first, last);
    int used = 0;
    ASSERT_TRUE(ParseDateRuleRange(first, last, 2024, "Jan1 Jan2, more", -1, &used));
    EXPECT_EQ(used, 9);
    EXPECT_FALSE(ParseDateRuleRange(first, last, 2024, "Jan1 Jan2, more", -1, nullptr));
    EXPECT_FALSE(ParseDateRuleRange(first, last, 2024, "Jan1 Feb30", -1, nullptr));
    EXPECT_TRUE(first.IsNA());
}

TEST(DateRules, WrittenRulesReadBack)
{
    struct WriteCase {
        int month, weekday, n;
        bool observed;
        const char* text;
    };
    const WriteCase cases[] = {{3, 7, 2, false, "Mar2Sun"},
                               {10, 7, -1, false, "Oct-1Sun"},
                               {7, 0, 4, true, "Jul4~"},
                               {11, 4, 4, false, "Nov4Thu"}};
    for (const WriteCase& c : cases) {
        char buffer[16];
        int length = 0;
        ASSERT_TRUE(WriteDateRule(buffer, sizeof buffer, &length, c.month, c.weekday, c.n, c.observed));
        EXPECT_EQ(std::string(buffer, static_cast<size_t>(length)), c.text);
        int month = 0, weekday = 0, n = 0, flags = 0;
        EXPECT_EQ(ParseDateRule(month, weekday, n, flags, nullptr, buffer, length, nullptr), kRuleMonth);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(weekday, c.weekday);
        EXPECT_EQ(n, c.n);
    }
    char small[8];
    int length = 0;
    EXPECT_FALSE(WriteDateRule(small, 2, &length, 3, 7, 2, false));
    EXPECT_FALSE(WriteDateRule(small, 6, &length, 3, 7, 2, false)); // "Mar2Su" would be cut
    EXPECT_TRUE(WriteDateRule(small, 7, &length, 3, 7, 2, false));  // exactly fits, no NUL
    EXPECT_FALSE(WriteDateRule(small, sizeof small, &length, 13, 7, 2, false));
}

} // namespace
