// Easter and Chinese New Year against published dates.
#include <gtest/gtest.h>

#include "CivilDays.h"
#include "Holidays.h"

namespace {

struct FeastCase {
    int year;
    unsigned month, day;
};

TEST(Holidays, EasterMatchesPublishedDates)
{
    // Dates as the churches' tables publish them, across the range where
    // the full-moon cycle is exact.
    const FeastCase cases[] = {{1943, 4, 25}, {1954, 4, 18}, {1961, 4, 2},  {2000, 4, 23}, {2008, 3, 23},
                               {2011, 4, 24}, {2016, 3, 27}, {2018, 4, 1},  {2019, 4, 21}, {2024, 3, 31},
                               {2025, 4, 20}, {2038, 4, 25}, {2100, 3, 28}, {2199, 4, 14}};
    for (const FeastCase& c : cases)
        EXPECT_EQ(EasterDay(c.year), DayOf(c.year, c.month, c.day)) << c.year;
    EXPECT_EQ(MovableFeastDay(kFeastEaster, 2024), DayOf(2024, 3, 31));
}

TEST(Holidays, ChineseNewYearMatchesPublishedDates)
{
    const FeastCase cases[] = {{1645, 1, 28}, {1900, 1, 31}, {1985, 2, 20}, {2000, 2, 5},  {2010, 2, 14},
                               {2020, 1, 25}, {2023, 1, 22}, {2024, 2, 10}, {2025, 1, 29}, {2033, 1, 31}};
    for (const FeastCase& c : cases)
        EXPECT_EQ(ChineseNewYearDay(c.year), DayOf(c.year, c.month, c.day)) << c.year;
    EXPECT_EQ(MovableFeastDay(kFeastChineseNewYear, 2025), DayOf(2025, 1, 29));
}

TEST(Holidays, YearsOutsideTheTablesHaveNoDate)
{
    EXPECT_EQ(ChineseNewYearDay(1644), -1);
    EXPECT_EQ(ChineseNewYearDay(2645), -1);
    EXPECT_EQ(EasterDay(0), -1);
    EXPECT_EQ(EasterDay(10000), -1);
    EXPECT_EQ(MovableFeastDay(3, 2024), -1);
}

} // namespace
