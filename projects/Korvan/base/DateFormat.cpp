// The date format engine. One pass over the format text with at most seven
// bytes of look-ahead ("Weekday"); the calendar fields are computed once per
// call and the text goes straight into the caller's buffer, so nothing is
// allocated.
#include "DateFormat.h"

#include <atomic>
#include <cstring>

#include "AsciiText.h"
#include "ErrorState.h"
#include "FrequencyText.h"
#include "NumberFormatIntegerText.h"
#include "NumberFormatSpec.h"
#include "RomanNumerals.h"
#include "ThreadState.h"

const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

namespace {

std::atomic<bool> g_dayFirst{false};
std::atomic<bool> g_frequencyLetters{true};

// Frequency letters by unit code 0..16.
constexpr const char* kFrequencyLetters[] = {"?", "A", "S", "Q", "M", ":", "T", "?", "F",
                                             "W", "B", "D", "H", ":", ":", ":", ":"};

// Everything a format can ask of a date, computed once.
struct DateFields {
    int year = 0, dayOfYear = 0, month = 0, dayOfMonth = 0, weekday = 0, week = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

bool ComputeFields(int day, int ms, DateFields& f)
{
    if (!DayToYearDay(day, f.year, f.dayOfYear))
        return false;
    YearDayToMonthDay(f.year, f.dayOfYear, f.month, f.dayOfMonth);
    f.weekday = WeekdayOfDay(day);
    f.week = (f.dayOfYear - 1) / 7 + 1;
    SplitTimeOfDay(ms, f.hour, f.minute, f.second);
    f.millisecond = ms > 0 && ms < DateTimeVal::kMsPerDay ? ms % 1000 : 0;
    return true;
}

// The output buffer of one format call. `mark` is the end of the last whole
// field: a field that does not fit cuts the text back to it.
struct Output {
    char* buffer;
    int room;
    int length = 0;
    int mark = 0;

    int Left() const { return room - length; }
    void Literal(char c) { buffer[length++] = c; }
    // A field of n bytes just written at the end; n = 0 means it did not fit.
    bool Field(int n)
    {
        if (n <= 0) {
            length = mark;
            return false;
        }
        length += n;
        mark = length;
        return true;
    }
    bool Number(int value, int width, bool zeroFill)
    {
        return Field(WriteUnsignedField(buffer + length, Left(), value, zeroFill ? width : 0, zeroFill));
    }
    // Numbers of any size (hours, periods) and the ordinal day.
    bool Unsigned(uint32_t value, int width, uint32_t flags)
    {
        const int saved = length;
        const int n = UnsignedIntText(buffer + length, Left(), value, 10, width, flags);
        length = saved;
        return Field(n);
    }
    bool Padded(int value, bool zeroFill)
    {
        return Unsigned(static_cast<uint32_t>(value), zeroFill ? 2 : 0, zeroFill ? uint32_t{kNumZeroPad} : 0u);
    }
    bool Name(const char* name, int n, int caseFlags)
    {
        return Field(CopyNameCased(buffer + length, Left(), name, n, caseFlags));
    }
    bool FullName(const char* name, int caseFlags)
    {
        return Name(name, static_cast<int>(std::strlen(name)), caseFlags);
    }
    bool Text(const char* text) { return FullName(text, kNameAsStored); }
    bool Finish(int* outLength, bool ok)
    {
        if (length < room)
            buffer[length] = 0;
        if (outLength)
            *outLength = length;
        return ok;
    }
};

// The format text with look-ahead that stops at its end.
struct FormatCursor {
    const char* text;
    int pos = 0;

    char At(int k) const
    {
        for (int i = 0; i < k; ++i)
            if (text[pos + i] == 0)
                return 0;
        return text[pos + k];
    }
    // The next bytes spell `word` exactly.
    bool Is(const char* word) const
    {
        for (int i = 0; word[i]; ++i)
            if (At(i) != word[i])
                return false;
        return true;
    }
    // The next bytes spell `word` in one of its three name cases; `caseFlags`
    // receives the case. `word` is given capitalised.
    bool IsName(const char* word, int& caseFlags) const
    {
        char upper[8], lower[8];
        const int n = static_cast<int>(std::strlen(word));
        for (int i = 0; i <= n; ++i) {
            upper[i] = ascii::ToUpper(word[i]);
            lower[i] = ascii::ToLower(word[i]);
        }
        if (Is(word))
            caseFlags = kNameCapitalised;
        else if (Is(upper))
            caseFlags = kNameUpper;
        else if (Is(lower))
            caseFlags = kNameLower;
        else
            return false;
        return true;
    }
};

enum class TokenResult { Written, NoRoom, Failed, BadLetter };

class FormatEngine {
public:
    FormatEngine(const DateFields& fields, Output& out, const Calendar* calendar, bool frequencyLetters,
                 const DateTimeVal& value)
        : f(fields), out(out), m_calendar(calendar), m_letters(frequencyLetters), m_value(value)
    {
    }

