#pragma once

// Frequency units and the date arithmetic built on them: adding n units to
// a DateTimeVal, counting the units between two values with a choice of
// rounding, the k-th period of a year, and steps of n units reduced to the
// largest unit that expresses them. Page frequencies with multiples (2-hour,
// 15-minute pages) are split into a base unit and a multiple by the
// observation calendar before they reach these functions.
//
// Units 1 to 7 are calendar units counted in months (7 is the sixth of a
// month, the common base of 1 to 6, with no name); 8, 9 and 11 to 15 have
// fixed lengths; 10 counts Monday to Friday only; 16 is a raw count of
// milliseconds and 17 undated observation numbers. Nothing here sets the
// error record: failures answer false and leave NA unless noted.

#include <cstdint>

#include "DateTimeVal.h"

enum FrequencyUnit : int {
    kUnitNone = 0,
    kUnitYear = 1,
    kUnitHalfYear = 2,
    kUnitQuarter = 3,
    kUnitMonth = 4,
    kUnitHalfMonth = 5,
    kUnitTenDay = 6,
    kUnitSixthMonth = 7,
    kUnitFortnight = 8,
    kUnitWeek = 9,
    kUnitBusinessDay = 10,
    kUnitDay = 11,
    kUnitHour = 12,
    kUnitMinute = 13,
    kUnitSecond = 14,
    kUnitMillisecond = 15,
    kUnitRawMs = 16,
    kUnitUndated = 17,
};

// Rounding of the remainder left after the whole units of a count.
enum DateDiffRounding : int {
    kRoundTruncate = 0,
    kRoundAway = 1,   // a positive remainder adds 1, a negative one subtracts 1
    kRoundDown = 2,   // toward minus infinity
    kRoundUp = 3,     // toward plus infinity
};

// The unit a name stands for, compared without regard to case over the
// whole text (at most 32 characters); 0 for anything else.
int FrequencyFromName(const char* text, int length);
// "A", "S", "Q", "M", "BM", "T", "?", "F", "W", "B" (or "D" with the flag),
// "D", "H", "Min", "Sec", "Msec", ":", "U"; "?" for other codes.
const char* FrequencyShortName(int unit, bool businessAsD);

// Length of one unit in milliseconds: 8, 9 and 11 to 16; -1 for the
// calendar units 1 to 7 and 10.
int64_t UnitMilliseconds(int unit);
// Units in a day: 11 to 16; -1 for 1 to 10.
int64_t UnitsPerDay(int unit);

// Moves the value by n units. With the roll flag a business-day step from
// a Saturday or Sunday starts from the following Monday (also for n = 0).
// A month step onto a day that the target month lacks fails with the value
// moved to that month's last day.
bool DateAdd(DateTimeVal& value, int unit, int n, bool weekendRoll);
// Fractional amounts for units 12 to 16 (truncated to the millisecond);
// other units add floor(x).
bool DateAddDouble(DateTimeVal& value, int unit, double x, bool weekendRoll);

// Whole months, then days and milliseconds, from value 2 to value 1; all
// three carry the sign of the difference. Both must be dates.
void MonthsBetween(const DateTimeVal& value1, const DateTimeVal& value2, int& months, int& days, int& ms);

// Value 1 minus value 2 in units, the remainder rounded by `rounding`. For
// business days `weekend` (may be null) tells whether value 1 fell on a
// Saturday or Sunday; `weekendOption` counts both weekend values alike.
// Raw integers count only with unit 17. False (count 0) on failure.
bool DateDiff(int& count, const DateTimeVal& value1, const DateTimeVal& value2, int unit, int rounding,
              bool* weekend, bool weekendOption);
// The same in double precision (units 12 to 15 are not clamped to 32 bits);
// NA on failure.
double DateDiffDouble(const DateTimeVal& value1, const DateTimeVal& value2, int unit, int rounding, bool* weekend,
                      bool weekendOption);

// The start of period k (1 for the first) of a year: 1 January moved by
// k - 1 units with the weekend roll; fails with the value moved when the
// result leaves the year. Unit 17 makes the raw integer k.
bool DateFromPeriod(DateTimeVal& value, int unit, int year, int k);
// Periods counted from an anchor instead of 1 January; NA outside the year.
bool DateFromPeriodAnchored(DateTimeVal& value, int unit, int year, int k, const DateTimeVal& anchor);
// The year of a date and the whole units from 1 January to it (0 for the
// year's first period); unit 17 gives year 0 and the raw integer. False
// (both -1) when the value's kind does not fit the unit.
bool YearAndPeriod(const DateTimeVal& value, int unit, int& year, int64_t& period);

// Months since January of year 1 with the elapsed share of the month; NA
// for a value that is not a date.
double MonthPosition(const DateTimeVal& value);
// (day2 - day1) * 86,400,000 - ms1 + ms2; NA when either is not a date.
double DiffMilliseconds(const DateTimeVal& value1, const DateTimeVal& value2);
// The signed number of days from value 1 to value 2 that fall on the
// weekdays first..last (1..7, wrapping past Sunday when last < first); the
// time parts count as fractions of `dayLength` milliseconds. NA when either
// is not a date or a weekday is out of range.
double WeekdaySpanDays(const DateTimeVal& value1, const DateTimeVal& value2, int firstWeekday, int lastWeekday,
                       double dayLength);

// A step of n units in the common base of its kind: units 1 to 6 in sixths
// of a month (unit 7), 8 to 14 and 16 in milliseconds (unit 15); 7, 15, 17
// and others stay.
void ToBaseUnit(int& unit, int64_t& n);
// Back up to the largest unit that divides the count exactly.
void ReduceStep(int& unit, int64_t& n);
// Both, except that a count of 1 and unit 10 stay as they are: 3 months
// become 1 quarter, 2 weeks a fortnight, 24 hours a day.
void NormaliseStep(int& unit, int64_t& n);
