// The date format reader: one token of the format at a time, each reading
// its field from the input.
#include "DateFormatReader.h"

#include <cstring>

#include "AsciiText.h"
#include "DateFormat.h"
#include "DateParser.h"
#include "RomanNumerals.h"

namespace {

enum Marker : int { kNoMarker = 0, kAm = 1, kPm = 2 };

struct ReadFields {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, ms = 0;
    int marker = kNoMarker;
    int half = 0, quarter = 0, dayOfYear = 0, businessDay = 0;
    int period = -1;
    int zone = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

enum class Step { Read, Failed, BadLetter };

class FormatWalker {
public:
    FormatWalker(const char* format, const char* text, int length, const Calendar* calendar)
        : m_format(format), m_text(text), m_length(length), m_calendar(calendar)
    {
    }

    // Walks the format; false on the first token that does not fit.
    bool Walk(ReadFields& f)
    {
        while (m_format[m_at] != 0 && m_pos < m_length) {
            const Step step = Token(f);
            if (step == Step::BadLetter) {
                ReportBadDateFormat(m_format);
                return false;
            }
            if (step == Step::Failed)
                return false;
        }
        return true;
    }

    int Used() const { return m_pos; }

private:
    char F(int k) const
    {
        for (int i = 0; i < k; ++i)
            if (m_format[m_at + i] == 0)
                return 0;
        return m_format[m_at + k];
    }
    bool FormatIs(const char* word) const
    {
        for (int i = 0; word[i]; ++i)
            if (F(i) != word[i])
                return false;
        return true;
    }
    // `word` capitalised, in upper or lower case.
    bool FormatIsName(const char* word) const
    {
        char upper[8], lower[8];
        const int n = static_cast<int>(std::strlen(word));
        for (int i = 0; i <= n; ++i) {
            upper[i] = ascii::ToUpper(word[i]);
            lower[i] = ascii::ToLower(word[i]);
        }
        return FormatIs(word) || FormatIs(upper) || FormatIs(lower);
    }
    char In(int k = 0) const { return m_pos + k < m_length ? m_text[m_pos + k] : 0; }
    int Left() const { return m_length - m_pos; }
    void SkipBlanks()
    {
        while (IsBlank(In()))
            ++m_pos;
    }

    // At most `width` digits (blanks skipped first for lower-case tokens)
    // after the format moves on by `tokenLength`.
    Step Number(int& out, int width, bool upper, int tokenLength, int* digitsRead = nullptr)
    {
        m_at += tokenLength;
        if (!upper)
            SkipBlanks();
        int value = 0;
        const int digits = ReadDigits(value, m_text + m_pos, width < Left() ? width : Left());
        if (digits == 0)
            return Step::Failed;
        m_pos += digits;
        out = value;
        if (digitsRead)
            *digitsRead = digits;
        return Step::Read;
    }

    Step Year(ReadFields& f, bool upper, int tokenLength)
    {
        int digits = 0;
        const Step step = Number(f.year, tokenLength == 4 ? 4 : 2, upper, tokenLength, &digits);
        if (step == Step::Read && digits <= 2)
            f.year = WidenTwoDigitYear(f.year);
        return step;
    }

    // A month or weekday name, blanks skipped first; `exact3` reads three
    // letters only.
    Step Name(int& out, bool month, bool exact3, int tokenLength)
    {
        m_at += tokenLength;
        SkipBlanks();
        const int room = exact3 ? (Left() < 3 ? Left() : 3) : Left();
        int used = 0;
        const int value = month ? MatchMonthName(m_text + m_pos, room, &used)
                                : MatchWeekdayName(m_text + m_pos, room, &used);
        if (value < 0)
            return Step::Failed;
        m_pos += used;
        out = value;
        return Step::Read;
    }