    // One token at the cursor; the cursor moves past it.
    TokenResult Token(FormatCursor& in)
    {
        const char c = in.At(0);
        const bool upper = ascii::IsUpper(c);
        const char u = ascii::ToUpper(c);
        const char same = c;  // a repeated letter must keep the case
        int caseFlags = 0;
        switch (u) {
        case 'Y':
            if (in.Is(upper ? "YYYY" : "yyyy") || in.Is(upper ? "YEAR" : "year"))
                return Take(in, 4, out.Number(f.year, 4, upper));
            if (in.At(1) == same)
                return Take(in, 2, out.Number(f.year % 100, 2, upper));
            return TokenResult::BadLetter;
        case 'M':
            if (in.IsName("Month", caseFlags))
                return Take(in, 5, out.FullName(kMonthNames[f.month - 1], caseFlags));
            if (in.IsName("Mon", caseFlags))
                return Take(in, 3, out.Name(kMonthNames[f.month - 1], 3, caseFlags));
            if (in.At(1) == (upper ? 'I' : 'i'))
                return Take(in, 2, out.Number(f.minute, 2, upper));
            if (in.At(1) == same)
                return Take(in, 2, out.Number(f.month, 2, upper));
            return Take(in, 1, out.Name(kMonthNames[f.month - 1], 1, upper ? kNameUpper : kNameLower));
        case 'D':
            if (in.Is("day"))
                return Take(in, 3, out.Unsigned(static_cast<uint32_t>(f.dayOfMonth), 0, kNumOrdinal));
            if (in.At(1) == same && in.At(2) == same)
                return Take(in, 3, out.Number(f.dayOfYear, 3, upper));
            if (in.At(1) == same)
                return Take(in, 2, out.Number(f.dayOfMonth, 2, upper));
            return TokenResult::BadLetter;
        case 'H':
            if (in.At(1) == same)
                return Take(in, 2, out.Padded(f.hour, upper));
            if (in.At(1) == (upper ? 'M' : 'm'))
                return Take(in, 2, out.Padded(f.hour % 12 == 0 ? 12 : f.hour % 12, upper));
            return TokenResult::BadLetter;
        case 'S':
            if (in.At(1) == same)
                return Seconds(in, same, upper);
            return Take(in, 1, out.Number(f.month <= 6 ? 1 : 2, 1, false));
        case 'Q': {
            const int quarter = (f.month - 1) / 3 + 1;
            if (in.At(1) == 'R' || in.At(1) == 'r') {
                const bool lowerRoman = in.At(1) == 'r';
                return Take(in, 2, out.Field(RomanText(out.buffer + out.length, out.Left(), quarter, lowerRoman)));
            }
            return Take(in, 1, out.Number(quarter, 1, false));
        }
        case 'W':
            if (in.IsName("Weekday", caseFlags))
                return Take(in, 7, out.FullName(kWeekdayNames[f.weekday - 1], caseFlags));
            if (in.IsName("Wdy", caseFlags))
                return Take(in, 3, out.Name(kWeekdayNames[f.weekday - 1], 3, caseFlags));
            if (in.At(1) == same)
                return Take(in, 2, out.Number(f.week, 2, upper));
            return Take(in, 1, out.Number(f.weekday, 1, false));
        case 'B':
            if (in.At(1) == same && in.At(2) == same)
                return Take(in, 3, out.Number(BusinessDayOfYear(f.dayOfYear, f.weekday), 3, upper));
            return TokenResult::BadLetter;
        case 'A': {
            const bool pm = f.hour >= 12;
            const char first = upper ? (pm ? 'P' : 'A') : (pm ? 'p' : 'a');
            if (in.At(1) == 'M' || in.At(1) == 'm') {
                const char pair[2] = {first, upper ? 'M' : 'm'};
                return Take(in, 2, out.Name(pair, 2, kNameAsStored));
            }
            return Take(in, 1, out.Name(&first, 1, kNameAsStored));
        }
        case 'P':
            return Period(in, same, upper);
        case 'F': {
            const char* letter = m_calendar && m_letters ? FrequencyLetter(m_calendar->unit) : ":";
            return Take(in, 1, out.Name(letter, 1, upper ? kNameAsStored : kNameLower));
        }
        default:
            return TokenResult::BadLetter;
        }
    }

private:
    static TokenResult Take(FormatCursor& in, int n, bool written)
    {
        in.pos += n;
        return written ? TokenResult::Written : TokenResult::NoRoom;
    }

