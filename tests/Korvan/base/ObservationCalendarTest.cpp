// Observation calendars: quarterly, monthly, weekly, 5-day, 7-day and
// intraday calendars map every day of several decades to observations and
// back, checked against positions computed with the C++20 calendar types.
#include "ObservationCalendar.h"

#include <functional>

#include <gtest/gtest.h>

#include "CivilDays.h"

namespace {

constexpr int kHour = 3600000;
constexpr int kLastMs = 86399999;

Calendar Make(int unit, int multiple, DateTimeVal start, int alignment = 2, const DayTimeSpan* span = nullptr)
{
    Calendar c;
    EXPECT_TRUE(c.Set(unit, multiple, span, start, alignment, false)) << unit;
    return c;
}

int FloorDiv7(int a) { return a >= 0 ? a / 7 : -((-a + 6) / 7); }

// Weekdays from a Monday start to a weekday (negative before it).
int WeekdaysFrom(int monday, int day) { return 5 * FloorDiv7(day - monday) + (WeekdayOfDay(day) - 1); }

struct DailyCase {
    const char* name;
    Calendar calendar;
    // The expected observation of a day and whether the day lies between
    // kept periods; the first day of that observation's period.
    std::function<int(int day, bool& between)> expectObs;
    std::function<int(int day)> periodStart;
};

} // namespace

TEST(ObservationCalendarTest, FrequencyCodes)
{
    for (int code = 0; code < 40; ++code) {
        int unit = 0, multiple = 0;
        ASSERT_TRUE(SplitFrequencyCode(code, unit, multiple));
        EXPECT_EQ(FrequencyCode(unit, multiple), code);
    }
    int unit = 9, multiple = 9;
    SplitFrequencyCode(15, unit, multiple);
    EXPECT_EQ(unit * 100 + multiple, 801);
    SplitFrequencyCode(16, unit, multiple);
    EXPECT_EQ(unit * 100 + multiple, 601);
    EXPECT_FALSE(SplitFrequencyCode(40, unit, multiple));
    EXPECT_EQ(unit * 100 + multiple, 1);
    EXPECT_FALSE(SplitFrequencyCode(-1, unit, multiple));
    EXPECT_EQ(FrequencyCode(12, 5), kNoFrequencyCode);
    EXPECT_EQ(FrequencyCode(13, 15), 29);
    EXPECT_EQ(FrequencyCode(2, 2), kNoFrequencyCode);
    EXPECT_EQ(FrequencyCode(15, 1), kNoFrequencyCode);
    EXPECT_TRUE(FrequencyName(3) == "Quarterly");
    EXPECT_TRUE(FrequencyName(10) == "Daily");
    EXPECT_TRUE(FrequencyName(15) == "");
    EXPECT_TRUE(FrequencyName(-4) == "");
}

