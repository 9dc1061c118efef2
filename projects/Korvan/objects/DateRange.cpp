#include "DateRange.h"

#include <cstdlib>
#include <cstring>

#include "AxisDateParsing.h"
#include "DateFormat.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "ThreadState.h"

namespace {

constexpr int kObsTextRoom = 30;

// Order of two values of one calendar: dates by moment, raw values by count.
int64_t OrderKey(const DateTimeVal& v)
{
    return v.IsRaw() ? v.RawValue() : int64_t{v.day} * DateTimeVal::kMsPerDay + v.TimeOrMidnight();
}

// Reads the offset after a keyword; a text of fewer than two characters is
// no offset (0). False for a text that is no plain integer.
bool ReadKeywordOffset(const char* rest, int& offset)
{
    offset = 0;
    if (std::strlen(rest) < 2)
        return true;
    vstring text(rest);
    if (!text.isInteger())
        return false;
    offset = static_cast<int>(std::strtol(text.optr(), nullptr, 10));
    return true;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

} // namespace

vsample::vsample(int n) { SetFullRange(n); }

vsample::vsample(const Calendar& record, const DateTimeVal& start, const DateTimeVal& end)
{
    DayTimeSpan span;
    record.DaySpan(span, false);
    const DateTimeVal from = record.AlignDate(start, false, false, nullptr);
    if (!SetCalendarFrom(record.unit, record.multiple, from, span.IsFull() ? nullptr : &span))
        return;
    bool between = false;
    const int32_t obs = calendar.DateToObs(end, false, &between);
    SetFullRange(obs == kNoObservation ? 0 : obs + (between ? 0 : 1));
}

vsample::vsample(int code, const vsample& other)
{
    int unit = 0, multiple = 1;
    DateTimeVal from, after;
    other.DateOfObs(from, other.first);
    other.DateOfObs(after, other.last + 1);
    if (!SplitFrequencyCode(code, unit, multiple) || !SetCalendarFrom(unit, multiple, from, nullptr))
        return;
    const int32_t obs = calendar.DateToObs(after, false, nullptr);
    SetFullRange(obs == kNoObservation || obs < 0 ? 0 : obs);
}

void vsample::SetFullRange(int count)
{
    first = 0;
    gaps = 0;
    obsCount = included = count;
    last = count - 1;
}

void vsample::Assign(const vsample& other)
{
    freq = other.freq;
    if (other.freq != kNoFrequencyCode)
        calendar = other.calendar;
    first = other.first;
    last = other.last;
    obsCount = other.obsCount;
    gaps = other.gaps;
    included = other.included;
}

int vsample::SetRangeFrom(int code, const DateTimeVal& start, const DateTimeVal& end, const DayTimeSpan* span)
{
    int unit = 0, multiple = 1;
    if (!SplitFrequencyCode(code, unit, multiple) || !SetCalendarFrom(unit, multiple, start, span)) {
        SetFullRange(0);
        return 0;
    }
    bool between = false;
    const int32_t obs = calendar.DateToObs(end, false, &between);
    SetFullRange(obs == kNoObservation ? 0 : obs + (between ? 0 : 1));
    return obsCount;
}

// ---- the virtual operations of a plain range ----

int vsample::IsIncluded(int) const { return 1; }

const unsigned char* vsample::InclusionByte(int) const
{
    static const unsigned char kIncluded = 1;
    return &kIncluded;
}

int vsample::InRange(int obs, int offset) const
{
    const int64_t at = int64_t{obs} + offset;
    return at >= 0 && at < obsCount ? 1 : 0;
}

int vsample::IsSample() const { return 0; }

vsample* vsample::CopyRange(int index, bool allCrossSections) const
{
    if (index < 0)
        return new vsample(*this);
    return SimplifyRange(MakeSubSample(index, allCrossSections));
}

vsample* vsample::MakeSubSample(int, bool) const
{
    auto* sub = new vsample();
    ShiftedCopy(*sub, first);
    sub->SetFullRange(last >= first ? last - first + 1 : 0);
    return sub;
}

vsample* vsample::CrossSectionSample(int) const { return new vsample(*this); }

int vsample::GetRange(int, int& outFirst, int& outLast) const
{
    outFirst = first;
    outLast = last;
    return 1;
}

int vsample::SetCount(int n)
{
    obsCount = included = n;
    last = n - 1;
    return last;
}

int vsample::ParseObsKeyword(vstring& text, bool dayFirst, bool start)
{
    if (ErrorCode() != 0)
        return 0;
    text.StripQuotes();
    text.upr();
    const char* t = text.optr();
    const bool isFirst = StartsWith(t, "@FIRST");
    if (isFirst || StartsWith(t, "@LAST")) {
        const char* keyword = isFirst ? (StartsWith(t, "@FIRSTALL") ? "@FIRSTALL" : "@FIRST")
                                      : (StartsWith(t, "@LASTALL") ? "@LASTALL" : "@LAST");
        const int base = isFirst ? 0 : obsCount - 1;
        int offset = 0;
        if (!ReadKeywordOffset(t + std::strlen(keyword), offset)) {
            SetErrorText(kErrIllegalDate, "", text);
            return base;
        }
        const int obs = base + offset;
        const DateTextSettings settings = CurrentDateTextSettings();
        text = ObsText(obs, 0, false, settings.dayFirst, settings.frequencyLetters);
        return obs;
    }
    DateTimeVal date;
    if (!ParseDateSnapped(calendar, date, text, start, dayFirst))
        return 0;
    const int32_t obs = calendar.DateToObs(date, false, nullptr);
    if (obs == kNoObservation) {
        SetErrorText(kErrIllegalDate, "", text);
        return 0;
    }
    return obs;
}

int vsample::IsPlainFullRange() const { return 0; }

// ---- range operations ----

int vsample::Covers(const vsample& other) const
{
    if (included < other.included || calendar.unit == kUnitNone || other.calendar.unit == kUnitNone ||
        calendar.Compare(other.calendar) != 0)
        return 0;
    DateTimeVal mine, theirs;
    if (last != -1) {
        DateOfObs(mine, last);
        other.DateOfObs(theirs, other.last);
        if (mine.IsNA() || theirs.IsNA() || OrderKey(mine) < OrderKey(theirs))
            return 0;
    }
    DateOfObs(mine, first);
    other.DateOfObs(theirs, other.first);
    return !mine.IsNA() && !theirs.IsNA() && OrderKey(theirs) >= OrderKey(mine) ? 1 : 0;
}

int vsample::CalendarClass() const
{
    if (freq == kFreqAnnual || freq == kFreqUndated)
        return 0;
    return freq >= kFreqSemiAnnual && freq <= kFreqMonthly ? 1 : 2;
}

void vsample::DateParts(int obs, int out[3]) const
{
    if (ErrorCode() != 0)
        return;
    DateTimeVal date;
    DateOfObs(date, obs);
    if (date.IsNA())
        return;
    if (IsUndated()) {
        out[0] = static_cast<int>(date.RawValue());
    } else if (CalendarClass() == 2) {
        DayToYmd(date.day, out[0], out[1], out[2]);
    } else {
        calendar.YearAndPeriod(date, out[0], out[1], false);
    }
}

vstring& vsample::ObsTextFormatted(int obs, const char* format, bool periodEnd) const
{
    DateTimeVal date;
    DateOfObs(date, obs, periodEnd);
    char buffer[kObsTextRoom + 1];
    int written = 0;
    vstring& out = NextRingString();
    out = "";
    if (FormatDateTime(date.day, date.ms, format ? format : "", buffer, kObsTextRoom, &written, &calendar,
                       CurrentDateTextSettings().frequencyLetters))
        out = vstring(buffer, written);
    return out;
}

int AnyIncludedInRange(const vsample& range, int index)
{
    int from = 0, to = -1;
    range.GetRange(index, from, to);
    for (int obs = from; obs <= to; ++obs)
        if (range.IsIncluded(obs))
            return 1;
    return 0;
}

vsample* SimplifyRange(vsample* range)
{
    if (!range || !range->IsPlainFullRange())
        return range;
    auto* plain = new vsample(*range);
    delete range;
    return plain;
}
