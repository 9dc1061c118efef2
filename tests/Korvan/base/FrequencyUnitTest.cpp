// Date arithmetic by frequency unit: adding and counting units, periods of
// a year and step normalisation. Business days and weekday spans are
// checked against day-by-day walks; month steps against chrono dates.
#include "FrequencyUnit.h"

#include <climits>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "CivilDays.h"

namespace {

constexpr int kHour = 3600000;

bool IsWeekday(int day) { return WeekdayOfDay(day) <= 5; }

// n business days from a start by walking one calendar day at a time; a
// weekend start with n = 0 stays unless rolled.
int WalkBusinessDays(int start, int n, bool roll)
{
    int day = start;
    if (!IsWeekday(day) && (n != 0 || roll)) {
        // Sunday of the weekend when not rolling and moving forward, else
        // the following Monday (which then counts as the starting point).
        while (WeekdayOfDay(day) != 7)
            ++day;
        if (roll || n <= 0)
            ++day;
    }
    for (int step = 0; step < (n < 0 ? -n : n);) {
        day += n < 0 ? -1 : 1;
        if (IsWeekday(day))
            ++step;
    }
    return day;
}

} // namespace

TEST(FrequencyUnitTest, NamesAndLengths)
{
    struct Case {
        const char* name;
        int unit;
    };
    const Case cases[] = {
        {"quarterly", 3}, {"d5", 10},      {"Bi-Weekly", 8}, {"DAILY7", 11},  {"X", 0},     {"mon", 4},
        {"MSEC", 15},     {"5", 10},       {"7", 11},        {"6", 0},        {"", 0},      {"Undated", 17},
        {"ten-day", 6},   {"TwiceMonthly", 5}, {"secondly", 14}, {"min", 13}, {"daily 7", 0}, {"QQ", 0},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFG", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyFromName(c.name, static_cast<int>(std::strlen(c.name))), c.unit) << c.name;
    // Only the given length is compared.
    EXPECT_EQ(FrequencyFromName("WEEKLY", 1), 9);

    EXPECT_STREQ(FrequencyShortName(10, false), "B");
    EXPECT_STREQ(FrequencyShortName(10, true), "D");
    EXPECT_STREQ(FrequencyShortName(13, false), "Min");
    EXPECT_STREQ(FrequencyShortName(16, false), ":");
    EXPECT_STREQ(FrequencyShortName(7, false), "?");
    EXPECT_STREQ(FrequencyShortName(18, false), "?");
    EXPECT_STREQ(FrequencyShortName(-1, false), "?");

    EXPECT_EQ(UnitMilliseconds(8), 1209600000);
    EXPECT_EQ(UnitMilliseconds(10), -1);
    EXPECT_EQ(UnitMilliseconds(4), -1);
    EXPECT_EQ(UnitMilliseconds(16), 1);
    EXPECT_EQ(UnitsPerDay(13), 1440);
    EXPECT_EQ(UnitsPerDay(10), -1);
}

TEST(FrequencyUnitTest, DateAddCases)
{
    struct Case {
        DateTimeVal from;
        int unit, n;
        bool roll;
        bool ok;
        DateTimeVal expect;
    };
    const Case cases[] = {
        {At(2024, 1, 31), 4, 1, false, false, At(2024, 2, 29)},  // missing day: fails, value moved
        {At(2024, 1, 29), 4, 1, false, true, At(2024, 2, 29)},
        {At(2024, 2, 29), 1, 1, false, false, At(2025, 2, 28)},
        {At(2023, 12, 31), 3, 1, false, true, At(2024, 3, 31)},
        {At(2024, 5, 15), 2, -3, false, true, At(2022, 11, 15)},
        {At(2024, 1, 15), 5, 1, false, true, At(2024, 1, 30)},
        {At(2024, 1, 15), 5, 2, false, true, At(2024, 2, 15)},
        {At(2024, 1, 15), 5, -1, false, true, At(2023, 12, 30)},
        {At(2024, 1, 5), 6, 1, false, true, At(2024, 1, 15)},
        {At(2024, 1, 5), 6, 3, false, true, At(2024, 2, 5)},
        {At(2024, 1, 1), 7, 7, false, true, At(2024, 2, 6)},
        {At(2024, 1, 5), 8, 1, false, true, At(2024, 1, 19)},
        {At(2024, 1, 5), 9, -2, false, true, At(2023, 12, 22)},
        {At(2024, 1, 5), 10, 1, false, true, At(2024, 1, 8)},    // Friday to Monday
        {At(2024, 1, 8), 10, -1, false, true, At(2024, 1, 5)},   // Monday to Friday
        {At(2024, 1, 6), 10, 1, false, true, At(2024, 1, 8)},    // Saturday, no roll
        {At(2024, 1, 6), 10, 1, true, true, At(2024, 1, 9)},     // Saturday, rolled
        {At(2024, 1, 6), 10, 0, true, true, At(2024, 1, 8)},
        {At(2024, 1, 6), 10, 0, false, true, At(2024, 1, 6)},
        {At(2024, 1, 1, 23 * kHour + kHour / 2), 12, 2, false, true, At(2024, 1, 2, kHour + kHour / 2)},
        {At(2024, 1, 1, kHour / 2), 12, -1, false, true, At(2023, 12, 31, 23 * kHour + kHour / 2)},
        {At(2024, 1, 1, 12 * kHour), 12, 36, false, true, At(2024, 1, 3)},
        {At(2024, 1, 1, 0), 13, -1441, false, true, At(2023, 12, 30, 23 * kHour + 59 * 60000)},
        {At(2024, 1, 1, 0), 16, 86400001, false, true, At(2024, 1, 2, 1)},
        {At(2024, 1, 1, -1), 12, 1, false, true, At(2024, 1, 1, kHour)},  // no time counts as midnight
        {At(2024, 1, 1, -1), 11, 1, false, true, At(2024, 1, 2, -1)},     // and stays without one
        {DateTimeVal::Raw(5), 17, 3, false, true, DateTimeVal::Raw(8)},
        {DateTimeVal::Raw(5), 16, 86400000, false, true, DateTimeVal::Raw(86400005)},
        {DateTimeVal::Raw(5), 17, -6, false, false, DateTimeVal::NA()},
        {DateTimeVal::Raw(5), 4, 1, false, false, DateTimeVal::NA()},
        {DateTimeVal::NA(), 11, 1, false, false, DateTimeVal::NA()},
        {At(2024, 1, 1), 0, 1, false, false, DateTimeVal::NA()},
        {At(2024, 1, 1), 17, 1, false, false, DateTimeVal::NA()},
        {At(2024, 1, 1), 99, 1, false, false, DateTimeVal::NA()},
        {At(9999, 12, 31), 11, 1, false, false, DateTimeVal::NA()},
        {At(1, 1, 1), 12, -1, false, false, DateTimeVal::NA()},
        {At(9999, 6, 1), 1, INT_MAX, false, false, DateTimeVal::NA()},
        {At(2000, 1, 1), 10, INT_MIN, false, false, DateTimeVal::NA()},
    };
    for (const Case& c : cases) {
        DateTimeVal v = c.from;
        EXPECT_EQ(DateAdd(v, c.unit, c.n, c.roll), c.ok) << c.from.day << " unit " << c.unit << " n " << c.n;
        EXPECT_EQ(v, c.expect) << c.from.day << " unit " << c.unit << " n " << c.n;
    }
}

TEST(FrequencyUnitTest, DateAddDoubleCases)
{
    struct Case {
        DateTimeVal from;
        int unit;
        double x;
        bool ok;
        DateTimeVal expect;
    };
    const Case cases[] = {
        {At(2024, 1, 1, 23 * kHour + kHour / 2), 12, -0.5, true, At(2024, 1, 1, 23 * kHour)},
        {At(2024, 1, 1), 12, -25.5, true, At(2023, 12, 30, 22 * kHour + kHour / 2)},
        {At(2024, 1, 1), 12, 0.7, true, At(2024, 1, 1, 2520000)},
        {At(2024, 1, 1), 13, 1.5, true, At(2024, 1, 1, 90000)},
        {At(2024, 1, 1), 11, 1.9, true, At(2024, 1, 2)},
        {At(2024, 1, 1), 11, -0.1, true, At(2023, 12, 31)},
        {At(2024, 1, 6), 10, 0.0, true, At(2024, 1, 8)},  // only the roll
        {At(2024, 1, 1), 11, 3e9, false, DateTimeVal::NA()},
        {At(2024, 1, 1), 12, 1e300, false, DateTimeVal::NA()},
        {At(2024, 1, 1), 12, std::nan(""), false, DateTimeVal::NA()},
        {At(2024, 1, 1), 0, 1.0, false, DateTimeVal::NA()},
    };
    for (const Case& c : cases) {
        DateTimeVal v = c.from;
        EXPECT_EQ(DateAddDouble(v, c.unit, c.x, true), c.ok) << c.unit << " " << c.x;
        EXPECT_EQ(v, c.expect) << c.unit << " " << c.x;
    }
}

// Every start over three years, every step of -12..12 business days: the
// result agrees with a day-by-day walk, and counting back gives n.
TEST(FrequencyUnitTest, BusinessDaysAgreeWithWalk)
{
    for (int start = DayOf(2023, 1, 1); start <= DayOf(2025, 12, 31); ++start) {
        for (int n = -12; n <= 12; ++n) {
            for (bool roll : {false, true}) {
                DateTimeVal v = DateTimeVal::Date(start);
                ASSERT_TRUE(DateAdd(v, kUnitBusinessDay, n, roll));
                ASSERT_EQ(v.day, WalkBusinessDays(start, n, roll)) << start << " " << n << " " << roll;
            }
            if (!IsWeekday(start))
                continue;
            DateTimeVal v = DateTimeVal::Date(start);
            DateAdd(v, kUnitBusinessDay, n, false);
            int count = 99;
            ASSERT_TRUE(DateDiff(count, v, DateTimeVal::Date(start), kUnitBusinessDay, kRoundTruncate, nullptr, false));
            ASSERT_EQ(count, n) << start << " " << n;
        }
    }
}

// Month-based steps counted back with truncation give the step again, in
// both directions.
TEST(FrequencyUnitTest, MonthStepsCountBack)
{
    for (int start = DayOf(2019, 12, 1); start <= DayOf(2021, 3, 31); start += 3) {
        for (int unit = kUnitYear; unit <= kUnitSixthMonth; ++unit) {
            for (int n = -30; n <= 30; ++n) {
                DateTimeVal v = DateTimeVal::Date(start, 5000);
                if (!DateAdd(v, unit, n, false))
                    continue;
                int count = 99;
                ASSERT_TRUE(DateDiff(count, v, DateTimeVal::Date(start, 5000), unit, kRoundTruncate, nullptr, false));
                ASSERT_EQ(count, n) << start << " unit " << unit << " n " << n;
                ASSERT_TRUE(DateDiff(count, v, DateTimeVal::Date(start, 5000), unit, kRoundAway, nullptr, false));
                ASSERT_EQ(count, n) << "an exact count has no remainder";
            }
        }
    }
}

TEST(FrequencyUnitTest, DateDiffCases)
{
    struct Case {
        DateTimeVal v1, v2;
        int unit;
        int expect[4];  // by rounding mode 0..3
        bool weekend1;
    };
    const Case cases[] = {
        {At(2024, 3, 31), At(2024, 2, 28), 4, {1, 2, 1, 2}, false},   // 1 month and 3 days
        {At(2024, 7, 1), At(2024, 1, 1), 3, {2, 2, 2, 2}, false},
        {At(2025, 3, 15), At(2024, 1, 10), 1, {1, 2, 1, 2}, false},
        {At(2024, 1, 2, 12 * kHour), At(2024, 1, 1, 18 * kHour), 11, {0, 1, 0, 1}, false},
        {At(2024, 1, 1, 18 * kHour), At(2024, 1, 2, 12 * kHour), 11, {0, -1, -1, 0}, false},
        {At(2024, 1, 15), At(2024, 1, 1), 9, {2, 2, 2, 2}, false},
        {At(2024, 1, 16), At(2024, 1, 1), 8, {1, 2, 1, 2}, false},
        {At(2024, 1, 2, 5400000), At(2024, 1, 1, 23 * kHour), 12, {2, 3, 2, 3}, false},
        {At(2024, 1, 30), At(2024, 1, 15), 5, {1, 1, 1, 1}, false},
        {At(2024, 1, 21), At(2024, 1, 1), 6, {2, 2, 2, 2}, false},
        {At(2024, 1, 8), At(2024, 1, 5), 10, {1, 1, 1, 1}, false},
        {At(2024, 1, 13), At(2024, 1, 8), 10, {5, 5, 5, 5}, true},    // Saturday counts as next Monday
        {At(2024, 1, 15), At(2024, 1, 13), 10, {1, 1, 1, 1}, false},  // earlier Saturday as the Friday
        {At(2024, 1, 9, 6 * kHour), At(2024, 1, 8, 12 * kHour), 10, {0, 1, 0, 1}, false},
        {DateTimeVal::Raw(10), DateTimeVal::Raw(3), 17, {7, 7, 7, 7}, false},
    };
    for (const Case& c : cases) {
        for (int mode = 0; mode < 4; ++mode) {
            int count = 99;
            bool weekend = !c.weekend1;
            ASSERT_TRUE(DateDiff(count, c.v1, c.v2, c.unit, mode, &weekend, false)) << c.unit;
            EXPECT_EQ(count, c.expect[mode]) << c.v1.day << " - " << c.v2.day << " unit " << c.unit << " mode " << mode;
            if (c.unit == kUnitBusinessDay) {
                EXPECT_EQ(weekend, c.weekend1);
            }
            EXPECT_EQ(DateDiffDouble(c.v1, c.v2, c.unit, mode, nullptr, false), c.expect[mode]);
        }
    }
    // The weekend option counts an earlier Saturday as the next Monday too.
    int count = 99;
    ASSERT_TRUE(DateDiff(count, At(2024, 1, 15), At(2024, 1, 13), 10, 0, nullptr, true));
    EXPECT_EQ(count, 0);

    // Pairs that cannot be counted.
    const struct {
        DateTimeVal v1, v2;
        int unit;
    } bad[] = {
        {At(2024, 1, 1), At(2024, 1, 2), 0},  {At(2024, 1, 1), At(2024, 1, 2), 16},
        {At(2024, 1, 1), At(2024, 1, 2), 17}, {At(2024, 1, 1), At(2024, 1, 2), 18},
        {DateTimeVal::Raw(1), At(2024, 1, 2), 4}, {DateTimeVal::Raw(1), DateTimeVal::Raw(2), 11},
        {DateTimeVal::NA(), At(2024, 1, 2), 11},
    };
    for (const auto& b : bad) {
        count = 99;
        EXPECT_FALSE(DateDiff(count, b.v1, b.v2, b.unit, 0, nullptr, false)) << b.unit;
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(std::isnan(DateDiffDouble(b.v1, b.v2, b.unit, 0, nullptr, false)));
    }
    // Millisecond counts over the whole range clamp to 32 bits; the double
    // form is exact.
    ASSERT_TRUE(DateDiff(count, At(9999, 12, 31), At(1, 1, 1), 15, 0, nullptr, false));
    EXPECT_EQ(count, INT_MAX);
    EXPECT_EQ(DateDiffDouble(At(9999, 12, 31), At(1, 1, 1), 15, 0, nullptr, false), 3652058.0 * 86400000.0);
}

TEST(FrequencyUnitTest, MonthsBetweenBorrows)
{
    struct Case {
        DateTimeVal v1, v2;
        int months, days, ms;
    };
    const Case cases[] = {
        {At(2024, 3, 31), At(2024, 2, 28), 1, 3, 0},
        {At(2024, 3, 1), At(2024, 1, 31), 1, -1, 0},          // borrows February's 29 days
        {At(2024, 3, 1, 0), At(2024, 2, 29, kHour), 0, 0, 23 * kHour},
        {At(2024, 1, 31), At(2024, 3, 1), -1, -1, 0},         // lends January's 31 days
        {At(2024, 1, 1), At(2024, 1, 1), 0, 0, 0},
    };
    for (const Case& c : cases) {
        int months = 9, days = 9, ms = 9;
        MonthsBetween(c.v1, c.v2, months, days, ms);
        EXPECT_EQ(months, c.months) << c.v1.day;
        EXPECT_EQ(days, c.days) << c.v1.day;
        EXPECT_EQ(ms, c.ms) << c.v1.day;
    }
}

TEST(FrequencyUnitTest, PeriodsOfAYear)
{
    struct Case {
        int unit, year, k;
        bool ok;
        DateTimeVal expect;
    };
    const Case cases[] = {
        {9, 2024, 1, true, At(2024, 1, 1)},
        {3, 2024, 2, true, At(2024, 4, 1)},
        {3, 2024, 5, false, At(2025, 1, 1)},  // leaves the year, value moved
        {3, 2024, 0, false, At(2023, 10, 1)},
        {10, 2022, 1, true, At(2022, 1, 3)},  // 1 January 2022 is a Saturday
        {17, 0, 5, true, DateTimeVal::Raw(5)},
        {17, 0, -1, false, DateTimeVal::NA()},
        {4, 10000, 1, false, DateTimeVal::NA()},
        {0, 2024, 1, false, DateTimeVal::NA()},
    };
    for (const Case& c : cases) {
        DateTimeVal v;
        EXPECT_EQ(DateFromPeriod(v, c.unit, c.year, c.k), c.ok) << c.unit << " " << c.k;
        EXPECT_EQ(v, c.expect) << c.unit << " " << c.k;
    }

    // Weeks anchored on Wednesday 3 January 2024.
    const DateTimeVal anchor = At(2024, 1, 3);
    DateTimeVal v;
    ASSERT_TRUE(DateFromPeriodAnchored(v, 9, 2024, 1, anchor));
    EXPECT_EQ(v, anchor);
    ASSERT_TRUE(DateFromPeriodAnchored(v, 9, 2025, 1, anchor));
    EXPECT_EQ(v, At(2025, 1, 1));
    EXPECT_FALSE(DateFromPeriodAnchored(v, 9, 2024, 53, anchor));
    EXPECT_TRUE(v.IsNA());

    int year = 0;
    int64_t period = 0;
    ASSERT_TRUE(YearAndPeriod(At(2024, 2, 15), 4, year, period));
    EXPECT_EQ(year * 100 + period, 202401);
    ASSERT_TRUE(YearAndPeriod(At(2024, 12, 31), 9, year, period));
    EXPECT_EQ(year * 100 + period, 202452);
    ASSERT_TRUE(YearAndPeriod(DateTimeVal::Raw(42), 17, year, period));
    EXPECT_EQ(year * 100 + period, 42);
    EXPECT_FALSE(YearAndPeriod(At(2024, 2, 15), 17, year, period));
    EXPECT_EQ(year, -1);
    EXPECT_FALSE(YearAndPeriod(DateTimeVal::Raw(42), 4, year, period));
}

TEST(FrequencyUnitTest, StepsNormalise)
{
    struct Case {
        int unit;
        int64_t n;
        int expectUnit;
        int64_t expectN;
    };
    const Case cases[] = {
        {4, 12, 1, 1},  {12, 48, 11, 2}, {10, 5, 10, 5}, {4, 3, 3, 1},    {9, 2, 8, 1},     {13, 60, 12, 1},
        {4, 1, 4, 1},   {11, 14, 8, 1},  {13, 15, 13, 15}, {14, 90, 14, 90}, {6, 3, 4, 1}, {5, 4, 4, 2},
        {16, 2000, 14, 2}, {17, 3, 17, 3},
    };
    for (const Case& c : cases) {
        int unit = c.unit;
        int64_t n = c.n;
        NormaliseStep(unit, n);
        EXPECT_EQ(unit, c.expectUnit) << c.unit << " x " << c.n;
        EXPECT_EQ(n, c.expectN) << c.unit << " x " << c.n;
    }
    int unit = 10;
    int64_t n = 3;
    ToBaseUnit(unit, n);
    EXPECT_EQ(unit, 15);
    EXPECT_EQ(n, 3 * int64_t{86400000});
    unit = 7;
    n = 5;
    ReduceStep(unit, n);  // no unit divides five sixths
    EXPECT_EQ(unit, 7);
    EXPECT_EQ(n, 5);
}

TEST(FrequencyUnitTest, PositionsAndSpans)
{
    EXPECT_EQ(MonthPosition(At(2024, 1, 1)), 12.0 * 2024 - 12);
    EXPECT_DOUBLE_EQ(MonthPosition(At(2024, 1, 16, 12 * kHour)), 12.0 * 2024 - 12 + 15.5 / 31);
    EXPECT_TRUE(std::isnan(MonthPosition(DateTimeVal::Raw(3))));
    EXPECT_EQ(DiffMilliseconds(At(2024, 1, 1, 10), At(2024, 1, 2, 4)), 86400000.0 - 6);
    EXPECT_TRUE(std::isnan(DiffMilliseconds(DateTimeVal::NA(), At(2024, 1, 2))));

    // Whole days: the count of days in [a, b) whose weekday lies in the
    // range, for wrapping and plain ranges, both directions.
    const int ranges[][2] = {{1, 5}, {5, 1}, {6, 7}, {3, 3}, {1, 7}, {7, 6}};
    const int base = DayOf(2024, 1, 1);
    for (const auto& r : ranges) {
        for (int a = base; a < base + 14; ++a) {
            for (int b = a; b < a + 30; ++b) {
                int expect = 0;
                for (int d = a; d < b; ++d) {
                    const int w = WeekdayOfDay(d);
                    const bool in = r[0] <= r[1] ? (w >= r[0] && w <= r[1]) : (w >= r[0] || w <= r[1]);
                    expect += in;
                }
                const DateTimeVal va = DateTimeVal::Date(a), vb = DateTimeVal::Date(b);
                ASSERT_EQ(WeekdaySpanDays(va, vb, r[0], r[1], 86400000.0), expect) << r[0] << "-" << r[1] << " " << a << " " << b;
                ASSERT_EQ(WeekdaySpanDays(vb, va, r[0], r[1], 86400000.0), -expect);
            }
        }
    }
    // Friday 12:00 to Monday 06:00 over Monday to Friday: half of Friday and
    // a quarter of Monday.
    EXPECT_DOUBLE_EQ(WeekdaySpanDays(At(2024, 1, 5, 12 * kHour), At(2024, 1, 8, 6 * kHour), 1, 5, 86400000.0), 0.75);
    // A time on an excluded day does not count.
    EXPECT_DOUBLE_EQ(WeekdaySpanDays(At(2024, 1, 5), At(2024, 1, 6, 12 * kHour), 1, 5, 86400000.0), 1.0);
    EXPECT_TRUE(std::isnan(WeekdaySpanDays(At(2024, 1, 5), At(2024, 1, 6), 0, 5, 86400000.0)));
    EXPECT_TRUE(std::isnan(WeekdaySpanDays(At(2024, 1, 5), At(2024, 1, 6), 1, 5, 0.0)));
}