// Every day from 1990 to 2030 through six calendars: the observation that
// holds it (with and without the ceiling flag), its period's first and last
// moments, and the way back.
TEST(ObservationCalendarTest, EveryDayMapsToItsPeriod)
{
    const int monday2000 = DayOf(2000, 1, 3);
    DayTimeSpan monFri{1, 5, 0, kLastMs};
    const DailyCase cases[] = {
        {"quarterly", Make(3, 1, At(2000, 1, 1)),
         [](int day, bool&) {
             const auto c = Civil(day);
             return (static_cast<int>(c.year()) - 2000) * 4 + (static_cast<int>(unsigned(c.month())) - 1) / 3;
         },
         [](int day) {
             const auto c = Civil(day);
             return DayOf(static_cast<int>(c.year()), (unsigned(c.month()) - 1) / 3 * 3 + 1, 1);
         }},
        {"monthly", Make(4, 1, At(2000, 1, 1)),
         [](int day, bool&) {
             const auto c = Civil(day);
             return (static_cast<int>(c.year()) - 2000) * 12 + static_cast<int>(unsigned(c.month())) - 1;
         },
         [](int day) {
             const auto c = Civil(day);
             return DayOf(static_cast<int>(c.year()), unsigned(c.month()), 1);
         }},
        {"weekly", Make(9, 1, At(2000, 1, 3)), [=](int day, bool&) { return FloorDiv7(day - monday2000); },
         [=](int day) { return monday2000 + 7 * FloorDiv7(day - monday2000); }},
        {"5-day", Make(10, 1, At(2000, 1, 3)),
         [=](int day, bool& between) {
             between = WeekdayOfDay(day) >= 6;
             return between ? WeekdaysFrom(monday2000, day + 8 - WeekdayOfDay(day)) : WeekdaysFrom(monday2000, day);
         },
         [](int day) { return WeekdayOfDay(day) >= 6 ? day + 8 - WeekdayOfDay(day) : day; }},
        {"5 of 7 days", Make(11, 1, At(2000, 1, 3), 2, &monFri),
         [=](int day, bool& between) {
             between = WeekdayOfDay(day) >= 6;
             return between ? WeekdaysFrom(monday2000, day + 8 - WeekdayOfDay(day)) : WeekdaysFrom(monday2000, day);
         },
         [](int day) { return WeekdayOfDay(day) >= 6 ? day + 8 - WeekdayOfDay(day) : day; }},
        {"7-day", Make(11, 1, At(2000, 1, 1)), [](int day, bool&) { return day - DayOf(2000, 1, 1); },
         [](int day) { return day; }},
    };
    for (const DailyCase& c : cases) {
        for (int day = DayOf(1990, 1, 1); day <= DayOf(2030, 12, 31); ++day) {
            bool expectBetween = false, between = !expectBetween;
            const int expect = c.expectObs(day, expectBetween);
            const int start = c.periodStart(day);
            ASSERT_EQ(c.calendar.DateToObs(DateTimeVal::Date(day, 5 * kHour), false, &between), expect)
                << c.name << " day " << day;
            ASSERT_EQ(between, expectBetween) << c.name << " day " << day;
            // With the ceiling flag a moment inside a period counts to the
            // next one; the period's first moment counts to itself.
            ASSERT_EQ(c.calendar.DateToObs(DateTimeVal::Date(day, 5 * kHour), true, nullptr),
                      expectBetween ? expect : expect + 1)
                << c.name << " day " << day;
            if (start == day) {
                ASSERT_EQ(c.calendar.DateToObs(DateTimeVal::Date(day), true, nullptr), expect) << c.name;
            }
            ASSERT_EQ(c.calendar.ObsToDate(expect, false), DateTimeVal::Date(start)) << c.name << " day " << day;
            const DateTimeVal last = c.calendar.ObsToDate(expect, true);
            ASSERT_EQ(c.calendar.DateToObs(last, false, nullptr), expect) << c.name << " day " << day;
            ASSERT_EQ(last.ms, kLastMs) << c.name;
            ASSERT_EQ(c.calendar.DateToObs(DateTimeVal::Date(last.day + 1), false, nullptr), expect + 1)
                << c.name << " day " << day;
        }
    }
}

