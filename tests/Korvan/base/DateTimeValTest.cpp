// Civil calendar arithmetic on day numbers, checked against the C++20
// calendar types over every day from 1 January 1 to 31 December 9999.
#include "DateTimeVal.h"

#include <chrono>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CivilDays.h"

namespace chr = std::chrono;

namespace {


// ISO week from the Thursday of the date's Monday-based week: its year is
// the ISO year and its day of the year gives the week.
void IndependentIsoWeek(int day, int& isoYear, int& week)
{
    const unsigned weekday = chr::weekday{chr::sys_days{chr::days{day - kDay1970}}}.iso_encoding();
    const int thursday = day - static_cast<int>(weekday) + 4;
    const chr::year_month_day t = Civil(thursday);
    isoYear = static_cast<int>(t.year());
    week = (thursday - DayOf(isoYear, 1, 1)) / 7 + 1;
}

} // namespace

TEST(DateTimeValTest, EveryDayAgreesWithChrono)
{
    int businessCount = 0;
    for (int day = 0; day <= DateTimeVal::kMaxDay; ++day) {
        const chr::year_month_day ymd = Civil(day);
        const int y = static_cast<int>(ymd.year());
        const int m = static_cast<int>(static_cast<unsigned>(ymd.month()));
        const int d = static_cast<int>(static_cast<unsigned>(ymd.day()));
        int year = 0, month = 0, dayOfMonth = 0;
        ASSERT_TRUE(DayToYmd(day, year, month, dayOfMonth));
        ASSERT_EQ(year, y) << day;
        ASSERT_EQ(month, m) << day;
        ASSERT_EQ(dayOfMonth, d) << day;
        int back = -1;
        ASSERT_TRUE(YmdToDay(y, m, d, false, back));
        ASSERT_EQ(back, day);

        const int weekday = static_cast<int>(chr::weekday{chr::sys_days{chr::days{day - kDay1970}}}.iso_encoding());
        ASSERT_EQ(WeekdayOfDay(day), weekday) << day;

        int dayOfYear = 0;
        ASSERT_TRUE(DayToYearDay(day, year, dayOfYear));
        ASSERT_EQ(dayOfYear, day - DayOf(y, 1, 1) + 1);
        ASSERT_TRUE(YearDayToDay(y, dayOfYear, back));
        ASSERT_EQ(back, day);

        int isoYear = 0, week = 0, isoWeekday = 0, expectYear = 0, expectWeek = 0;
        IndependentIsoWeek(day, expectYear, expectWeek);
        ASSERT_TRUE(IsoWeekFields(day, isoYear, week, isoWeekday));
        ASSERT_EQ(isoYear, expectYear) << day;
        ASSERT_EQ(week, expectWeek) << day;
        if (isoYear >= 1 && isoYear <= 9999) {
            ASSERT_TRUE(IsoWeekDayToDay(isoYear, week, isoWeekday, back)) << day;
            ASSERT_EQ(back, day);
        }

        int simpleWeek = 0;
        ASSERT_TRUE(SimpleWeekOfDay(day, year, simpleWeek, isoWeekday));
        ASSERT_TRUE(SimpleWeekToDay(y, simpleWeek, weekday, back));
        ASSERT_EQ(back, day);

        // Business days: Monday to Friday count 1, 2, ... from 1 January; a
        // weekend day carries the number of the following Monday.
        if (dayOfYear == 1)
            businessCount = 0;
        const int expectBusiness = weekday <= 5 ? ++businessCount : businessCount + 1;
        ASSERT_EQ(BusinessDayOfYear(dayOfYear, weekday), expectBusiness) << day;
        if (weekday <= 5) {
            ASSERT_TRUE(BusinessDayToDay(y, expectBusiness, back));
            ASSERT_EQ(back, day);
        }
    }
}

