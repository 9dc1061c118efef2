#pragma once

// The free-form date reader: text such as "3/4/2024", "Jan 5 2024",
// "2024Q3", "2024-03-15T10:30:15.5", "10:30pm" or "1 Jan 2014 17:00 PDT"
// becomes a DateTimeVal together with the frequency unit the text named,
// so that a caller can widen the value to the whole period.
//
// Order and form flags (one int, combined with "|"):
//   0x2        two-digit-year dates and 6/8-digit numbers read month first
//   0x4        the same day first (when 0x2 is clear)
//   0x8        with neither: 6-digit numbers read YYMMDD, and a month name
//              between two numbers makes the first the year
//   0x10       month first also when the last number has more than two digits
//              (with 0x2 and 0x10 both clear such dates read day first)
//   0x40..0x400  a period pair or packed number is year and half-year (0x40),
//              quarter (0x80), month (0x100), week (0x200), day of year (0x400)
//   0x800      in a period pair the period comes first
//   0x4000000  a 6-digit number that is no valid date is a day number
//   0x8000000  "h:mm", "h:mm:ss" and a lone 1..23 are times of day on day 0
// Callers usually pass 0x4000012 (month first) or 0x4000024 (day first).
//
// Nothing here sets the error record: a failure leaves NA (both fields -1),
// a consumed count of 0 and answers false.

#include "DateTimeVal.h"
#include "ObservationCalendar.h"

constexpr int kDateMonthFirst = 0x2;
constexpr int kDateDayFirst = 0x4;
constexpr int kDateYearFirst = 0x8;
constexpr int kDateMonthFirstLongYear = 0x10;
constexpr int kDateDayFirstLongYear = 0x20; // passed with 0x4 by callers; day first is already the default there
constexpr int kDateHalfYears = 0x40;
constexpr int kDateQuarters = 0x80;
constexpr int kDateMonths = 0x100;
constexpr int kDateWeeks = 0x200;
constexpr int kDateDaysOfYear = 0x400;
constexpr int kDatePeriodFirst = 0x800;
constexpr int kDateDayNumber = 0x4000000;
constexpr int kDateTimeOfDay = 0x8000000;

// The answer of ParseZoneSuffix for text that names no zone.
constexpr int kNoZone = static_cast<int>(0x80000000u);

// Reads a date from `length` bytes of `text` (-1: up to its NUL). With
// `consumed` the bytes used are reported there and anything may follow
// (blanks between fields are skipped only with `skipBlanks`); without it
// blanks between fields are always skipped and only blanks may follow.
// With `endOfPeriod` the value becomes the last millisecond of the period
// the text named (raw integers excepted).
bool ParseDateTimeText(int& day, int& ms, const char* text, int length, int* consumed, bool skipBlanks,
                       bool endOfPeriod, const Calendar* calendar, int flags);

// The worker: the value, the unit the text named (FrequencyUnit codes: 1
// year, 2 half-year, 3 quarter, 4 month, 9 week, 11 day, 12..15 times, 17
// raw integer, or the calendar's unit) and its step count.
bool ParseDateTimeFree(DateTimeVal& value, int& unit, int& step, const char* text, int length, int* consumed,
                       bool skipBlanks, const Calendar* calendar, int flags);

// Splits the text into up to three date fields and an optional time.
// values[0..2] hold the fields (a month name as its number), values[3..6]
// hour, minute, second and milliseconds; digits[0..2] the digit count of
// each field (-1 for the month name). `fieldCount` is 1..3 for dates and 4..7
// when an hour, minute, second and millisecond were read; a bare time of day
// leaves the date fields 0. `separator` is the character that joined the
// fields (0 when they were joined by blanks or nothing). Returns the bytes
// used, or -1.
int TokeniseDateText(int& fieldCount, int values[7], int digits[3], bool& monthName, char& separator,
                     const char* text, int length, bool skipBlanks);

// A time-zone suffix: "+hh:mm" / "-hh:mm", with `compact` also "+hhmm", or
// an abbreviation such as PDT or CEST (any case). Minutes east of UTC, or
// kNoZone; `consumed` receives the bytes used.
int ParseZoneSuffix(const char* text, int length, int* consumed, bool compact);

// A month name (three letters or more of it, any case; the letter run must
// end within the name): 1..12, or -1. A weekday name likewise: 1 (Monday)
// .. 7, or -1. `consumed` (may be null) receives the letters used.
int MatchMonthName(const char* text, int length, int* consumed);
int MatchWeekdayName(const char* text, int length, int* consumed);

// Reads at most `n` decimal digits into `value`; the number of digits read,
// 0 when the text does not start with one.
int ReadDigits(int& value, const char* text, int n);

// 2 when the text starts with the English ordinal suffix of `number` ("st"
// after 1, "th" after 11, either case), else 0.
int OrdinalSuffixLength(const char* text, int length, int number);

// Years written with one or two digits: below 30 in the 2000s, else in the
// 1900s; other years unchanged.
int WidenTwoDigitYear(int year);