TEST(ObservationCalendarTest, StartAlignment)
{
    struct Case {
        int unit, multiple;
        DateTimeVal date;
        int alignment;
        DateTimeVal expectStart;
        int expectOffset;
    };
    const Case cases[] = {
        {3, 1, At(2020, 3, 31), 2, At(2020, 1, 1), 0},    // a date that closes its quarter
        {3, 1, At(2020, 2, 15), 2, At(2020, 2, 1), 0},    // quarters February to April ...
        {3, 1, At(2020, 2, 15), 3, At(2020, 1, 1), 0},    // natural quarters, observation 0 holds the date
        {3, 1, At(2020, 2, 15), 1, At(2020, 2, 15), 0},   // kept as given
        {1, 1, At(2020, 3, 1), 106, At(2019, 7, 1), 0},   // years from July
        {1, 1, At(2020, 12, 31), 0, At(2020, 1, 1), 0},
        {2, 1, At(2020, 4, 30), 2, At(2019, 11, 1), 0},
        {4, 2, At(2020, 6, 15), 2, At(2020, 1, 1), 2},    // two-monthly from January
        {4, 1, At(2020, 6, 15, 7), 2, At(2020, 6, 1), 0},
        {9, 1, At(2020, 1, 6), 202, At(2020, 1, 1), 0},   // weeks from Wednesday
        {9, 1, At(2020, 1, 8), 4, At(2020, 1, 6), 0},     // weeks from Monday
        {9, 1, At(2020, 1, 8), 2, At(2020, 1, 8), 0},
        {8, 1, At(2020, 1, 8), 207, At(2019, 12, 30), 0}, // fortnights from their second Monday
        {12, 1, At(2020, 1, 8, 10 * kHour + 5), 2, At(2020, 1, 8), 10},
        {11, 1, At(2020, 1, 8, 5), 2, At(2020, 1, 8), 0},
        {17, 1, DateTimeVal::Raw(5), 2, DateTimeVal::Raw(5), 0},
    };
    for (const Case& c : cases) {
        Calendar cal;
        ASSERT_TRUE(cal.Set(c.unit, c.multiple, nullptr, c.date, c.alignment, false)) << c.unit;
        EXPECT_EQ(cal.start, c.expectStart) << c.unit << " " << c.alignment;
        EXPECT_EQ(cal.offset, c.expectOffset) << c.unit << " " << c.alignment;
        EXPECT_TRUE(cal.explicitStart);
        // Observation 0 always holds the date.
        EXPECT_EQ(cal.DateToObs(c.date, false, nullptr), 0) << c.unit << " " << c.alignment;
    }
    // Kinds that do not fit, and multiples below 1, leave an empty calendar.
    Calendar cal = Make(4, 1, At(2020, 1, 1));
    EXPECT_FALSE(cal.Set(4, 1, nullptr, DateTimeVal::Raw(1), 2, false));
    EXPECT_EQ(cal.unit, 0);
    cal = Make(4, 1, At(2020, 1, 1));
    EXPECT_FALSE(cal.Set(17, 1, nullptr, At(2020, 1, 1), 2, false));
    EXPECT_EQ(cal.unit, 0);
    EXPECT_FALSE(cal.Set(4, 0, nullptr, At(2020, 1, 1), 2, false));
    EXPECT_FALSE(cal.Set(4, 1, nullptr, DateTimeVal::NA(), 2, false));
    const DayTimeSpan badSpan{0, 5, 0, kLastMs};
    EXPECT_FALSE(cal.Set(12, 1, &badSpan, At(2020, 1, 1), 2, false));
    EXPECT_EQ(cal.innerLength, 0);
    // Normalising: three months are a quarter.
    ASSERT_TRUE(cal.Set(4, 3, nullptr, At(2020, 5, 1), 3, true));
    EXPECT_EQ(cal.unit * 100 + cal.multiple, 301);
}