TEST(DateTimeValTest, CalendarEdges)
{
    int year = 0, month = 0, d = 0, week = 0;
    EXPECT_EQ(WeekdayOfDay(0), 1);
    ASSERT_TRUE(DayToYmd(DateTimeVal::kMaxDay, year, month, d));
    EXPECT_EQ(year * 10000 + month * 100 + d, 99991231);
    EXPECT_EQ(WeekdayOfDay(DateTimeVal::kMaxDay), 5);
    EXPECT_FALSE(DayToYmd(DateTimeVal::kMaxDay + 1, year, month, d));
    EXPECT_FALSE(DayToYmd(-1, year, month, d));
    EXPECT_EQ(year, -1);

    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2023, 13), 0);

    // 1 January 2021 (a Friday) is week 53 of 2020; 31 December 2024 (a
    // Tuesday) is week 1 of 2025.
    ASSERT_TRUE(IsoWeekOfDay(DayOf(2021, 1, 1), year, week));
    EXPECT_EQ(year * 100 + week, 202053);
    ASSERT_TRUE(IsoWeekOfDay(DayOf(2024, 12, 31), year, week));
    EXPECT_EQ(year * 100 + week, 202501);
    int day = 0;
    EXPECT_FALSE(IsoWeekToDay(2021, 53, day));  // 2021 has 52 weeks
    EXPECT_EQ(day, -1);
    ASSERT_TRUE(IsoWeekToDay(2020, 53, day));
    EXPECT_EQ(day, DayOf(2020, 12, 28));
    EXPECT_FALSE(IsoWeekDayToDay(2020, 1, 8, day));
    EXPECT_FALSE(SimpleWeekToDay(2023, 53, 1, day));  // past 31 December
    EXPECT_EQ(day, -1);

    // Saturday 6 January 2024 carries the number of Monday 8 January.
    EXPECT_EQ(BusinessDayOfYear(6, 6), 6);
    EXPECT_FALSE(BusinessDayToDay(2024, 263, day));
    EXPECT_FALSE(BusinessDayToDay(10000, 1, day));
    EXPECT_FALSE(BusinessDayToDay(2024, 0, day));

    EXPECT_EQ(FortnightPosition(7), 1);
    EXPECT_EQ(FortnightPosition(20), 14);
    EXPECT_EQ(FortnightPosition(0), 8);
}

TEST(DateTimeValTest, YmdToDayChecksAndClamps)
{
    struct Case {
        int y, m, d;
        bool twoDigit;
        bool ok;
        int expect;  // expected output day
    };
    const Case cases[] = {
        {1900, 2, 29, false, false, DayOf(1900, 2, 28)},  // not leap: clamped, false
        {2024, 2, 30, false, false, DayOf(2024, 2, 29)},
        {2023, 4, 31, false, false, DayOf(2023, 4, 30)},
        {2024, 2, 29, false, true, DayOf(2024, 2, 29)},
        {29, 6, 1, true, true, DayOf(2029, 6, 1)},     // below the pivot: 20xx
        {30, 6, 1, true, true, DayOf(1930, 6, 1)},     // at the pivot: 19xx
        {29, 6, 1, false, true, DayOf(29, 6, 1)},      // no widening without the flag
        {0, 1, 1, false, false, -1},
        {10000, 1, 1, false, false, -1},
        {2024, 0, 1, false, false, -1},
        {2024, 13, 1, false, false, -1},
        {2024, 1, 0, false, false, -1},
        {2024, 1, 32, false, false, -1},
    };
    for (const Case& c : cases) {
        int day = 12345;
        EXPECT_EQ(YmdToDay(c.y, c.m, c.d, c.twoDigit, day), c.ok) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(day, c.expect) << c.y << "-" << c.m << "-" << c.d;
    }
    int dayOfYear = 0;
    EXPECT_FALSE(YmdToYearDay(2023, 2, 30, dayOfYear));
    EXPECT_EQ(dayOfYear, 59);
    EXPECT_FALSE(YearDayToDay(2023, 366, dayOfYear));
    EXPECT_EQ(dayOfYear, -1);
}

