#pragma once

// Date rules: a small text language for dates that recur every year, used
// by holiday ranges, daylight-saving transitions and weekday filters.
//
//   Mar2Sun      second Sunday of March      (month, n, weekday)
//   Oct-1Sun     last Sunday of October      (n counted from the month's end)
//   Jul4         4 July                      (weekday 0: n is the day)
//   christmas    25 December; thanks[giving] fourth Thursday of November
//   easter, cny  Easter Sunday, Chinese New Year
//   ~            after a rule: observed (Saturday -> Friday, Sunday -> Monday)
//   (n)          after a rule: n days added, e.g. easter(-2) is Good Friday
//
// Weekdays are 1 = Monday .. 7 = Sunday. Nothing here sets the error
// record: failures answer false (or -1) and NA values.

#include <cstring>

#include "AsciiText.h"
#include "DateTimeVal.h"

// Kinds answered by ParseDateRule.
constexpr int kRuleNone = -1;
constexpr int kRuleMonth = 0;
constexpr int kRuleEaster = 1;
constexpr int kRuleChineseNewYear = 2;

// The flag ParseDateRule sets for "~".
constexpr int kRuleObserved = 1;

// A month name (three letters or more), an optional sign, one or two digits
// and an optional weekday name. Without a weekday the rule is the fixed day
// n (weekday 0, n positive). On failure all three outputs are -1. `length`
// -1 reads up to the NUL; `consumed` (may be null) receives the bytes used,
// leading blanks included.
bool ParseMonthWeekRule(int& month, int& weekday, int& n, const char* text, int length, int* consumed);

// A whole rule: its kind (kRuleMonth, kRuleEaster, kRuleChineseNewYear) or
// kRuleNone. `flags` receives kRuleObserved; with `offset` a "(n)" after
// the rule is read there (0 without one; a malformed one fails the rule).
// Without `consumed` only blanks may follow.
int ParseDateRule(int& month, int& weekday, int& n, int& flags, int* offset, const char* text, int length,
                  int* consumed);

// The rule evaluated in a year: a date at 00:00, or NA and false.
bool DateRuleToDay(DateTimeVal& value, int year, const char* text, int length, int* consumed);

// A rule for the first day of a range and, after blanks, an optional rule
// for its last day (absent: the one day). Both evaluated in the year.
bool ParseDateRuleRange(DateTimeVal& first, DateTimeVal& last, int year, const char* text, int length,
                        int* consumed);

// "Mar2Sun", "Oct-1Sun", "Jul4", with "~" for the observed flag; a NUL is
// written when room is left. False when the room runs out (at once for a
// room of 2 or less) or the month is not 1..12.
bool WriteDateRule(char* buffer, int room, int* outLength, int month, int weekday, int n, bool observed);

// Shared by the readers of rule texts: the byte count of (text, length),
// where -1 reads up to the NUL, and the position after blanks from `pos`.
inline int RuleTextLength(const char* text, int length)
{
    if (!text)
        return 0;
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

inline int SkipRuleBlanks(const char* text, int n, int pos)
{
    while (pos < n && ascii::IsWhiteSpace(text[pos]))
        ++pos;
    return pos;
}