TEST(ObservationCalendarTest, WeekdayAndIntradayRestrictions)
{
    // Monday to Friday over whole days, built as a daily calendar: a
    // Saturday maps to the following Monday with the between flag.
    const DayTimeSpan monFri{1, 5, 0, kLastMs};
    Calendar days = Make(11, 1, At(2024, 1, 1), 2, &monFri);
    EXPECT_EQ(days.innerCount * 10 + days.innerLength, 57);
    bool between = false;
    EXPECT_EQ(days.DateToObs(At(2024, 1, 6), false, &between), 5);
    EXPECT_TRUE(between);
    EXPECT_EQ(days.ObsToDate(5, false), At(2024, 1, 8));

    // As a weekday calendar the same span makes unit 10.
    Calendar weekdays;
    weekdays.SetPlain(11, 1, At(2024, 1, 1), 0, false);
    ASSERT_TRUE(weekdays.ApplyDaySpan(1, 5, 0, kLastMs, true, false));
    EXPECT_EQ(weekdays.unit, 10);
    EXPECT_FALSE(weekdays.HasRestriction());
    DayTimeSpan span;
    ASSERT_TRUE(weekdays.DaySpan(span, true));
    EXPECT_EQ(span, monFri);

    // Hours 9:00 to 16:59:59.999 on Monday to Friday.
    const DayTimeSpan office{1, 5, 9 * kHour, 17 * kHour - 1};
    Calendar hours = Make(12, 1, At(2001, 1, 1, 9 * kHour), 2, &office);
    EXPECT_EQ(hours.innerLength, 24);
    EXPECT_EQ(hours.innerCount, 8);
    EXPECT_EQ(hours.outerLength, 168);
    EXPECT_EQ(hours.outerCount, 120);
    EXPECT_EQ(hours.ObsToDate(0, false), At(2001, 1, 1, 9 * kHour));
    EXPECT_EQ(hours.DateToObs(At(2001, 1, 2, 17 * kHour + kHour / 2), false, &between), 16);
    EXPECT_TRUE(between);
    EXPECT_EQ(hours.ObsToDate(16, false), At(2001, 1, 3, 9 * kHour));
    EXPECT_EQ(hours.ObsToDate(7, true), At(2001, 1, 1, 17 * kHour - 1));
    EXPECT_EQ(hours.ObsToDate(40, false), At(2001, 1, 8, 9 * kHour));  // next Monday
    EXPECT_EQ(hours.ObsToDate(-1, false), At(2000, 12, 29, 16 * kHour));  // the Friday before
    ASSERT_TRUE(hours.DaySpan(span, false));
    EXPECT_EQ(span, office);
    DayTimeSpan validated;
    EXPECT_EQ(hours.Validate(&validated), 26);
    EXPECT_EQ(validated, office);
    EXPECT_EQ(hours.Validate(nullptr), kNoFrequencyCode);
    int32_t block = 0, position = 0;
    ASSERT_TRUE(hours.BlockPosition(17, 1, block, position));
    EXPECT_EQ(block * 100 + position, 201);
    ASSERT_TRUE(hours.BlockPosition(41, 2, block, position));
    EXPECT_EQ(block * 100 + position, 101);
    // Every kept hour of four weeks maps back to itself, and observations
    // advance through Monday to Friday, 9:00 to 16:00 only.
    for (int obs = -200; obs < 200; ++obs) {
        const DateTimeVal date = hours.ObsToDate(obs, false);
        ASSERT_EQ(hours.DateToObs(date, false, &between), obs);
        ASSERT_FALSE(between);
        ASSERT_LE(WeekdayOfDay(date.day), 5);
        ASSERT_GE(date.ms, 9 * kHour);
        ASSERT_LT(date.ms, 17 * kHour);
        ASSERT_EQ(hours.DateToObs(hours.ObsToDate(obs, true), false, nullptr), obs);
    }

    // A wrapping night shift: 22:00 to 01:59 over Friday to Monday, in
    // half-hours; the span reads back the same.
    const DayTimeSpan night{5, 1, 22 * kHour, 2 * kHour - 1};
    Calendar halfHours = Make(13, 30, At(2024, 1, 5, 22 * kHour), 2, &night);
    EXPECT_EQ(halfHours.innerCount * 100 + halfHours.innerLength, 848);
    ASSERT_TRUE(halfHours.DaySpan(span, false));
    EXPECT_EQ(span, night);
    EXPECT_EQ(halfHours.ObsToDate(0, false), At(2024, 1, 5, 22 * kHour));
    EXPECT_EQ(halfHours.ObsToDate(8, false), At(2024, 1, 6, 22 * kHour));
    EXPECT_EQ(halfHours.ObsToDate(32, false), At(2024, 1, 12, 22 * kHour));

    // Restrictions need an intraday or daily unit whose day divides.
    Calendar months = Make(4, 1, At(2024, 1, 1));
    EXPECT_FALSE(months.ApplyDaySpan(1, 5, 0, kLastMs, false, false));
    Calendar sevenHours;
    sevenHours.SetPlain(12, 7, At(2024, 1, 1), 0, false);
    EXPECT_FALSE(sevenHours.ApplyDaySpan(1, 5, 0, kLastMs, false, false));
    // A weekly calendar only moves its start to the first weekday.
    Calendar weeks = Make(9, 1, At(2024, 1, 1));
    EXPECT_TRUE(weeks.ApplyDaySpan(3, 5, 0, kLastMs, false, false));
    EXPECT_EQ(weeks.start, At(2024, 1, 3));
    EXPECT_FALSE(weeks.ApplyDaySpan(3, 5, 0, kLastMs, false, false));
}

