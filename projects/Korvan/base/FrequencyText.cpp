// Frequency texts: writing a calendar's frequency and its day span, and
// reading them back. Texts are written into caller buffers with a bound;
// reading never looks past the given length.
#include "FrequencyText.h"

#include <charconv>
#include <cstring>

#include "AsciiText.h"
#include "DateFormat.h"
#include "DateParser.h"

namespace {

constexpr int kJanuary1st2001 = 730485;

// A bounded writer: keeps counting past the room so that the caller learns
// that the text did not fit.
class TextWriter {
public:
    TextWriter(char* buffer, int room) : m_buffer(buffer), m_room(room < 0 ? 0 : room) {}

    void Put(const char* text, int n)
    {
        for (int i = 0; i < n; ++i, ++m_length)
            if (m_length < m_room)
                m_buffer[m_length] = text[i];
    }
    void Put(const char* text) { Put(text, static_cast<int>(std::strlen(text))); }
    void Put(char c) { Put(&c, 1); }
    void PutNumber(long long value, int width = 0)
    {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        for (int n = static_cast<int>(result.ptr - digits); n < width; ++n)
            Put('0');
        Put(digits, static_cast<int>(result.ptr - digits));
    }
    // The first three letters of a name.
    void PutShortName(const char* name) { Put(name, 3); }

    // A zero byte when there is room; false when the text did not fit.
    bool Finish(int* outLength)
    {
        const bool fits = m_length <= m_room;
        if (m_length < m_room)
            m_buffer[m_length] = 0;
        if (outLength)
            *outLength = fits ? m_length : m_room;
        return fits;
    }

private:
    char* m_buffer;
    int m_room;
    int m_length = 0;
};

// A cursor over a text of known length.
struct Cursor {
    const char* text;
    int length;
    int pos = 0;

