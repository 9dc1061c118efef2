// Observation calendars: set-up and alignment of the start, day-span
// restrictions, and the mapping of observation numbers to dates and back.
// Positions are computed in 64 bits; an observation outside the 32-bit
// range, or a date outside the day range, is kNoObservation or NA.
#include "ObservationCalendar.h"

#include <climits>

#include "DateParser.h"
#include "DateRules.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

constexpr int64_t kMsPerDay = DateTimeVal::kMsPerDay;
constexpr int kJanuary1st2001 = 730485;
constexpr int kJanuary1st2000 = 730120;

struct CodeEntry {
    int unit;
    int multiple;
};

// Frequency codes 0..39; the codes do not follow the unit order (15 is
// fortnightly, 16 ten-daily).
constexpr CodeEntry kCodes[] = {
    {1, 20}, {1, 10}, {1, 9},   {1, 8},   {1, 7},   {1, 6},   {1, 5},   {1, 4},   {1, 3},   {1, 2},
    {1, 1},  {2, 1},  {3, 1},   {4, 1},   {5, 1},   {8, 1},   {6, 1},   {9, 1},   {10, 1},  {11, 1},
    {12, 12}, {12, 8}, {12, 6}, {12, 4},  {12, 3},  {12, 2},  {12, 1},  {13, 30}, {13, 20}, {13, 15},
    {13, 10}, {13, 5}, {13, 2}, {13, 1},  {14, 30}, {14, 15}, {14, 10}, {14, 5},  {14, 1},  {17, 1},
};

constexpr const char* kLongNames[] = {
    "",        "Annually", "Semi-annually", "Quarterly", "Monthly",  "Semi-monthly", "Ten-daily", "Sixth-monthly",
    "Fortnightly", "Weekly", "Daily",     "Daily",     "Hourly",   "Minutely",     "Secondly",
};

// First day of a month, or -1.
int MonthStart(int year, int month)
{
    int day = -1;
    YmdToDay(year, month, 1, false, day);
    return day;
}

bool FitsObservation(int64_t n) { return n > INT32_MIN && n <= INT32_MAX; }

// Floor division into a count of kept periods: a remainder at or past the
// kept count lies in the gap and moves to the start of the next block.
int64_t CompressPosition(int64_t n, int32_t kept, int32_t length, bool& between)
{
    int64_t q = FloorDiv(n, length);
    int64_t r = FloorMod(n, length);
    if (r >= kept) {
        between = true;
        ++q;
        r = 0;
    }
    return q * kept + r;
}

} // namespace

// ---- day spans ----

bool DayTimeSpan::IsValid() const
{
    return firstWeekday >= 1 && firstWeekday <= 7 && lastWeekday >= 1 && lastWeekday <= 7 && firstMs >= 0 &&
           firstMs < kMsPerDay && lastMs >= 0 && lastMs < kMsPerDay;
}

int DayTimeSpan::KeptDays() const { return (lastWeekday - firstWeekday + 7) % 7 + 1; }

int64_t DayTimeSpan::KeptMs() const
{
    return lastMs - firstMs + 1 + (lastMs < firstMs ? kMsPerDay : 0);
}

// ---- frequency codes ----

bool SplitFrequencyCode(int code, int& unit, int& multiple)
{
    if (code < 0 || code >= static_cast<int>(sizeof kCodes / sizeof kCodes[0])) {
        unit = kUnitNone;
        multiple = 1;
        return false;
    }
    unit = kCodes[code].unit;
    multiple = kCodes[code].multiple;
    return true;
}

int FrequencyCode(int unit, int multiple)
{
    for (int code = 0; code < static_cast<int>(sizeof kCodes / sizeof kCodes[0]); ++code)
        if (kCodes[code].unit == unit && kCodes[code].multiple == multiple)
            return code;
    return kNoFrequencyCode;
}

