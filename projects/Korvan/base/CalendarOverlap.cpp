// Interval lengths over day spans, covered shares, calendar comparison and
// common calendars.
//
// Kept time is measured in a week-based coordinate system anchored at the
// span's first kept moment: r = (first weekday - 1) days + first kept
// millisecond from day 0 (a Monday). A moment is (week t, day v of the
// week, millisecond u of that day) counted from r; it is kept when v is
// below the kept days and u below the kept length of a day.
#include "CalendarOverlap.h"

#include <cmath>
#include <cstdint>

#include "FrequencyText.h"
#include "krvcommon.h"

namespace {

constexpr int64_t kMsPerDay = DateTimeVal::kMsPerDay;
constexpr int64_t kMsPerWeek = 7 * kMsPerDay;
constexpr int kJanuary1st2001 = 730485;
// A sixth of a month in milliseconds: 365.25 days / 72.
constexpr double kMsPerSixth = 438300000.0;

struct WeekPoint {
    int64_t week = 0;
    int64_t day = 0;
    int64_t ms = 0;
};

struct SpanFrame {
    int64_t origin;   // first kept moment of the reference week, ms from day 0
    int64_t dayKept;  // kept milliseconds of a day
    int64_t daysKept; // kept days of a week

    explicit SpanFrame(const DayTimeSpan& span)
        : origin((span.firstWeekday - 1) * kMsPerDay + span.firstMs), dayKept(span.KeptMs()),
          daysKept(span.KeptDays())
    {
    }

    WeekPoint Split(const DateTimeVal& date) const
    {
        const int64_t x = date.day * kMsPerDay + date.TimeOrMidnight() - origin;
        WeekPoint p;
        p.week = FloorDiv(x, kMsPerWeek);
        const int64_t rest = x - p.week * kMsPerWeek;
        p.day = rest / kMsPerDay;
        p.ms = rest % kMsPerDay;
        return p;
    }

    // Moves a point outside the kept time to the next kept moment (the start
    // of the next kept day, or of the next week); answers whether it moved.
    bool ToNextKept(WeekPoint& p) const
    {
        bool moved = false;
        if (p.ms >= dayKept) {
            ++p.day;
            p.ms = 0;
            moved = true;
        }
        if (p.day >= daysKept) {
            ++p.week;
            p.day = p.ms = 0;
            moved = true;
        }
        return moved;
    }

    // Kept milliseconds from the frame's origin to a point.
    int64_t Kept(const WeekPoint& p) const { return p.week * dayKept * daysKept + p.day * dayKept + p.ms; }