    bool AtEnd() const { return pos >= length; }
    char Peek(int ahead = 0) const { return pos + ahead < length ? text[pos + ahead] : 0; }
    void SkipBlanks()
    {
        while (!AtEnd() && ascii::IsWhiteSpace(text[pos]))
            ++pos;
    }
    bool Take(char c)
    {
        if (Peek() != c)
            return false;
        ++pos;
        return true;
    }
    // A run of decimal digits (at most nine); false when none.
    bool Number(int& value)
    {
        int digits = 0;
        value = 0;
        while (ascii::IsDigit(Peek()) && digits < 9) {
            value = value * 10 + (Peek() - '0');
            ++pos;
            ++digits;
        }
        return digits > 0 && !ascii::IsDigit(Peek());
    }
};

// A name of the table matched by a letter run of three letters or more
// that the name begins with (without regard to case); 1-based, or 0.
int MatchName(Cursor& in, const char* const* names, int count)
{
    int run = 0;
    while (ascii::IsLetter(in.Peek(run)))
        ++run;
    if (run < 3)
        return 0;
    for (int i = 0; i < count; ++i) {
        const char* name = names[i];
        if (static_cast<int>(std::strlen(name)) < run)
            continue;
        int k = 0;
        while (k < run && ascii::ToLower(in.Peek(k)) == ascii::ToLower(name[k]))
            ++k;
        if (k == run) {
            in.pos += run;
            return i + 1;
        }
    }
    return 0;
}

// A weekday as a name or as a number 1..7 that is not the start of a time.
bool ReadWeekday(Cursor& in, int& weekday)
{
    if (ascii::IsLetter(in.Peek())) {
        weekday = MatchName(in, kWeekdayNames, 7);
        return weekday > 0;
    }
    const int saved = in.pos;
    int value = 0;
    if (in.Number(value) && value >= 1 && value <= 7 && in.Peek() != ':' && in.Peek() != '.') {
        weekday = value;
        return true;
    }
    in.pos = saved;
    return false;
}

// h:mm[:ss[.fff]] (through the free-form date reader) or a bare hour; a
// bare hour reads as its first millisecond, or with `endOfHour` as its last.
bool ReadTime(Cursor& in, bool endOfHour, int& ms)
{
    int hour = 0;
    const int left = in.length - in.pos;
    const int digits = ReadDigits(hour, in.text + in.pos, left < 9 ? left : 9);
    if (digits == 0 || ascii::IsDigit(in.Peek(digits)))
        return false;
    if (in.Peek(digits) != ':') {
        in.pos += digits;
        if (!TimeFromHms(hour, 0, 0, 0, ms))
            return false;
        if (endOfHour)
            ms += 3599999;
        return true;
    }
    DateTimeVal value;
    int unit = 0, step = 0, used = 0;
    if (!ParseDateTimeFree(value, unit, step, in.text + in.pos, in.length - in.pos, &used, false, nullptr,
                           kDateTimeOfDay) ||
        value.day != 0 || unit < kUnitMinute)
        return false;
    in.pos += used;
    ms = value.ms;
    return true;
}

// h:mm, with ":ss" when there are seconds and ".fff" when there are
// milliseconds and they are wanted.
void PutTime(TextWriter& out, int ms, bool withMilliseconds)
{
    const bool fraction = withMilliseconds && ms % 1000 != 0;
    const char* format = fraction ? "hh:MI:SS.SSS" : ms / 1000 % 60 != 0 ? "hh:MI:SS" : "hh:MI";
    char text[16];
    int length = 0;
    FormatDateTime(0, ms, format, text, sizeof text, &length, nullptr, false);
    out.Put(text, length);
}

void PutWeekday(TextWriter& out, int weekday, bool names)
{
    if (names)
        out.PutShortName(kWeekdayNames[weekday - 1]);
    else
        out.PutNumber(weekday);
}

// One time text read whole: a time of day or a bare hour.
int TimeFromText(const char* text, bool endOfHour)
{
    if (!text)
        return -1;
    Cursor in{text, static_cast<int>(std::strlen(text))};
    in.SkipBlanks();
    int ms = -1;
    if (!ReadTime(in, endOfHour, ms))
        return -1;
    in.SkipBlanks();
    return in.AtEnd() ? ms : -1;
}

// Date display formats by frequency group and style 0..6.
using FormatRow = const char* const[7];
constexpr FormatRow kAnnualFormats = {"YYYY", "YY", "YYYY", "YY", "YYYY", "YY", ""};
constexpr FormatRow kPeriodFormats = {"YYYYFP", "YYFP", "YYYY", "YY", "YYYYFP", "YYFP", "P"};
constexpr FormatRow kMonthlyFormats = {"YYYYFPP", "YYFPP", "YYYY", "YY", "YYYYFPP", "YYFPP", "PP"};
constexpr FormatRow kDayFormats = {"mm/DD/YYYY", "mm/DD/YY", "YYYY", "YY", "mm/YYYY", "mm/YY", "mm/DD"};
constexpr FormatRow kDayFirstFormats = {"dd/MM/YYYY", "dd/MM/YY", "YYYY", "YY", "mm/YYYY", "mm/YY", "dd/MM"};
constexpr FormatRow kMinuteFormats = {"mm/DD/YYYY HH:MI", "mm/DD/YY HH:MI", "YYYY HH:MI", "YY HH:MI",
                                      "mm/YYYY",          "mm/YY",          "mm/DD HH:MI"};
constexpr FormatRow kMinuteDayFirstFormats = {"dd/MM/YYYY HH:MI", "dd/MM/YY HH:MI", "YYYY HH:MI", "YY HH:MI",
                                              "mm/YYYY",          "mm/YY",          "dd/MM HH:MI"};
constexpr FormatRow kSecondFormats = {"mm/DD/YYYY HH:MI:SS", "mm/DD/YY HH:MI:SS", "YYYY HH:MI:SS", "YY HH:MI:SS",
                                      "mm/YYYY",             "mm/YY",             "mm/DD HH:MI:SS"};
constexpr FormatRow kSecondDayFirstFormats = {"dd/MM/YYYY HH:MI:SS", "dd/MM/YY HH:MI:SS", "YYYY HH:MI:SS",
                                              "YY HH:MI:SS",         "mm/YYYY",           "mm/YY",
                                              "dd/MM HH:MI:SS"};
constexpr FormatRow kUndatedFormats = {"p", "p", "p", "p", "p", "p", "p"};

} // namespace

