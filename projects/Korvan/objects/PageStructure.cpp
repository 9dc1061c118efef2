#include "PageStructure.h"

#include <string>

#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "FrequencyUnit.h"
#include "Workfile.h"

namespace {

// Moment order of two values of one calendar (raw integers by count).
int64_t Moment(const DateTimeVal& v)
{
    return v.IsRaw() ? v.RawValue() : int64_t{v.day} * DateTimeVal::kMsPerDay + v.TimeOrMidnight();
}

// The undated integer calendar numbered from 1.
Calendar UndatedCalendar()
{
    basedate axis;
    axis.SetUndated(1);
    return axis.calendar;
}

} // namespace

// ---- construction ----

WFStructure::WFStructure(workfile& owner) : page(&owner)
{
    const basedate* axis = owner.BaseDates();
    SetFromAxis(axis ? *axis : basedate(), owner.ObsCount());
    changeStamp.Touch();
}

WFStructure::WFStructure(workfile* owner, const basedate& axis, int count) : page(owner)
{
    SetFromAxis(axis, count);
    changeStamp.Touch();
}

WFStructure::WFStructure(const WFStructure& other)
    : object(), page(other.page), calendar(other.calendar), firstDate(other.firstDate),
      commonStart(other.commonStart), commonEnd(other.commonEnd), lastDate(other.lastDate),
      obsCount(other.obsCount), unstructured(other.unstructured)
{
    changeStamp.Touch();
}

WFStructure::~WFStructure() = default;

void WFStructure::SetFromAxis(const basedate& axis, int count)
{
    calendar = Calendar::FromBaseDate(axis);
    obsCount = count < 0 ? 0 : count;
    firstDate = commonStart = calendar.ObsToDate(0, false);
    lastDate = commonEnd = calendar.ObsToDate(obsCount - 1, true);
}

// ---- what kind of page ----

StructureKind WFStructure::Kind() const
{
    if (HasIndex()) {
        if (index->idCount > 1)
            return StructureKind::Panel;
        return dateIndexed ? StructureKind::Irregular : StructureKind::Indexed;
    }
    if (calendar.unit != kUnitUndated)
        return StructureKind::Regular;
    return IsUndatedFromOne() ? StructureKind::Unstructured : StructureKind::IntegerDated;
}

bool WFStructure::IsDated() const { return HasIndex() ? dateIndexed != 0 : calendar.IsDated(); }

int WFStructure::FrequencyCode() const
{
    if (page)
        if (const basedate* axis = page->BaseDates())
            return axis->freq;
    DayTimeSpan span;
    return calendar.Validate(&span);
}

int WFStructure::CrossSectionCount() const { return HasIndex() ? index->crossCount : 1; }

int WFStructure::IsUndatedFromOne() const
{
    if (FrequencyCode() != kFreqUndated || !unstructured)
        return 0;
    return firstDate.IsRaw() && firstDate.RawValue() == 1 ? 1 : 0;
}

bool WFStructure::IsValidLag(int obs, int lag) const
{
    const int64_t at = int64_t{obs} + lag;
    if (obs < 0 || obs >= obsCount || at < 0 || at >= obsCount)
        return false;
    return !HasIndex() || index->SameCrossSection(obs, lag) != 0;
}

// ---- observations and dates ----

DateTimeVal WFStructure::DateOfObs(int obs, bool periodEnd) const
{
    if (!HasIndex() || !dateIndexed)
        return calendar.ObsToDate(obs, periodEnd);
    if (obs >= 0 && obs < obsCount) {
        const DateTimeVal value = index->IdDate(obs);
        return value.IsNA() ? value : calendar.AlignDate(value, false, periodEnd, nullptr);
    }
    // Outside the page: whole calendar periods from the bounding dates.
    const bool before = obs < 0;
    const DateTimeVal& bound = before ? firstDate : lastDate;
    const int32_t base = calendar.DateToObs(bound, false, nullptr);
    if (base == kNoObservation)
        return DateTimeVal::NA();
    const int64_t target = int64_t{base} + (before ? obs : int64_t{obs} - obsCount + 1);
    if (target < INT32_MIN + 1 || target > INT32_MAX)
        return DateTimeVal::NA();
    return calendar.ObsToDate(static_cast<int32_t>(target), periodEnd);
}