    DateTimeVal Join(const WeekPoint& p) const
    {
        const int64_t x = origin + p.week * kMsPerWeek + p.day * kMsPerDay + p.ms;
        const int64_t day = FloorDiv(x, kMsPerDay);
        if (day < 0 || day > DateTimeVal::kMaxDay)
            return DateTimeVal::NA();
        return DateTimeVal::Date(static_cast<int32_t>(day), static_cast<int32_t>(FloorMod(x, kMsPerDay)));
    }
};

bool Before(const DateTimeVal& a, const DateTimeVal& b)
{
    return a.day < b.day || (a.day == b.day && a.TimeOrMidnight() < b.TimeOrMidnight());
}

// The raw count of a position, read as the complement of its day times a
// day plus its time.
int64_t RawCount(const DateTimeVal& v) { return (-1 - static_cast<int64_t>(v.day)) * kMsPerDay + v.ms; }

// Fills missing ends (day -1) from the other end of the interval.
void FillEnds(DateTimeVal& start, DateTimeVal& end)
{
    if (start.day == -1)
        start = end;
    else if (end.day == -1)
        end = start;
}

// The share of [ys, ye] that [xs, xe] covers, on plain numbers.
double Share(double xs, double xe, double ys, double ye)
{
    if (xs <= ys && xe >= ye)
        return 1.0;
    const double overlapStart = std::fmax(xs, ys), overlapEnd = std::fmin(xe, ye);
    if (overlapStart > overlapEnd)
        return 0.0;
    return ye > ys ? (overlapEnd - overlapStart) / (ye - ys) : dNA;
}

// The smallest arc of a cycle of n that covers two arcs (start, length);
// answers its start and length.
void CoverArcs(int64_t n, int64_t startA, int64_t lengthA, int64_t startB, int64_t lengthB, int64_t& start,
               int64_t& length)
{
    auto cover = [&](int64_t from) {
        const int64_t a = FloorMod(startA - from, n) + lengthA;
        const int64_t b = FloorMod(startB - from, n) + lengthB;
        return a > b ? a : b;
    };
    const int64_t fromA = cover(startA), fromB = cover(startB);
    start = fromA <= fromB ? startA : startB;
    length = fromA <= fromB ? fromA : fromB;
}

const Calendar& WeekdayDaily()
{
    static const Calendar calendar = [] {
        Calendar c;
        const char text[] = "D(Mon-Fri)";
        ReadFrequency(c, text, sizeof text - 1, nullptr, 0, false);
        return c;
    }();
    return calendar;
}

// Kept share of a block as a fraction count / length (1/1 without one).
void BlockShare(int32_t count, int32_t length, int64_t& num, int64_t& den)
{
    num = length > 0 ? count : 1;
    den = length > 0 ? length : 1;
}

// The span a calendar contributes to a common calendar, if any.
bool RestrictingSpan(const Calendar& c, DayTimeSpan& span)
{
    return (c.HasRestriction() || c.unit == kUnitBusinessDay) && c.DaySpan(span, true) && !span.IsFull();
}

} // namespace

// ---- lengths and shares ----

double SpanDuration(const DayTimeSpan* span, const DateTimeVal& start, const DateTimeVal& end, bool wholePeriods,
                    bool* between)
{
    if (between)
        *between = false;
    if (start.day < 0 || end.day < 0) {
        if (!start.IsRaw() || !end.IsRaw())
            return dNA;
        return static_cast<double>(RawCount(end) - RawCount(start));
    }
    if (!start.IsDate() || !end.IsDate())
        return dNA;
    if (!span || span->IsFull())
        return DiffMilliseconds(start, end);
    if (!span->IsValid())
        return dNA;
    const SpanFrame frame(*span);
    WeekPoint a = frame.Split(start), b = frame.Split(end);
    if (!wholePeriods) {
        // A start outside the kept time begins at the next kept moment; an
        // end outside it counts up to the end of the kept time before it,
        // which is the same point in kept time.
        const bool moved = frame.ToNextKept(a);
        if (between)
            *between = moved;
        frame.ToNextKept(b);
    }
    return static_cast<double>(frame.Kept(b) - frame.Kept(a));
}

double CoveredFraction(const DateTimeVal& startX, const DateTimeVal& endX, const DateTimeVal& startY,
                       const DateTimeVal& endY, const DayTimeSpan* span)
{
    if (startX.day == -1 && endX.day == -1 && startY.day == -1 && endY.day == -1) {
        if (startX.ms == -1 || endX.ms == -1 || startY.ms == -1 || endY.ms == -1)
            return dNA;
        return Share(startX.ms, endX.ms, startY.ms, endY.ms);
    }
    DateTimeVal sx = startX, ex = endX, sy = startY, ey = endY;
    FillEnds(sx, ex);
    FillEnds(sy, ey);
    if (sx.day == -1) {
        sx = sy;
        ex = ey;
    } else if (sy.day == -1) {
        sy = sx;
        ey = ex;
    }
    if (!sx.IsDate() || !ex.IsDate() || !sy.IsDate() || !ey.IsDate())
        return dNA;
    if (!Before(sy, sx) && !Before(ex, ey))
        return 1.0;
    const DateTimeVal& overlapStart = Before(sx, sy) ? sy : sx;
    const DateTimeVal& overlapEnd = Before(ex, ey) ? ex : ey;
    if (Before(overlapEnd, overlapStart))
        return 0.0;
    const double length = SpanDuration(span, sy, ey, false, nullptr);
    const double covered = SpanDuration(span, overlapStart, overlapEnd, false, nullptr);
    if (ISNA(length) || ISNA(covered) || length <= 0)
        return dNA;
    return covered / length;
}