bool DaySpanText(const DayTimeSpan& span, char* buffer, int length, int* outLength, bool weekdayNames)
{
    if (!span.IsValid())
        return false;
    TextWriter out(buffer, length);
    if (!span.IsFull()) {
        PutWeekday(out, span.firstWeekday, weekdayNames);
        out.Put('-');
        PutWeekday(out, span.lastWeekday, weekdayNames);
        if (!span.IsWholeDay()) {
            out.Put(',');
            PutTime(out, span.firstMs, true);
            out.Put('-');
            PutTime(out, span.lastMs / 1000 * 1000, false);
        }
    }
    return out.Finish(outLength);
}

bool FrequencyText(const Calendar& calendar, char* buffer, int length, int* outLength, bool weekdayNames,
                   bool startFlag)
{
    DayTimeSpan span;
    if (!calendar.DaySpan(span, false))
        return false;
    TextWriter out(buffer, length);
    if (calendar.multiple != 1)
        out.PutNumber(calendar.multiple);
    out.Put(FrequencyShortName(calendar.unit, true));
    const int unit = calendar.unit;
    if (!span.IsFull()) {
        char spanText[64];
        int spanLength = 0;
        if (!DaySpanText(span, spanText, sizeof spanText, &spanLength, weekdayNames))
            return false;
        out.Put('(');
        out.Put(spanText, spanLength);
        out.Put(')');
    } else if (startFlag && !calendar.IsNaturalStart() && unit >= kUnitYear && unit <= kUnitQuarter) {
        int year = 0, month = 0, day = 0;
        DayToYmd(calendar.start.day, year, month, day);
        out.Put('(');
        out.PutShortName(kMonthNames[month - 1]);
        out.Put(')');
    } else if (startFlag && !calendar.IsNaturalStart() && (unit == kUnitFortnight || unit == kUnitWeek)) {
        out.Put('(');
        out.PutShortName(kWeekdayNames[WeekdayOfDay(calendar.start.day) - 1]);
        if (unit == kUnitFortnight)
            out.Put(FortnightPosition(calendar.start.day) > 7 ? '2' : '1');
        out.Put(')');
    } else if (unit == kUnitDay) {
        out.Put('7');
    } else if (unit == kUnitBusinessDay) {
        out.Put('5');
    }
    return out.Finish(outLength);
}

bool ReadDaySpan(DayTimeSpan& span, const char* text, int length, int* endPos)
{
    span = DayTimeSpan{};
    if (!text || length < 0)
        return false;
    Cursor in{text, length};
    in.SkipBlanks();
    int first = 0;
    if (!ReadWeekday(in, first))
        return false;
    int last = first;
    in.SkipBlanks();
    const int beforeSeparator = in.pos;
    if (in.Take('-')) {
        in.SkipBlanks();
        if (!ReadWeekday(in, last))
            return false;
    } else if (in.Take(',')) {
        in.SkipBlanks();
        if (!ReadWeekday(in, last))
            in.pos = beforeSeparator;  // the comma starts the times
    }
    in.SkipBlanks();
    int firstMs = 0, lastMs = DateTimeVal::kMsPerDay - 1;
    if (in.Take(',')) {
        in.SkipBlanks();
        if (!ReadTime(in, false, firstMs))
            return false;
        lastMs = firstMs;
        in.SkipBlanks();
        if (in.Take('-') || in.Take(',')) {
            in.SkipBlanks();
            if (!ReadTime(in, true, lastMs))
                return false;
        }
    }
    in.SkipBlanks();
    if (endPos)
        *endPos = in.pos;
    else if (!in.AtEnd())
        return false;
    span = DayTimeSpan{first, last, firstMs, lastMs};
    return span.IsValid();
}