int WFStructure::ObsForDate(const DateTimeVal& date) const
{
    if (!HasIndex() || !dateIndexed) {
        const int32_t obs = calendar.DateToObs(date, false, nullptr);
        return obs;
    }
    if (obsCount <= 0)
        return 0;
    const int64_t key = Moment(date);
    // Last observation whose period start is on or before the date.
    int lo = 0, hi = obsCount - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const DateTimeVal at = DateOfObs(mid, false);
        if (!at.IsNA() && Moment(at) <= key) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

int WFStructure::FirstObsNotBefore(const DateTimeVal& date) const
{
    const int64_t key = Moment(date);
    int lo = 0, hi = obsCount;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const DateTimeVal at = DateOfObs(mid, false);
        if (!at.IsNA() && Moment(at) < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int WFStructure::IsRegularDateSeries() const
{
    if (!index || index->idCount != 1 || index->dateSlot != 0 || ErrorCode() != 0 || obsCount <= 0)
        return 0;
    const int32_t p0 = calendar.DateToObs(index->IdDate(0), false, nullptr);
    const int32_t p1 = calendar.DateToObs(index->IdDate(obsCount - 1), false, nullptr);
    if (p0 == kNoObservation || p1 == kNoObservation)
        return 0;
    return int64_t{p1} - p0 + 1 == obsCount ? 1 : 0;
}

void WFStructure::PageAxis(basedate& axis) const
{
    if (calendar.unit == kUnitUndated && HasIndex()) {
        axis.SetUndated(1);
        return;
    }
    axis.SetCalendar(calendar);
    DayTimeSpan span;
    const int code = calendar.Validate(&span);
    if (code != kNoFrequencyCode)
        axis.freq = code;
}

// ---- cross-sections ----

int WFStructure::CrossSectionRange(int k, int& first, int& last) const
{
    first = 0;
    last = obsCount - 1;
    if (k == -1)
        return 1;
    if (k < 0 || k >= CrossSectionCount())
        return 0;
    if (HasIndex()) {
        first = k == 0 ? 0 : index->crossEnds[static_cast<size_t>(k) - 1] + 1;
        last = index->crossEnds[static_cast<size_t>(k)];
    }
    return 1;
}

// ---- changes ----

int WFStructure::ResetToPage()
{
    if (!page)
        return ResetTo(basedate(), obsCount);
    const basedate* axis = page->BaseDates();
    return ResetTo(axis ? *axis : basedate(), page->ObsCount());
}

int WFStructure::ResetTo(const basedate& axis, int count)
{
    SetFromAxis(axis, count);
    changeStamp.Touch();
    return 1;
}

bool WFStructure::BuildIndexFromList(IdentifierColumn* const* list, int count, bool dated,
                                     const Calendar* dateCalendar)
{
    index.reset();
    indexed = dateIndexed = 0;
    if (ErrorCode() != 0)
        return false;
    if (dated && (!dateCalendar || !dateCalendar->IsDated())) {
        SetErrorText(kErrInternal, "", "date identifier without a frequency");
        return false;
    }
    index = std::make_unique<WFIrregular>(this, page ? page->ObsCount() : obsCount);
    obsCount = index->obsCount;
    if (!index->SetIdentifierList(list, count, dated ? 0 : -1)) {
        index.reset();
        return false;
    }
    dateIndexed = dated ? 1 : 0;
    indexed = 1;

    if (dated) {
        // Period 0 of the page's calendar holds the earliest date (ties by
        // the time of day).
        calendar = *dateCalendar;
        DateTimeVal earliest = DateTimeVal::NA();
        for (int i = 0; i < obsCount; ++i) {
            const DateTimeVal d = index->IdDate(i);
            if (d.IsDate() && (earliest.IsNA() || Moment(d) < Moment(earliest)))
                earliest = d;
        }
        const int32_t p = earliest.IsNA() ? kNoObservation : calendar.DateToObs(earliest, false, nullptr);
        if (p != kNoObservation)
            calendar.offset += p;
    } else {
        calendar = UndatedCalendar();
    }

    if (!index->BuildCellMap(calendar)) {
        index.reset();
        indexed = dateIndexed = 0;
        return false;
    }
    index->CheckRegularCrossSections(calendar);
    unstructured = 0;
    ComputeDateBounds();
    return true;
}

void WFStructure::ComputeDateBounds()
{
    if (!HasIndex() || !dateIndexed) {
        firstDate = commonStart = DateTimeVal::Raw(1);
        lastDate = commonEnd = DateTimeVal::Raw(obsCount);
        return;
    }
    // Bounds over the cross-sections' first and last dates; missing dates
    // take no part.
    DateTimeVal earliestFirst, latestFirst, earliestLast, latestLast;
    auto lower = [](DateTimeVal& bound, const DateTimeVal& d) {
        if (!d.IsNA() && (bound.IsNA() || Moment(d) < Moment(bound)))
            bound = d;
    };
    auto upper = [](DateTimeVal& bound, const DateTimeVal& d) {
        if (!d.IsNA() && (bound.IsNA() || Moment(d) > Moment(bound)))
            bound = d;
    };
    for (int i = 0; i < obsCount; ++i) {
        const bool starts = i == 0 || !index->SameCrossSection(i, -1);
        const bool ends = i == obsCount - 1 || !index->SameCrossSection(i, 1);
        if (!starts && !ends)
            continue;
        const DateTimeVal d = index->IdDate(i);
        if (starts) {
            lower(earliestFirst, d);
            upper(latestFirst, d);
        }
        if (ends) {
            lower(earliestLast, d);
            upper(latestLast, d);
        }
    }
    firstDate = calendar.AlignDate(earliestFirst, false, false, nullptr);
    commonStart = calendar.AlignDate(latestFirst, false, false, nullptr);
    commonEnd = calendar.AlignDate(earliestLast, false, true, nullptr);
    lastDate = calendar.AlignDate(latestLast, false, true, nullptr);
}
