// The date-phrase reader: a scanner that takes a phrase apart into at most
// three date fields, an optional clock time and a time zone, and the rules
// that turn the fields into a day number and milliseconds under the
// date-order hint.
#include "DatePhrase.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "AsciiText.h"
#include "CommandText.h"

using commandtext::IsCommandBlank;

namespace {

constexpr int kLongestField = 10; // digits; longer runs name no date
constexpr int kNoTics = -1;

// ---------------------------------------------------------------- tables

const char* const kMonthNames[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                     "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

const TimeZoneAbbreviation kTimeZones[] = {
    {"ACST", 570},  {"ACDT", 630},  {"AEST", 600},  {"AEDT", 660},  {"AWST", 480},  {"AWDT", 540},  {"AKST", -540},
    {"AKDT", -480}, {"BST", 60},    {"IST", 60},    {"CST", -360},  {"CDT", -300},  {"CET", 60},    {"CEST", 120},
    {"EST", -300},  {"EDT", -240},  {"EET", 120},   {"EEST", 180},  {"GMT", 0},     {"HAST", -600}, {"HADT", -540},
    {"JST", 540},   {"KST", 540},   {"MST", -420},  {"MDT", -360},  {"MSK", 180},   {"MSD", 240},   {"PST", -480},
    {"PDT", -420},  {"SGT", 480},   {"UTC", 0},     {"WET", 0},     {"WEST", 60},
};

// Period letters: annual, half-year, quarter, month, ten days, fortnight,
// week, business day, day, hour, undated.
bool IsPeriodLetter(char c) { return c != 0 && std::strchr("AYSQMTFWBDHU", ascii::ToUpper(c)) != nullptr; }

// Internal step letter for minutes (time-zone shifts).
constexpr char kMinuteStep = 'N';

// ---------------------------------------------------------------- calendar

bool DayInRange(int64_t day) { return day >= 0 && day <= CDateMin::GREGDAY_MAX; }

// Day number of year-month-day, false when there is no such day.
bool DayOf(int64_t year, int64_t month, int64_t dayOfMonth, int& day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31)
        return false;
    return CDateMin::ymd_to_gregday(day, static_cast<int>(year), static_cast<int>(month), static_cast<int>(dayOfMonth), false);
}

int YearOf(int day)
{
    int year, month, dayOfMonth;
    CDateMin::gregday_to_ymd(day, year, month, dayOfMonth);
    return year;
}

// Whole months on, keeping the day of month; a day past the new month's end
// is a failure.
bool MoveMonths(int& day, int64_t months)
{
    int year, month, dayOfMonth;
    CDateMin::gregday_to_ymd(day, year, month, dayOfMonth);
    const int64_t total = static_cast<int64_t>(year) * 12 + (month - 1) + months;
    if (total < 12 || total >= 10000 * 12)
        return false;
    return DayOf(total / 12, total % 12 + 1, dayOfMonth, day);
}

// Adds n weekdays; a Saturday or Sunday first moves to the next Monday.
int64_t MoveBusinessDays(int64_t day, int64_t n)
{
    const int64_t weekday = day % 7; // 0 Monday
    if (weekday >= 5)
        day += 7 - weekday;
    day += (n / 5) * 7;
    const int64_t rest = n % 5;
    const int64_t from = day % 7;
    if (rest > 0)
        day += rest + (from + rest >= 5 ? 2 : 0);
    else if (rest < 0)
        day += rest - (from + rest < 0 ? 2 : 0);
    return day;
}

// Adds milliseconds with carry into, and borrow from, the day.
bool MoveTics(int& day, int& tics, int64_t delta)
{
    const int64_t total = static_cast<int64_t>(tics) + delta;
    int64_t days = total / CDateMin::TICS_PER_DAY;
    int64_t rest = total % CDateMin::TICS_PER_DAY;
    if (rest < 0) {
        rest += CDateMin::TICS_PER_DAY;
        --days;
    }
    const int64_t newDay = day + days;
    if (!DayInRange(newDay))
        return false;
    day = static_cast<int>(newDay);
    tics = static_cast<int>(rest);
    return true;
}

// Moves a date n periods of the kind named by `letter`.
bool StepPeriods(int& day, int& tics, char letter, int64_t n)
{
    int64_t newDay = day;
    switch (ascii::ToUpper(letter)) {
    case 'A':
    case 'Y':
        return MoveMonths(day, 12 * n);
    case 'S':
        return MoveMonths(day, 6 * n);
    case 'Q':
        return MoveMonths(day, 3 * n);
    case 'M':
        return MoveMonths(day, n);
    case 'T':
        if (!MoveMonths(day, n / 3))
            return false;
        newDay = day + 10 * (n % 3);
        break;
    case 'F':
        newDay += 14 * n;
        break;
    case 'W':
        newDay += 7 * n;
        break;
    case 'D':
        newDay += n;
        break;
    case 'B':
        newDay = MoveBusinessDays(newDay, n);
        break;
    case 'H':
        return MoveTics(day, tics, n * CDateMin::TICS_PER_HOUR);
    case kMinuteStep:
        return MoveTics(day, tics, n * CDateMin::TICS_PER_MIN);
    default:
        return false;
    }
    if (!DayInRange(newDay))
        return false;
    day = static_cast<int>(newDay);
    return true;
}

// The start of period p of a year: 1 January stepped p - 1 periods; it must
// still lie in that year.
bool PeriodStart(int64_t year, char letter, int64_t period, int& day, int& tics)
{
    if (!DayOf(year, 1, 1, day))
        return false;
    tics = 0;
    return StepPeriods(day, tics, letter, period - 1) && YearOf(day) == year;
}

// ---------------------------------------------------------------- scanning

struct Field {
    int64_t value = 0;
    int digits = 0; // 0 for a month name
    int month = 0;  // 1 to 12 for a month name