bool DaySpanFromTexts(DayTimeSpan& span, int firstWeekday, int lastWeekday, const char* startText,
                      const char* endText)
{
    span = DayTimeSpan{firstWeekday, lastWeekday, TimeFromText(startText, false), TimeFromText(endText, true)};
    return span.IsValid();
}

bool ReadFrequency(Calendar& calendar, const char* text, int length, int* endPos, int defaultAlignment,
                   bool normalise)
{
    calendar = Calendar{};
    if (!text || length < 0)
        return false;
    Cursor in{text, length};
    in.SkipBlanks();
    int multiple = 1;
    const bool hadNumber = ascii::IsDigit(in.Peek());
    if (hadNumber && !in.Number(multiple))
        return false;
    int unit = kUnitNone;
    if (ascii::IsLetter(in.Peek())) {
        const int nameStart = in.pos;
        while (ascii::IsAlphaNumeric(in.Peek()) || in.Peek() == '-')
            ++in.pos;
        unit = FrequencyFromName(text + nameStart, in.pos - nameStart);
    } else if (hadNumber && (multiple == 5 || multiple == 7)) {
        unit = multiple == 5 ? kUnitBusinessDay : kUnitDay;
        multiple = 1;
    }
    if (unit == kUnitNone)
        return false;

    int alignment = defaultAlignment;
    DayTimeSpan span;
    bool haveSpan = false;
    in.SkipBlanks();
    if (in.Take('(')) {
        if (unit > kUnitBusinessDay) {
            int used = 0;
            if (!ReadDaySpan(span, text + in.pos, length - in.pos, &used))
                return false;
            in.pos += used;
            haveSpan = true;
        } else if (unit >= kUnitFortnight) {
            in.SkipBlanks();
            const int weekday = MatchName(in, kWeekdayNames, 7);
            if (weekday == 0)
                return false;
            alignment = 199 + weekday;
            if (unit == kUnitFortnight && in.Take('2'))
                alignment += 7;
            else if (unit == kUnitFortnight)
                in.Take('1');
        } else if (unit >= kUnitYear && unit <= kUnitQuarter) {
            in.SkipBlanks();
            const int month = MatchName(in, kMonthNames, 12);
            if (month == 0)
                return false;
            alignment = 99 + month;
        } else {
            return false;
        }
        in.SkipBlanks();
        if (!in.Take(')'))
            return false;
    }
    in.SkipBlanks();
    if (endPos)
        *endPos = in.pos;
    else if (!in.AtEnd())
        return false;

    const DateTimeVal start = unit == kUnitUndated ? DateTimeVal::Raw(1) : DateTimeVal::Date(kJanuary1st2001);
    if (!calendar.Set(unit, multiple, haveSpan ? &span : nullptr, start, alignment, normalise)) {
        calendar = Calendar{};
        return false;
    }
    calendar.explicitStart = unit == kUnitUndated;
    return true;
}

const char* DefaultDateFormat(const Calendar& calendar, int style, bool dayFirst)
{
    if (style < 0 || style > 6)
        return "";
    const int unit = calendar.unit;
    const bool natural = calendar.IsNaturalStart();
    if (unit == kUnitYear && natural)
        return kAnnualFormats[style];
    if ((unit == kUnitHalfYear || unit == kUnitQuarter) && natural)
        return kPeriodFormats[style];
    if (unit == kUnitMonth && natural)
        return kMonthlyFormats[style];
    if ((unit >= kUnitYear && unit <= kUnitTenDay) || (unit >= kUnitFortnight && unit <= kUnitDay))
        return (dayFirst ? kDayFirstFormats : kDayFormats)[style];
    if (unit == kUnitHour || unit == kUnitMinute)
        return (dayFirst ? kMinuteDayFirstFormats : kMinuteFormats)[style];
    if (unit == kUnitSecond || unit == kUnitMillisecond)
        return (dayFirst ? kSecondDayFirstFormats : kSecondFormats)[style];
    if (unit == kUnitUndated)
        return kUndatedFormats[style];
    return "";
}
