#pragma once

// DateTimeVal: the date and time value of the main program, and the civil
// calendar arithmetic on day numbers.
//
// Representation (two signed 32-bit fields, copied by value):
//   day  day number in the proleptic Gregorian calendar: 0 is Monday
//        1 January of year 1, kMaxDay = 3,652,058 is Friday 31 December 9999
//   ms   milliseconds since midnight, 0 to 86,399,999; -1 means no time
// Three kinds of value share the pair:
//   NA           day -1 and ms -1
//   date         day 0..kMaxDay, ms -1 or 0..86,399,999
//   raw integer  day negative and ms not -1 (an undated observation number
//                or a count of milliseconds); its value is
//                (-1 - day) * 86,400,000 + ms
// As a double a date is day + ms / 86,400,000.
//
// Years run from 1 to 9999; weekdays are 1 = Monday to 7 = Sunday. Nothing
// here sets the error record: a value out of range gives -1 or NA and the
// function answers false. The Gregorian steps are those of krvCommon's
// CDateMin, which these functions call.

#include <cstdint>

struct DateTimeVal {
    int32_t day = -1;
    int32_t ms = -1;

    static constexpr int32_t kMaxDay = 3652058;
    static constexpr int32_t kMsPerDay = 86400000;

    static constexpr DateTimeVal NA() { return DateTimeVal{}; }
    static constexpr DateTimeVal Date(int32_t d, int32_t t = 0) { return DateTimeVal{d, t}; }
    // A raw integer from 0 upwards; NA for a negative count or one whose day
    // would leave the 32-bit range.
    static DateTimeVal Raw(int64_t value);

    bool IsNA() const { return day == -1 && ms == -1; }
    // A value with no usable day: NA, or any negative day without a time.
    bool IsInvalid() const { return day < 0 && ms == -1; }
    bool IsRaw() const { return day < 0 && ms != -1; }
    bool IsDate() const { return day >= 0 && day <= kMaxDay; }
    // The count a raw integer holds; 0 for other values.
    int64_t RawValue() const;
    // The time of day with "no time" read as midnight.
    int32_t TimeOrMidnight() const { return ms < 0 ? 0 : ms; }

    // day + ms / 86,400,000 (a date without time counts as midnight); NA
    // for NA.
    double AsDayNumber() const;

    // Moves a date by whole seconds, |seconds| below one day, carrying into
    // the next or previous day (no time counts as midnight). A result
    // outside the day range is NA; other kinds of value stay as they are.
    void AddSeconds(int seconds);

    friend bool operator==(const DateTimeVal&, const DateTimeVal&) = default;
};

// Moves a date by whole days and a time shift of less than a day either
// way, carrying the shift into the day (no time counts as midnight); NA and
// false when the day leaves 0..kMaxDay.
bool MoveDayAndTime(DateTimeVal& value, int64_t days, int64_t msShift);

// x: NA when x is NaN or infinite, below -50 or at or above kMaxDay + 1;
// else day = floor(x) and the fraction rounded to the millisecond (a
// fraction that rounds to a whole day moves to the next day).
DateTimeVal DateTimeFromDouble(double x);

bool IsLeapYear(int year);
// Month 1..12; 0 for any other month.
int DaysInMonth(int year, int month);
// 365 or 366.
int DaysInYear(int year);

// Day 0..kMaxDay to year and 1-based day of the year; -1 in both and false
// for any other day.
bool DayToYearDay(int day, int& year, int& dayOfYear);
// Month and day of month of a day of the year (1 to 365 or 366).
void YearDayToMonthDay(int year, int dayOfYear, int& month, int& dayOfMonth);
// Day 0..kMaxDay to year, month, day; -1 in all and false otherwise.
bool DayToYmd(int day, int& year, int& month, int& dayOfMonth);
// Year 1..9999 and day of year 1..365 (366 in a leap year): the day number;
// otherwise -1 and false.
bool YearDayToDay(int year, int dayOfYear, int& day);
// Year 1..9999, month 1..12, day 1..31: the day of the year. A day past the
// month's end (Feb 30) gives the month's last day and false; out of range
// gives -1 and false.
bool YmdToYearDay(int year, int month, int dayOfMonth, int& dayOfYear);
// The day number of a civil date. With the two-digit flag a year below 100
// is widened by the pivot (below 30: 20xx, else 19xx). A day past the
// month's end writes the month's last day and answers false, so callers
// test the answer, never the output; out of range writes -1.
bool YmdToDay(int year, int month, int dayOfMonth, bool twoDigitYear, int& day);

// 1 = Monday .. 7 = Sunday (day 0 is a Monday); also for negative days.
int WeekdayOfDay(int day);
// Weeks counted in blocks of seven from 1 January: week = (day of year -
// 1) / 7 + 1. False (all -1) for a day out of range.
bool SimpleWeekOfDay(int day, int& year, int& week, int& weekday);
// ISO 8601 week-based year and week (week 1 holds the year's first
// Thursday). False (all -1) for a day out of range.
bool IsoWeekOfDay(int day, int& isoYear, int& week);
bool IsoWeekFields(int day, int& isoYear, int& week, int& weekday);

// Weekday `weekday` of simple week `week`; must fall within the year, else
// -1 and false.
bool SimpleWeekToDay(int year, int week, int weekday, int& day);
// Monday of ISO week 1..52 (53 in long years) of an ISO year 1..9999.
bool IsoWeekToDay(int isoYear, int week, int& day);
bool IsoWeekDayToDay(int isoYear, int week, int weekday, int& day);

// Business-day number within the year: Monday to Friday are 1, 2, 3 ...
// from 1 January and a Saturday or Sunday carries the number of the
// following Monday.
int BusinessDayOfYear(int dayOfYear, int weekday);
// The day of business day b of a year; -1 and false past the year's end or
// for an invalid year.
bool BusinessDayToDay(int year, int businessDay, int& day);

// (day + 7) mod 14 + 1: the position 1..14 of a day in the two-week cycle
// that starts on day 7 (Monday 8 January of year 1).
int FortnightPosition(int day);

// The n-th weekday (1..7) of a month counted from its 1st (n >= 1) or back
// from its last day (n <= -1; -1 is the last). A fifth occurrence that the
// month lacks falls into the next month. Weekday 0 gives the fixed day n of
// the month. n = 0, another weekday or a result past kMaxDay fail (-1).
bool NthWeekdayOfMonth(int year, int month, int weekday, int n, int& day);

// Quotient rounded toward minus infinity and the remainder with the sign of
// the divisor (b must not be 0).
inline int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}
inline int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

// Hours 0..23, minutes and seconds 0..59: the milliseconds of the day;
// otherwise 0 and false.
bool TimeFromHms(int hour, int minute, int second, int milliseconds, int& ms);
// Hours, minutes and whole seconds; 0, 0, 0 for ms <= 0 or past the day.
void SplitTimeOfDay(int ms, int& hour, int& minute, int& second);