// ---- spans ----

void DaySpanUnion(DayTimeSpan& a, const DayTimeSpan& b)
{
    int64_t start = 0, length = 0;
    CoverArcs(7, a.firstWeekday - 1, a.KeptDays(), b.firstWeekday - 1, b.KeptDays(), start, length);
    if (length >= 7) {
        a.firstWeekday = 1;
        a.lastWeekday = 7;
    } else {
        a.firstWeekday = static_cast<int>(start) + 1;
        a.lastWeekday = static_cast<int>((start + length - 1) % 7) + 1;
    }
    CoverArcs(kMsPerDay, a.firstMs, a.KeptMs(), b.firstMs, b.KeptMs(), start, length);
    if (length >= kMsPerDay) {
        a.firstMs = 0;
        a.lastMs = static_cast<int>(kMsPerDay - 1);
    } else {
        a.firstMs = static_cast<int>(start);
        a.lastMs = static_cast<int>((start + length - 1) % kMsPerDay);
    }
}

bool SnapIntoDaySpan(const DayTimeSpan& span, DateTimeVal& date, bool forward)
{
    if (!date.IsDate() || !span.IsValid())
        return false;
    if (span.IsFull())
        return true;
    const SpanFrame frame(span);
    WeekPoint p = frame.Split(date);
    if (p.day < frame.daysKept && p.ms < frame.dayKept)
        return true;
    if (forward) {
        frame.ToNextKept(p);
    } else {
        if (p.day >= frame.daysKept)
            p.day = frame.daysKept - 1;
        p.ms = frame.dayKept - 1;
    }
    const DateTimeVal moved = frame.Join(p);
    if (moved.IsNA())
        return false;
    date = moved;
    return true;
}

// ---- common calendars ----

double PeriodGcd(double a, double b)
{
    a = std::fabs(a);
    b = std::fabs(b);
    if (!std::isfinite(a) || !std::isfinite(b))
        return dNA;
    if (a <= 4294967295.0 && b <= 4294967295.0) {
        uint64_t x = static_cast<uint64_t>(a), y = static_cast<uint64_t>(b);
        while (y != 0) {
            const uint64_t r = x % y;
            x = y;
            y = r;
        }
        return static_cast<double>(x);
    }
    // Euclid on doubles converges in far fewer steps than the bound.
    for (int step = 0; step < 400 && b != 0; ++step) {
        const double r = a - std::floor(a / b) * b;
        a = b;
        b = r;
    }
    return a;
}