    // "SS", then ".S" to ".SSS" of the same case for the fraction.
    TokenResult Seconds(FormatCursor& in, char letter, bool upper)
    {
        const int before = out.mark;
        if (!out.Number(f.second, 2, upper))
            return Take(in, 2, false);
        int digits = 0;
        if (in.At(2) == '.')
            while (digits < 3 && in.At(3 + digits) == letter)
                ++digits;
        if (digits == 0)
            return Take(in, 2, true);
        static constexpr int kDivisors[] = {100, 10, 1};
        if (out.Left() < 1 + digits) {
            out.length = out.mark = before;  // the seconds and their fraction are one field
            return Take(in, 3 + digits, false);
        }
        out.Literal('.');
        return Take(in, 3 + digits, out.Number(f.millisecond / kDivisors[digits - 1], digits, true));
    }

    TokenResult Period(FormatCursor& in, char letter, bool upper)
    {
        int width = 1;
        while (width < 3 && in.At(width) == letter)
            ++width;
        int year = 0, period = 0;
        if (!m_calendar || !m_calendar->YearAndPeriod(m_value, year, period, false) || period < 0) {
            in.pos += width;
            return TokenResult::Failed;
        }
        const bool fill = upper && width > 1;
        const uint32_t flags = fill ? uint32_t{kNumZeroPad} : 0u;
        return Take(in, width, out.Unsigned(static_cast<uint32_t>(period), fill ? width : 0, flags));
    }