vstring& FrequencyName(int unit)
{
    vstring& out = NextRingString();
    out = unit >= 0 && unit <= kUnitSecond ? kLongNames[unit] : "";
    return out;
}

int64_t DivideRounded(int64_t a, int64_t b, bool ceiling)
{
    if (b == 0)
        return 0;
    const int64_t q = FloorDiv(a, b);
    return ceiling && q * b != a ? q + 1 : q;
}

// ---- set-up ----

int Calendar::Validate(DayTimeSpan* span) const
{
    const int code = FrequencyCode(unit, multiple);
    if (HasRestriction() || outerLength != 0) {
        if (!CanCarryRestriction() || !span || !DaySpan(*span, false))
            return kNoFrequencyCode;
    } else if (span) {
        DaySpan(*span, false);
    }
    return code;
}

bool Calendar::CanCarryRestriction() const
{
    return unit >= kUnitDay && unit <= kUnitRawMs && (unit != kUnitDay || multiple == 1);
}

void Calendar::ClearBlocks() { innerCount = innerLength = outerCount = outerLength = 0; }

void Calendar::Clear()
{
    unit = kUnitNone;
    ClearBlocks();
}

bool Calendar::Set(int newUnit, int newMultiple, const DayTimeSpan* span, DateTimeVal date, int alignmentCode,
                   bool normalise)
{
    if (!SetUp(newUnit, newMultiple, span, date, alignmentCode, normalise)) {
        Clear();
        return false;
    }
    return true;
}

bool Calendar::SetUp(int newUnit, int newMultiple, const DayTimeSpan* span, DateTimeVal date, int alignmentCode,
                     bool normalise)
{
    const bool kindFits = newUnit == kUnitUndated ? date.IsRaw() : (newUnit == kUnitNone || date.IsDate());
    if (!kindFits || newMultiple < 1)
        return false;
    int64_t m = newMultiple;
    if (normalise)
        NormaliseStep(newUnit, m);
    if (m > INT32_MAX)
        return false;
    unit = newUnit;
    multiple = static_cast<int32_t>(m);
    alignment = alignmentCode;
    offset = 0;
    ClearBlocks();
    if (span && CanCarryRestriction()) {
        // The blocks are laid from a fixed Monday; the offset then makes the
        // kept period that holds the date observation 0.
        start = DateTimeVal::Date(kJanuary1st2001);
        explicitStart = true;
        return ApplyDaySpan(span->firstWeekday, span->lastWeekday, span->firstMs, span->lastMs, false, false) &&
               HoldDate(date);
    }
    if (unit == kUnitNone)
        return true;
    start = date;
    if (start.IsDate())
        start.ms = 0;
    explicitStart = true;
    if (alignmentCode == 1 || unit == kUnitUndated)
        return true;
    return AlignStart(alignmentCode) && (start == date || HoldDate(date));
}

bool Calendar::HoldDate(const DateTimeVal& date)
{
    offset = 0;
    const int32_t obs = DateToObs(date, false, nullptr);
    if (obs == kNoObservation)
        return false;
    offset = obs;
    return true;
}

// Moves the start back to the boundary that the unit and the alignment code
// ask for.
bool Calendar::AlignStart(int code)
{
    int year = 0, month = 0, dayOfMonth = 0;
    DayToYmd(start.day, year, month, dayOfMonth);
    int day = start.day;
    if (multiple >= 2) {
        day = MonthStart(year, 1);
    } else if (unit >= kUnitMonth && unit <= kUnitSixthMonth) {
        day = MonthStart(year, month);
    } else if (unit == kUnitFortnight) {
        if (code >= 200 && code <= 213)
            day -= (FortnightPosition(day) - (code - 199) + 14) % 14;
        else if (code > 3)
            day -= FortnightPosition(day) - 1;
    } else if (unit == kUnitWeek) {
        if (code >= 200 && code <= 206)
            day -= (WeekdayOfDay(day) - (code - 199) + 7) % 7;
        else if (code > 3)
            day -= WeekdayOfDay(day) - 1;
    } else if (unit >= kUnitYear && unit <= kUnitQuarter) {
        if (code >= 100 && code <= 111) {
            const int firstMonth = code - 99;
            day = MonthStart(month < firstMonth ? year - 1 : year, firstMonth);
        } else if (code > 2) {
            day = MonthStart(year, 1);
        } else if (dayOfMonth == DaysInMonth(year, month)) {
            // A date that closes a period stands for that period.
            DateTimeVal next = DateTimeVal::Date(day + 1);
            if (!DateAdd(next, unit, -1, false))
                return false;
            day = next.day;
        } else {
            day = MonthStart(year, month);
        }
    }
    if (day < 0)
        return false;
    start.day = day;
    return true;
}

