// Civil calendar arithmetic on day numbers. The Gregorian conversions are
// CDateMin's; what is built here are the week, business-day and weekday
// rules of the main program. Day arithmetic that may leave the 32-bit range
// is done in 64 bits before the range tests see it.
#include "DateTimeVal.h"

#include <climits>

#include "CDateMin.h"
#include "krvcommon.h"

namespace {

constexpr int64_t kMsPerDay = DateTimeVal::kMsPerDay;

bool InDayRange(int64_t day) { return day >= 0 && day <= DateTimeVal::kMaxDay; }

// The first day of the year, or -1.
int YearStart(int year)
{
    int day = -1;
    CDateMin::yddd_to_gregday(day, year, 1);
    return day;
}

// A long ISO year (53 weeks) starts on a Thursday, or on a Wednesday in a
// leap year.
bool IsLongIsoYear(int year, int weekdayOfJanuaryFirst)
{
    return weekdayOfJanuaryFirst == 4 || (weekdayOfJanuaryFirst == 3 && IsLeapYear(year));
}

// Monday of ISO week 1 of the year that starts on `januaryFirst`.
int IsoWeekOneStart(int januaryFirst)
{
    const int w = WeekdayOfDay(januaryFirst);
    return w <= 4 ? januaryFirst - (w - 1) : januaryFirst + (8 - w);
}

bool Fail(int& out)
{
    out = -1;
    return false;
}

} // namespace

// ---- DateTimeVal ----

DateTimeVal DateTimeVal::Raw(int64_t value)
{
    if (value < 0 || value / kMsPerDay >= INT_MAX)
        return NA();
    return DateTimeVal{static_cast<int32_t>(-1 - value / kMsPerDay), static_cast<int32_t>(value % kMsPerDay)};
}

int64_t DateTimeVal::RawValue() const
{
    return IsRaw() ? (-1 - static_cast<int64_t>(day)) * kMsPerDay + ms : 0;
}

double DateTimeVal::AsDayNumber() const
{
    if (IsNA())
        return dNA;
    const int t = day >= 0 ? TimeOrMidnight() : ms;
    return day + t / static_cast<double>(kMsPerDay);
}

void DateTimeVal::AddSeconds(int seconds)
{
    if (day >= 0)
        MoveDayAndTime(*this, 0, static_cast<int64_t>(seconds) * 1000);
}

bool MoveDayAndTime(DateTimeVal& value, int64_t days, int64_t msShift)
{
    int64_t t = value.TimeOrMidnight() + msShift;
    if (t >= kMsPerDay) {
        t -= kMsPerDay;
        ++days;
    } else if (t < 0) {
        t += kMsPerDay;
        --days;
    }
    const int64_t d = value.day + days;
    if (!InDayRange(d) || t < 0 || t >= kMsPerDay) {
        value = DateTimeVal::NA();
        return false;
    }
    value = DateTimeVal::Date(static_cast<int32_t>(d), static_cast<int32_t>(t));
    return true;
}

DateTimeVal DateTimeFromDouble(double x)
{
    const CDateMin value(x);
    return DateTimeVal{value.gregday, value.tics};
}

// ---- years, months, days ----

bool IsLeapYear(int year) { return CDateMin::is_leap_year(year); }

int DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return 0;
    const int32_t* starts = IsLeapYear(year) ? CDateMin::month_starts_in_leap : CDateMin::month_starts;
    return starts[month] - starts[month - 1];
}

int DaysInYear(int year) { return IsLeapYear(year) ? 366 : 365; }

bool DayToYearDay(int day, int& year, int& dayOfYear)
{
    if (!InDayRange(day)) {
        year = -1;
        return Fail(dayOfYear);
    }
    CDateMin::gregday_to_yddd(day, year, dayOfYear);
    return true;
}

void YearDayToMonthDay(int year, int dayOfYear, int& month, int& dayOfMonth)
{
    CDateMin::yddd_to_ymd(year, dayOfYear, month, dayOfMonth);
}

bool DayToYmd(int day, int& year, int& month, int& dayOfMonth)
{
    if (!InDayRange(day)) {
        year = month = -1;
        return Fail(dayOfMonth);
    }
    CDateMin::gregday_to_ymd(day, year, month, dayOfMonth);
    return true;
}

bool YearDayToDay(int year, int dayOfYear, int& day) { return CDateMin::yddd_to_gregday(day, year, dayOfYear); }

bool YmdToYearDay(int year, int month, int dayOfMonth, int& dayOfYear)
{
    return CDateMin::ymd_to_yddd(dayOfYear, year, month, dayOfMonth);
}

// The two-digit-year pivot of the settings is 30, which is CDateMin's
// century rule.
bool YmdToDay(int year, int month, int dayOfMonth, bool twoDigitYear, int& day)
{
    day = -1;
    return CDateMin::ymd_to_gregday(day, year, month, dayOfMonth, twoDigitYear);
}

// ---- weeks ----

int WeekdayOfDay(int day)
{
    const int r = day % 7;
    return (r < 0 ? r + 7 : r) + 1;
}