    // "SS" and a fraction ".S" to ".SSS" of the same case.
    Step Seconds(ReadFields& f, char letter, bool upper)
    {
        int digits = 0;
        if (F(2) == '.')
            while (digits < 3 && F(3 + digits) == letter)
                ++digits;
        if (Number(f.second, 2, upper, 2) != Step::Read)
            return Step::Failed;
        if (digits == 0)
            return Step::Read;
        m_at += 1 + digits;
        if (In() != '.')
            return Step::Failed;
        ++m_pos;
        int fraction = 0;
        const int read = ReadDigits(fraction, m_text + m_pos, digits < Left() ? digits : Left());
        if (read != digits)
            return Step::Failed;
        m_pos += read;
        static constexpr int kScale[] = {1, 100, 10, 1};
        f.ms = fraction * kScale[digits];
        return Step::Read;
    }

    // "AM"/"PM" (two letters) or "A"/"P" (one), either case.
    Step Marker(ReadFields& f, int letters)
    {
        m_at += letters;
        const char c = ascii::ToUpper(In());
        if ((c != 'A' && c != 'P') || (letters == 2 && ascii::ToUpper(In(1)) != 'M'))
            return Step::Failed;
        m_pos += letters;
        f.marker = c == 'A' ? kAm : kPm;
        return Step::Read;
    }

    Step Literal()
    {
        const char c = F(0);
        ++m_at;
        if (!IsBlank(c))
            SkipBlanks();
        if (In() != c || m_pos >= m_length)
            return Step::Failed;
        ++m_pos;
        return Step::Read;
    }

    Step Bracketed()
    {
        const char* close = std::strchr(m_format + m_at + 1, ']');
        if (!close)
            return Step::Failed;
        const int n = static_cast<int>(close - (m_format + m_at + 1));
        if (n > Left() || std::memcmp(m_text + m_pos, m_format + m_at + 1, static_cast<size_t>(n)) != 0)
            return Step::Failed;
        m_pos += n;
        m_at += n + 2;
        return Step::Read;
    }

    Step Token(ReadFields& f)
    {
        const char c = F(0);
        if (!ascii::IsLetter(c)) {
            switch (c) {
            case '?':
                ++m_at;
                ++m_pos;
                return Step::Read;
            case '*':
                ++m_at;
                while (m_pos < m_length && !ascii::IsAlphaNumeric(In()))
                    ++m_pos;
                return Step::Read;
            case '[':
                return Bracketed();
            default:
                return Literal();
            }
        }
        const bool upper = ascii::IsUpper(c);
        const char same = c;
        int ignored = 0;
        switch (ascii::ToUpper(c)) {
        case 'Y':
            if (FormatIs(upper ? "YYYY" : "yyyy") || FormatIs(upper ? "YEAR" : "year"))
                return Year(f, upper, 4);
            if (F(1) == same)
                return Year(f, upper, 2);
            return Step::BadLetter;
        case 'M':
            if (FormatIsName("Month"))
                return Name(f.month, true, false, 5);
            if (FormatIsName("Mon"))
                return Name(f.month, true, true, 3);
            if (F(1) == (upper ? 'I' : 'i'))
                return Number(f.minute, 2, upper, 2);
            if (F(1) == same)
                return Number(f.month, 2, upper, 2);
            return Step::BadLetter;
        case 'D':
            if (FormatIs("day")) {
                if (Number(f.day, 2, false, 3) != Step::Read)
                    return Step::Failed;
                m_pos += OrdinalSuffixLength(m_text + m_pos, Left(), f.day);
                return Step::Read;
            }
            if (F(1) == same && F(2) == same)
                return Number(f.dayOfYear, 3, upper, 3);
            if (F(1) == same)
                return Number(f.day, 2, upper, 2);
            return Step::BadLetter;
        case 'H':
            if (F(1) == same)
                return Number(f.hour, 2, upper, 2);
            if (F(1) == (upper ? 'M' : 'm')) {
                if (Number(f.hour, 2, upper, 2) != Step::Read)
                    return Step::Failed;
                return f.hour >= 1 && f.hour <= 12 ? Step::Read : Step::Failed;
            }
            return Step::BadLetter;
        case 'S':
            if (F(1) == same)
                return Seconds(f, same, upper);
            return Number(f.half, 1, upper, 1);
        case 'Q':
            if (F(1) == 'R' || F(1) == 'r') {
                m_at += 2;
                int value = 0;
                const int end = ParseRomanText(&value, m_text + m_pos, Left());
                if (value < 1)
                    return Step::Failed;
                m_pos += end;
                f.quarter = value;
                return Step::Read;
            }
            if (F(1) == same)
                return Number(f.quarter, 2, upper, 2);
            return Number(f.quarter, 1, upper, 1);
        case 'B':
            if (F(1) == same && F(2) == same && F(3) != same)
                return Number(f.businessDay, 3, upper, 3);
            return Step::Failed;
        case 'P': {
            int run = 1;
            while (run < 3 && F(run) == same)
                ++run;
            if (!m_calendar)
                return Step::Failed;
            return Number(f.period, run, upper, run);
        }
        case 'W':
            if (FormatIsName("Weekday"))
                return Name(ignored, false, false, 7);
            if (FormatIsName("Wdy"))
                return Name(ignored, false, true, 3);
            return Step::BadLetter;
        case 'A':
            return Marker(f, F(1) == 'M' || F(1) == 'm' ? 2 : 1);
        case 'T':
            if (ascii::ToUpper(F(1)) == 'Z' && ascii::ToUpper(F(2)) == 'I') {
                m_at += 3;
                int used = 0;
                const int minutes = ParseZoneSuffix(m_text + m_pos, Left(), &used, true);
                if (minutes == kNoZone)
                    return Step::Failed;
                m_pos += used;
                f.zone = minutes;
                return Step::Read;
            }
            return Step::BadLetter;
        case 'F':
            ++m_at;
            ++m_pos;
            return Step::Read;
        default:
            return Step::BadLetter;
        }
    }