TEST(ObservationCalendarTest, EndsAndRanges)
{
    const Calendar months = Make(4, 1, At(2000, 1, 1));
    EXPECT_EQ(months.ObsToDate(-1, false), At(1999, 12, 1));
    EXPECT_EQ(months.ObsToDate(-1, true), At(1999, 12, 31, kLastMs));
    DateTimeVal first, last;
    months.ObsRange(1, false, first, last);
    EXPECT_EQ(first, At(2000, 2, 1));
    EXPECT_EQ(last, At(2000, 3, 1));
    months.ObsRange(1, true, first, last);
    EXPECT_EQ(last, At(2000, 2, 29, kLastMs));
    // A weekday's period ends with its own calendar day.
    const Calendar weekdays = Make(10, 1, At(2024, 1, 1));
    weekdays.ObsRange(4, false, first, last);
    EXPECT_EQ(first, At(2024, 1, 5));
    EXPECT_EQ(last, At(2024, 1, 6));
    // Out of the representable range: NA, and dates that cannot be placed.
    EXPECT_TRUE(months.ObsToDate(INT32_MAX, false).IsNA());
    EXPECT_TRUE(months.ObsToDate(kNoObservation, false).IsNA());
    EXPECT_TRUE(months.ObsToDate(-30000, false).IsNA());
    EXPECT_EQ(months.DateToObs(DateTimeVal::NA(), false, nullptr), kNoObservation);
    EXPECT_EQ(months.DateToObs(DateTimeVal::Raw(3), false, nullptr), kNoObservation);
    const Calendar empty;
    EXPECT_EQ(empty.DateToObs(At(2000, 1, 1), false, nullptr), kNoObservation);
    EXPECT_TRUE(empty.ObsToDate(0, false).IsNA());

    // Undated positions.
    const Calendar undated = Make(17, 1, DateTimeVal::Raw(1));
    EXPECT_EQ(undated.ObsToDate(4, false), DateTimeVal::Raw(5));
    EXPECT_EQ(undated.DateToObs(DateTimeVal::Raw(5), false, nullptr), 4);
    EXPECT_EQ(undated.DateToObs(At(2000, 1, 1), false, nullptr), kNoObservation);
}