TEST(DateTimeValTest, NthWeekdayOfMonth)
{
    struct Case {
        int y, m, weekday, n;
        bool ok;
        int expect;
    };
    const Case cases[] = {
        {2024, 11, 4, 4, true, DayOf(2024, 11, 28)},  // fourth Thursday
        {2024, 5, 1, -1, true, DayOf(2024, 5, 27)},   // last Monday
        {2024, 2, 1, 5, true, DayOf(2024, 3, 4)},     // a fifth Monday falls in March
        {2024, 9, 1, 1, true, DayOf(2024, 9, 2)},
        {2024, 9, 7, 1, true, DayOf(2024, 9, 1)},
        {2024, 3, 7, -2, true, DayOf(2024, 3, 24)},
        {2024, 7, 0, 4, true, DayOf(2024, 7, 4)},     // weekday 0: a fixed day
        {2024, 2, 0, 30, false, DayOf(2024, 2, 29)},
        {2024, 7, 3, 0, false, -1},
        {2024, 7, 8, 1, false, -1},
        {9999, 12, 5, 6, false, -1},                  // past the last day
    };
    for (const Case& c : cases) {
        int day = 0;
        EXPECT_EQ(NthWeekdayOfMonth(c.y, c.m, c.weekday, c.n, day), c.ok) << c.m << " " << c.weekday << " " << c.n;
        EXPECT_EQ(day, c.expect) << c.m << " " << c.weekday << " " << c.n;
    }
}

TEST(DateTimeValTest, DoublesAndTimes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double x;
        DateTimeVal expect;
    };
    const Case cases[] = {
        {0.5, DateTimeVal::Date(0, 43200000)},
        {-50, DateTimeVal{-50, 0}},
        {-50.5, DateTimeVal::NA()},
        {3652059, DateTimeVal::NA()},
        {3652058.25, DateTimeVal::Date(3652058, 21600000)},
        {1.9999999999999, DateTimeVal::Date(2, 0)},  // rounds up to the next day
        {nan, DateTimeVal::NA()},
        {inf, DateTimeVal::NA()},
        {-inf, DateTimeVal::NA()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeFromDouble(c.x), c.expect) << c.x;
    EXPECT_DOUBLE_EQ(DateTimeVal::Date(10, 43200000).AsDayNumber(), 10.5);
    EXPECT_DOUBLE_EQ(DateTimeVal::Date(10, -1).AsDayNumber(), 10.0);
    EXPECT_TRUE(std::isnan(DateTimeVal::NA().AsDayNumber()));

    int ms = -5;
    EXPECT_TRUE(TimeFromHms(23, 59, 59, 999, ms));
    EXPECT_EQ(ms, 86399999);
    const int badTimes[][3] = {{24, 0, 0}, {-1, 0, 0}, {0, 60, 0}, {0, 0, 60}, {0, -1, 0}};
    for (const auto& bad : badTimes) {
        EXPECT_FALSE(TimeFromHms(bad[0], bad[1], bad[2], 0, ms));
        EXPECT_EQ(ms, 0);
    }
    int h = 1, mi = 1, s = 1;
    SplitTimeOfDay(-1, h, mi, s);
    EXPECT_EQ(h + mi + s, 0);
    SplitTimeOfDay(86400000, h, mi, s);
    EXPECT_EQ(h + mi + s, 0);
    SplitTimeOfDay(45296789, h, mi, s);
    EXPECT_EQ(h * 10000 + mi * 100 + s, 123456);

    DateTimeVal v = DateTimeVal::Date(100, 86399000);  // 23:59:59
    v.AddSeconds(1);
    EXPECT_EQ(v, DateTimeVal::Date(101, 0));
    v.AddSeconds(-1);
    EXPECT_EQ(v, DateTimeVal::Date(100, 86399000));
    v = DateTimeVal::Date(0, 0);
    v.AddSeconds(-1);
    EXPECT_TRUE(v.IsNA());
    v = DateTimeVal::Raw(5);
    v.AddSeconds(1);
    EXPECT_EQ(v.RawValue(), 5);
}

TEST(DateTimeValTest, RawIntegers)
{
    EXPECT_EQ(DateTimeVal::Raw(5), (DateTimeVal{-1, 5}));
    EXPECT_EQ(DateTimeVal::Raw(86400000), (DateTimeVal{-2, 0}));
    EXPECT_TRUE(DateTimeVal::Raw(-1).IsNA());
    EXPECT_EQ(DateTimeVal::Raw(3 * int64_t{86400000} + 7).RawValue(), 3 * int64_t{86400000} + 7);
    EXPECT_TRUE(DateTimeVal::Raw(0).IsRaw());
    EXPECT_FALSE(DateTimeVal::NA().IsRaw());
}
