// The free-form date reader: a tokeniser that takes the text apart into
// fields, separators and an optional clock time, and the rules that decide
// which field is the year, the month and the day.
#include "DateParser.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "AsciiText.h"
#include "DateEncodings.h"
#include "DateFormat.h"
#include "DatePhrase.h"
#include "FrequencyUnit.h"
#include "NumberFormatIntegerText.h"
#include "NumberFormatSpec.h"

namespace {

constexpr int kClockEncoding = 42; // the local clock, to the millisecond

// Hash slots of the name tables: the candidate name for a pair of lower-case
// letters (the second and third of the text); -1 for an empty slot.
template <int Slots>
std::array<int, Slots> BuildSlots(const char* const* names, int count, int (*hash)(char, char))
{
    std::array<int, Slots> slots;
    slots.fill(-1);
    for (int i = 0; i < count; ++i)
        slots[hash(ascii::ToLower(names[i][1]), ascii::ToLower(names[i][2]))] = i;
    return slots;
}

int MonthHash(char second, char third) { return (second + third - 194) % 23; }
int WeekdayHash(char second, char third) { return ((second - 'a') | (third - 'a')) % 15; }

// The letter run at the text must be the start of the slot's name: first
// letter as the name's capital, the others as its lower case, any case in
// the text; at least three letters and no letter past the name.
int MatchHashedName(const char* text, int length, int* consumed, const char* const* names, const int* slots,
                    int slotCount, int (*hash)(char, char))
{
    if (consumed)
        *consumed = 0;
    if (!text || length < 3 || !ascii::IsLetter(text[0]) || !ascii::IsLower(ascii::ToLower(text[1])) ||
        !ascii::IsLower(ascii::ToLower(text[2])))
        return -1;
    const int slot = hash(ascii::ToLower(text[1]), ascii::ToLower(text[2]));
    if (slot < 0 || slot >= slotCount || slots[slot] < 0)
        return -1;
    const char* name = names[slots[slot]];
    const int nameLength = static_cast<int>(std::strlen(name));
    int run = 0;
    while (run < length && ascii::IsLetter(text[run]))
        ++run;
    if (run > nameLength)
        return -1;
    for (int i = 0; i < run; ++i)
        if (ascii::ToLower(text[i]) != ascii::ToLower(name[i]))
            return -1;
    if (consumed)
        *consumed = run;
    return slots[slot] + 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// "AM" or "PM" in either case: 1 for AM, 2 for PM, 0 otherwise.
int Meridiem(const char* text, int left)
{
    if (left < 2 || ascii::ToUpper(text[1]) != 'M')
        return 0;
    const char c = ascii::ToUpper(text[0]);
    return c == 'A' ? 1 : c == 'P' ? 2 : 0;
}

// The hour on the 24-hour clock of an hour read with AM or PM; -1 when the
// hour cannot carry the marker.
int ApplyMeridiem(int hour, int meridiem)
{
    if (hour > 12)
        return meridiem == 2 ? hour : -1;
    if (meridiem == 1)
        return hour == 12 ? 0 : hour;
    return hour == 12 ? 12 : hour + 12;
}

// A digit run: its value (the first nine digits) and its full length.
int ReadDigitRun(const char* text, int left, int& value, int& count)
{
    count = 0;
    value = 0;
    while (count < left && ascii::IsDigit(text[count])) {
        if (count < 9)
            value = value * 10 + (text[count] - '0');
        ++count;
    }
    return count;
}

// What the tokeniser found.
struct Tokens {
    int dateFields = 0;            // 0..3
    int timeFields = 0;            // 0..4: hour, minute, second, milliseconds
    int values[7] = {};
    int digits[3] = {};
    bool monthName = false;
    bool timeOnly = false;         // the fields were a time on day 0
    bool meridiem = false;         // an AM or PM marker was read
    char separator = 0;
};

bool IsPeriodSeparator(char c) { return c == ':' || c == '.' || ascii::IsLetter(c); }

class Tokeniser {
public:
    Tokeniser(const char* text, int length, bool skipBlanks) : m_text(text), m_length(length), m_skip(skipBlanks) {}

    int Run(Tokens& t)
    {
        if (!Fields(t))
            return -1;
        if (t.separator == ':' && t.dateFields == 3) {
            MoveToTime(t, 3);
            if (!Fraction(t))
                return -1;
        }
        const int meridiem = Meridiem(m_text + m_pos, Left());
        if (meridiem != 0 && !t.monthName && (t.dateFields == 1 || t.separator == ':' || t.timeOnly)) {
            if (!t.timeOnly)
                MoveToTime(t, t.dateFields);
            const int hour = t.values[3] > 12 ? -1 : ApplyMeridiem(t.values[3], meridiem);
            if (hour < 0)
                return -1;
            t.values[3] = hour;
            t.meridiem = true;
            m_pos += 2;
        } else if (t.dateFields == 3 && !t.timeOnly) {
            if (!DateTime(t))
                return -1;
        }
        return m_pos;
    }

private:
    int Left() const { return m_length - m_pos; }
    char At(int k = 0) const { return m_pos + k < m_length ? m_text[m_pos + k] : 0; }
    void SkipBlanks()
    {
        while (IsBlank(At()))
            ++m_pos;
    }

    // One field at the cursor: a digit run (an ordinal suffix dropped) or a
    // month name. False when there is none.
    bool Field(Tokens& t)
    {
        const int k = t.dateFields;
        if (ascii::IsDigit(At())) {
            int value = 0, count = 0;
            m_pos += ReadDigitRun(m_text + m_pos, Left(), value, count);
            if (count <= 2 && !ascii::IsLetter(At(2)))
                m_pos += OrdinalSuffixLength(m_text + m_pos, Left(), value);
            t.values[k] = value;
            t.digits[k] = count;
        } else {
            if (t.monthName || (t.separator != 0 && IsPeriodSeparator(t.separator)))
                return false;
            int used = 0;
            const int month = MatchMonthName(m_text + m_pos, Left(), &used);
            if (month < 0)
                return false;
            m_pos += used;
            t.values[k] = month;
            t.digits[k] = -1;
            t.monthName = true;
        }
        ++t.dateFields;
        return true;
    }

    // The separator after field `count`: 0 for none (a digit or a name
    // follows), the character, or -1 when the fields end here.
    int Separator() const
    {
        const char c = At();
        if (ascii::IsDigit(c) || (ascii::IsLetter(c) && ascii::IsLetter(At(1))))
            return 0;
        if (c == '/' || c == '-' || c == ':' || c == '.')
            return c;
        if (ascii::IsLetter(c) && FrequencyFromName(&c, 1) != 0)
            return c;
        return -1;
    }

    bool Fields(Tokens& t)
    {
        if (!Field(t))
            return false;
        bool first = true;
        while (t.dateFields < 3) {
            const int before = m_pos;
            if (m_skip) {
                SkipBlanks();
                if (At() == ',') {
                    ++m_pos;
                    SkipBlanks();
                }
            }
            const int sep = Separator();
            bool accept = sep >= 0;
            if (accept && !first) {
                accept = sep == t.separator;
                if (accept && sep != 0 && IsPeriodSeparator(static_cast<char>(sep)))
                    accept = sep == ':' && t.digits[0] <= 2 && t.digits[1] <= 2;
            }
            if (accept) {
                const int fieldStart = m_pos;
                m_pos += sep > 0 ? 1 : 0;
                if (sep > 0 && m_skip)
                    SkipBlanks();
                const Tokens saved = t;
                if (first)
                    t.separator = static_cast<char>(sep);
                if (Field(t)) {
                    first = false;
                    continue;
                }
                t = saved;
                m_pos = fieldStart;
            }
            m_pos = before;
            break;
        }
        return true;
    }

    // The first `count` fields become hour, minute and second on day 0.
    static void MoveToTime(Tokens& t, int count)
    {
        for (int i = 0; i < 3; ++i) {
            t.values[3 + i] = i < count ? t.values[i] : 0;
            t.values[i] = 0;
        }
        t.timeFields = count;
        t.timeOnly = true;
    }

    // ".digits" after the seconds: milliseconds, short fractions scaled up,
    // long ones cut. False for a point without digits.
    bool Fraction(Tokens& t)
    {
        if (t.timeFields != 3 || At() != '.' || !ascii::IsDigit(At(1)))
            return true;
        ++m_pos;
        int ms = 0, count = 0;
        while (ascii::IsDigit(At())) {
            if (count < 3)
                ms = ms * 10 + (At() - '0');
            ++count;
            ++m_pos;
        }
        for (int i = count; i < 3; ++i)
            ms *= 10;
        t.values[6] = ms;
        t.timeFields = 4;
        return true;
    }

    // After a full date: ["T"] h[:mm[:ss[.fff]]] [AM|PM]. A lone hour needs
    // the "T" or the marker; otherwise the date ends before it.
    bool DateTime(Tokens& t)
    {
        const int dateEnd = m_pos;
        if (m_skip)
            SkipBlanks();
        bool hasT = false;
        if (At() == 'T' || At() == 't') {
            hasT = true;
            ++m_pos;
        }
        int count = 0;
        while (count < 3) {
            const int start = m_pos;
            if (count > 0) {
                if (At() != ':')
                    break;
                ++m_pos;
            }
            int value = 0, digits = 0;
            ReadDigitRun(m_text + m_pos, Left(), value, digits);
            if (digits == 0 || digits > 2) {
                m_pos = start;
                break;
            }
            m_pos += digits;
            t.values[3 + count++] = value;
        }
        if (count == 0) {
            m_pos = dateEnd;
            return true;
        }
        t.timeFields = count;
        Fraction(t);
        const int timeEnd = m_pos;
        if (m_skip)
            SkipBlanks();
        const int meridiem = Meridiem(m_text + m_pos, Left());
        if (meridiem != 0 && !ascii::IsLetter(At(2))) {
            const int hour = ApplyMeridiem(t.values[3], meridiem);
            if (hour < 0)
                return false;
            t.values[3] = hour;
            t.meridiem = true;
            m_pos += 2;
        } else {
            m_pos = timeEnd;
            if (count == 1 && !hasT) {
                t.timeFields = 0;
                t.values[3] = 0;
                m_pos = dateEnd;
            }
        }
        return true;
    }

    const char* m_text;
    int m_length;
    bool m_skip;
    int m_pos = 0;
};

int TextLength(const char* text, int length)
{
    if (!text)
        return 0;
    if (length < 0)
        return static_cast<int>(std::strlen(text));
    const void* nul = std::memchr(text, 0, static_cast<size_t>(length));
    return nul ? static_cast<int>(static_cast<const char*>(nul) - text) : length;
}

bool DayOf(int year, int month, int dayOfMonth, bool twoDigit, int& day)
{
    if (year < 0 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
        return false;
    return YmdToDay(twoDigit ? WidenTwoDigitYear(year) : year, month, dayOfMonth, false, day);
}

// Three numbers: the order rules of the flags.
bool ThreeNumbers(const Tokens& t, int flags, int& day)
{
    const int* v = t.values;
    const int* d = t.digits;
    const bool monthFirst = (flags & kDateMonthFirst) != 0;
    if (d[0] > 2)
        return DayOf(v[0], v[1], v[2], false, day);
    if (d[2] > 2)
        return (flags & (kDateMonthFirst | kDateMonthFirstLongYear)) ? DayOf(v[2], v[0], v[1], false, day)
                                                                      : DayOf(v[2], v[1], v[0], false, day);
    if (flags & (kDateMonthFirst | kDateDayFirst))
        return monthFirst ? DayOf(v[2], v[0], v[1], true, day) : DayOf(v[2], v[1], v[0], true, day);
    return DayOf(v[0], v[1], v[2], true, day);
}

// A month name and two numbers E (earlier) and L (later).
bool MonthAndTwoNumbers(const Tokens& t, int flags, int& day)
{
    int monthAt = 0;
    while (t.digits[monthAt] != -1)
        ++monthAt;
    const int e = monthAt == 0 ? 1 : 0;
    const int l = monthAt == 2 ? 1 : 2;
    const bool between = monthAt == 1;
    const bool yearFirst = (t.digits[e] > 2 && t.digits[l] <= 2) || (between && (flags & kDateYearFirst));
    const int y = yearFirst ? e : l;
    const int dd = yearFirst ? l : e;
    return DayOf(t.values[y], t.values[monthAt], t.values[dd], t.digits[y] <= 2, day);
}

// Five to eight digits as a packed date in the order of the flags.
bool PackedDate(int value, int count, int flags, DateTimeVal& result)
{
    int day = -1;
    if (count <= 6) {
        const int a = value / 10000, b = value / 100 % 100, c = value % 100;
        bool ok;
        if (flags & kDateMonthFirst)
            ok = DayOf(c, a, b, true, day);
        else if (flags & kDateDayFirst)
            ok = DayOf(c, b, a, true, day);
        else if (flags & kDateYearFirst)
            ok = DayOf(a, b, c, true, day);
        else
            return false;
        if (!ok) {
            if (!(flags & kDateDayNumber) || value > DateTimeVal::kMaxDay)
                return false;
            day = value;
        }
    } else {
        const int a = value / 1000000, b = value / 10000 % 100, c = value % 10000;
        const int y = value / 10000, m = value / 100 % 100, dd = value % 100;
        const bool ok = (flags & kDateMonthFirst)  ? DayOf(c, a, b, false, day)
                        : (flags & kDateDayFirst) ? DayOf(c, b, a, false, day)
                                                  : DayOf(y, m, dd, false, day);
        if (!ok)
            return false;
    }
    result = DateTimeVal::Date(day, -1);
    return true;
}

// The unit of the period flags, in the order they are tested.
int PeriodFlagUnit(int flags)
{
    if (flags & kDateQuarters)
        return kUnitQuarter;
    if (flags & kDateMonths)
        return kUnitMonth;
    if (flags & kDateHalfYears)
        return kUnitHalfYear;
    if (flags & kDateWeeks)
        return kUnitWeek;
    if (flags & kDateDaysOfYear)
        return kUnitDay;
    return kUnitNone;
}

bool YearAndPeriodDate(int unit, int year, int period, DateTimeVal& value)
{
    if (period < 1)
        return false;
    if (unit == kUnitDay) {
        int day = -1;
        if (!YearDayToDay(year, period, day))
            return false;
        value = DateTimeVal::Date(day, -1);
        return true;
    }
    DateTimeVal v = DateTimeVal::NA();
    if (!DateFromPeriod(v, unit, year, period) || !v.IsDate())
        return false;
    value = DateTimeVal::Date(v.day, -1);
    return true;
}

// Two numeric fields: a year and a period.
bool YearPeriodPair(const Tokens& t, const Calendar* calendar, int flags, DateTimeVal& value, int& unit, int& step)
{
    const int yi = (flags & kDatePeriodFirst) ? 1 : 0;
    const bool twoDigit = t.digits[yi] <= 2;
    const int year = twoDigit ? WidenTwoDigitYear(t.values[yi]) : t.values[yi];
    const int period = t.values[1 - yi];
    step = 1;
    if (ascii::IsLetter(t.separator)) {
        unit = FrequencyFromName(&t.separator, 1);
        return YearAndPeriodDate(unit, year, period, value);
    }
    unit = PeriodFlagUnit(flags);
    if (unit != kUnitNone)
        return YearAndPeriodDate(unit, year, period, value);
    if (!calendar || !calendar->IsDated())
        return false;
    DateTimeVal v = DateTimeVal::NA();
    if (!calendar->YearPeriodToDate(v, t.values[yi], period, false, twoDigit, true))
        return false;
    value = v;
    unit = calendar->unit;
    step = calendar->multiple;
    return true;
}

// One number: a raw integer, a packed period, an hour, a year or a packed
// date.
bool OneNumber(const Tokens& t, const Calendar* calendar, int flags, DateTimeVal& value, int& unit)
{
    const int v = t.values[0];
    const int count = t.digits[0];
    if (calendar && calendar->unit == kUnitUndated) {
        if (count > 9)
            return false;
        unit = kUnitUndated;
        value = v < DateTimeVal::kMsPerDay ? DateTimeVal{-1, v}
                                           : DateTimeVal{-1 - v / DateTimeVal::kMsPerDay, v % DateTimeVal::kMsPerDay};
        return true;
    }
    const int periodUnit = PeriodFlagUnit(flags);
    if (periodUnit != kUnitNone) {
        const int divisor = periodUnit == kUnitMonth || periodUnit == kUnitWeek ? 100
                            : periodUnit == kUnitDay                            ? 1000
                                                                                : 10;
        const int periodDigits = divisor == 10 ? 1 : divisor == 100 ? 2 : 3;
        if (count > 9 || count <= periodDigits)
            return false;
        const int year = v / divisor;
        unit = periodUnit;
        return YearAndPeriodDate(unit, count - periodDigits <= 2 ? WidenTwoDigitYear(year) : year, v % divisor,
                                 value);
    }
    unit = kUnitDay;
    if ((flags & kDateTimeOfDay) && count <= 2 && v >= 1 && v <= 23) {
        unit = kUnitHour;
        value = DateTimeVal::Date(0, v * 3600000);
        return true;
    }
    if (count <= 4) {
        int day = -1;
        unit = kUnitYear;
        if (!DayOf(v, 1, 1, count <= 2, day))
            return false;
        value = DateTimeVal::Date(day, -1);
        return true;
    }
    if (count > 8)
        return false;
    return PackedDate(v, count, flags, value);
}

} // namespace

int WidenTwoDigitYear(int year)
{
    if (year < 0 || year >= 100)
        return year;
    int day = -1, y = 0, m = 0, d = 0;
    if (!YmdToDay(year, 1, 1, true, day) || !DayToYmd(day, y, m, d))
        return year;
    return y;
}

int OrdinalSuffixLength(const char* text, int length, int number)
{
    char written[16];
    const int n = number < 0 ? 0 : UnsignedIntText(written, sizeof written, static_cast<uint32_t>(number), 10, 0, kNumOrdinal);
    if (n < 2 || length < 2)
        return 0;
    const char* suffix = written + n - 2;
    return ascii::ToLower(text[0]) == suffix[0] && ascii::ToLower(text[1]) == suffix[1] ? 2 : 0;
}

int ReadDigits(int& value, const char* text, int n)
{
    uint32_t v = 0;
    int count = 0;
    while (text && count < n && ascii::IsDigit(text[count]))
        v = v * 10u + static_cast<uint32_t>(text[count++] - '0');
    if (count > 0)
        value = static_cast<int>(v);
    return count;
}

int MatchMonthName(const char* text, int length, int* consumed)
{
    static const std::array<int, 23> slots = BuildSlots<23>(kMonthNames, 12, MonthHash);
    return MatchHashedName(text, length, consumed, kMonthNames, slots.data(), 23, MonthHash);
}

int MatchWeekdayName(const char* text, int length, int* consumed)
{
    static const std::array<int, 15> slots = BuildSlots<15>(kWeekdayNames, 7, WeekdayHash);
    return MatchHashedName(text, length, consumed, kWeekdayNames, slots.data(), 15, WeekdayHash);
}

int ParseZoneSuffix(const char* text, int length, int* consumed, bool compact)
{
    if (consumed)
        *consumed = 0;
    length = TextLength(text, length);
    if (length < 3)
        return kNoZone;
    if (text[0] == '+' || text[0] == '-') {
        const int sign = text[0] == '-' ? -1 : 1;
        int hours = 0, minutes = 0, used = 0;
        if (length >= 6 && ReadDigits(hours, text + 1, 2) == 2 && text[3] == ':' &&
            ReadDigits(minutes, text + 4, 2) == 2 && (length == 6 || text[6] != ':'))
            used = 6;
        else if (compact && length >= 5 && ReadDigits(hours, text + 1, 2) == 2 && ReadDigits(minutes, text + 3, 2) == 2)
            used = 5;
        if (used == 0)
            return kNoZone;
        if (consumed)
            *consumed = used;
        return sign * (hours * 60 + minutes);
    }
    int zoneCount = 0;
    const TimeZoneAbbreviation* zones = TimeZoneAbbreviations(zoneCount);
    for (int z = 0; z < zoneCount; ++z) {
        const TimeZoneAbbreviation& zone = zones[z];
        const int n = static_cast<int>(std::strlen(zone.name));
        if (n > length)
            continue;
        int i = 0;
        while (i < n && ascii::ToUpper(text[i]) == zone.name[i])
            ++i;
        if (i == n) {
            if (consumed)
                *consumed = n;
            return zone.minutesEast;
        }
    }
    return kNoZone;
}

int TokeniseDateText(int& fieldCount, int values[7], int digits[3], bool& monthName, char& separator,
                     const char* text, int length, bool skipBlanks)
{
    Tokens t;
    const int used = Tokeniser(text, TextLength(text, length), skipBlanks).Run(t);
    fieldCount = used < 0 ? 0 : t.timeFields > 0 ? 3 + t.timeFields : t.dateFields;
    for (int i = 0; i < 7; ++i)
        values[i] = t.values[i];
    for (int i = 0; i < 3; ++i)
        digits[i] = t.digits[i];
    monthName = t.monthName;
    separator = t.separator;
    return used;
}

bool ParseDateTimeFree(DateTimeVal& value, int& unit, int& step, const char* text, int length, int* consumed,
                       bool skipBlanks, const Calendar* calendar, int flags)
{
    value = DateTimeVal::NA();
    unit = kUnitNone;
    step = 1;
    if (consumed)
        *consumed = 0;
    const int n = TextLength(text, length);
    const bool blanksFree = skipBlanks || !consumed;
    int pos = 0;
    while (pos < n && IsBlank(text[pos]))
        ++pos;

    auto finish = [&](int end) {
        if (!consumed) {
            while (end < n && IsBlank(text[end]))
                ++end;
            if (end < n) {
                value = DateTimeVal::NA();
                unit = kUnitNone;
                step = 1;
                return false;
            }
        } else {
            *consumed = end;
        }
        return true;
    };

    if (n - pos >= 4 && text[pos] == '@' && ascii::ToUpper(text[pos + 1]) == 'N' &&
        ascii::ToUpper(text[pos + 2]) == 'O' && ascii::ToUpper(text[pos + 3]) == 'W') {
        DateTimeVal now = DateTimeVal::NA();
        if (!DateTimeFromEncoded(now, kClockEncoding, 0, 0, 0, false))
            return false;
        value = now;
        unit = kUnitMillisecond;
        return finish(pos + 4);
    }
    if (calendar && calendar->unit == kUnitUndated && pos < n && (text[pos] == 'U' || text[pos] == 'u'))
        ++pos;

    Tokens t;
    const int used = Tokeniser(text + pos, n - pos, blanksFree).Run(t);
    if (used < 0)
        return false;
    pos += used;

    int zone = 0;
    if (t.timeFields > 0 && pos < n) {
        int at = pos;
        if (blanksFree)
            while (at < n && IsBlank(text[at]))
                ++at;
        if (at < n && (ascii::IsLetter(text[at]) || text[at] == '+' || text[at] == '-')) {
            int zoneLength = 0;
            const int minutes = ParseZoneSuffix(text + at, n - at, &zoneLength, !consumed);
            if (minutes != kNoZone) {
                zone = minutes;
                pos = at + zoneLength;
            }
        }
    }

    DateTimeVal result = DateTimeVal::NA();
    int resultUnit = kUnitDay;
    int resultStep = 1;
    int day = -1;
    bool ok = true;
    if (t.timeOnly) {
        // A marker makes any hour a time; bare "h:mm:ss" only under the flag.
        ok = t.meridiem || (flags & kDateTimeOfDay);
        result = DateTimeVal::Date(0, -1);
    } else if (t.dateFields == 3) {
        ok = t.monthName ? MonthAndTwoNumbers(t, flags, day) : ThreeNumbers(t, flags, day);
        result = DateTimeVal::Date(day, -1);
    } else if (t.dateFields == 2 && t.monthName) {
        const int y = t.digits[0] == -1 ? 1 : 0;
        ok = DayOf(t.values[y], t.values[1 - y], 1, t.digits[y] <= 2, day);
        result = DateTimeVal::Date(day, -1);
        resultUnit = kUnitMonth;
    } else if (t.dateFields == 2) {
        if ((flags & kDateTimeOfDay) && t.separator == ':') {
            t.values[3] = t.values[0];
            t.values[4] = t.values[1];
            t.timeFields = 2;
            result = DateTimeVal::Date(0, -1);
        } else {
            ok = YearPeriodPair(t, calendar, flags, result, resultUnit, resultStep);
        }
    } else if (t.monthName) {
        ok = false;
    } else {
        ok = OneNumber(t, calendar, flags, result, resultUnit);
    }
    if (ok && t.timeFields > 0) {
        int ms = 0;
        ok = TimeFromHms(t.values[3], t.values[4], t.values[5], t.values[6], ms);
        result.ms = ms;
        resultUnit = kUnitHour + t.timeFields - 1;
    }
    if (ok && zone != 0)
        ok = MoveDayAndTime(result, 0, -static_cast<int64_t>(zone) * 60000);
    if (!ok)
        return false;
    value = result;
    unit = resultUnit;
    step = resultStep;
    return finish(pos);
}

bool ParseDateTimeText(int& day, int& ms, const char* text, int length, int* consumed, bool skipBlanks,
                       bool endOfPeriod, const Calendar* calendar, int flags)
{
    DateTimeVal value;
    int unit = 0, step = 1;
    bool ok = ParseDateTimeFree(value, unit, step, text, length, consumed, skipBlanks, calendar, flags);
    if (ok && endOfPeriod && unit != kUnitUndated) {
        ok = DateAdd(value, unit, step, false) && DateAdd(value, kUnitMillisecond, -1, false);
        if (!ok) {
            value = DateTimeVal::NA();
            if (consumed)
                *consumed = 0;
        }
    }
    day = value.day;
    ms = value.ms;
    return ok;
}