TEST(ObservationCalendarTest, AlignAndConvert)
{
    const Calendar months = Make(4, 1, At(2000, 1, 1));
    const Calendar quarters = Make(3, 1, At(2000, 1, 1));
    EXPECT_EQ(quarters.AlignDate(At(2020, 2, 15, 5), false, false, nullptr), At(2020, 1, 1));
    EXPECT_EQ(quarters.AlignDate(At(2020, 2, 15), true, false, nullptr), At(2020, 4, 1));
    EXPECT_EQ(quarters.AlignDate(At(2020, 2, 15), false, true, nullptr), At(2020, 3, 31, kLastMs));
    EXPECT_EQ(quarters.AlignDate(DateTimeVal::NA(), false, false, nullptr), DateTimeVal::NA());
    EXPECT_EQ(quarters.AlignDate(DateTimeVal::Raw(7), false, false, nullptr), DateTimeVal::Raw(7));
    EXPECT_EQ(Calendar().AlignDate(At(2020, 2, 15), false, false, nullptr), At(2020, 2, 15));
    const Calendar positions = Make(17, 1, DateTimeVal::Raw(0));
    ASSERT_TRUE(positions.TakesRawPositions());
    EXPECT_EQ(positions.AlignDate(At(2020, 2, 15), false, false, nullptr), At(2020, 2, 15));
    EXPECT_EQ(positions.AlignDate(DateTimeVal::Raw(7), false, false, nullptr), DateTimeVal::Raw(7));

    const int32_t feb2020 = months.DateToObs(At(2020, 2, 1), false, nullptr);
    const int32_t q1 = quarters.DateToObs(At(2020, 1, 1), false, nullptr);
    EXPECT_EQ(quarters.ConvertObs(months, feb2020, false), q1 + 1);  // the first quarter starting in or after it
    EXPECT_EQ(quarters.ConvertObs(months, feb2020, true), q1);
    EXPECT_EQ(months.ConvertObs(quarters, q1, false), feb2020 - 1);
    EXPECT_EQ(months.ConvertObs(quarters, q1, true), feb2020 + 1);
    // An end that falls between kept days answers the kept day before it.
    const DayTimeSpan monFri{1, 5, 0, kLastMs};
    const Calendar tradingDays = Make(11, 1, At(2024, 1, 1), 2, &monFri);
    const Calendar weeks = Make(9, 1, At(2024, 1, 1));
    EXPECT_EQ(tradingDays.ConvertObs(weeks, 0, true), 4);
    EXPECT_EQ(tradingDays.ConvertObs(weeks, 1, false), 5);
    EXPECT_EQ(tradingDays.ConvertObs(Calendar(), 1, false), kNoObservation);
}

TEST(ObservationCalendarTest, YearsAndPeriods)
{
    const Calendar weeks = Make(9, 1, At(2000, 1, 3));
    int year = 0, period = 0;
    ASSERT_TRUE(weeks.YearAndPeriod(At(2020, 12, 31), year, period, false));
    EXPECT_EQ(year * 100 + period, 202052);
    ASSERT_TRUE(weeks.YearAndPeriod(At(2020, 12, 31), year, period, true));
    EXPECT_EQ(year * 100 + period, 202101);
    ASSERT_TRUE(weeks.YearAndPeriod(At(2020, 1, 2), year, period, false));
    EXPECT_EQ(year * 100 + period, 201952);
    DateTimeVal date;
    ASSERT_TRUE(weeks.YearPeriodToDate(date, 2021, 1, false, false, false));
    EXPECT_EQ(date, At(2021, 1, 4));
    ASSERT_TRUE(weeks.YearPeriodToDate(date, 2021, 1, false, false, true));
    EXPECT_EQ(date, At(2020, 12, 28));
    ASSERT_TRUE(weeks.YearPeriodToDate(date, 21, 1, true, true, false));
    EXPECT_EQ(date, At(2021, 1, 10, kLastMs));
    EXPECT_FALSE(weeks.YearPeriodToDate(date, 2021, 53, false, false, false));

    const Calendar quarters = Make(3, 1, At(2000, 1, 1));
    EXPECT_FALSE(quarters.YearPeriodToDate(date, 2024, 5, false, false, false));
    EXPECT_TRUE(date.IsNA());
    EXPECT_FALSE(Calendar().YearPeriodToDate(date, 2024, 1, false, false, false));
    EXPECT_FALSE(quarters.YearAndPeriod(DateTimeVal::Raw(3), year, period, false));
    EXPECT_EQ(year, -1);
    EXPECT_EQ(period, -1);

    // Every observation of 1995-2005 comes back from its year and period.
    const DayTimeSpan monFri{1, 5, 0, kLastMs};
    const Calendar calendars[] = {quarters, Make(4, 1, At(2000, 1, 1)), weeks, Make(10, 1, At(2000, 1, 3)),
                                  Make(11, 1, At(2000, 1, 3), 2, &monFri), Make(6, 1, At(2000, 1, 1))};
    for (const Calendar& c : calendars) {
        const int32_t from = c.DateToObs(At(1995, 1, 1), false, nullptr);
        const int32_t to = c.DateToObs(At(2005, 12, 31), false, nullptr);
        for (int32_t obs = from; obs <= to; ++obs) {
            const DateTimeVal first = c.ObsToDate(obs, false);
            ASSERT_TRUE(c.YearAndPeriod(first, year, period, false)) << c.unit << " " << obs;
            ASSERT_GE(period, 1);
            ASSERT_TRUE(c.YearPeriodToDate(date, year, period, false, false, false)) << c.unit << " " << obs;
            ASSERT_EQ(date, first) << c.unit << " " << obs;
        }
    }

    const Calendar positions = Make(17, 1, DateTimeVal::Raw(0));
    ASSERT_TRUE(positions.YearAndPeriod(DateTimeVal::Raw(12), year, period, false));
    EXPECT_EQ(year * 100 + period, 12);
}