bool Calendar::SetFromText(int newUnit, int newMultiple, const DayTimeSpan* span, const char* startText,
                           int alignmentCode, bool normalise, int dateFlags)
{
    const bool rawStart = newUnit == kUnitNone || newUnit == kUnitUndated;
    const DateTimeVal defaultStart = rawStart ? DateTimeVal::Raw(0) : DateTimeVal::Date(kJanuary1st2001, 0);
    if (startText) {
        // The text is read as a date of this frequency: "2024:3" on a
        // quarterly calendar is its third quarter.
        Calendar context;
        context.SetPlain(newUnit, newMultiple < 1 ? 1 : newMultiple, defaultStart, 0, normalise);
        DateTimeVal date;
        if (ParseDateTimeText(date.day, date.ms, startText, -1, nullptr, false, false, &context, dateFlags))
            return Set(newUnit, newMultiple, span, date, alignmentCode, normalise);
    }
    start = defaultStart;
    unit = newUnit;
    multiple = newMultiple;
    alignment = alignmentCode;
    explicitStart = false;
    offset = 0;
    ClearBlocks();
    if (span && !span->IsFull())
        ApplyDaySpan(span->firstWeekday, span->lastWeekday, span->firstMs, span->lastMs, false, false);
    offset = 0;
    return startText == nullptr;
}

double Calendar::FractionOfNamedPeriod(int32_t obs, const char* periodText, bool useSpan) const
{
    if (!IsDated() || !periodText)
        return dNA;
    const DateTimeVal first = ObsToDate(obs, false);
    int year = 0, dayOfYear = 0;
    if (!first.IsDate() || !DayToYearDay(first.day, year, dayOfYear))
        return dNA;
    DateTimeVal from, to;
    if (!ParseDateRuleRange(from, to, year, periodText, -1, nullptr))
        return dNA;
    // The named range runs from the start of its first day to the end of its last.
    to.ms = static_cast<int32_t>(kMsPerDay - 1);
    return FractionOfRange(obs, from, to, useSpan);
}

void Calendar::SetPlain(int newUnit, int newMultiple, DateTimeVal date, int newOffset, bool normalise)
{
    int64_t m = newMultiple;
    if (normalise)
        NormaliseStep(newUnit, m);
    unit = newUnit;
    multiple = m > INT32_MAX ? INT32_MAX : static_cast<int32_t>(m);
    start = date;
    offset = newOffset;
    ClearBlocks();
    alignment = 2;
    explicitStart = false;
}

// ---- day spans ----

