// Date opcodes that work on date numbers and texts alone: the clock, date
// texts read and written, date parts, dates made from numbers, date
// arithmetic by units, the start and end of periods, and time zones. A
// date number counts days from 0001-01-01 plus the elapsed fraction of the
// day; the missing date is NA. Texts are read and written by the date
// library with the program's day-first setting. A unit or format text the
// library does not know raises error 1083 with the text in single quotes,
// and the result is NA.

#include <cmath>
#include <mutex>

#include "DateEncodings.h"
#include "DateFormat.h"
#include "DateFormatReader.h"
#include "DateParser.h"
#include "FrequencyUnit.h"
#include "ListTests.h"
#include "ObservationCalendar.h"
#include "OpcodeHandlers.h"
#include "Opcodes.h"
#include "TimeZones.h"

namespace {

// The clock: encoding 42 reads the current local date and time.
constexpr int kEncodingNow = 42;
// DateEncodingFromFormat's answer for a format that fits no encoding.
constexpr int kEncodingUnknown = 43;
// Free-form date reading, month or day first.
constexpr int kReadMonthFirst = kDateDayNumber | kDateMonthFirstLongYear | kDateMonthFirst;
constexpr int kReadDayFirst = kDateDayNumber | kDateDayFirstLongYear | kDateDayFirst;
// A time that occurs twice at the autumn change is read as daylight time.
constexpr int kAmbiguousAsDaylight = 1;

double DayNumber(const DateTimeVal& value) { return DateTimeToDayNumber(value); }

DateTimeVal Now()
{
    DateTimeVal now;
    DateTimeFromEncoded(now, kEncodingNow, 0, 0, 0, false);
    return now;
}

bool FrequencyLetters() { return CurrentDateTextSettings().frequencyLetters; }

// The unit a text names, or 0 after error 1083.
int UnitOf(const vstring& text)
{
    const int unit = FrequencyFromName(text.optr(), text.len());
    if (unit == 0)
        ReportBadDateFormat(text.optr());
    return unit;
}

// A period count: its integer part when it is at least 1, else 0.
int PeriodCount(double x)
{
    if (ISNA(x) || x < 1.0)
        return 0;
    return static_cast<int>(std::fmin(std::trunc(x), 2147483647.0));
}

// ---- the clock and texts ----

void NowNumber(EvalFrame& f, int) { f.Push(DayNumber(Now())); }

void StrNow(EvalFrame& f, int)
{
    vstring& format = f.TopText();
    format.swap(FormatDateTimeToRing(Now(), format.optr(), nullptr, FrequencyLetters()));
}

void DateStr(EvalFrame& f, int)
{
    const DateTimeVal value = DateTimeFromDouble(f.Pop());
    f.PushNewText() = FormatDateTimeToRing(value, nullptr, nullptr, FrequencyLetters());
}

void DateStrWithFormat(EvalFrame& f, int)
{
    vstring& format = f.PopTextKept();
    const DateTimeVal value = DateTimeFromDouble(f.Top());
    format.swap(FormatDateTimeToRing(value, format.optr(), nullptr, FrequencyLetters()));
    f.top->text = &format;
}

void DateVal(EvalFrame& f, int)
{
    const vstring& text = f.TopText();
    const int flags = CurrentDateTextSettings().dayFirst ? kReadDayFirst : kReadMonthFirst;
    int day = -1;
    int ms = -1;
    const bool read = ParseDateTimeText(day, ms, text.optr(), text.len(), nullptr, false, false, nullptr, flags);
    f.TextToNumber(read ? DayNumber(DateTimeVal{day, ms}) : kNaValue);
}

void DateValWithFormat(EvalFrame& f, int)
{
    const vstring& format = f.PopText();
    const vstring& text = f.TopText();
    int day = -1;
    int ms = -1;
    const bool read = ParseDateByFormat(day, ms, format.optr(), text.optr(), text.len(), nullptr, nullptr);
    f.TextToNumber(read ? DayNumber(DateTimeVal{day, ms}) : kNaValue);
}

void DatePartOf(EvalFrame& f, int)
{
    const vstring& part = f.PopText();
    const int value = DatePart(DateTimeFromDouble(f.Top()), part.optr(), nullptr);
    f.Top() = value < 0 ? kNaValue : value;
}

// ---- dates from numbers: @MAKEDATE with one, two or three numbers ----

void MakeDate(EvalFrame& f, int code)
{
    const int count = OpcodeArgumentCount(code) - 1;
    const vstring& format = f.PopText();
    double numbers[3] = {0, 0, 0};
    for (int i = count - 1; i > 0; --i)
        numbers[i] = f.Pop();
    numbers[0] = f.Top();
    const int encoding = DateEncodingFromFormat(format.optr(), count, nullptr);
    DateTimeVal value;
    const bool made = encoding != kEncodingUnknown &&
                      DateTimeFromEncodedDouble(value, encoding, numbers[0], numbers[1], numbers[2]);
    f.Top() = made ? DayNumber(value) : kNaValue;
}

// ---- arithmetic by units ----

// @DATEADD(a, b, unit[, d]) and @DATEDIFF(a, b, unit[, d]): the weekend
// switch is on for the three-argument forms and for d = 0.
void DateArithmetic(EvalFrame& f, int code)
{
    bool weekendSwitch = true;
    if (code == RPN_DATEADD4 || code == RPN_DATEDIFF4)
        weekendSwitch = f.Pop() == 0.0;
    const vstring& unitText = f.PopText();
    const double b = f.Pop();
    const double a = f.Top();
    const int unit = UnitOf(unitText);
    const bool add = code == RPN_DATEADD || code == RPN_DATEADD4;
    double result = kNaValue;
    if (unit != 0 && add) {
        DateTimeVal value = DateTimeFromDouble(a);
        if (!value.IsNA() && !ISNA(b) && DateAddDouble(value, unit, b, weekendSwitch))
            result = DayNumber(value);
    } else if (unit != 0) {
        result = DateTimeDiff(DateTimeFromDouble(a), DateTimeFromDouble(b), unit, weekendSwitch ? 1 : 0);
    }
    f.Top() = result;
}

// @DATEFLOOR, @DATECEIL and @DATENEXT: periods of `count` units counted
// from the start of day 0 (Monday 1 January of year 1), so that multiples
// line up with the calendar (quarters as three months from January, weeks
// from Monday).
void PeriodBoundary(EvalFrame& f, int code)
{
    const bool withCount = code == RPN_DATEFLOOR3 || code == RPN_DATECEIL3 || code == RPN_DATENEXT3;
    const int count = withCount ? PeriodCount(f.Pop()) : 1;
    const vstring& unitText = f.PopText();
    const DateTimeVal value = DateTimeFromDouble(f.Top());
    const int unit = UnitOf(unitText);
    double result = kNaValue;
    Calendar periods;
    if (unit != 0 && count > 0 && value.IsDate() &&
        periods.Set(unit, count, nullptr, DateTimeVal::Date(0, 0), 1, false)) {
        const int32_t obs = periods.DateToObs(value, false, nullptr);
        if (obs != kNoObservation) {
            DateTimeVal boundary;
            if (code == RPN_DATEFLOOR || code == RPN_DATEFLOOR3)
                boundary = periods.ObsToDate(obs, false);
            else if (code == RPN_DATECEIL || code == RPN_DATECEIL3)
                boundary = periods.ObsToDate(obs, true);
            else
                boundary = periods.ObsToDate(obs + 1, false);
            result = DayNumber(boundary);
        }
    }
    f.Top() = result;
}

// ---- time zones ----

// The table of named zones remembers recent look-ups, so conversions
// through a named zone take turns.
std::mutex& ZoneLock()
{
    static std::mutex lock;
    return lock;
}

double LocalToUtc(double x)
{
    DateTimeVal out;
    return GlobalTimeZones().Local().LocalToUtc(out, DateTimeFromDouble(x), kAmbiguousAsDaylight) ? DayNumber(out)
                                                                                                  : kNaValue;
}

double UtcToLocal(double x)
{
    DateTimeVal out;
    return GlobalTimeZones().Local().UtcToLocal(out, DateTimeFromDouble(x), nullptr) ? DayNumber(out) : kNaValue;
}

void Utc(EvalFrame& f, int) { f.Top() = LocalToUtc(f.Top()); }

void LocalTime(EvalFrame& f, int) { f.Top() = UtcToLocal(f.Top()); }

// @UTC(a, zone), @LOCALT(a, zone) and @TZ(a, from, to).
void ZoneConversion(EvalFrame& f, int code)
{
    vstring to;
    if (code == RPN_TZ)
        to = f.PopText();
    const vstring zone = f.PopText();
    const DateTimeVal value = DateTimeFromDouble(f.Top());
    DateTimeVal out;
    bool converted;
    {
        std::lock_guard<std::mutex> hold(ZoneLock());
        TimeZoneTable& table = GlobalTimeZones();
        if (code == RPN_UTC2)
            converted = table.LocalToUtc(out, value, kAmbiguousAsDaylight, zone.optr());
        else if (code == RPN_LOCALT2)
            converted = table.UtcToLocal(out, value, nullptr, zone.optr());
        else
            converted = table.Convert(out, value, kAmbiguousAsDaylight, nullptr, zone.optr(), to.optr());
    }
    f.Top() = converted ? DayNumber(out) : kNaValue;
}

const OpcodeHandler kHandlers[] = {
    {RPN_NOW, NowNumber},
    {RPN_STRNOW, StrNow},
    {RPN_DATESTR, DateStr},
    {RPN_DATESTR2, DateStrWithFormat},
    {RPN_DATEVAL, DateVal},
    {RPN_DATEVAL2, DateValWithFormat},
    {RPN_DATEPART2, DatePartOf},
    {RPN_MAKEDATE, MakeDate},
    {RPN_MAKEDATE3, MakeDate},
    {RPN_MAKEDATE4, MakeDate},
    {RPN_DATEADD, DateArithmetic},
    {RPN_DATEADD4, DateArithmetic},
    {RPN_DATEDIFF, DateArithmetic},
    {RPN_DATEDIFF4, DateArithmetic},
    {RPN_DATEFLOOR, PeriodBoundary},
    {RPN_DATEFLOOR3, PeriodBoundary},
    {RPN_DATECEIL, PeriodBoundary},
    {RPN_DATECEIL3, PeriodBoundary},
    {RPN_DATENEXT, PeriodBoundary},
    {RPN_DATENEXT3, PeriodBoundary},
    {RPN_UTC, Utc},
    {RPN_LOCALT, LocalTime},
    {RPN_UTC2, ZoneConversion},
    {RPN_LOCALT2, ZoneConversion},
    {RPN_TZ, ZoneConversion},
};

} // namespace

std::span<const OpcodeHandler> DateFunctionHandlers() { return kHandlers; }
