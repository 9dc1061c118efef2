#include "PageCalendar.h"

#include <memory>
#include <mutex>

#include "AxisDateParsing.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "IntVector.h"
#include "ObservationCalendar.h"
#include "PageStructure.h"
#include "Sample.h"
#include "TextHelpers.h"
#include "WeekdayRanges.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

const char* OrNull(const char* text) { return HasNonBlankText(text) ? text : nullptr; }

// A sample builds its list of included observations on first request;
// evaluators on several threads may ask at once.
std::mutex& SampleIndexLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

DateTimeVal PageCalendar::DateOfObs(int obs, bool periodEnd) const
{
    const WFStructure* s = m_page ? m_page->Structure() : nullptr;
    return s ? s->DateOfObs(obs, periodEnd) : DateTimeVal::NA();
}

const Calendar* PageCalendar::DateCalendar() const
{
    const WFStructure* s = m_page ? m_page->Structure() : nullptr;
    return s ? &s->calendar : nullptr;
}

int32_t PageCalendar::CalendarObs(int obs) const
{
    const WFStructure* s = m_page ? m_page->Structure() : nullptr;
    if (!s)
        return kNoObservation;
    if (!s->HasIndex() || !s->dateIndexed)
        return obs;
    const DateTimeVal date = s->DateOfObs(obs, false);
    return date.IsNA() ? kNoObservation : s->calendar.DateToObs(date, false, nullptr);
}

int PageCalendar::SeasonOf(int obs) const
{
    const Calendar* calendar = DateCalendar();
    const DateTimeVal date = DateOfObs(obs, false);
    int year = -1;
    int period = -1;
    if (!calendar || date.IsNA() || !calendar->YearAndPeriod(date, year, period, false))
        return -1;
    return period;
}

double PageCalendar::PeriodNumber(int obs) const
{
    const Calendar* calendar = DateCalendar();
    const DateTimeVal date = DateOfObs(obs, false);
    if (!calendar || date.IsNA())
        return dNA;
    const int32_t at = calendar->DateToObs(date, false, nullptr);
    return at == kNoObservation ? dNA : static_cast<double>(at);
}

double PageCalendar::DayCount(int obs, const char* weekdays) const
{
    int first = 1;
    int last = 7;
    if (HasNonBlankText(weekdays) && !ReadWeekdayRangeOrReport(first, last, weekdays))
        return dNA;
    const Calendar* calendar = DateCalendar();
    const int32_t at = CalendarObs(obs);
    if (!calendar || at == kNoObservation)
        return dNA;
    return calendar->KeptDaysInObs(at, first, last);
}

double PageCalendar::IsPeriod(int obs, const char* text) const
{
    const Calendar* calendar = DateCalendar();
    DateTimeVal date;
    if (!calendar || !ParseDateOnAxis(*calendar, date, text ? text : "", CurrentDateTextSettings().dayFirst, false))
        return 0.0;
    const int32_t at = CalendarObs(obs);
    return at != kNoObservation && calendar->DateToObs(date, false, nullptr) == at ? 1.0 : 0.0;
}

double PageCalendar::Measure(PeriodMeasure kind, int obs, const char* text, const char* option) const
{
    const WFStructure* s = m_page ? m_page->Structure() : nullptr;
    if (!s)
        return dNA;
    const char* filter = OrNull(option);
    switch (kind) {
    case PeriodMeasure::After:
        return s->ShareAfter(obs, text, filter);
    case PeriodMeasure::Before:
        return s->ShareBefore(obs, text, filter);
    case PeriodMeasure::During:
        return s->ShareBetween(obs, text, filter);
    case PeriodMeasure::Event:
        return s->ShareOfRange(obs, text, filter);
    case PeriodMeasure::Holiday:
        return s->HolidayShare(obs, text, filter);
    }
    return dNA;
}

double PageCalendar::ObservationOfDate(const char* text) const
{
    const basedate* axis = m_page ? m_page->BaseDates() : nullptr;
    if (!axis)
        return dNA;
    vstring date(text ? text : "");
    date.StripQuotes();
    const int obs = ParseObsOnAxis(*axis, date.optr(), true, CurrentDateTextSettings().dayFirst);
    if (ErrorCode() != 0 || obs == kNoObservation)
        return dNA;
    return obs + 1.0;
}

vstring PageCalendar::ObservationText(int obs) const
{
    const basedate* axis = m_page ? m_page->BaseDates() : nullptr;
    if (!axis)
        return vstring();
    const DateTextSettings settings = CurrentDateTextSettings();
    return vstring(axis->ObsText(obs, 0, false, settings.dayFirst, settings.frequencyLetters));
}

double PageCalendar::SampleSize() const
{
    const auto* current = m_page ? dynamic_cast<const sample*>(m_page->SampleObject()) : nullptr;
    return current ? static_cast<double>(current->included) : dNA;
}

int PageCalendar::SampleObservation(int i) const
{
    auto* current = m_page ? dynamic_cast<sample*>(m_page->SampleObject()) : nullptr;
    if (!current || i < 0 || i >= current->included)
        return -1;
    std::shared_ptr<IntVector> list;
    {
        std::lock_guard<std::mutex> hold(SampleIndexLock());
        list = current->ObsIndex();
    }
    return list && i < list->Length() ? (*list)[i] : -1;
}