bool Calendar::ApplyDaySpan(int a, int b, int c, int d, bool weekdayCalendar, bool ceiling)
{
    const DayTimeSpan span{a, b, c, d};
    if (!span.IsValid() || !start.IsDate())
        return false;
    if (unit == kUnitWeek) {
        const int w = WeekdayOfDay(start.day);
        if (w == a)
            return false;
        start.day += a - w;
        return start.IsDate();
    }
    if (!CanCarryRestriction())
        return false;
    const int64_t perDay = UnitsPerDay(unit);
    if (perDay % multiple != 0)
        return false;
    const int64_t h = perDay / multiple;
    ClearBlocks();
    bool timeRange = false;
    if (unit >= kUnitHour && unit <= kUnitMillisecond) {
        const int64_t l = UnitMilliseconds(unit) * multiple;
        int64_t first = ceiling ? DivideRounded(c, l, true) * l : c;
        first = FloorMod(first, kMsPerDay) / l * l;
        const int64_t last = d / l * l;
        const int64_t kept = (last - first + (last < first ? kMsPerDay : 0)) / l + 1;
        if (kept < h) {
            timeRange = true;
            offset -= static_cast<int32_t>(FloorDiv(first - start.TimeOrMidnight(), l));
            start.ms = static_cast<int32_t>(first);
            innerLength = static_cast<int32_t>(h);
            innerCount = static_cast<int32_t>(kept);
        }
    }
    if (a != 1 || b != 7) {
        const int moved = (a - WeekdayOfDay(start.day) + 7) % 7;
        start.day += moved;
        offset -= moved * static_cast<int32_t>(timeRange ? innerCount : h);
        const int days = span.KeptDays();
        if (unit == kUnitDay) {
            if (weekdayCalendar && a == 1 && b == 5) {
                unit = kUnitBusinessDay;
                ClearBlocks();
            } else {
                innerCount = days;
                innerLength = 7;
            }
        } else if (timeRange) {
            outerLength = 7 * innerLength;
            outerCount = days * innerLength;
        } else {
            innerLength = static_cast<int32_t>(7 * h);
            innerCount = static_cast<int32_t>(days * h);
        }
    }
    return start.IsDate();
}

bool Calendar::DaySpan(DayTimeSpan& span, bool weekdayFlag) const
{
    span = DayTimeSpan{};
    if (!HasRestriction()) {
        if (unit == kUnitBusinessDay && weekdayFlag)
            span.lastWeekday = 5;
        return true;
    }
    if (!CanCarryRestriction() || !start.IsDate())
        return false;
    const int64_t perDay = UnitsPerDay(unit);
    if (perDay % multiple != 0)
        return false;
    const int64_t h = perDay / multiple;
    int keptDays = 7;
    if (innerLength == h) {
        const int64_t l = kMsPerDay / h;
        span.firstMs = start.TimeOrMidnight();
        span.lastMs = static_cast<int>(FloorMod(span.firstMs + innerCount * l - 1, kMsPerDay));
        if (outerLength > 0)
            keptDays = outerCount / innerLength;
    } else if (innerLength == 7 * h) {
        keptDays = static_cast<int>(innerCount / h);
    } else {
        return false;
    }
    if (keptDays < 1 || keptDays > 7)
        return false;
    if (keptDays < 7) {
        span.firstWeekday = WeekdayOfDay(start.day);
        span.lastWeekday = (span.firstWeekday + keptDays - 2) % 7 + 1;
    }
    return true;
}

// ---- dates and observations ----

int32_t Calendar::DateToObs(const DateTimeVal& date, bool ceiling, bool* between) const
{
    bool gap = false;
    if (between)
        *between = false;
    if (unit == kUnitNone || multiple < 1)
        return kNoObservation;
    // A weekend day lies between the periods of a weekday calendar and
    // belongs to the following Monday, on either side of the start.
    DateTimeVal counted = date;
    if (unit == kUnitBusinessDay && date.IsDate() && WeekdayOfDay(date.day) >= 6) {
        counted = DateTimeVal::Date(date.day + 8 - WeekdayOfDay(date.day));
        gap = true;
    }
    const double count = DateDiffDouble(counted, start, unit, ceiling ? kRoundUp : kRoundDown, nullptr, false);
    if (ISNA(count) || count < -9.0e18 || count > 9.0e18)
        return kNoObservation;
    int64_t n = static_cast<int64_t>(count);
    if (multiple != 1)
        n = DivideRounded(n, multiple, ceiling);
    if (outerLength > 0 && outerCount > 0)
        n = CompressPosition(n, outerCount, outerLength, gap);
    if (innerLength > 0 && innerCount > 0)
        n = CompressPosition(n, innerCount, innerLength, gap);
    n -= offset;
    if (!FitsObservation(n))
        return kNoObservation;
    if (between)
        *between = gap;
    return static_cast<int32_t>(n);
}

