// Reading weekday ranges such as Mon-Fri.
#include "WeekdayRanges.h"

#include "AsciiText.h"
#include "DateParser.h"
#include "DateRules.h"
#include "ErrorState.h"

namespace {

// A weekday at `pos`: a single digit 1..7 or a name; its number, or -1.
int ReadWeekday(const char* text, int n, int& pos)
{
    if (pos >= n)
        return -1;
    if (ascii::IsDigit(text[pos])) {
        const int digit = text[pos] - '0';
        if (digit < 1 || digit > 7)
            return -1;
        ++pos;
        return digit;
    }
    int used = 0;
    const int weekday = MatchWeekdayName(text + pos, n - pos, &used);
    if (weekday > 0)
        pos += used;
    return weekday;
}

} // namespace

bool ParseWeekdayRange(int& first, int& last, const char* text, int length, int* consumed)
{
    first = last = -1;
    if (consumed)
        *consumed = 0;
    const int n = RuleTextLength(text, length);
    int pos = SkipRuleBlanks(text, n, 0);
    const int a = ReadWeekday(text, n, pos);
    if (a < 0)
        return false;
    int b = a;
    int next = SkipRuleBlanks(text, n, pos);
    if (next < n && text[next] == '-')
        next = SkipRuleBlanks(text, n, next + 1);
    if (next < n && next > pos) {
        // A separator was read: a second weekday must follow.
        b = ReadWeekday(text, n, next);
        if (b < 0)
            return false;
        pos = next;
    } else if (next >= n) {
        pos = next;
    }
    if (consumed)
        *consumed = pos;
    else if (SkipRuleBlanks(text, n, pos) != n)
        return false;
    first = a;
    last = b;
    return true;
}

bool ReadWeekdayRangeOrReport(int& first, int& last, const char* text)
{
    if (ParseWeekdayRange(first, last, text, -1, nullptr))
        return true;
    if (ErrorCode() == 0)
        SetErrorText(kErrInvalidWeekdayRange, vstring(), vstring(text ? text : ""));
    return false;
}
