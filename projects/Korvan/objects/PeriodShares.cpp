// The period shares of a page's observations: how much of an observation's
// period lies after or before a date, inside a range of dates, on given
// weekdays or on a holiday. They are the work behind the page functions of
// the expression language; each answers NA with the error record set when
// its text does not read.
//
// A period runs from its start up to the start of the next period. With a
// weekday/time filter on a calendar that keeps only part of the week or
// day, lengths count only the filter's weekdays and hours.

#include <cstring>

#include "AxisDateParsing.h"
#include "CalendarOverlap.h"
#include "DateFormat.h"
#include "DateRules.h"
#include "ErrorState.h"
#include "FrequencyText.h"
#include "FrequencyUnit.h"
#include "PageStructure.h"
#include "TextHelpers.h"
#include "WeekdayRanges.h"
#include "command.h"
#include "krvcommon.h"

int32_t WFStructure::CalendarObs(int obs) const
{
    if (!HasIndex() || !dateIndexed)
        return obs;
    if (obs < 0)
        return obs;
    if (obs < obsCount)
        return calendar.DateToObs(index->IdDate(obs), false, nullptr);
    const int32_t last = calendar.DateToObs(index->IdDate(obsCount - 1), false, nullptr);
    return last == kNoObservation ? kNoObservation : static_cast<int32_t>(last + (obs - (obsCount - 1)));
}

bool WFStructure::ParseShareDate(DateTimeVal& date, const char* text, bool periodEnd) const
{
    return ParseDateOnAxis(calendar, date, text, CurrentDateTextSettings().dayFirst, periodEnd);
}

bool WFStructure::ParseFilter(DayTimeSpan& span, const char* text) const
{
    span = DayTimeSpan{};
    if (ReadDaySpan(span, text, static_cast<int>(std::strlen(text)), nullptr))
        return true;
    SetErrorText(kErrBadWeekdayTimeFilter, "", text);
    return false;
}

double WFStructure::Share(int obs, const DateTimeVal& from, const DateTimeVal& to, bool rangeInPeriod,
                          const char* filterText) const
{
    DayTimeSpan filter;
    const bool filtered = HasNonBlankText(filterText);
    if (filtered && !ParseFilter(filter, filterText))
        return dNA;
    const int32_t at = CalendarObs(obs);
    if (at == kNoObservation)
        return dNA;
    DateTimeVal start, end;
    calendar.ObsRange(at, false, start, end);
    const DayTimeSpan* span = filtered && calendar.HasRestriction() ? &filter : nullptr;
    const DateTimeVal& rangeStart = from.IsNA() ? start : from;
    const DateTimeVal& rangeEnd = to.IsNA() ? end : to;
    return rangeInPeriod ? CoveredFraction(start, end, rangeStart, rangeEnd, span)
                         : CoveredFraction(rangeStart, rangeEnd, start, end, span);
}

double WFStructure::ShareAfter(int obs, const char* dateText, const char* filterText) const
{
    DateTimeVal date;
    if (!ParseShareDate(date, dateText, false))
        return dNA;
    return Share(obs, date, DateTimeVal::NA(), false, filterText);
}

double WFStructure::ShareBefore(int obs, const char* dateText, const char* filterText) const
{
    DateTimeVal date;
    if (!ParseShareDate(date, dateText, false))
        return dNA;
    return Share(obs, DateTimeVal::NA(), date, false, filterText);
}

double WFStructure::RangeShare(int obs, const char* rangeText, const char* filterText, bool fullDates,
                               bool rangeInPeriod) const
{
    command words(rangeText ? rangeText : "");
    vstring startText = fullDates ? words.word_date_full(0) : words.word(0);
    vstring endText = fullDates ? words.word_date_full(0) : words.word(0);
    if (endText.len() == 0)
        endText = startText;
    DateTimeVal from, to;
    if (!ParseShareDate(from, startText, false) || !ParseShareDate(to, endText, true))
        return dNA;
    // The end of the named period becomes an exclusive end.
    if (to.IsDate())
        DateAdd(to, kUnitRawMs, 1, false);
    return Share(obs, from, to, rangeInPeriod, filterText);
}

double WFStructure::ShareBetween(int obs, const char* rangeText, const char* filterText) const
{
    return RangeShare(obs, rangeText, filterText, true, false);
}

double WFStructure::ShareOfRange(int obs, const char* rangeText, const char* filterText) const
{
    return RangeShare(obs, rangeText, filterText, false, true);
}

double WFStructure::WeekdayShare(int obs, const char* rangeText) const
{
    int first = 1, last = 7;
    if (HasNonBlankText(rangeText) && !ReadWeekdayRangeOrReport(first, last, rangeText))
        return dNA;
    const int32_t at = CalendarObs(obs);
    if (at == kNoObservation)
        return dNA;
    const double all = calendar.KeptDaysInObs(at, 1, 7);
    const double kept = calendar.KeptDaysInObs(at, first, last);
    if (ISNA(all) || ISNA(kept) || all <= 0)
        return dNA;
    return kept / all;
}

double WFStructure::HolidayShare(int obs, const char* holidayText, const char* filterText) const
{
    const char* text = holidayText ? holidayText : "";
    double share = dNA;
    const int32_t at = CalendarObs(obs);
    int year = 0, dayOfYear = 0;
    const DateTimeVal start = at == kNoObservation ? DateTimeVal::NA() : calendar.ObsToDate(at, false);
    DateTimeVal from, to;
    if (calendar.IsDated() && start.IsDate() && DayToYearDay(start.day, year, dayOfYear) &&
        ParseDateRuleRange(from, to, year, text, -1, nullptr)) {
        // The holiday runs from the start of its first day to the start of
        // the day after its last.
        to.ms = 0;
        DateAdd(to, kUnitDay, 1, false);
        share = Share(obs, from, to, false, filterText);
    }
    if (ISNA(share) && ErrorCode() == 0)
        SetErrorText(kErrBadHolidayText, "", text);
    return share;
}