int64_t Calendar::ExpandPosition(int64_t n) const
{
    if (innerLength > 0 && innerCount > 0)
        n = FloorDiv(n, innerCount) * innerLength + FloorMod(n, innerCount);
    if (outerLength > 0 && outerCount > 0)
        n = FloorDiv(n, outerCount) * outerLength + FloorMod(n, outerCount);
    return n;
}

DateTimeVal Calendar::ObsToDate(int32_t obs, bool end) const
{
    if (unit == kUnitNone || multiple < 1 || obs == kNoObservation)
        return DateTimeVal::NA();
    const int64_t n = ExpandPosition(int64_t{obs} + offset);
    if (n < INT_MIN || n >= INT_MAX)
        return DateTimeVal::NA();
    const int64_t steps = (end && unit != kUnitBusinessDay ? n + 1 : n) * multiple;
    if (steps < INT_MIN || steps > INT_MAX)
        return DateTimeVal::NA();
    DateTimeVal date = start;
    if (!DateAdd(date, unit, static_cast<int>(steps), false))
        return DateTimeVal::NA();
    if (end) {
        if (unit == kUnitBusinessDay && !DateAdd(date, kUnitDay, 1, false))
            return DateTimeVal::NA();
        if (!DateAdd(date, kUnitRawMs, -1, false))
            return DateTimeVal::NA();
    }
    return date;
}

void Calendar::ObsRange(int32_t obs, bool endMinusOne, DateTimeVal& first, DateTimeVal& last) const
{
    first = ObsToDate(obs, false);
    last = ObsToDate(obs, true);
    if (!endMinusOne && !last.IsNA())
        DateAdd(last, kUnitRawMs, 1, false);
}

DateTimeVal Calendar::AlignDate(const DateTimeVal& date, bool ceiling, bool end, bool* between) const
{
    if (between)
        *between = false;
    if (unit == kUnitNone || date.IsInvalid() || (TakesRawPositions() ? !date.IsRaw() : !date.IsDate()))
        return date;
    const int32_t obs = DateToObs(date, ceiling, between);
    return obs == kNoObservation ? date : ObsToDate(obs, end);
}

int32_t Calendar::ConvertObs(const Calendar& other, int32_t otherObs, bool end) const
{
    const DateTimeVal date = other.ObsToDate(otherObs, end);
    if (date.IsNA())
        return kNoObservation;
    if (!end)
        return DateToObs(date, true, nullptr);
    bool between = false;
    const int32_t obs = DateToObs(date, false, &between);
    return obs != kNoObservation && between ? obs - 1 : obs;
}

// ---- years and periods ----

bool Calendar::YearPeriodToDate(DateTimeVal& date, int year, int period, bool end, bool twoDigitYear,
                                bool holding) const
{
    date = DateTimeVal::NA();
    int januaryFirst = -1, y = 0, dayOfYear = 0;
    if (!IsDated() || !YmdToDay(year, 1, 1, twoDigitYear, januaryFirst))
        return false;
    DayToYearDay(januaryFirst, y, dayOfYear);
    const int32_t base = DateToObs(DateTimeVal::Date(januaryFirst), !holding, nullptr);
    const int64_t obs = int64_t{base} + period - 1;
    if (base == kNoObservation || !FitsObservation(obs))
        return false;
    const DateTimeVal first = ObsToDate(static_cast<int32_t>(obs), false);
    int firstYear = 0;
    if (!DayToYearDay(first.day, firstYear, dayOfYear) || firstYear > y)
        return false;
    date = end ? ObsToDate(static_cast<int32_t>(obs), true) : first;
    return !date.IsNA();
}

