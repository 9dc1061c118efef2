// Weekday ranges such as Mon-Fri.
#include <gtest/gtest.h>

#include <string>

#include "ErrorState.h"
#include "WeekdayRanges.h"

namespace {

TEST(WeekdayRanges, ReadsNamesDigitsAndWrappingRanges)
{
    struct RangeCase {
        const char* text;
        int first, last;
    };
    const RangeCase cases[] = {{"Mon-Fri", 1, 5},   {"1-5", 1, 5},       {"Mon Fri", 1, 5},     {" mon - fri ", 1, 5},
                               {"Sun", 7, 7},       {"Sat-Mon", 6, 1},   {"Friday-Tuesday", 5, 2}, {"7", 7, 7},
                               {"wed thu", 3, 4},  {"Mon-", 1, 1}};
    for (const RangeCase& c : cases) {
        int first = 0, last = 0;
        EXPECT_TRUE(ParseWeekdayRange(first, last, c.text, -1, nullptr)) << c.text;
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(last, c.last) << c.text;
    }
}

TEST(WeekdayRanges, BadRangesFail)
{
    const char* bad[] = {"MonFri", "0-5", "1-8", "9", "", "Mon-Fri x", "Xyz", "Mon-Fry", "12"};
    for (const char* text : bad) {
        int first = 0, last = 0;
        EXPECT_FALSE(ParseWeekdayRange(first, last, text, -1, nullptr)) << text;
        EXPECT_EQ(first, -1) << text;
        EXPECT_EQ(last, -1) << text;
    }
}

TEST(WeekdayRanges, ConsumedStopsAfterTheRange)
{
    int first = 0, last = 0, used = 0;
    ASSERT_TRUE(ParseWeekdayRange(first, last, "Mon-Fri)", -1, &used));
    EXPECT_EQ(used, 7);
    ASSERT_TRUE(ParseWeekdayRange(first, last, "Tue)", -1, &used));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(used, 3);
}

TEST(WeekdayRanges, ReportingFormSetsTheRangeError)
{
    ClearError();
    int first = 0, last = 0;
    EXPECT_TRUE(ReadWeekdayRangeOrReport(first, last, "Mon-Fri"));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(ReadWeekdayRangeOrReport(first, last, "Mon-Funday"));
    EXPECT_EQ(ErrorCode(), kErrInvalidWeekdayRange);
    EXPECT_EQ(std::string(FormatErrorMessage().optr()), "Invalid weekday range: Mon-Funday.");
    ClearError();
}

} // namespace