bool CommonCalendar(Calendar& x, const Calendar& y, double& ratioX, double& ratioY)
{
    ratioX = ratioY = -1;
    if (x.unit == kUnitNone || y.unit == kUnitNone) {
        x.Clear();
        return false;
    }
    int unitX = x.unit, unitY = y.unit;
    int64_t lengthX = x.multiple, lengthY = y.multiple;
    ToBaseUnit(unitX, lengthX);
    ToBaseUnit(unitY, lengthY);
    if ((unitX == kUnitUndated) != (unitY == kUnitUndated))
        return false;
    bool monthsAsDayX = false, monthsAsDayY = false;
    if (unitX != unitY) {
        // A month-based frequency against a fixed-length one is measured in
        // days.
        if (unitX == kUnitSixthMonth) {
            unitX = kUnitMillisecond;
            lengthX = kMsPerDay;
            monthsAsDayX = true;
        } else {
            unitY = kUnitMillisecond;
            lengthY = kMsPerDay;
            monthsAsDayY = true;
        }
    }
    int measure = unitX;
    double offset = 0;
    DateTimeVal start;
    bool fallback = false;
    auto countBoth = [&](const DateTimeVal& a, const DateTimeVal& b, double& count) {
        const double down = DateDiffDouble(a, b, measure, kRoundDown, nullptr, false);
        const double up = DateDiffDouble(a, b, measure, kRoundUp, nullptr, false);
        count = down;
        return !ISNA(down) && down == up;
    };
    if (countBoth(x.start, y.start, offset))
        start = x.start;
    else if (countBoth(y.start, x.start, offset))
        start = y.start;
    else
        fallback = true;

    double common = 0;
    if (!fallback) {
        common = PeriodGcd(static_cast<double>(lengthX), static_cast<double>(lengthY));
        if (std::fmod(offset, common) != 0)
            common = PeriodGcd(std::fabs(offset), common);
        // Sixths of a month finer than a half-month or a ten-day period name
        // no calendar.
        fallback = measure == kUnitSixthMonth && std::fmod(common, 2) != 0 && std::fmod(common, 3) != 0;
    }
    if (fallback) {
        measure = kUnitMillisecond;
        common = static_cast<double>(kMsPerDay);
        start = DateTimeVal::Date(kJanuary1st2001);
    } else {
        ratioX = monthsAsDayX ? -1 : static_cast<double>(lengthX) / common;
        ratioY = monthsAsDayY ? -1 : static_cast<double>(lengthY) / common;
    }
    int unit = measure;
    int64_t multiple = static_cast<int64_t>(common);
    ReduceStep(unit, multiple);
    if (multiple < 1 || multiple > INT32_MAX) {
        x.Clear();
        return false;
    }

    DayTimeSpan spanX, spanY;
    const bool restrictedX = RestrictingSpan(x, spanX);
    const bool restrictedY = RestrictingSpan(y, spanY);
    x.Clear();
    x.start = start;
    x.unit = unit;
    x.multiple = static_cast<int32_t>(multiple);
    x.offset = 0;
    if (restrictedX || restrictedY) {
        DayTimeSpan span = restrictedX ? spanX : spanY;
        if (restrictedX && restrictedY)
            DaySpanUnion(span, spanY);
        x.ApplyDaySpan(span.firstWeekday, span.lastWeekday, span.firstMs, span.lastMs, true, false);
    }
    return true;
}

// ---- members of Calendar ----

namespace {

// The period of an observation and, when asked and restricted, the span.
struct ObsPeriod {
    DateTimeVal first, last;
    DayTimeSpan span;
    bool hasSpan = false;

    ObsPeriod(const Calendar& c, int32_t obs, bool useSpan)
        : first(c.ObsToDate(obs, false)), last(c.ObsToDate(obs, true))
    {
        hasSpan = useSpan && c.HasRestriction() && c.DaySpan(span, false);
    }
    const DayTimeSpan* Span() const { return hasSpan ? &span : nullptr; }
};

} // namespace

double Calendar::FractionAfter(int32_t obs, const DateTimeVal& date, bool useSpan) const
{
    const ObsPeriod p(*this, obs, useSpan);
    return CoveredFraction(date, p.last, p.first, p.last, p.Span());
}

double Calendar::FractionBefore(int32_t obs, const DateTimeVal& date, bool useSpan) const
{
    const ObsPeriod p(*this, obs, useSpan);
    return CoveredFraction(p.first, date, p.first, p.last, p.Span());
}

double Calendar::FractionCoveredBy(int32_t obs, const DateTimeVal& from, const DateTimeVal& to, bool useSpan) const
{
    const ObsPeriod p(*this, obs, useSpan);
    return CoveredFraction(from, to, p.first, p.last, p.Span());
}

double Calendar::FractionOfRange(int32_t obs, const DateTimeVal& from, const DateTimeVal& to, bool useSpan) const
{
    const ObsPeriod p(*this, obs, useSpan);
    return CoveredFraction(p.first, p.last, from, to, p.Span());
}