bool Calendar::YearAndPeriod(const DateTimeVal& date, int& year, int& period, bool end) const
{
    year = period = -1;
    if (unit == kUnitNone || (TakesRawPositions() ? !date.IsRaw() : !date.IsDate()))
        return false;
    const int32_t obs = DateToObs(date, false, nullptr);
    if (obs == kNoObservation)
        return false;
    const DateTimeVal periodDate = ObsToDate(obs, end);
    if (TakesRawPositions()) {
        const int64_t raw = ObsToDate(obs, false).RawValue();
        if (periodDate.IsNA() || raw > INT_MAX)
            return false;
        year = 0;
        period = static_cast<int>(raw);
        return true;
    }
    int y = 0, dayOfYear = 0;
    if (!DayToYearDay(periodDate.day, y, dayOfYear))
        return false;
    // Periods count from the first observation that starts on or after 1
    // January; with the end flag from the one that holds it.
    auto positionIn = [&](int inYear, bool ceiling, int64_t& position) {
        int januaryFirst = -1;
        YmdToDay(inYear, 1, 1, false, januaryFirst);
        const int32_t base = DateToObs(DateTimeVal::Date(januaryFirst), ceiling, nullptr);
        position = int64_t{obs} - base + 1;
        return januaryFirst >= 0 && base != kNoObservation;
    };
    int64_t position = 0;
    if (!positionIn(y, !end, position))
        return false;
    if (position < 1) {
        --y;
        if (!positionIn(y, true, position))
            return false;
    }
    year = y;
    period = static_cast<int>(position);
    return true;
}

bool Calendar::BlockPosition(int32_t obs, int level, int32_t& block, int32_t& position) const
{
    block = position = 0;
    int64_t kept = 0;
    if (level == 1 && innerLength > 0 && innerCount > 0)
        kept = innerCount;
    else if (level == 2 && innerLength > 0 && innerCount > 0 && outerCount > 0)
        kept = int64_t{outerCount} / innerLength * innerCount;
    if (kept <= 0)
        return false;
    const int64_t n = int64_t{obs} + offset;
    block = static_cast<int32_t>(FloorDiv(n, kept));
    position = static_cast<int32_t>(FloorMod(n, kept));
    return true;
}

// ---- kinds of calendar ----

bool Calendar::IsPlainFrequency() const
{
    const bool irregular = unit == kUnitHalfMonth || unit == kUnitTenDay || unit == kUnitFortnight ||
                           (unit >= kUnitHour && unit <= kUnitMillisecond);
    return multiple == 1 && !HasRestriction() && !irregular;
}

bool Calendar::TakesRawPositions() const
{
    if (unit != kUnitUndated)
        return false;
    const DateTimeVal first = ObsToDate(0, false);
    return !(first.IsRaw() && first.RawValue() == 1);
}

bool Calendar::IsNaturalStart() const
{
    if (unit == kUnitNone || unit == kUnitUndated || start.day == kJanuary1st2001 || start.day == kJanuary1st2000)
        return true;
    int year = 0, month = 0, d = 0;
    if (!DayToYmd(start.day, year, month, d))
        return false;
    switch (unit) {
    case kUnitYear: return month == 1 && d == 1;
    case kUnitHalfYear: return (month == 1 || month == 7) && d == 1;
    case kUnitQuarter: return month % 3 == 1 && d == 1;
    case kUnitMonth: return d == 1;
    case kUnitHalfMonth: return d == 1 || d == 16;
    case kUnitTenDay: return d == 1 || d == 11 || d == 21;
    case kUnitSixthMonth: return d % 5 == 1;
    case kUnitFortnight: return FortnightPosition(start.day) == 1;
    case kUnitWeek: return WeekdayOfDay(start.day) == 1;
    default: return true;
    }
}
