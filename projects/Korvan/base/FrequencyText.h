#pragma once

// Frequencies as short texts: Q, 5Min, D5, W(Wed), A(Jul), F(Mon2),
// H(Mon-Fri, 9:00-17:00). Writing a calendar's frequency, writing and
// reading day spans, reading a frequency text into a calendar, and the
// default date display format of each frequency.
//
// Grammar of a frequency text:
//   [multiple] unit-name ["(" detail ")"]
// where the unit name is a frequency name (a bare 5 or 7 is the weekday or
// the seven-day daily calendar), and the detail is a day span for units
// finer than a business day, a weekday name for fortnights, weeks and
// business days (with 1 or 2 after it for the week of the fortnight
// cycle), or a month name for years, half-years and quarters.
// Weekday and month names are the English ones, matched by their first
// three letters or more without regard to case.

#include "ObservationCalendar.h"

// Writes the calendar's frequency into `buffer` (a zero byte follows when
// there is room): the multiple when it is not 1, the unit's short name (D
// for business days), then the day span in parentheses when it excludes
// something, else with the start flag the start month or weekday of a
// start that is not natural, else 7 for days and 5 for business days.
// False when the span cannot be read or the buffer is too short.
bool FrequencyText(const Calendar& calendar, char* buffer, int length, int* outLength, bool weekdayNames,
                   bool startFlag);

// "Mon-Fri" (or "1-5" without weekday names), then ",9:00-16:59:59" when
// the time range is not the whole day (the last time cut to whole
// seconds); nothing for the full span.
bool DaySpanText(const DayTimeSpan& span, char* buffer, int length, int* outLength, bool weekdayNames);

// Reads "first[-last][,time[-time]]": weekdays as names or numbers 1..7
// (",": also between the weekdays), times as h:mm[:ss[.fff]] or a bare
// hour (the first time at the hour's start, the second at its last
// millisecond). No time keeps the whole day; one time is a single moment.
// Without `endPos` the rest of the text must be blank; with it the
// position after the span (and blanks) is reported.
bool ReadDaySpan(DayTimeSpan& span, const char* text, int length, int* endPos);

// A span from two weekdays and two time texts; an unreadable time gives -1
// and false.
bool DaySpanFromTexts(DayTimeSpan& span, int firstWeekday, int lastWeekday, const char* startText,
                      const char* endText);

// Reads a frequency text into a calendar that starts on 1 January 2001
// (the raw position 1 for undated calendars), set up with the alignment
// the text names or else `defaultAlignment`. Without `endPos` only blanks
// may follow; with it the position after the frequency is reported. On
// failure the calendar is empty (unit 0) and the answer false.
bool ReadFrequency(Calendar& calendar, const char* text, int length, int* endPos, int defaultAlignment,
                   bool normalise);

// The date display format of the calendar's frequency in a style 0..6 (0
// full date, 1 two-digit year, 2 year only, 3 two-digit year only, 4 month
// and year, 5 month and two-digit year, 6 day and month); the day-first
// flag puts the day before the month. Empty where a frequency has none.
const char* DefaultDateFormat(const Calendar& calendar, int style, bool dayFirst);
