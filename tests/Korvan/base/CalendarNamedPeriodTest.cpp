// Calendars set up from a start text, and the share of a named period
// that an observation covers.
#include <gtest/gtest.h>

#include <cmath>

#include "CivilDays.h"
#include "DateParser.h"
#include "ObservationCalendar.h"
#include "krvcommon.h"

namespace {

constexpr int kMonthFirst = 0x4000012;

TEST(CalendarFromText, ReadsTheStartAsADateOfTheFrequency)
{
    Calendar c;
    EXPECT_TRUE(c.SetFromText(kUnitQuarter, 1, nullptr, "2020Q2", 2, false, kMonthFirst));
    EXPECT_EQ(c.unit, kUnitQuarter);
    EXPECT_EQ(c.ObsToDate(0, false), At(2020, 4, 1));
    EXPECT_TRUE(c.SetFromText(kUnitMonth, 1, nullptr, "3/15/2024", 2, false, kMonthFirst));
    EXPECT_EQ(c.ObsToDate(0, false), At(2024, 3, 1));
}

TEST(CalendarFromText, WithoutAReadableTextStartsIn2001)
{
    Calendar c;
    EXPECT_TRUE(c.SetFromText(kUnitMonth, 1, nullptr, nullptr, 2, false, kMonthFirst));
    EXPECT_EQ(c.start, At(2001, 1, 1));
    EXPECT_EQ(c.offset, 0);
    EXPECT_FALSE(c.SetFromText(kUnitMonth, 1, nullptr, "not a date", 2, false, kMonthFirst));
    EXPECT_EQ(c.unit, kUnitMonth);
    EXPECT_EQ(c.start, At(2001, 1, 1));
    EXPECT_TRUE(c.SetFromText(kUnitUndated, 1, nullptr, nullptr, 2, false, kMonthFirst));
    EXPECT_EQ(c.start, DateTimeVal::Raw(0));
    // A day span other than the full one is applied.
    const DayTimeSpan weekdays{1, 5, 0, 86399999};
    EXPECT_TRUE(c.SetFromText(kUnitDay, 1, &weekdays, nullptr, 2, false, kMonthFirst));
    EXPECT_EQ(c.innerCount, 5);
    EXPECT_EQ(c.innerLength, 7);
    EXPECT_EQ(c.offset, 0);
}

TEST(CalendarNamedPeriod, ShareOfTheNamedRangeCovered)
{
    Calendar weekly;
    ASSERT_TRUE(weekly.Set(kUnitWeek, 1, nullptr, At(2024, 12, 23), 2, false));
    // Week of Monday 23 December 2024 holds Christmas Eve to Boxing Day whole.
    EXPECT_DOUBLE_EQ(weekly.FractionOfNamedPeriod(0, "Dec24 Dec26", false), 1.0);
    // The week before holds none of it.
    EXPECT_DOUBLE_EQ(weekly.FractionOfNamedPeriod(-1, "Dec24 Dec26", false), 0.0);
    Calendar monthly;
    ASSERT_TRUE(monthly.Set(kUnitMonth, 1, nullptr, At(2024, 3, 1), 2, false));
    // Good Friday to Easter Monday 2024 runs 29 March to 1 April: three of
    // its four days fall in March (periods end a millisecond before the next
    // begins, hence the tolerance).
    EXPECT_NEAR(monthly.FractionOfNamedPeriod(0, "easter(-2) easter(1)", false), 0.75, 1e-7);
    EXPECT_NEAR(monthly.FractionOfNamedPeriod(1, "easter(-2) easter(1)", false), 0.25, 1e-7);
}

TEST(CalendarNamedPeriod, UndatedOrUnreadableIsNA)
{
    Calendar monthly;
    ASSERT_TRUE(monthly.Set(kUnitMonth, 1, nullptr, At(2024, 3, 1), 2, false));
    EXPECT_TRUE(std::isnan(monthly.FractionOfNamedPeriod(0, "Smarch1", false)));
    EXPECT_TRUE(std::isnan(monthly.FractionOfNamedPeriod(0, nullptr, false)));
    Calendar undated;
    ASSERT_TRUE(undated.Set(kUnitUndated, 1, nullptr, DateTimeVal::Raw(1), 2, false));
    EXPECT_TRUE(std::isnan(undated.FractionOfNamedPeriod(0, "christmas", false)));
}

} // namespace