    const DateFields& f;
    Output& out;
    const Calendar* m_calendar;
    bool m_letters;
    DateTimeVal m_value;
};

// NA as "?" and a raw integer as its decimal value.
bool FormatUndated(int day, int ms, Output& out, int* outLength)
{
    if (ms == -1)
        return out.Finish(outLength, out.Text("?"));
    const double raw = (-1.0 - day) * DateTimeVal::kMsPerDay + ms;
    return out.Finish(outLength, out.Field(IntegerTextInBase(out.buffer, out.room, raw, 10, 0, 0)));
}

// Copies the thread's scratch text into the next ring slot; the empty text
// when `ok` is false.
vstring& ScratchToRing(char* text, bool ok)
{
    if (!ok)
        text[0] = 0;
    vstring& slot = NextRingString();
    slot = text;
    return slot;
}

} // namespace

void ReportBadDateFormat(const char* text)
{
    if (ErrorCode() != 0)
        return;
    vstring quoted("'");
    quoted.cat(text ? text : "");
    quoted.cat("'");
    SetErrorText(kErrBadDateFormat, vstring(), quoted);
}

const char* MonthName(int month) { return month >= 1 && month <= 12 ? kMonthNames[month - 1] : ""; }

const char* WeekdayName(int weekday) { return weekday >= 1 && weekday <= 7 ? kWeekdayNames[weekday - 1] : ""; }

int WriteUnsignedField(char* buffer, int room, int value, int width, bool zeroFill)
{
    if (value < 0 || value >= 10000)
        return 0;
    char digits[4];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    const int fill = zeroFill && width > n ? width - n : 0;
    if (fill + n > room)
        return 0;
    for (int i = 0; i < fill; ++i)
        buffer[i] = '0';
    for (int i = 0; i < n; ++i)
        buffer[fill + i] = digits[n - 1 - i];
    return fill + n;
}

int CopyNameCased(char* buffer, int room, const char* name, int length, int caseFlags)
{
    if (length <= 0 || length > room)
        return 0;
    for (int i = 0; i < length; ++i) {
        char c = name[i];
        if (caseFlags & kNameUpper)
            c = ascii::ToUpper(c);
        else if (caseFlags & kNameLower)
            c = ascii::ToLower(c);
        else if (caseFlags & kNameCapitalised)
            c = i == 0 ? ascii::ToUpper(c) : ascii::ToLower(c);
        buffer[i] = c;
    }
    return length;
}

const char* FrequencyLetter(int unit)
{
    constexpr int count = static_cast<int>(sizeof kFrequencyLetters / sizeof kFrequencyLetters[0]);
    return unit >= 0 && unit < count ? kFrequencyLetters[unit] : "?";
}

bool FormatDateTime(int day, int ms, const char* format, char* buffer, int room, int* outLength,
                    const Calendar* calendar, bool frequencyLetters)
{
    Output out{buffer, room < 0 ? 0 : room};
    if (day < 0)
        return FormatUndated(day, ms, out, outLength);
    DateFields fields;
    if (!ComputeFields(day, ms, fields)) {
        out.Text("?");  // a day past the calendar's end is no date
        return out.Finish(outLength, false);
    }
    if (!format)
        return out.Finish(outLength, true);

    FormatEngine engine(fields, out, calendar, frequencyLetters, DateTimeVal{day, ms});
    FormatCursor in{format};
    while (in.At(0) != 0) {
        if (out.Left() <= 0) {
            out.length = out.mark;
            return out.Finish(outLength, false);
        }
        const char c = in.At(0);
        if (c == '[') {
            const char* close = std::strchr(format + in.pos + 1, ']');
            if (!close)
                return out.Finish(outLength, false);
            const int n = static_cast<int>(close - (format + in.pos + 1));
            const int copied = n < out.Left() ? n : out.Left();
            std::memcpy(out.buffer + out.length, format + in.pos + 1, copied);
            out.length += copied;
            in.pos += n + 2;
            if (copied < n)  // the literal was cut: the text is not what was asked for
                return out.Finish(outLength, false);
            continue;
        }
        if (!ascii::IsLetter(c)) {
            out.Literal(c);
            ++in.pos;
            continue;
        }
        switch (engine.Token(in)) {
        case TokenResult::Written: break;
        case TokenResult::NoRoom:
        case TokenResult::Failed: return out.Finish(outLength, false);
        case TokenResult::BadLetter:
            ReportBadDateFormat(format);
            return out.Finish(outLength, false);
        }
    }
    return out.Finish(outLength, true);
}

vstring& FormatDateTimeToRing(const DateTimeVal& value, const char* format, const Calendar* calendar,
                              bool frequencyLetters)
{
    if (!format) {
        const bool dayFirst = g_dayFirst.load(std::memory_order_relaxed);
        if (value.ms <= 0)
            format = dayFirst ? "dd/mm/yyyy" : "mm/dd/yyyy";
        else if (value.ms % 60000 == 0)
            format = dayFirst ? "dd/mm/yyyy hh:MI" : "mm/dd/yyyy hh:MI";
        else
            format = dayFirst ? "dd/mm/yyyy hh:MI:SS" : "mm/dd/yyyy hh:MI:SS";
    }
    char* text = ThreadTextBuffer();
    const bool ok =
        FormatDateTime(value.day, value.ms, format, text, ThreadTextSize(), nullptr, calendar, frequencyLetters);
    return ScratchToRing(text, ok);
}

bool FormatIsoDateTime(int day, int ms, char* buffer, int room, int* outLength)
{
    if (day < 0 || room < 0)
        return FormatDateTime(day, ms, "", buffer, room, outLength, nullptr, false);
    char format[32] = "";
    int left = room;
    if (day > 0) {
        const char* datePart = room >= 10 ? "YYYY-MM-DD" : room >= 7 ? "YYYY-MM" : room >= 5 ? "YY-MM" : nullptr;
        if (!datePart) {
            if (outLength)
                *outLength = 0;
            if (room > 0)
                buffer[0] = 0;
            return false;
        }
        std::strcat(format, datePart);
        left -= static_cast<int>(std::strlen(datePart));
    }
    if (ms > 0 || day == 0) {
        const int time = ms > 0 ? ms : 0;
        if (day > 0)
            --left;  // the blank before the time
        if (left > 5) {
            if (day > 0)
                std::strcat(format, " ");
            if (time % 1000 != 0 && left > 11)
                std::strcat(format, "hh:MI:SS.SSS");
            else if (time % 60000 != 0 && left > 7)
                std::strcat(format, "hh:MI:SS");
            else
                std::strcat(format, "hh:MI");
        }
    }
    return FormatDateTime(day, ms, format, buffer, room, outLength, nullptr,
                          g_frequencyLetters.load(std::memory_order_relaxed));
}

namespace {

enum class Part { AmPm, Business, DayOfMonth, DayOfYear, Hour, Hour12, Month, Minute, Period, Quarter, Half,
                  Second, Weekday, Week, IsoWeek, Year2, Year4, IsoYear2, IsoYear4 };

struct PartName {
    const char* name;
    Part part;
};

// Longest names first, so that a prefix match takes the longest part.
constexpr PartName kPartNames[] = {
    {"YYYY", Part::Year4}, {"YYYI", Part::IsoYear4}, {"BBB", Part::Business}, {"DDD", Part::DayOfYear},
    {"PPP", Part::Period}, {"AM", Part::AmPm},       {"DD", Part::DayOfMonth}, {"HH", Part::Hour},
    {"HM", Part::Hour12},  {"MM", Part::Month},      {"MI", Part::Minute},     {"PP", Part::Period},
    {"SS", Part::Second},  {"WW", Part::Week},       {"WI", Part::IsoWeek},    {"YY", Part::Year2},
    {"YI", Part::IsoYear2}, {"A", Part::AmPm},       {"P", Part::Period},      {"Q", Part::Quarter},
    {"S", Part::Half},     {"W", Part::Weekday},
};

int PartValue(Part part, const DateFields& f, const DateTimeVal& value, const Calendar* calendar)
{
    int isoYear = 0, isoWeek = 0;
    switch (part) {
    case Part::AmPm: return f.hour >= 12 ? 1 : 0;
    case Part::Business: return BusinessDayOfYear(f.dayOfYear, f.weekday);
    case Part::DayOfMonth: return f.dayOfMonth;
    case Part::DayOfYear: return f.dayOfYear;
    case Part::Hour: return f.hour;
    case Part::Hour12: return f.hour % 12 == 0 ? 12 : f.hour % 12;
    case Part::Month: return f.month;
    case Part::Minute: return f.minute;
    case Part::Period: {
        int year = 0, period = -1;
        if (!calendar || !calendar->YearAndPeriod(value, year, period, false))
            return -1;
        return period;
    }
    case Part::Quarter: return (f.month - 1) / 3 + 1;
    case Part::Half: return f.month <= 6 ? 1 : 2;
    case Part::Second: return f.second;
    case Part::Weekday: return f.weekday;
    case Part::Week: return f.week;
    case Part::IsoWeek: IsoWeekOfDay(value.day, isoYear, isoWeek); return isoWeek;
    case Part::Year2: return f.year % 100;
    case Part::Year4: return f.year;
    case Part::IsoYear2: IsoWeekOfDay(value.day, isoYear, isoWeek); return isoYear % 100;
    case Part::IsoYear4: IsoWeekOfDay(value.day, isoYear, isoWeek); return isoYear;
    }
    return -1;
}

} // namespace

int DatePart(const DateTimeVal& value, const char* part, const Calendar* calendar)
{
    DateFields fields;
    if (value.day < 0 || !ComputeFields(value.day, value.ms, fields))
        return -1;
    const char* text = part ? part : "";
    const char* p = text;
    while (*p == ' ')
        ++p;
    int result = -1;
    bool matched = false;
    for (const PartName& entry : kPartNames) {
        const int n = static_cast<int>(std::strlen(entry.name));
        int k = 0;
        while (k < n && ascii::ToUpper(p[k]) == entry.name[k])
            ++k;
        if (k == n) {
            result = PartValue(entry.part, fields, value, calendar);
            p += n;
            matched = true;
            break;
        }
    }
    while (*p == ' ')
        ++p;
    if (!matched || *p != 0)
        ReportBadDateFormat(text);
    return result;
}

vstring& CalendarFormatDateToRing(const Calendar& calendar, const DateTimeVal& value, int style, bool dayFirst,
                                  bool frequencyLetters)
{
    const DateTimeVal start = calendar.AlignDate(value, false, false, nullptr);
    char text[32];
    const bool ok = FormatDateTime(start.day, start.ms, DefaultDateFormat(calendar, style, dayFirst), text,
                                   sizeof text, nullptr, &calendar, frequencyLetters);
    if (!ok)
        text[0] = 0;
    vstring& slot = NextRingString();
    slot = text;
    return slot;
}

vstring& CalendarFrequencyTextToRing(const Calendar& calendar, bool weekdayNames, bool startFlag)
{
    char* text = ThreadTextBuffer();
    const int room = ThreadTextSize();
    int length = 0;
    if (!FrequencyText(calendar, text, room, &length, weekdayNames, startFlag) || length >= room)
        std::strcpy(text, "?");
    vstring& slot = NextRingString();
    slot = text;
    return slot;
}

DateTextSettings CurrentDateTextSettings()
{
    return DateTextSettings{g_dayFirst.load(std::memory_order_relaxed),
                            g_frequencyLetters.load(std::memory_order_relaxed)};
}

void SetDateTextSettings(const DateTextSettings& settings)
{
    g_dayFirst.store(settings.dayFirst, std::memory_order_relaxed);
    g_frequencyLetters.store(settings.frequencyLetters, std::memory_order_relaxed);
}