double Calendar::KeptDaysInObs(int32_t obs, int firstWeekday, int lastWeekday) const
{
    const DayTimeSpan asked{firstWeekday, lastWeekday};
    if (!asked.IsValid())
        return dNA;
    DateTimeVal first, end;
    ObsRange(obs, false, first, end);
    if (!first.IsDate() || !end.IsDate())
        return dNA;
    // Weekdays kept, as bits 0 (Monday) .. 6 (Sunday).
    auto bits = [](const DayTimeSpan& s) {
        unsigned mask = 0;
        for (int k = 0; k < s.KeptDays(); ++k)
            mask |= 1u << ((s.firstWeekday - 1 + k) % 7);
        return mask;
    };
    unsigned mask = bits(asked);
    double dayLength = static_cast<double>(kMsPerDay);
    DayTimeSpan own;
    if (unit >= kUnitHour && HasRestriction() && DaySpan(own, false)) {
        mask &= bits(own);
        dayLength = static_cast<double>(own.KeptMs());
    }
    if (mask == 0x7F)
        return WeekdaySpanDays(first, end, 1, 7, dayLength);
    double days = 0;
    for (int d = 0; d < 7; ++d) {
        if (!(mask & (1u << d)) || (mask & (1u << ((d + 6) % 7))))
            continue;  // not the first day of a run
        int last = d;
        while (mask & (1u << ((last + 1) % 7)))
            last = (last + 1) % 7;
        days += WeekdaySpanDays(first, end, d + 1, last + 1, dayLength);
    }
    return days;
}

double Calendar::PeriodsPer(int otherUnit, int otherMultiple) const
{
    int unitA = unit, unitB = otherUnit;
    int64_t lengthA = multiple, lengthB = otherMultiple;
    ToBaseUnit(unitA, lengthA);
    ToBaseUnit(unitB, lengthB);
    auto known = [](int u) { return u == kUnitSixthMonth || u == kUnitMillisecond || u == kUnitUndated; };
    if (!known(unitA) || !known(unitB) || (unitA == kUnitUndated) != (unitB == kUnitUndated) || lengthA <= 0)
        return dNA;
    double a = static_cast<double>(lengthA), b = static_cast<double>(lengthB);
    if (unitA == kUnitSixthMonth && unitB == kUnitMillisecond)
        a *= kMsPerSixth;
    else if (unitA == kUnitMillisecond && unitB == kUnitSixthMonth)
        b *= kMsPerSixth;
    double periods = b / a;
    if (unit == kUnitBusinessDay && periods >= 7)
        periods *= 5.0 / 7.0;
    if (outerLength > 0 && periods >= outerLength)
        periods *= static_cast<double>(outerCount) / outerLength;
    if (innerLength > 0 && periods >= innerLength)
        periods *= static_cast<double>(innerCount) / innerLength;
    return periods;
}

int Calendar::Compare(const Calendar& other) const
{
    const Calendar& a = unit == kUnitBusinessDay ? WeekdayDaily() : *this;
    const Calendar& b = other.unit == kUnitBusinessDay ? WeekdayDaily() : other;
    if (a.unit != b.unit)
        return a.unit < b.unit ? -1 : 1;
    if (a.multiple != b.multiple)
        return a.multiple > b.multiple ? -1 : 1;
    int64_t numA = 0, denA = 0, numB = 0, denB = 0;
    BlockShare(a.innerCount, a.innerLength, numA, denA);
    BlockShare(b.innerCount, b.innerLength, numB, denB);
    if (denB * numA != numB * denA)
        return denB * numA < numB * denA ? -1 : 1;
    BlockShare(a.outerCount, a.outerLength, numA, denA);
    BlockShare(b.outerCount, b.outerLength, numB, denB);
    if (denB * numA != numB * denA)
        return denB * numA < numB * denA ? -1 : 1;
    return 0;
}

bool Calendar::HasDaySpan(int firstWeekday, int lastWeekday, int firstMs, int lastMs) const
{
    if (!CanCarryRestriction())
        return true;
    DayTimeSpan own;
    if (!DaySpan(own, false))
        return false;
    const int64_t period = unit == kUnitDay ? kMsPerDay : UnitMilliseconds(unit) * multiple;
    return own.firstWeekday == firstWeekday && own.lastWeekday == lastWeekday &&
           own.firstMs / period == firstMs / period && own.lastMs / period == lastMs / period;
}