    bool IsMonth() const { return month != 0; }
    // Years of one or two digits go through the two-digit-year rule.
    int64_t Year() const { return digits <= 2 ? CDateMin::add_century(static_cast<int>(value)) : value; }
};

struct Clock {
    bool present = false;
    int64_t hours = 0, minutes = 0, seconds = 0, msec = 0;
};

struct Phrase {
    Field fields[3];
    int count = 0;
    char joiner = 0;        // ' ' (none), '/', '-', ':', '.' or a period letter
    bool timeOnly = false;  // a clock time or an hour with am/pm: day 0
    Clock clock;
    int zoneMinutes = 0;
    bool hasZone = false;
};

class Scanner {
public:
    explicit Scanner(const std::string& text) : m_t(text.c_str()), m_n(static_cast<int>(text.size())) {}

    // Fills `phrase`; false when the text is no date phrase.
    bool Scan(Phrase& phrase);

private:
    char At(int p) const { return p < m_n ? m_t[p] : 0; }
    int SkipBlanks(int p) const
    {
        while (p < m_n && IsCommandBlank(m_t[p]))
            ++p;
        return p;
    }
    // Blanks, one comma, blanks.
    int SkipGap(int p) const
    {
        p = SkipBlanks(p);
        return At(p) == ',' ? SkipBlanks(p + 1) : p;
    }
    bool TwoLetters(int p) const { return ascii::IsLetter(At(p)) && ascii::IsLetter(At(p + 1)); }

    bool ReadField(int& p, Field& field, bool& monthSeen) const;
    // "am" or "pm" at p (lower-case "m" after a lower-case first letter);
    // with anyCase every spelling. 1 am, 2 pm, 0 none.
    int AmPm(int p, bool anyCase) const;
    bool ReadDigits(int& p, int maxDigits, int64_t& value) const;
    bool ReadClockAfterDate(int& p, Clock& clock) const;
    bool ReadZone(int& p, int& minutes) const;

