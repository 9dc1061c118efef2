// Reading, evaluating and writing date rules.
#include "DateRules.h"

#include <algorithm>
#include <cstring>

#include "DateFormat.h"
#include "DateParser.h"
#include "Holidays.h"
#include "NumberFormatIntegerText.h"
#include "NumberText.h"

namespace {

// Length of `word` when the text at `pos` starts with it, ignoring case;
// else 0.
int StartsWithWord(const char* text, int n, int pos, const char* word)
{
    const int w = static_cast<int>(std::strlen(word));
    if (n - pos < w)
        return 0;
    for (int i = 0; i < w; ++i)
        if (ascii::ToLower(text[pos + i]) != word[i])
            return 0;
    return w;
}

// Named rules that are not month rules of the short form. Kind 0 entries
// carry their month, weekday and n.
struct NamedRule {
    const char* word;
    const char* suffix; // an optional continuation of the word
    int kind;
    int month, weekday, n;
};

constexpr NamedRule kNamedRules[] = {
    {"christmas", nullptr, kRuleMonth, 12, 0, 25},
    {"cny", nullptr, kRuleChineseNewYear, -1, -1, -1},
    {"easter", nullptr, kRuleEaster, -1, -1, -1},
    {"thanks", "giving", kRuleMonth, 11, 4, 4},
};

struct ParsedRule {
    int kind = kRuleNone;
    int month = -1, weekday = -1, n = -1;
    int flags = 0;
    int offset = 0;
};

// The day of a parsed rule in a year, or -1.
int EvaluateRule(const ParsedRule& rule, int year)
{
    int day = -1;
    if (rule.kind == kRuleEaster || rule.kind == kRuleChineseNewYear) {
        day = MovableFeastDay(rule.kind == kRuleEaster ? kFeastEaster : kFeastChineseNewYear, year);
    } else if (rule.kind == kRuleMonth) {
        if (!NthWeekdayOfMonth(year, rule.month, rule.weekday, rule.n, day))
            day = -1;
    }
    if (day < 0)
        return -1;
    if (rule.flags & kRuleObserved) {
        const int weekday = WeekdayOfDay(day);
        if (weekday == 6)
            --day;
        else if (weekday == 7)
            ++day;
    }
    const long long result = static_cast<long long>(day) + rule.offset;
    return result >= 0 && result <= DateTimeVal::kMaxDay ? static_cast<int>(result) : -1;
}

// A rule at the start of the text (with its offset); the bytes used or -1.
int ReadRule(ParsedRule& rule, const char* text, int n)
{
    int used = 0;
    rule.kind = ParseDateRule(rule.month, rule.weekday, rule.n, rule.flags, &rule.offset, text, n, &used);
    return rule.kind == kRuleNone ? -1 : used;
}

} // namespace