    const char* m_format;
    const char* m_text;
    int m_length;
    const Calendar* m_calendar;
    int m_at = 0;
    int m_pos = 0;
};

// The day from the most specific period field that was read.
bool BuildDay(const ReadFields& f, const Calendar* calendar, int& day)
{
    if (f.period >= 0) {
        DateTimeVal v = DateTimeVal::NA();
        if (!calendar || !calendar->YearPeriodToDate(v, f.year, f.period, false, true, true) || !v.IsDate())
            return false;
        day = v.day;
        return true;
    }
    if (f.half > 0)
        return f.half <= 2 && YmdToDay(f.year, 6 * f.half - 5, 1, false, day);
    if (f.quarter > 0)
        return f.quarter <= 4 && YmdToDay(f.year, 3 * f.quarter - 2, 1, false, day);
    if (f.dayOfYear > 0)
        return YearDayToDay(f.year, f.dayOfYear, day);
    if (f.businessDay > 0)
        return BusinessDayToDay(f.year, f.businessDay, day);
    return YmdToDay(f.year, f.month, f.day, false, day);
}

} // namespace

bool ParseDateByFormat(int& day, int& ms, const char* format, const char* text, int length, int* consumed,
                       const Calendar* calendar)
{
    day = -1;
    ms = -1;
    if (consumed)
        *consumed = 0;
    if (!format || !text)
        return false;
    int n = length < 0 ? static_cast<int>(std::strlen(text)) : length;
    if (const void* nul = std::memchr(text, 0, static_cast<size_t>(n)))
        n = static_cast<int>(static_cast<const char*>(nul) - text);

    ReadFields f;
    FormatWalker walker(format, text, n, calendar);
    if (!walker.Walk(f))
        return false;
    int end = walker.Used();
    if (!consumed) {
        while (end < n && IsBlank(text[end]))
            ++end;
        if (end < n)
            return false;
    }

    int hour = f.hour;
    if (f.marker == kAm && hour == 12)
        hour = 0;
    else if (f.marker == kPm && hour != 12)
        hour += 12;
    DateTimeVal value;
    int time = 0;
    if (!BuildDay(f, calendar, value.day) || !TimeFromHms(hour, f.minute, f.second, f.ms, time))
        return false;
    value.ms = time;
    if (f.zone != 0 && !MoveDayAndTime(value, 0, -static_cast<int64_t>(f.zone) * 60000))
        return false;
    day = value.day;
    ms = value.ms;
    if (consumed)
        *consumed = walker.Used();
    return true;
}
