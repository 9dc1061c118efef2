#include "BaseDate.h"

#include <cmath>
#include <string>

#include "DateFormat.h"
#include "DateParser.h"
#include "FrequencyCodes.h"
#include "FrequencyUnit.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

// Start alignment of axes: observation 0 is the period that holds the
// start date; years, half-years and quarters are counted from January,
// weeks and fortnights from the start's own weekday.
constexpr int kAxisAlignment = 3;

} // namespace

int DateFlagsForSetting(bool dayFirst)
{
    return kDateDayNumber | (dayFirst ? kDateDayFirst | kDateDayFirstLongYear : kDateMonthFirst | kDateMonthFirstLongYear);
}

basedate::basedate() { SetUndated(1); }

void basedate::DateOfObs(DateTimeVal& date, int obs, bool periodEnd) const
{
    date = calendar.ObsToDate(obs, periodEnd);
}

void basedate::DateOfObs(DateTimeVal& date, int obs) const { date = calendar.ObsToDate(obs, false); }

void basedate::SetUndated(int firstNumber)
{
    freq = kFreqUndated;
    calendar = Calendar{};
    calendar.Set(kUnitUndated, 1, nullptr, DateTimeVal::Raw(firstNumber < 0 ? 0 : firstNumber), kAxisAlignment,
                 false);
}

void basedate::SetCalendar(const Calendar& record)
{
    calendar = record;
    freq = FrequencyCode(record.unit, record.multiple);
}

bool basedate::SetFromText(int code, const char* startText, const DayTimeSpan* span)
{
    int unit = 0, multiple = 1;
    if (!SplitFrequencyCode(code, unit, multiple)) {
        freq = kNoFrequencyCode;
        calendar = Calendar{};
        return false;
    }
    const bool dayFirst = CurrentDateTextSettings().dayFirst;
    if (!calendar.SetFromText(unit, multiple, span, startText, kAxisAlignment, false, DateFlagsForSetting(dayFirst)) &&
        startText) {
        freq = kNoFrequencyCode;
        calendar = Calendar{};
        return false;
    }
    freq = code;
    return true;
}

bool basedate::SetCalendarFrom(int unit, int multiple, const DateTimeVal& start, const DayTimeSpan* span)
{
    Calendar made;
    if (!made.Set(unit, multiple, span, start, kAxisAlignment, false)) {
        freq = kNoFrequencyCode;
        calendar = Calendar{};
        return false;
    }
    SetCalendar(made);
    return freq != kNoFrequencyCode;
}

void basedate::ShiftedCopy(basedate& out, int n) const
{
    out.freq = freq;
    out.calendar = calendar;
    out.calendar.offset += n;
}

vstring& basedate::ObsText(int obs, int style, bool periodEnd, bool dayFirst, bool frequencyLetters) const
{
    if (IsUndated()) {
        DateTimeVal first;
        DateOfObs(first, 0);
        vstring& out = NextRingString();
        out = first.IsRaw() ? std::to_string(first.RawValue() + obs).c_str() : "";
        return out;
    }
    DateTimeVal date;
    DateOfObs(date, obs, periodEnd);
    return CalendarFormatDateToRing(calendar, date, style, dayFirst, frequencyLetters);
}

bool basedate::DateFromParts(DateTimeVal& date, const DateParts& parts) const
{
    date = DateTimeVal::NA();
    int day = -1;
    switch (freq) {
    case kFreqUndated:
        date = DateTimeVal::Raw(parts.a);
        break;
    case kFreqWeekly:
    case kFreqDaily5:
    case kFreqDaily7:
        if (YmdToDay(parts.a, parts.b, parts.c, false, day))
            date = DateTimeVal::Date(day, 0);
        break;
    case kFreqAnnual:
        if (YmdToDay(parts.a, 1, 1, false, day))
            date = DateTimeVal::Date(day, 0);
        break;
    case kFreqSemiAnnual:
    case kFreqQuarterly:
    case kFreqMonthly:
        if (parts.b < 1 || !DateFromPeriod(date, calendar.unit, parts.a, parts.b))
            date = DateTimeVal::NA();
        break;
    default:
        break;
    }
    return !date.IsNA();
}

bool basedate::SetStartParts(int a, int b, int c)
{
    DateTimeVal date;
    if (!DateFromParts(date, DateParts{a, b, c})) {
        calendar.start = DateTimeVal::NA();
        calendar.offset = 0;
        calendar.explicitStart = true;
        return false;
    }
    DayTimeSpan span;
    const bool restricted = calendar.HasRestriction() && calendar.DaySpan(span, false);
    Calendar made;
    if (!made.Set(calendar.unit, calendar.multiple, restricted ? &span : nullptr, date, kAxisAlignment, false))
        return false;
    made.explicitStart = true;
    calendar = made;
    return true;
}

double basedate::DaysFromStart(const DateParts& parts) const
{
    DateTimeVal date, first;
    DateFromParts(date, parts);
    DateOfObs(first, 0);
    if (!date.IsDate() || !first.IsDate())
        return dNA;
    return std::floor(date.AsDayNumber()) - std::floor(first.AsDayNumber());
}

double basedate::PeriodsPerYearReal() const
{
    switch (freq) {
    case kFreqAnnual:
    case kFreqUndated:
        return 1.0;
    case kFreqSemiAnnual:
        return 2.0;
    case kFreqQuarterly:
        return 4.0;
    case kFreqMonthly:
        return 12.0;
    default:
        return calendar.PeriodsPer(kUnitYear, 1);
    }
}

Calendar Calendar::FromBaseDate(const basedate& base) { return base.calendar; }
