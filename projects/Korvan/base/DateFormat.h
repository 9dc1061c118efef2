#pragma once

// The date format language and the engine that writes a date by it.
//
// A format text is read left to right. Letters are tokens; any other byte
// is copied as it is (so UTF-8 text passes through); text between "[" and
// "]" is copied without the brackets. Upper-case number tokens write a
// fixed, zero-filled width, lower-case ones write the plain number; name
// tokens take their case from the way they are written ("Month", "MONTH",
// "month"). Tokens, longest first:
//   YYYY YEAR / yyyy year   year          YY / yy   year mod 100
//   Month MONTH month       month name    Mon MON mon  its first three letters
//   MI / mi  minute         MM / mm  month number     M / m  first letter of the month
//   DDD / ddd  day of year  DD / dd  day of month     day  day with ordinal suffix
//   HH / hh  hour 0-23      HM / hm  hour 1-12
//   SS / ss  second, with ".S" to ".SSS" (same case) for truncated fractions
//   S / s  half-year        Q / q  quarter    QR qR / Qr qr  quarter in Roman numerals
//   Weekday WEEKDAY weekday Wdy WDY wdy  weekday names   WW / ww  week of the year
//   W / w  weekday 1 (Monday) to 7                       BBB / bbb  business day of year
//   AM Am / am aM  AM or PM  A / a  A or P
//   PPP PP P / ppp pp p  period of the year in the calendar's frequency
//   F / f  the calendar's frequency letter (":" without calendar or flag)
// Any other letter is a bad format (error 1083).

#include "DateTimeVal.h"
#include "ObservationCalendar.h"
#include "vstring.h"

// The error code of a format or part text that is not understood.
constexpr int kErrBadDateFormat = 1083;

// Sets error 1083 with the text in single quotes after the message, unless
// the calling thread already has an error pending.
void ReportBadDateFormat(const char* text);

// The English month and weekday names: the one copy every date text of the
// program writes and reads.
extern const char* const kMonthNames[12];
extern const char* const kWeekdayNames[7];

// Month 1..12 and weekday 1 (Monday)..7; the empty text otherwise.
const char* MonthName(int month);
const char* WeekdayName(int weekday);

// Case flags of CopyNameCased.
enum NameCase : int {
    kNameAsStored = 0,
    kNameUpper = 1,
    kNameLower = 2,
    kNameCapitalised = 4,
};

// The digits of `value` (0..9999), zero-filled to `width` when asked; the
// number of bytes written, 0 when they do not fit in `room` or the value is
// out of range. No NUL is written.
int WriteUnsignedField(char* buffer, int room, int value, int width, bool zeroFill);

// The first `length` bytes of `name` in the given case; the length, or 0
// when it does not fit. No NUL is written.
int CopyNameCased(char* buffer, int room, const char* name, int length, int caseFlags);

// The letter of a frequency unit: 1 "A", 2 "S", 3 "Q", 4 "M", 6 "T", 8 "F",
// 9 "W", 10 "B", 11 "D", 12 "H"; 5 and 13 to 16 ":"; "?" for other codes.
const char* FrequencyLetter(int unit);

// Writes the value (day, ms) by the format into `buffer`, at most `room`
// bytes and a NUL when room is left; `outLength` (may be null) receives the
// bytes written. NA writes "?" and a raw integer its decimal value, without
// reading the format. Fails when a field does not fit (the text is cut back
// to the end of the last whole field), on a "[" without "]", on a period
// token without a calendar, and on a letter that is no token (which also
// sets error 1083 with the format in single quotes, unless an error is
// pending). The calendar (may be null) serves the period and frequency
// tokens; `frequencyLetters` lets "F" write the calendar's letter.
bool FormatDateTime(int day, int ms, const char* format, char* buffer, int room, int* outLength,
                    const Calendar* calendar, bool frequencyLetters);

// The same into the next slot of the calling thread's ring of results; the
// empty text when formatting fails. Without a format the default text of
// the day-first setting is written: "mm/dd/yyyy" (or "dd/mm/yyyy"), with
// " hh:MI" for a time of whole minutes and " hh:MI:SS" for other times.
vstring& FormatDateTimeToRing(const DateTimeVal& value, const char* format, const Calendar* calendar,
                              bool frequencyLetters);

// "YYYY-MM-DD" (or "YYYY-MM", "YY-MM" as the room shrinks; fails below 5),
// then, when the value has a time or is a bare time of day (day 0), a
// blank and "hh:MI", "hh:MI:SS" or "hh:MI:SS.SSS" as far as the time needs
// and the room allows. NA and raw integers as FormatDateTime.
bool FormatIsoDateTime(int day, int ms, char* buffer, int room, int* outLength);

// One part of a date by name, without regard to case: A/AM, BBB, DD, DDD,
// HH, HM, MM, MI, P/PP/PPP (-1 without calendar), Q, S, SS, W, WW, WI (ISO
// week), YY, YYYY, YI, YYYI (ISO week-year). -1 for a value without a date.
// A part not in that list, or one followed by anything but blanks, sets
// error 1083 (unless an error is pending) and gives what was matched, -1
// when nothing was.
int DatePart(const DateTimeVal& value, const char* part, const Calendar* calendar);

// The value moved to the start of its period in the calendar and written by
// the calendar's default format of the given style (DefaultDateFormat),
// day first when `dayFirst` is set; a ring slot (empty when it fails).
vstring& CalendarFormatDateToRing(const Calendar& calendar, const DateTimeVal& value, int style, bool dayFirst,
                                  bool frequencyLetters);

// The calendar's frequency text (FrequencyText) in a ring slot; "?" when it
// cannot be written.
vstring& CalendarFrequencyTextToRing(const Calendar& calendar, bool weekdayNames, bool startFlag);

// The two settings the date texts follow: day before month in the default
// texts ("DateFormat", off by default) and frequency letters in formatted
// dates ("Freq in Date Format", on by default). The settings object writes
// them at start-up and when the user changes them; readers take no lock.
struct DateTextSettings {
    bool dayFirst = false;
    bool frequencyLetters = true;
};
DateTextSettings CurrentDateTextSettings();
void SetDateTextSettings(const DateTextSettings& settings);
