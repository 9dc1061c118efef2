// Lengths over day spans, covered shares, calendar comparison and common
// calendars. Kept time is checked against an hour-by-hour count.
#include "CalendarOverlap.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "CivilDays.h"

#include "FrequencyText.h"

namespace {

constexpr int kHour = 3600000;
constexpr int kLastMs = 86399999;
constexpr double kDayMs = 86400000.0;

Calendar Read(const char* text)
{
    Calendar c;
    EXPECT_TRUE(ReadFrequency(c, text, static_cast<int>(std::strlen(text)), nullptr, 2, false)) << text;
    return c;
}

Calendar Make(int unit, int multiple, DateTimeVal start)
{
    Calendar c;
    EXPECT_TRUE(c.Set(unit, multiple, nullptr, start, 2, false));
    return c;
}

} // namespace

TEST(CalendarOverlapTest, PeriodsPer)
{
    struct Case {
        Calendar calendar;
        int unit, multiple;
        double expect;
    };
    const Case cases[] = {
        {Read("M"), 1, 1, 12},
        {Read("Q"), 1, 1, 4},
        {Read("5"), 9, 1, 5},
        {Read("7"), 4, 1, 30.4375},
        {Read("W"), 1, 1, 72 * 438300000.0 / 604800000.0},
        {Read("D(Mon-Fri)"), 9, 1, 5},
        {Read("D(Mon-Fri)"), 4, 1, 30.4375 * 5 / 7},
        {Read("H(Mon-Fri,9-16)"), 11, 1, 8},
        {Read("H(Mon-Fri,9-16)"), 9, 1, 40},
        {Read("H"), 11, 2, 48},
        {Read("U"), 17, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.calendar.PeriodsPer(c.unit, c.multiple), c.expect) << c.calendar.unit << " per " << c.unit;
    EXPECT_TRUE(std::isnan(Read("U").PeriodsPer(1, 1)));
    EXPECT_TRUE(std::isnan(Read("M").PeriodsPer(17, 1)));
    EXPECT_TRUE(std::isnan(Calendar().PeriodsPer(1, 1)));
}

TEST(CalendarOverlapTest, SpanDurationCountsKeptHours)
{
    const DayTimeSpan spans[] = {{1, 5, 9 * kHour, 17 * kHour - 1}, {5, 1, 22 * kHour, 2 * kHour - 1},
                                 {3, 3, 0, kLastMs}, {6, 7, 12 * kHour, 13 * kHour - 1}};
    const int base = DayOf(2024, 1, 1);
    for (const DayTimeSpan& span : spans) {
        // An hour is kept when, shifted back by the span's first time, it
        // falls on a kept weekday within the kept length of that day.
        auto kept = [&](int64_t hour) {
            const int64_t shifted = hour * kHour - span.firstMs;
            const int64_t day = shifted >= 0 ? shifted / int64_t{86400000} : -1 - (-shifted - 1) / int64_t{86400000};
            const int w = WeekdayOfDay(static_cast<int>(day));
            const bool keptDay = span.firstWeekday <= span.lastWeekday
                                     ? (w >= span.firstWeekday && w <= span.lastWeekday)
                                     : (w >= span.firstWeekday || w <= span.lastWeekday);
            return keptDay && shifted - day * int64_t{86400000} < span.KeptMs();
        };
        for (int64_t from = int64_t{base} * 24; from < (int64_t{base} + 9) * 24; from += 5) {
            int64_t count = 0;
            for (int64_t to = from; to < from + 24 * 12; ++to) {
                const DateTimeVal a = DateTimeVal::Date(static_cast<int>(from / 24), static_cast<int>(from % 24) * kHour);
                const DateTimeVal b = DateTimeVal::Date(static_cast<int>(to / 24), static_cast<int>(to % 24) * kHour);
                ASSERT_EQ(SpanDuration(&span, a, b, false, nullptr), count * kHour)
                    << span.firstWeekday << "-" << span.lastWeekday << " " << from << " " << to;
                count += kept(to);
            }
        }
    }
    const DayTimeSpan monFri{1, 5, 0, kLastMs};
    bool between = false;
    EXPECT_EQ(SpanDuration(&monFri, At(2024, 1, 5, 12 * kHour), At(2024, 1, 8, 12 * kHour), false, &between), kDayMs);
    EXPECT_FALSE(between);
    EXPECT_EQ(SpanDuration(nullptr, At(2024, 1, 5, 12 * kHour), At(2024, 1, 8, 12 * kHour), false, nullptr), 3 * kDayMs);
    EXPECT_EQ(SpanDuration(&monFri, At(2024, 1, 6, 12 * kHour), At(2024, 1, 9), false, &between), kDayMs);
    EXPECT_TRUE(between);
    // In whole-periods mode the weekend start is taken as it is.
    EXPECT_EQ(SpanDuration(&monFri, At(2024, 1, 6, 12 * kHour), At(2024, 1, 8), true, &between), -12.0 * kHour);
    EXPECT_EQ(SpanDuration(&monFri, At(2024, 1, 6, 12 * kHour), At(2024, 1, 8), false, &between), 0.0);
    EXPECT_EQ(SpanDuration(&monFri, DateTimeVal::Raw(7), DateTimeVal::Raw(19), false, nullptr), 12.0);
    EXPECT_TRUE(std::isnan(SpanDuration(&monFri, DateTimeVal::Raw(7), At(2024, 1, 8), false, nullptr)));
    EXPECT_TRUE(std::isnan(SpanDuration(&monFri, DateTimeVal::NA(), At(2024, 1, 8), false, nullptr)));
}

TEST(CalendarOverlapTest, CoveredFractions)
{
    const DateTimeVal janStart = At(2024, 1, 1), janEnd = At(2024, 1, 31, kLastMs);
    EXPECT_DOUBLE_EQ(CoveredFraction(At(2024, 1, 10), At(2024, 1, 20), janStart, janEnd, nullptr),
                     10 * kDayMs / (31 * kDayMs - 1));
    EXPECT_EQ(CoveredFraction(At(2024, 2, 1), At(2024, 2, 29, kLastMs), janStart, janEnd, nullptr), 0.0);
    EXPECT_EQ(CoveredFraction(At(2023, 12, 1), At(2024, 2, 1), janStart, janEnd, nullptr), 1.0);
    // A missing end makes a point of its interval.
    EXPECT_EQ(CoveredFraction(At(2024, 1, 10), DateTimeVal::NA(), janStart, janEnd, nullptr), 0.0);
    EXPECT_EQ(CoveredFraction(janStart, janEnd, At(2024, 1, 10), DateTimeVal::NA(), nullptr), 1.0);
    // Raw positions compare their numbers.
    EXPECT_DOUBLE_EQ(CoveredFraction(DateTimeVal::Raw(2), DateTimeVal::Raw(5), DateTimeVal::Raw(4), DateTimeVal::Raw(8),
                                     nullptr),
                     0.25);
    EXPECT_TRUE(std::isnan(CoveredFraction(DateTimeVal::Raw(3 * int64_t{86400000}), At(2024, 1, 1), janStart, janEnd,
                                           nullptr)));

    // Shares of a quarter before and after each day add up to one.
    const Calendar quarters = Make(3, 1, At(2000, 1, 1));
    const int32_t q1 = quarters.DateToObs(At(2024, 1, 1), false, nullptr);
    for (int day = DayOf(2023, 12, 1); day <= DayOf(2024, 4, 30); ++day) {
        const DateTimeVal date = DateTimeVal::Date(day, 6 * kHour);
        const double after = quarters.FractionAfter(q1, date, false);
        const double before = quarters.FractionBefore(q1, date, false);
        ASSERT_NEAR(after + before, 1.0, 1e-12) << day;
        if (day < DayOf(2024, 1, 1)) {
            ASSERT_EQ(after, 1.0);
        }
        if (day > DayOf(2024, 3, 31)) {
            ASSERT_EQ(before, 1.0);
        }
    }
    const double quarterMs = 91 * kDayMs - 1;
    EXPECT_DOUBLE_EQ(quarters.FractionAfter(q1, At(2024, 3, 1), false), (31 * kDayMs - 1) / quarterMs);
    EXPECT_DOUBLE_EQ(quarters.FractionCoveredBy(q1, At(2024, 2, 1), At(2024, 2, 29, kLastMs), false),
                     (29 * kDayMs - 1) / quarterMs);
    EXPECT_DOUBLE_EQ(quarters.FractionOfRange(q1, At(2024, 1, 1), At(2024, 12, 31, kLastMs), false),
                     quarterMs / (366 * kDayMs - 1));
    // Over the kept hours of a restricted calendar: from Friday 16:30 to
    // Monday 9:30 covers half of the Monday 9:00 hour (which ends 1 ms
    // before 10:00).
    const Calendar office = Read("H(Mon-Fri,9-16)");
    const int32_t mondayNine = office.DateToObs(At(2024, 1, 8, 9 * kHour), false, nullptr);
    EXPECT_DOUBLE_EQ(office.FractionCoveredBy(mondayNine, At(2024, 1, 5, 16 * kHour + kHour / 2),
                                              At(2024, 1, 8, 9 * kHour + kHour / 2), true),
                     1800000.0 / 3599999.0);
}

TEST(CalendarOverlapTest, KeptDaysInObservations)
{
    // Weekdays of every month from 2020 to 2025, counted day by day.
    const Calendar months = Make(4, 1, At(2020, 1, 1));
    for (int32_t obs = 0; obs < 72; ++obs) {
        DateTimeVal first, end;
        months.ObsRange(obs, false, first, end);
        int weekdays = 0, weekends = 0;
        for (int day = first.day; day < end.day; ++day)
            (WeekdayOfDay(day) <= 5 ? weekdays : weekends)++;
        ASSERT_EQ(months.KeptDaysInObs(obs, 1, 5), weekdays) << obs;
        ASSERT_EQ(months.KeptDaysInObs(obs, 6, 7), weekends) << obs;
        ASSERT_EQ(months.KeptDaysInObs(obs, 1, 7), weekdays + weekends) << obs;
    }
    const Calendar weeks = Make(9, 1, At(2024, 1, 1));
    EXPECT_EQ(weeks.KeptDaysInObs(0, 5, 1), 4);
    EXPECT_EQ(weeks.KeptDaysInObs(0, 3, 3), 1);
    EXPECT_TRUE(std::isnan(weeks.KeptDaysInObs(0, 0, 3)));
    // A restricted hourly calendar narrows the weekdays to its own and counts
    // an hour against its eight kept hours; Saturday to Monday keeps Monday
    // only.
    const Calendar office = Read("H(Mon-Fri,9-16)");
    const int32_t mondayNine = office.DateToObs(At(2024, 1, 8, 9 * kHour), false, nullptr);
    EXPECT_DOUBLE_EQ(office.KeptDaysInObs(mondayNine, 1, 7), 0.125);
    EXPECT_DOUBLE_EQ(office.KeptDaysInObs(mondayNine, 6, 1), 0.125);
    EXPECT_EQ(office.KeptDaysInObs(mondayNine, 6, 7), 0.0);
}

TEST(CalendarOverlapTest, Compare)
{
    struct Case {
        const char* a;
        const char* b;
        int expect;
    };
    const Case cases[] = {
        {"Q", "M", -1},          {"M", "Q", 1},           {"2M", "M", -1},          {"M", "M", 0},
        {"5", "D(Mon-Fri)", 0},  {"5", "7", -1},          {"H(Mon-Fri)", "H", -1},  {"H(Mon-Fri,9-16)", "H(Mon-Fri)", -1},
        {"W", "F", 1},           {"A", "U", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Read(c.a).Compare(Read(c.b)), c.expect) << c.a << " vs " << c.b;

    const Calendar office = Read("H(Mon-Fri,9-16)");
    EXPECT_TRUE(office.HasDaySpan(1, 5, 9 * kHour, 17 * kHour - 1));
    EXPECT_TRUE(office.HasDaySpan(1, 5, 9 * kHour + 600000, 17 * kHour - 1));  // the same hour
    EXPECT_FALSE(office.HasDaySpan(1, 5, 8 * kHour, 17 * kHour - 1));
    EXPECT_FALSE(office.HasDaySpan(1, 4, 9 * kHour, 17 * kHour - 1));
    EXPECT_TRUE(Read("M").HasDaySpan(2, 3, 0, 5));
    EXPECT_TRUE(Read("H").HasDaySpan(1, 7, 0, kLastMs));
}

TEST(CalendarOverlapTest, SpanUnionAndSnap)
{
    struct UnionCase {
        DayTimeSpan a, b, expect;
    };
    const UnionCase unions[] = {
        {{1, 5, 0, kLastMs}, {6, 6, 0, kLastMs}, {1, 6, 0, kLastMs}},
        {{5, 1, 0, kLastMs}, {2, 3, 0, kLastMs}, {5, 3, 0, kLastMs}},
        {{1, 3, 0, kLastMs}, {4, 7, 0, kLastMs}, {1, 7, 0, kLastMs}},
        {{1, 5, 9 * kHour, 12 * kHour - 1}, {1, 5, 13 * kHour, 17 * kHour - 1}, {1, 5, 9 * kHour, 17 * kHour - 1}},
        {{1, 1, 22 * kHour, 2 * kHour - 1}, {1, 1, kHour, 3 * kHour - 1}, {1, 1, 22 * kHour, 3 * kHour - 1}},
        {{1, 1, 0, 12 * kHour - 1}, {1, 1, 12 * kHour, kLastMs}, {1, 1, 0, kLastMs}},
        {{7, 7, 0, kLastMs}, {1, 1, 0, kLastMs}, {7, 1, 0, kLastMs}},
    };
    for (const UnionCase& c : unions) {
        DayTimeSpan a = c.a;
        DaySpanUnion(a, c.b);
        EXPECT_EQ(a, c.expect) << c.a.firstWeekday << "-" << c.a.lastWeekday << " with " << c.b.firstWeekday;
    }

    const DayTimeSpan office{1, 5, 9 * kHour, 17 * kHour - 1};
    struct SnapCase {
        DateTimeVal date;
        bool forward;
        DateTimeVal expect;
    };
    const SnapCase snaps[] = {
        {At(2024, 1, 6, 10 * kHour), true, At(2024, 1, 8, 9 * kHour)},      // Saturday
        {At(2024, 1, 6, 10 * kHour), false, At(2024, 1, 5, 17 * kHour - 1)},
        {At(2024, 1, 9, 18 * kHour), true, At(2024, 1, 10, 9 * kHour)},     // Tuesday evening
        {At(2024, 1, 9, 18 * kHour), false, At(2024, 1, 9, 17 * kHour - 1)},
        {At(2024, 1, 9, 8 * kHour), true, At(2024, 1, 9, 9 * kHour)},       // Tuesday morning
        {At(2024, 1, 9, 8 * kHour), false, At(2024, 1, 8, 17 * kHour - 1)},
        {At(2024, 1, 9, 10 * kHour), true, At(2024, 1, 9, 10 * kHour)},     // kept already
    };
    for (const SnapCase& c : snaps) {
        DateTimeVal date = c.date;
        ASSERT_TRUE(SnapIntoDaySpan(office, date, c.forward)) << c.date.day;
        EXPECT_EQ(date, c.expect) << c.date.day << " " << c.date.ms << " " << c.forward;
    }
    DateTimeVal date = DateTimeVal::NA();
    EXPECT_FALSE(SnapIntoDaySpan(office, date, true));
    date = At(9999, 12, 31, 18 * kHour);
    EXPECT_FALSE(SnapIntoDaySpan(office, date, true));
    EXPECT_EQ(date, At(9999, 12, 31, 18 * kHour));
}

TEST(CalendarOverlapTest, CommonCalendars)
{
    struct Case {
        const char* x;
        const char* y;
        const char* expect;
        double ratioX, ratioY;
    };
    const Case cases[] = {
        {"Q", "M", "M", 3, 1},
        {"Q", "W", "D7", -1, 7},
        {"2M", "Q(Feb)", "M", 2, 3},
        {"Q", "Q(Feb)", "M", 3, 3},
        {"M", "5", "D5", -1, 1},
        {"H(Mon-Fri,9-16)", "H(Mon-Fri,8-11)", "H(Mon-Fri,8:00-16:59:59)", 1, 1},
        {"A", "S", "S", 2, 1},
        {"U", "2U", "U", 1, 2},
    };
    for (const Case& c : cases) {
        Calendar x = Read(c.x);
        double ratioX = 0, ratioY = 0;
        ASSERT_TRUE(CommonCalendar(x, Read(c.y), ratioX, ratioY)) << c.x << " and " << c.y;
        char text[64];
        ASSERT_TRUE(FrequencyText(x, text, sizeof text, nullptr, true, false));
        EXPECT_STREQ(text, c.expect) << c.x << " and " << c.y;
        EXPECT_EQ(ratioX, c.ratioX) << c.x << " and " << c.y;
        EXPECT_EQ(ratioY, c.ratioY) << c.x << " and " << c.y;
    }
    // Hourly calendars half an hour apart share half-hours.
    Calendar x = Make(12, 1, At(2024, 1, 1, 9 * kHour));
    x.SetPlain(12, 1, At(2024, 1, 1, 9 * kHour), 0, false);
    double ratioX = 0, ratioY = 0;
    Calendar y;
    y.SetPlain(12, 1, At(2024, 1, 1, 9 * kHour + kHour / 2), 0, false);
    ASSERT_TRUE(CommonCalendar(x, y, ratioX, ratioY));
    EXPECT_EQ(x.unit * 100 + x.multiple, 1330);
    EXPECT_EQ(ratioX, 2);

    Calendar undated = Read("U");
    EXPECT_FALSE(CommonCalendar(undated, Read("M"), ratioX, ratioY));
    Calendar empty;
    x = Read("M");
    EXPECT_FALSE(CommonCalendar(x, empty, ratioX, ratioY));
    EXPECT_EQ(x.unit, 0);

    EXPECT_EQ(PeriodGcd(12, 18), 6);
    EXPECT_EQ(PeriodGcd(1209600000.0 * 7, 86400000.0 * 9), 86400000.0);
    EXPECT_EQ(PeriodGcd(3e12, 4.5e12), 1.5e12);
}