bool SimpleWeekOfDay(int day, int& year, int& week, int& weekday)
{
    int dayOfYear = 0;
    if (!DayToYearDay(day, year, dayOfYear)) {
        week = weekday = -1;
        return false;
    }
    week = (dayOfYear - 1) / 7 + 1;
    weekday = WeekdayOfDay(day);
    return true;
}

bool IsoWeekOfDay(int day, int& isoYear, int& week)
{
    int dayOfYear = 0;
    if (!DayToYearDay(day, isoYear, dayOfYear))
        return Fail(week);
    const int januaryFirst = day - dayOfYear + 1;
    const int weekOne = IsoWeekOneStart(januaryFirst);
    if (day < weekOne) {
        // The last week of the previous ISO year.
        const int previousFirst = januaryFirst - DaysInYear(isoYear - 1);
        --isoYear;
        week = IsLongIsoYear(isoYear, WeekdayOfDay(previousFirst)) ? 53 : 52;
    } else if (day - weekOne < 364) {
        week = (day - weekOne) / 7 + 1;
    } else if (IsLongIsoYear(isoYear, WeekdayOfDay(januaryFirst))) {
        week = 53;
    } else {
        ++isoYear;
        week = 1;
    }
    return true;
}

bool IsoWeekFields(int day, int& isoYear, int& week, int& weekday)
{
    if (!IsoWeekOfDay(day, isoYear, week))
        return Fail(weekday);
    weekday = WeekdayOfDay(day);
    return true;
}

bool SimpleWeekToDay(int year, int week, int weekday, int& day)
{
    const int januaryFirst = YearStart(year);
    if (januaryFirst < 0 || week < 1 || weekday < 1 || weekday > 7)
        return Fail(day);
    const int w = WeekdayOfDay(januaryFirst);
    int64_t d = januaryFirst + 7 * (static_cast<int64_t>(week) - 1) + (weekday - w);
    if (weekday < w)
        d += 7;
    if (d >= januaryFirst + DaysInYear(year))
        return Fail(day);
    day = static_cast<int>(d);
    return true;
}

// ISO weeks: CDateMin's ISO-week encoding checks the week against the
// year's 52 or 53 weeks and the weekday against 1..7.
bool IsoWeekDayToDay(int isoYear, int week, int weekday, int& day)
{
    int time = 0;
    if (!CDateMin::make_date_all(day, time, DF_ISO_WEEK, isoYear, week, weekday, false))
        return Fail(day);
    return true;
}

bool IsoWeekToDay(int isoYear, int week, int& day) { return IsoWeekDayToDay(isoYear, week, 1, day); }

// ---- business days and cycles ----

int BusinessDayOfYear(int dayOfYear, int weekday)
{
    const int q = (dayOfYear - 1) / 7;
    const int r = (dayOfYear - 1) % 7;
    int b = dayOfYear - 2 * q;
    if (weekday >= 1 && weekday <= 5) {
        if (r > weekday)
            b -= 2;
        else if (r == weekday)
            b -= 1;
    } else if (weekday == 6) {
        if (r >= 6)
            b -= 1;
    } else if (weekday == 7) {
        if (r >= 1)
            b -= 1;
    }
    return b;
}

bool BusinessDayToDay(int year, int businessDay, int& day)
{
    const int januaryFirst = YearStart(year);
    if (januaryFirst < 0 || businessDay < 1)
        return Fail(day);
    int w = WeekdayOfDay(januaryFirst);
    int skip = 0;
    if (w >= 6) {
        skip = 8 - w;
        w = 1;
    }
    const int64_t b = businessDay + 2 * ((static_cast<int64_t>(businessDay) + w - 2) / 5);
    if (skip + b > DaysInYear(year))
        return Fail(day);
    day = static_cast<int>(januaryFirst + skip + b - 1);
    return true;
}

int FortnightPosition(int day)
{
    const int r = static_cast<int>((static_cast<int64_t>(day) + 7) % 14);
    return (r < 0 ? r + 14 : r) + 1;
}

bool NthWeekdayOfMonth(int year, int month, int weekday, int n, int& day)
{
    if (weekday == 0)
        return YmdToDay(year, month, n, false, day);
    int first = -1;
    if (weekday < 1 || weekday > 7 || n == 0 || !YmdToDay(year, month, 1, false, first))
        return Fail(day);
    int64_t d = 0;
    if (n > 0) {
        d = first + (weekday - WeekdayOfDay(first) + 7) % 7 + 7 * (static_cast<int64_t>(n) - 1);
    } else {
        const int last = first + DaysInMonth(year, month) - 1;
        d = last - (WeekdayOfDay(last) - weekday + 7) % 7 - 7 * (-static_cast<int64_t>(n) - 1);
    }
    if (!InDayRange(d))
        return Fail(day);
    day = static_cast<int>(d);
    return true;
}

// ---- times of day ----

bool TimeFromHms(int hour, int minute, int second, int milliseconds, int& ms)
{
    return CDateMin::hms_to_tics(ms, hour, minute, second, milliseconds);
}

void SplitTimeOfDay(int ms, int& hour, int& minute, int& second) { CDateMin::tics_to_hms(ms, hour, minute, second); }