    const char* m_t;
    int m_n;
};

bool Scanner::ReadDigits(int& p, int maxDigits, int64_t& value) const
{
    int q = p;
    value = 0;
    while (ascii::IsDigit(At(q))) {
        if (q - p >= maxDigits)
            return false;
        value = value * 10 + (At(q) - '0');
        ++q;
    }
    if (q == p)
        return false;
    p = q;
    return true;
}

bool Scanner::ReadField(int& p, Field& field, bool& monthSeen) const
{
    field = Field();
    if (ascii::IsDigit(At(p))) {
        const int start = p;
        if (!ReadDigits(p, kLongestField, field.value))
            return false;
        field.digits = p - start;
        // An ordinal suffix that fits the number: 1st, 2nd, 3rd, 11th, 22nd.
        if (field.digits <= 2 && ascii::IsLetter(At(p)) && ascii::IsLetter(At(p + 1)) && !ascii::IsLetter(At(p + 2))) {
            const int64_t v = field.value;
            const char* suffix = (v % 100 >= 10 && v % 100 <= 19) ? "TH" : v % 10 == 1 ? "ST" : v % 10 == 2 ? "ND" : v % 10 == 3 ? "RD" : "TH";
            if (ascii::ToUpper(At(p)) == suffix[0] && ascii::ToUpper(At(p + 1)) == suffix[1])
                p += 2;
        }
        return true;
    }
    // A month name: a prefix of at least three letters that ends the word.
    int q = p;
    while (ascii::IsLetter(At(q)))
        ++q;
    const int length = q - p;
    if (length < 3 || monthSeen)
        return false;
    for (int m = 0; m < 12; ++m) {
        const char* name = kMonthNames[m];
        if (length > static_cast<int>(std::strlen(name)))
            continue;
        bool match = true;
        for (int i = 0; i < length && match; ++i)
            match = ascii::ToUpper(m_t[p + i]) == name[i];
        if (match) {
            field.month = m + 1;
            monthSeen = true;
            p = q;
            return true;
        }
    }
    return false;
}

int Scanner::AmPm(int p, bool anyCase) const
{
    const char first = At(p);
    const char second = At(p + 1);
    if (ascii::IsLetter(At(p + 2)))
        return 0;
    const bool meridiem = anyCase ? ascii::ToUpper(second) == 'M' : (second == 'm' || (second == 'M' && ascii::IsUpper(first)));
    if (!meridiem)
        return 0;
    const char upper = ascii::ToUpper(first);
    return upper == 'A' ? 1 : upper == 'P' ? 2 : 0;
}

// Applies an am/pm suffix to an hour: "pm" adds 12 to 1 to 11, "am" makes
// 12 into 0.
int64_t WithMeridiem(int64_t hours, int meridiem)
{
    if (meridiem == 2 && hours >= 1 && hours <= 11)
        return hours + 12;
    if (meridiem == 1 && hours == 12)
        return 0;
    return hours;
}

bool Scanner::ReadClockAfterDate(int& p, Clock& clock) const
{
    int q = SkipBlanks(p);
    bool marked = false;
    if (At(q) == 'T' || At(q) == 't') {
        marked = true;
        ++q;
    }
    if (!ascii::IsDigit(At(q))) {
        // A "T" with no time after it spoils the phrase; nothing else is
        // a time.
        return !marked;
    }
    Clock read;
    if (!ReadDigits(q, 2, read.hours))
        return false;
    bool clockForm = false;
    if (At(q) == ':' && ascii::IsDigit(At(q + 1))) {
        ++q;
        if (!ReadDigits(q, 2, read.minutes))
            return false;
        clockForm = true;
        if (At(q) == ':' && ascii::IsDigit(At(q + 1))) {
            ++q;
            if (!ReadDigits(q, 2, read.seconds))
                return false;
            if (At(q) == '.' && ascii::IsDigit(At(q + 1))) {
                // Fraction digits scaled to milliseconds: .5 is 500, .12345 is 123.
                ++q;
                int scale = 100;
                while (ascii::IsDigit(At(q))) {
                    read.msec += (At(q) - '0') * scale;
                    scale /= 10;
                    ++q;
                }
            }
        }
    }
    const int afterClock = q;
    const int suffixAt = SkipBlanks(q);
    const int meridiem = AmPm(suffixAt, true);
    if (meridiem) {
        // An hour above 12 keeps its value (and its minutes and seconds).
        read.hours = WithMeridiem(read.hours, meridiem);
        q = suffixAt + 2;
    } else {
        q = afterClock;
        if (!clockForm && !marked)
            return false; // a lone hour needs a "T" or a suffix
    }
    read.present = true;
    clock = read;
    p = q;
    return true;
}

bool Scanner::ReadZone(int& p, int& minutes) const
{
    const char c = At(p);
    if (c == '+' || c == '-') {
        int q = p + 1;
        int64_t hh = 0, mm = 0;
        if (ascii::IsDigit(At(q)) && ascii::IsDigit(At(q + 1)) && At(q + 2) == ':') {
            if (!ReadDigits(q, 2, hh) || At(q) != ':')
                return false;
            ++q;
            const int mStart = q;
            if (!ReadDigits(q, 2, mm) || q - mStart != 2 || At(q) == ':')
                return false;
        } else {
            int64_t hhmm = 0;
            const int start = q;
            if (!ReadDigits(q, 4, hhmm) || q - start != 4)
                return false;
            hh = hhmm / 100;
            mm = hhmm % 100;
        }
        if (hh > 23 || mm > 59)
            return false;
        minutes = static_cast<int>((c == '-' ? -1 : 1) * (hh * 60 + mm));
        p = q;
        return true;
    }
    int q = p;
    while (ascii::IsLetter(At(q)))
        ++q;
    const int length = q - p;
    for (const TimeZoneAbbreviation& zone : kTimeZones) {
        if (static_cast<int>(std::strlen(zone.name)) != length)
            continue;
        bool match = true;
        for (int i = 0; i < length && match; ++i)
            match = ascii::ToUpper(m_t[p + i]) == zone.name[i];
        if (match) {
            minutes = zone.minutesEast;
            p = q;
            return true;
        }
    }
    return false;
}

bool Scanner::Scan(Phrase& phrase)
{
    bool monthSeen = false;
    int p = SkipBlanks(0);
    Field* f = phrase.fields;
    if (!ReadField(p, f[0], monthSeen))
        return false;
    phrase.count = 1;

    int meridiem = 0;
    if (!f[0].IsMonth() && (meridiem = AmPm(p, false)) != 0) {
        // A lone hour with am or pm.
        if (f[0].value > 12)
            return false;
        phrase.timeOnly = true;
        phrase.clock.present = true;
        phrase.clock.hours = WithMeridiem(f[0].value, meridiem);
        p += 2;
    } else {
        // The separator after the first field decides the rest.
        int q = SkipGap(p);
        const char c = At(q);
        if (ascii::IsDigit(c) || TwoLetters(q)) {
            phrase.joiner = ' ';
        } else if (c == '/' || c == '-' || c == ':' || c == '.') {
            phrase.joiner = c;
            q = SkipBlanks(q + 1);
        } else if (IsPeriodLetter(c) && !ascii::IsLetter(At(q + 1))) {
            phrase.joiner = ascii::ToUpper(c);
            q = SkipBlanks(q + 1);
        }
        if (phrase.joiner) {
            p = q;
            if (!ReadField(p, f[1], monthSeen))
                return false;
            phrase.count = 2;
            const char j = phrase.joiner;
            if (j == ':') {
                // Two or three clock fields: hours:minutes(:seconds).
                const bool shortPair = !f[0].IsMonth() && !f[1].IsMonth() && f[0].digits <= 2 && f[1].digits <= 2;
                if (shortPair && At(p) == ':' && ascii::IsDigit(At(p + 1))) {
                    ++p;
                    if (!ReadField(p, f[2], monthSeen))
                        return false;
                    phrase.count = 3;
                    phrase.timeOnly = true;
                }
                if (shortPair && (meridiem = AmPm(p, false)) != 0) {
                    if (f[0].value > 12)
                        return false;
                    phrase.timeOnly = true;
                    phrase.fields[0].value = WithMeridiem(f[0].value, meridiem);
                    p += 2;
                }
                if (phrase.timeOnly) {
                    phrase.clock.present = true;
                    phrase.clock.hours = f[0].value;
                    phrase.clock.minutes = f[1].value;
                    phrase.clock.seconds = phrase.count == 3 ? f[2].value : 0;
                }
            } else if (j == ' ' || j == '/' || j == '-') {
                q = j == ' ' ? SkipGap(p) : SkipBlanks(p);
                bool more = false;
                if (j == ' ')
                    more = ascii::IsDigit(At(q)) || TwoLetters(q);
                else if (At(q) == j) {
                    more = true;
                    q = SkipBlanks(q + 1);
                }
                if (more) {
                    p = q;
                    if (!ReadField(p, f[2], monthSeen))
                        return false;
                    phrase.count = 3;
                    if (!ReadClockAfterDate(p, phrase.clock))
                        return false;
                }
            }
        }
    }

    if (phrase.clock.present) {
        const int z = SkipBlanks(p);
        const char c = At(z);
        int at = z;
        if ((ascii::IsLetter(c) || c == '+' || c == '-') && ReadZone(at, phrase.zoneMinutes)) {
            phrase.hasZone = true;
            p = at;
        }
    }
    return SkipBlanks(p) == m_n;
}

// ---------------------------------------------------------------- reading

bool SetClock(const Clock& clock, int& tics)
{
    if (clock.hours > 23 || clock.minutes > 59 || clock.seconds > 59)
        return false;
    return CDateMin::hms_to_tics(tics, static_cast<int>(clock.hours), static_cast<int>(clock.minutes),
                                 static_cast<int>(clock.seconds), static_cast<int>(clock.msec));
}

// A raw integer: the Undated period number, kept in the pair as
// (-gregday - 1) days of milliseconds plus tics.
bool RawInteger(int64_t value, int& day, int& tics)
{
    constexpr int64_t kLargest = 49LL * CDateMin::TICS_PER_DAY - 1;
    if (value < 0 || value > kLargest)
        return false;
    day = static_cast<int>(-(value / CDateMin::TICS_PER_DAY) - 1);
    tics = static_cast<int>(value % CDateMin::TICS_PER_DAY);
    return true;
}

bool Build(int code, int64_t a, int64_t b, int& day, int& tics)
{
    if (a > INT32_MAX || b > INT32_MAX)
        return false;
    day = -1;
    tics = kNoTics;
    return CDateMin::make_date_all(day, tics, code, static_cast<int>(a), static_cast<int>(b), 0, false);
}

// One number: a year, a packed date, a day number or, with the time-of-day
// flag, an hour.
bool OneNumber(const Field& f, unsigned hint, int& day, int& tics)
{
    const int64_t v = f.value;
    tics = 0;
    if ((hint & DATEHINT_TIME_OF_DAY) && f.digits <= 2 && v >= 1 && v <= 24) {
        day = 0;
        return v < 24 && CDateMin::hms_to_tics(tics, static_cast<int>(v), 0, 0, 0);
    }
    // Packed forms of the hinted frequency (a number of four digits or
    // fewer stays a year, the start of its first period).
    if (f.digits >= 5) {
        static const struct {
            unsigned bit;
            int code;
            int64_t b;
        } kContexts[] = {
            {DATEHINT_QUARTERLY, DF_YYYYQ, 0},        {DATEHINT_MONTHLY, DF_YYYYMM_DAY, 1},
            {DATEHINT_SEMIANNUAL, DF_YYYYH, 0},       {DATEHINT_WEEKLY, DF_YYYYNN_WEEKDAY, 1},
            {DATEHINT_DAILY, DF_YYYYDDD, 0},
        };
        for (const auto& context : kContexts) {
            if (hint & context.bit)
                return Build(context.code, v, context.b, day, tics);
        }
    }
    if (f.digits <= 4)
        return DayOf(f.Year(), 1, 1, day);
    if (f.digits <= 6) {
        const int64_t hi = v / 10000, mid = (v / 100) % 100, lo = v % 100;
        bool ok = false;
        if (hint & DATEHINT_MONTH_FIRST)
            ok = DayOf(CDateMin::add_century(static_cast<int>(lo)), hi, mid, day);
        else if (hint & DATEHINT_DAY_FIRST)
            ok = DayOf(CDateMin::add_century(static_cast<int>(lo)), mid, hi, day);
        else if (hint & DATEHINT_YEAR_FIRST)
            ok = DayOf(CDateMin::add_century(static_cast<int>(hi)), mid, lo, day);
        if (!ok && (hint & DATEHINT_DAY_NUMBER)) {
            day = static_cast<int>(v);
            ok = true;
        }
        return ok;
    }
    if (f.digits <= 8) {
        if (hint & DATEHINT_MONTH_FIRST)
            return DayOf(v % 10000, v / 1000000, (v / 10000) % 100, day);
        if (hint & DATEHINT_DAY_FIRST)
            return DayOf(v % 10000, (v / 10000) % 100, v / 1000000, day);
        return DayOf(v / 10000, (v / 100) % 100, v % 100, day);
    }
    return false;
}

// Two numbers: a year and a period number, joined by a period letter or,
// under a frequency context, by ":", ".", "/" or "-"; or hours and minutes.
bool TwoNumbers(const Phrase& phrase, unsigned hint, int& day, int& tics)
{
    const Field& first = phrase.fields[0];
    const Field& second = phrase.fields[1];
    const bool yearSecond = (hint & DATEHINT_YEAR_SECOND) != 0;
    const Field& year = yearSecond ? second : first;
    const int64_t n = (yearSecond ? first : second).value;
    tics = 0;
    const char j = phrase.joiner;
    if (IsPeriodLetter(j)) {
        if (j == 'U')
            return RawInteger(n, day, tics);
        return PeriodStart(year.Year(), j, n, day, tics);
    }
    if (j != ':' && j != '.' && j != '/' && j != '-')
        return false;
    if (j == ':' && (hint & DATEHINT_TIME_OF_DAY)) {
        day = 0;
        Clock clock;
        clock.hours = first.value;
        clock.minutes = second.value;
        return SetClock(clock, tics);
    }
    static const struct {
        unsigned bit;
        char letter;
    } kContexts[] = {
        {DATEHINT_QUARTERLY, 'Q'}, {DATEHINT_MONTHLY, 'M'}, {DATEHINT_SEMIANNUAL, 'S'}, {DATEHINT_WEEKLY, 0}, {DATEHINT_DAILY, 0},
    };
    for (const auto& context : kContexts) {
        if (!(hint & context.bit))
            continue;
        if (context.letter)
            return PeriodStart(year.Year(), context.letter, n, day, tics);
        const int code = context.bit == DATEHINT_WEEKLY ? DF_YEAR_NTH_WEEKDAY : DF_YEAR_DAY;
        if (year.Year() > INT32_MAX || n > INT32_MAX)
            return false;
        day = -1;
        tics = kNoTics;
        // The n-th Monday of the year, or day n of the year.
        return CDateMin::make_date_all(day, tics, code, static_cast<int>(year.Year()), static_cast<int>(n), 1, false);
    }
    return false;
}

bool ThreeNumbers(const Phrase& phrase, unsigned hint, int& day)
{
    const Field& a = phrase.fields[0];
    const Field& b = phrase.fields[1];
    const Field& c = phrase.fields[2];
    if (a.digits >= 3)
        return DayOf(a.value, b.value, c.value, day);
    if (c.digits >= 3) {
        if (hint & (DATEHINT_MONTH_FIRST_LONG_YEAR | DATEHINT_MONTH_FIRST))
            return DayOf(c.value, a.value, b.value, day);
        return DayOf(c.value, b.value, a.value, day);
    }
    if (hint & DATEHINT_MONTH_FIRST)
        return DayOf(c.Year(), a.value, b.value, day);
    if (hint & DATEHINT_DAY_FIRST)
        return DayOf(c.Year(), b.value, a.value, day);
    return DayOf(a.Year(), b.value, c.value, day);
}

// A month name and two numbers: the day, then the year, unless the order
// of the numbers or the year-first hint says otherwise.
bool MonthAndTwoNumbers(const Phrase& phrase, unsigned hint, int& day)
{
    int monthAt = 0;
    while (!phrase.fields[monthAt].IsMonth())
        ++monthAt;
    const Field* numbers[2];
    int k = 0;
    for (int i = 0; i < 3; ++i) {
        if (i != monthAt)
            numbers[k++] = &phrase.fields[i];
    }
    const Field* dayField = numbers[0];
    const Field* yearField = numbers[1];
    const bool longThenShort = dayField->digits >= 3 && yearField->digits <= 2;
    if (longThenShort || (monthAt == 1 && (hint & DATEHINT_YEAR_FIRST)))
        std::swap(dayField, yearField);
    return DayOf(yearField->Year(), phrase.fields[monthAt].month, dayField->value, day);
}

bool Interpret(const Phrase& phrase, unsigned hint, int& day, int& tics)
{
    if (phrase.timeOnly) {
        day = 0;
        return SetClock(phrase.clock, tics);
    }
    tics = 0;
    int months = 0;
    for (int i = 0; i < phrase.count; ++i)
        months += phrase.fields[i].IsMonth() ? 1 : 0;
    bool ok = false;
    switch (phrase.count) {
    case 1:
        ok = months == 0 && OneNumber(phrase.fields[0], hint, day, tics);
        break;
    case 2:
        if (months == 1) {
            const Field& year = phrase.fields[0].IsMonth() ? phrase.fields[1] : phrase.fields[0];
            const Field& month = phrase.fields[0].IsMonth() ? phrase.fields[0] : phrase.fields[1];
            ok = !IsPeriodLetter(phrase.joiner) && DayOf(year.Year(), month.month, 1, day);
        } else {
            ok = TwoNumbers(phrase, hint, day, tics);
        }
        break;
    case 3:
        ok = months == 0 ? ThreeNumbers(phrase, hint, day) : MonthAndTwoNumbers(phrase, hint, day);
        break;
    default:
        break;
    }
    if (ok && phrase.clock.present)
        ok = SetClock(phrase.clock, tics);
    return ok;
}

bool IsNow(const std::string& text)
{
    size_t p = 0;
    while (p < text.size() && IsCommandBlank(text[p]))
        ++p;
    static const char kNow[] = "@NOW";
    for (size_t i = 0; i < 4; ++i, ++p) {
        if (p >= text.size() || ascii::ToUpper(text[p]) != kNow[i])
            return false;
    }
    while (p < text.size() && IsCommandBlank(text[p]))
        ++p;
    return p == text.size();
}

} // namespace

CDateMin ReadDatePhrase(const char* text, int length, unsigned hint)
{
    CDateMin result;
    if (!text)
        return result;
    const std::string phraseText(text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
    int day = -1;
    int tics = kNoTics;
    if (IsNow(phraseText)) {
        if (CDateMin::make_date_all(day, tics, DF_NOW, 0, 0, 0, false)) {
            result.gregday = day;
            result.tics = tics;
        }
        return result;
    }
    Phrase phrase;
    Scanner scanner(phraseText);
    if (!scanner.Scan(phrase) || !Interpret(phrase, hint, day, tics))
        return result;
    // A time zone takes the time to UTC.
    if (phrase.hasZone && !StepPeriods(day, tics, kMinuteStep, -phrase.zoneMinutes))
        return result;
    result.gregday = day;
    result.tics = tics;
    return result;
}

const TimeZoneAbbreviation* TimeZoneAbbreviations(int& count)
{
    count = static_cast<int>(sizeof kTimeZones / sizeof kTimeZones[0]);
    return kTimeZones;
}