bool ParseMonthWeekRule(int& month, int& weekday, int& n, const char* text, int length, int* consumed)
{
    month = weekday = n = -1;
    if (consumed)
        *consumed = 0;
    const int size = RuleTextLength(text, length);
    int pos = SkipRuleBlanks(text, size, 0);
    int used = 0;
    const int m = MatchMonthName(text + pos, size - pos, &used);
    if (m < 0)
        return false;
    pos += used;
    bool negative = false;
    if (pos < size && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    int value = 0;
    const int digits = ReadDigits(value, text + pos, std::min(2, size - pos));
    if (digits == 0)
        return false;
    pos += digits;
    const int w = MatchWeekdayName(text + pos, size - pos, &used);
    if (w > 0) {
        if (value == 0)
            return false; // the 0th weekday of a month names no day
        pos += used;
        weekday = w;
        n = negative ? -value : value;
    } else {
        weekday = 0;
        n = value;
    }
    month = m;
    if (consumed)
        *consumed = pos;
    return true;
}

int ParseDateRule(int& month, int& weekday, int& n, int& flags, int* offset, const char* text, int length,
                  int* consumed)
{
    flags = 0;
    if (offset)
        *offset = 0;
    if (consumed)
        *consumed = 0;
    const int size = RuleTextLength(text, length);
    int pos = SkipRuleBlanks(text, size, 0);
    int kind = kRuleNone;
    int used = 0;
    if (ParseMonthWeekRule(month, weekday, n, text + pos, size - pos, &used)) {
        kind = kRuleMonth;
        pos += used;
    } else {
        for (const NamedRule& named : kNamedRules) {
            used = StartsWithWord(text, size, pos, named.word);
            if (used == 0)
                continue;
            pos += used;
            if (named.suffix)
                pos += StartsWithWord(text, size, pos, named.suffix);
            kind = named.kind;
            month = named.month;
            weekday = named.weekday;
            n = named.n;
            break;
        }
    }
    const auto fail = [&]() {
        month = weekday = n = -1;
        flags = 0;
        if (offset)
            *offset = 0;
        if (consumed)
            *consumed = 0;
        return kRuleNone;
    };
    if (kind == kRuleNone)
        return fail();
    if (pos < size && text[pos] == '~') {
        flags |= kRuleObserved;
        ++pos;
    }
    if (offset && pos < size && text[pos] == '(') {
        int32_t days = 0;
        const int read = ParseIntText(&days, text + pos + 1, size - pos - 1, 10, 0);
        if (read == 0)
            return fail();
        pos = SkipRuleBlanks(text, size, pos + 1 + read);
        if (pos >= size || text[pos] != ')')
            return fail();
        ++pos;
        *offset = days;
    }
    if (consumed)
        *consumed = pos;
    else if (SkipRuleBlanks(text, size, pos) != size)
        return fail();
    return kind;
}

bool DateRuleToDay(DateTimeVal& value, int year, const char* text, int length, int* consumed)
{
    value = DateTimeVal::NA();
    const int size = RuleTextLength(text, length);
    ParsedRule rule;
    const int used = ReadRule(rule, text, size);
    const bool whole = used >= 0 && (consumed || SkipRuleBlanks(text, size, used) == size);
    const int day = whole ? EvaluateRule(rule, year) : -1;
    if (consumed)
        *consumed = day < 0 ? 0 : used;
    if (day < 0)
        return false;
    value = DateTimeVal::Date(day);
    return true;
}

bool ParseDateRuleRange(DateTimeVal& first, DateTimeVal& last, int year, const char* text, int length,
                        int* consumed)
{
    first = last = DateTimeVal::NA();
    if (consumed)
        *consumed = 0;
    const int size = RuleTextLength(text, length);
    ParsedRule rule;
    int pos = ReadRule(rule, text, size);
    const int firstDay = pos < 0 ? -1 : EvaluateRule(rule, year);
    if (firstDay < 0)
        return false;
    int lastDay = firstDay;
    const int afterBlanks = SkipRuleBlanks(text, size, pos);
    ParsedRule second;
    const int used = afterBlanks < size ? ReadRule(second, text + afterBlanks, size - afterBlanks) : -1;
    if (used >= 0) {
        lastDay = EvaluateRule(second, year);
        if (lastDay < 0)
            return false;
        pos = afterBlanks + used;
    }
    if (!consumed && SkipRuleBlanks(text, size, pos) != size)
        return false;
    if (consumed)
        *consumed = pos;
    first = DateTimeVal::Date(firstDay);
    last = DateTimeVal::Date(lastDay);
    return true;
}

bool WriteDateRule(char* buffer, int room, int* outLength, int month, int weekday, int n, bool observed)
{
    if (outLength)
        *outLength = 0;
    if (!buffer || room <= 2 || month < 1 || month > 12)
        return false;
    int pos = CopyNameCased(buffer, room, MonthName(month), 3, kNameCapitalised);
    if (pos == 0)
        return false;
    const int digits = SignedIntText(buffer + pos, room - pos, n, 10, 1, 0);
    if (digits == 0)
        return false;
    pos += digits;
    if (weekday >= 1 && weekday <= 7) {
        const int letters = CopyNameCased(buffer + pos, room - pos, WeekdayName(weekday), 3, kNameCapitalised);
        if (letters == 0)
            return false;
        pos += letters;
    }
    if (observed) {
        if (pos >= room)
            return false;
        buffer[pos++] = '~';
    }
    if (pos < room)
        buffer[pos] = '\0';
    if (outLength)
        *outLength = pos;
    return true;
}