TEST(ObservationCalendarTest, KindsOfCalendar)
{
    EXPECT_EQ(DivideRounded(-7, 2, false), -4);
    EXPECT_EQ(DivideRounded(-7, 2, true), -3);
    EXPECT_EQ(DivideRounded(7, 2, false), 3);
    EXPECT_EQ(DivideRounded(7, 2, true), 4);
    EXPECT_EQ(DivideRounded(-6, 2, true), -3);
    EXPECT_EQ(DivideRounded(5, 0, false), 0);

    struct Case {
        Calendar calendar;
        bool plain, natural;
    };
    const DayTimeSpan monFri{1, 5, 0, kLastMs};
    const Case cases[] = {
        {Make(3, 1, At(2020, 4, 1)), true, true},
        {Make(3, 1, At(2020, 2, 1)), true, false},
        {Make(5, 1, At(2020, 2, 16)), false, true},
        {Make(6, 1, At(2020, 2, 11), 1), false, true},
        {Make(6, 1, At(2020, 2, 12), 1), false, false},
        {Make(9, 1, At(2024, 1, 3)), true, false},
        {Make(9, 1, At(2024, 1, 1)), true, true},
        {Make(8, 1, At(2024, 1, 8), 1), false, FortnightPosition(DayOf(2024, 1, 8)) == 1},
        {Make(4, 2, At(2020, 1, 1)), false, true},
        {Make(11, 1, At(2020, 1, 1), 2, &monFri), false, true},
        {Make(1, 1, At(2001, 1, 1), 1), true, true},
        {Make(12, 1, At(2020, 1, 1)), false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.calendar.IsPlainFrequency(), c.plain) << c.calendar.unit << " " << c.calendar.start.day;
        EXPECT_EQ(c.calendar.IsNaturalStart(), c.natural) << c.calendar.unit << " " << c.calendar.start.day;
    }
    EXPECT_FALSE(Make(17, 1, DateTimeVal::Raw(1)).TakesRawPositions());
    EXPECT_TRUE(Make(17, 1, DateTimeVal::Raw(0)).TakesRawPositions());
    EXPECT_FALSE(Make(4, 1, At(2020, 1, 1)).TakesRawPositions());
    int32_t block = 5, position = 5;
    EXPECT_FALSE(Make(4, 1, At(2020, 1, 1)).BlockPosition(3, 1, block, position));
    EXPECT_EQ(block + position, 0);
}
