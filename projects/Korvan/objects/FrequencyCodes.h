#pragma once

// Frequency codes: one int per date axis, the currency of page structures,
// date ranges, dialogs and commands.
//
//   0..9    multi-year: 20, 10, 9, 8, 7, 6, 5, 4, 3 and 2 years
//   10 A annual, 11 S semi-annual, 12 Q quarterly, 13 M monthly,
//   14 BM bimonthly, 15 F fortnightly, 16 T ten-day, 17 W weekly,
//   18 D5 five-day daily, 19 D7 seven-day daily
//   20..26  12, 8, 6, 4, 3, 2 hours and hourly
//   27..33  30, 20, 15, 10, 5, 2 minutes and minutely
//   34..38  30, 15, 10, 5 seconds and secondly
//   39 U    undated (or integer dated)
//   150     none or invalid (kNoFrequencyCode)
//
// Each code is a base unit and a multiple (SplitFrequencyCode and
// FrequencyCode in ObservationCalendar.h). Dialogs list the common codes
// by a choice index of their own (FreqCodeFromIndex / FreqIndexFromCode).

#include "ObservationCalendar.h"

constexpr int kFreqAnnual = 10;
constexpr int kFreqSemiAnnual = 11;
constexpr int kFreqQuarterly = 12;
constexpr int kFreqMonthly = 13;
constexpr int kFreqWeekly = 17;
constexpr int kFreqDaily5 = 18;
constexpr int kFreqDaily7 = 19;
constexpr int kFreqUndated = 39;
constexpr int kFreqCodeCount = 40;

constexpr int kErrIllegalDate = 39;
constexpr int kErrBareDailyCode = 2123;

// The short name of a code 0..39 ("20Y" .. "A", "Q", "D5" .. "SEC", "U");
// any other code is error 500 and the empty text.
const char* FreqCodeName(int code);

// The name the workfile statistics view prints for a code 0..39
// ("20Year" .. "Annual", "Quarterly", "Daily5", "Daily" .. "Second",
// "Undated"); empty for any other code.
const char* FreqCodeLongName(int code);

// Dialog choice index to code: 0 A, 1 Q, 2 M, 3 W, 4 D5, 5 D7, 7 S,
// 50 none; any other index is undated.
int FreqCodeFromIndex(int index);
// The inverse; a code without a choice of its own gives 6 (undated).
int FreqIndexFromCode(int code);

// Seasons in a year: S 2, Q 4, M 12, W and D5 5, D7 7, else 1.
int SeasonalPeriods(int code);
// Whole periods in a year: S 2, Q 4, M 12, W 52, D5 261, D7 365, else 1.
int PeriodsPerYear(int code);

// Reads a frequency text ("Q", "5MIN", "D(1,5)", "W(Wed)") and answers its
// code, with the weekday and time span in `span` when given; 150 for a
// text that is not a frequency. A bare "D" is error 2123 and 150: daily
// needs its weekdays (D5, D7 or D(first,last)).
int ParseFreqCode(const char* text, DayTimeSpan* span);
// The same into a calendar record: the calendar of the text, or an empty
// one (unit 0) for a bare "D" (error 2123) and for a text that does not
// validate. Answers the code.
int ParseCalendarRecord(Calendar& calendar, const char* text);
