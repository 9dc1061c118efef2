// Date arithmetic by frequency unit. Counts and day moves are done in 64
// bits; a result outside day 0..kMaxDay is NA.
#include "FrequencyUnit.h"

#include <climits>
#include <cmath>

#include "AsciiText.h"
#include "krvcommon.h"

namespace {

constexpr int64_t kMsPerDay = DateTimeVal::kMsPerDay;

struct UnitName {
    const char* name;
    int unit;
};

// Every name a user may type for a unit (compared without regard to case).
constexpr UnitName kUnitNames[] = {
    {"A", 1},          {"ANNUAL", 1},      {"Y", 1},           {"YY", 1},
    {"YEAR", 1},       {"YEARLY", 1},      {"S", 2},           {"SEMIANNUAL", 2},
    {"Q", 3},          {"QTR", 3},         {"QUARTER", 3},     {"QUARTERLY", 3},
    {"M", 4},          {"MM", 4},          {"MON", 4},         {"MONTH", 4},
    {"MONTHLY", 4},    {"BM", 5},          {"SM", 5},          {"BIMONTHLY", 5},
    {"TWICEMONTHLY", 5}, {"T", 6},         {"TD", 6},          {"TM", 6},
    {"TENDAY", 6},     {"TEN-DAY", 6},     {"F", 8},           {"FN", 8},
    {"FORTNIGHT", 8},  {"FORTNIGHTLY", 8}, {"BIWEEKLY", 8},    {"BI-WEEKLY", 8},
    {"W", 9},          {"WW", 9},          {"WEEK", 9},        {"WEEKLY", 9},
    {"B", 10},         {"BUSINESS", 10},   {"5", 10},          {"D5", 10},
    {"DD5", 10},       {"DAY5", 10},       {"DAILY5", 10},     {"D", 11},
    {"DD", 11},        {"DAY", 11},        {"DAILY", 11},      {"7", 11},
    {"D7", 11},        {"DD7", 11},        {"DAY7", 11},       {"DAILY7", 11},
    {"H", 12},         {"HH", 12},         {"HOUR", 12},       {"HOURLY", 12},
    {"MI", 13},        {"MIN", 13},        {"MINUTE", 13},     {"MINUTELY", 13},
    {"SS", 14},        {"SEC", 14},        {"SECOND", 14},     {"SECONDLY", 14},
    {"MSEC", 15},      {"U", 17},          {"UNDATED", 17},
};

// Short names by unit code 0..17.
constexpr const char* kShortNames[] = {"?", "A", "S",  "Q", "M",   "BM",  "T",    "?", "F",
                                       "W", "B", "D", "H", "Min", "Sec", "Msec", ":", "U"};

// Milliseconds of the fixed-length units 8..16 (-1: not fixed).
constexpr int64_t kUnitMs[] = {1209600000, 604800000, -1, 86400000, 3600000, 60000, 1000, 1, 1};

// Months per step of units 1..4 and steps per month of units 5..7.
constexpr int kMonthsPerStep[] = {12, 6, 3, 1};
constexpr int kStepsPerMonth[] = {2, 3, 6};
constexpr int kDaysPerSubStep[] = {15, 10, 5};
// Units 1..6 in sixths of a month.
constexpr int64_t kSixths[] = {72, 36, 18, 6, 3, 2};
// Fixed lengths that ReduceStep tries, longest first, with their units.
constexpr int64_t kReduceMs[] = {1209600000, 604800000, 86400000, 3600000, 60000, 1000};
constexpr int kReduceUnits[] = {8, 9, 11, 12, 13, 14};

// Day thresholds of the sub-month units 5, 6, 7 within a month.
constexpr int kHalfMonthMarks[] = {15};
constexpr int kTenDayMarks[] = {10, 20};
constexpr int kSixthMarks[] = {5, 10, 15, 20, 25};

bool InDayRange(int64_t day) { return day >= 0 && day <= DateTimeVal::kMaxDay; }

bool FailNA(DateTimeVal& value)
{
    value = DateTimeVal::NA();
    return false;
}

// Stores day and time when the day is in range, else NA.
bool Store(DateTimeVal& value, int64_t day, int64_t ms)
{
    if (!InDayRange(day))
        return FailNA(value);
    value.day = static_cast<int32_t>(day);
    value.ms = static_cast<int32_t>(ms);
    return true;
}

bool AddMonths(DateTimeVal& value, int64_t months)
{
    int year = 0, month = 0, dayOfMonth = 0;
    DayToYmd(value.day, year, month, dayOfMonth);
    const int64_t total = year * int64_t{12} + (month - 1) + months;
    const int64_t newYear = FloorDiv(total, 12);
    if (newYear < 1 || newYear > 9999)
        return FailNA(value);
    int day = -1;
    const bool exact = YmdToDay(static_cast<int>(newYear), static_cast<int>(FloorMod(total, 12) + 1), dayOfMonth,
                                false, day);
    value.day = day;  // a missing day leaves the month's last day
    return exact;
}

// A Saturday or Sunday start moves to the following Monday, or, for a step
// forward without the roll, to the Friday before it (a count forward from
// the weekend then lands on the right weekday also when it is a whole
// number of weeks, where counting from the Sunday as if it were a Monday
// would land on a Sunday). Answers the weekday the start then has.
int RollWeekend(int64_t& day, bool toMonday)
{
    const int w = WeekdayOfDay(static_cast<int>(day));
    if (w < 6)
        return w;
    if (toMonday) {
        day += 8 - w;
        return 1;
    }
    day -= w - 5;
    return 5;
}

bool AddBusinessDays(DateTimeVal& value, int n, bool roll)
{
    int64_t day = value.day;
    const int w = RollWeekend(day, roll || n <= 0);
    const int64_t q = n / 5;
    const int r = n % 5;
    day += n + 2 * q;
    if (w + r > 5)
        day += 2;
    else if (w + r < 1)
        day -= 2;
    return Store(value, day, value.ms);
}

// A whole count of units and the sign of what is left over.
struct Count {
    int64_t whole = 0;
    int remainder = 0;  // -1, 0 or 1
};

int Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// The first non-zero of the remainders, in order of size.
int FirstSign(int64_t a, int64_t b, int64_t c)
{
    if (a != 0)
        return Sign(a);
    return b != 0 ? Sign(b) : Sign(c);
}

int64_t Rounded(const Count& c, int rounding)
{
    switch (rounding) {
    case kRoundAway: return c.whole + c.remainder;
    case kRoundDown: return c.remainder < 0 ? c.whole - 1 : c.whole;
    case kRoundUp: return c.remainder > 0 ? c.whole + 1 : c.whole;
    default: return c.whole;
    }
}

// Brings a count and a time difference to the same sign.
void Align(int64_t& whole, int64_t& ms)
{
    if (whole > 0 && ms < 0) {
        --whole;
        ms += kMsPerDay;
    } else if (whole < 0 && ms > 0) {
        ++whole;
        ms -= kMsPerDay;
    }
}

// Units 5, 6, 7: whole months give 2, 3 or 6 steps and the days left give
// the sub-steps reached. A negative remainder runs back from value 2 moved
// by the whole months, so its marks are counted back from the length of the
// month before that point (the month before value 1's month, or value 1's
// own month when MonthsBetween lent a month).
Count SubMonthCount(int unit, const DateTimeVal& v2, int months, int days, int ms)
{
    const int* marks = unit == kUnitHalfMonth ? kHalfMonthMarks : unit == kUnitTenDay ? kTenDayMarks : kSixthMarks;
    const int markCount = unit == kUnitHalfMonth ? 1 : unit == kUnitTenDay ? 2 : 5;
    Count c;
    c.whole = static_cast<int64_t>(kStepsPerMonth[unit - kUnitHalfMonth]) * months;
    int left = days;
    if (days >= 0) {
        for (int i = 0; i < markCount && marks[i] <= days; ++i) {
            ++c.whole;
            left = days - marks[i];
        }
    } else {
        int year = 0, month = 0, dayOfMonth = 0;
        DayToYmd(v2.day, year, month, dayOfMonth);
        const int64_t before = year * int64_t{12} + (month - 1) + months - 1;
        const int length = DaysInMonth(static_cast<int>(FloorDiv(before, 12)), static_cast<int>(FloorMod(before, 12)) + 1);
        for (int i = markCount - 1; i >= 0 && length - marks[i] <= -days; --i) {
            --c.whole;
            left = days + (length - marks[i]);
        }
    }
    c.remainder = FirstSign(0, left, ms);
    return c;
}

// Value 1 minus value 2 as a count and a remainder sign; false when the
// pair cannot be counted in the unit.
bool CountUnits(Count& c, const DateTimeVal& v1, const DateTimeVal& v2, int unit, bool* weekend, bool weekendOption)
{
    if (unit == kUnitNone)
        return false;
    if (unit == kUnitUndated) {
        if (!v1.IsRaw() || !v2.IsRaw())
            return false;
        c.whole = v1.RawValue() - v2.RawValue();
        return true;
    }
    if (!v1.IsDate() || !v2.IsDate() || unit < kUnitYear || unit > kUnitMillisecond)
        return false;
    const int64_t t1 = v1.TimeOrMidnight(), t2 = v2.TimeOrMidnight();
    if (unit <= kUnitSixthMonth) {
        int months = 0, days = 0, ms = 0;
        MonthsBetween(v1, v2, months, days, ms);
        if (unit >= kUnitHalfMonth) {
            c = SubMonthCount(unit, v2, months, days, ms);
            return true;
        }
        const int per = kMonthsPerStep[unit - 1];
        c.whole = months / per;
        c.remainder = FirstSign(months % per, days, ms);
        return true;
    }
    if (unit == kUnitBusinessDay) {
        const bool weekend1 = WeekdayOfDay(v1.day) >= 6, weekend2 = WeekdayOfDay(v2.day) >= 6;
        if (weekend)
            *weekend = weekend1;
        // Position: five per week (weeks start on Monday) plus Monday 0 ..
        // Friday 4; a weekend day counts as the following Monday at 00:00,
        // or, when only it lies on a weekend and it is the earlier value,
        // as the Friday before.
        auto position = [&](const DateTimeVal& v, bool onWeekend, bool earlier, int64_t& t) {
            int index = WeekdayOfDay(v.day) - 1;
            if (onWeekend) {
                index = (!weekendOption && weekend1 != weekend2 && earlier) ? 4 : 5;
                t = 0;
            }
            return 5 * FloorDiv(v.day, 7) + index;
        };
        int64_t time1 = t1, time2 = t2;
        const int64_t p1 = position(v1, weekend1, v1.day < v2.day, time1);
        const int64_t p2 = position(v2, weekend2, v2.day < v1.day, time2);
        c.whole = p1 - p2;
        int64_t dms = time1 - time2;
        Align(c.whole, dms);
        c.remainder = Sign(dms);
        return true;
    }
    if (unit <= kUnitDay) {
        const int per = unit == kUnitFortnight ? 14 : unit == kUnitWeek ? 7 : 1;
        int64_t days = static_cast<int64_t>(v1.day) - v2.day;
        int64_t dms = t1 - t2;
        Align(days, dms);
        c.whole = days / per;
        c.remainder = FirstSign(0, days % per, dms);
        return true;
    }
    const int64_t unitMs = UnitMilliseconds(unit);
    const int64_t total = (static_cast<int64_t>(v1.day) - v2.day) * kMsPerDay + (t1 - t2);
    c.whole = total / unitMs;
    c.remainder = Sign(total % unitMs);
    return true;
}

} // namespace

// ---- names and lengths ----

int FrequencyFromName(const char* text, int length)
{
    if (!text || length <= 0 || length > 32)
        return 0;
    for (const UnitName& entry : kUnitNames) {
        int i = 0;
        while (i < length && entry.name[i] && ascii::ToUpper(text[i]) == entry.name[i])
            ++i;
        if (i == length && entry.name[i] == 0)
            return entry.unit;
    }
    return 0;
}

const char* FrequencyShortName(int unit, bool businessAsD)
{
    if (unit == kUnitBusinessDay && businessAsD)
        return "D";
    return unit >= 0 && unit <= kUnitUndated ? kShortNames[unit] : "?";
}

int64_t UnitMilliseconds(int unit)
{
    return unit >= kUnitFortnight && unit <= kUnitRawMs ? kUnitMs[unit - kUnitFortnight] : -1;
}

int64_t UnitsPerDay(int unit)
{
    return unit >= kUnitDay && unit <= kUnitRawMs ? kMsPerDay / kUnitMs[unit - kUnitFortnight] : -1;
}

// ---- adding ----

bool DateAdd(DateTimeVal& value, int unit, int n, bool weekendRoll)
{
    if (unit == kUnitNone)
        return FailNA(value);
    if (value.day < 0) {
        // Only raw integers move, and only by units 16 and 17.
        if (!value.IsRaw() || (unit != kUnitRawMs && unit != kUnitUndated))
            return FailNA(value);
        value = DateTimeVal::Raw(value.RawValue() + n);
        return !value.IsNA();
    }
    if (!value.IsDate())
        return FailNA(value);
    if (n == 0) {
        if (unit == kUnitBusinessDay && weekendRoll) {
            int64_t day = value.day;
            RollWeekend(day, true);
            return Store(value, day, value.ms);
        }
        return true;
    }
    if (unit >= kUnitYear && unit <= kUnitSixthMonth) {
        const int64_t months = unit <= kUnitMonth ? int64_t{kMonthsPerStep[unit - 1]} * n
                                                  : FloorDiv(n, kStepsPerMonth[unit - kUnitHalfMonth]);
        if (!AddMonths(value, months))
            return false;
        if (unit >= kUnitHalfMonth) {
            const int64_t steps = n - months * kStepsPerMonth[unit - kUnitHalfMonth];
            return Store(value, value.day + steps * kDaysPerSubStep[unit - kUnitHalfMonth], value.ms);
        }
        return true;
    }
    switch (unit) {
    case kUnitFortnight: return Store(value, value.day + int64_t{14} * n, value.ms);
    case kUnitWeek: return Store(value, value.day + int64_t{7} * n, value.ms);
    case kUnitDay: return Store(value, value.day + int64_t{n}, value.ms);
    case kUnitBusinessDay: return AddBusinessDays(value, n, weekendRoll);
    case kUnitHour:
    case kUnitMinute:
    case kUnitSecond:
    case kUnitMillisecond: {
        const int64_t perDay = UnitsPerDay(unit);
        return MoveDayAndTime(value, n / perDay, (n % perDay) * UnitMilliseconds(unit));
    }
    case kUnitRawMs: {
        const int64_t t = value.TimeOrMidnight() + int64_t{n};
        return Store(value, value.day + FloorDiv(t, kMsPerDay), FloorMod(t, kMsPerDay));
    }
    default: return FailNA(value);
    }
}

bool DateAddDouble(DateTimeVal& value, int unit, double x, bool weekendRoll)
{
    if (unit == kUnitNone || !std::isfinite(x))
        return FailNA(value);
    if (x == 0.0)
        return DateAdd(value, unit, 0, weekendRoll);
    if (unit >= kUnitHour && unit <= kUnitRawMs && value.IsDate()) {
        const double amount = std::fabs(x);
        const double perDay = static_cast<double>(UnitsPerDay(unit));
        const double days = std::floor(amount / perDay);
        if (days > DateTimeVal::kMaxDay)
            return FailNA(value);
        // A hair above the truncation point keeps 0.7 hours at 2,520,000 ms
        // where the binary fraction falls a little short.
        const double rest = (amount - days * perDay) * static_cast<double>(UnitMilliseconds(unit));
        int64_t ms = static_cast<int64_t>(std::floor(rest + 1e-6));
        if (ms >= kMsPerDay)
            ms = kMsPerDay - 1;
        const int64_t sign = x < 0 ? -1 : 1;
        return MoveDayAndTime(value, sign * static_cast<int64_t>(days), sign * ms);
    }
    const double whole = std::floor(x);
    if (whole < INT_MIN || whole > INT_MAX)
        return FailNA(value);
    return DateAdd(value, unit, static_cast<int>(whole), weekendRoll);
}

// ---- counting ----

void MonthsBetween(const DateTimeVal& value1, const DateTimeVal& value2, int& months, int& days, int& ms)
{
    months = days = ms = 0;
    if (value1 == value2 || !value1.IsDate() || !value2.IsDate())
        return;
    int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
    DayToYmd(value1.day, y1, m1, d1);
    DayToYmd(value2.day, y2, m2, d2);
    months = 12 * (y1 - y2) + m1 - m2;
    days = d1 - d2;
    ms = value1.TimeOrMidnight() - value2.TimeOrMidnight();
    const bool positive = months > 0 || (months == 0 && days > 0);
    const bool negative = months < 0 || (months == 0 && days < 0);
    if (positive && ms < 0) {
        --days;
        ms += DateTimeVal::kMsPerDay;
    } else if (negative && ms > 0) {
        ++days;
        ms -= DateTimeVal::kMsPerDay;
    }
    if (months > 0 && days < 0) {
        --months;
        days += m1 == 1 ? 31 : DaysInMonth(y1, m1 - 1);
    } else if (months < 0 && days > 0) {
        ++months;
        days -= DaysInMonth(y1, m1);
    }
}

bool DateDiff(int& count, const DateTimeVal& value1, const DateTimeVal& value2, int unit, int rounding, bool* weekend,
              bool weekendOption)
{
    count = 0;
    if (weekend)
        *weekend = false;
    Count c;
    if (!CountUnits(c, value1, value2, unit, weekend, weekendOption))
        return false;
    const int64_t n = Rounded(c, rounding);
    count = n > INT_MAX ? INT_MAX : (n < INT_MIN ? INT_MIN : static_cast<int>(n));
    return true;
}

double DateDiffDouble(const DateTimeVal& value1, const DateTimeVal& value2, int unit, int rounding, bool* weekend,
                      bool weekendOption)
{
    if (weekend)
        *weekend = false;
    Count c;
    if (!CountUnits(c, value1, value2, unit, weekend, weekendOption))
        return dNA;
    return static_cast<double>(Rounded(c, rounding));
}

// ---- periods of a year ----

bool DateFromPeriod(DateTimeVal& value, int unit, int year, int k)
{
    if (unit == kUnitUndated) {
        value = k < 0 ? DateTimeVal::NA() : DateTimeVal::Raw(k);
        return k >= 0;
    }
    int januaryFirst = -1;
    if (unit == kUnitNone || k == INT_MIN || !YmdToDay(year, 1, 1, false, januaryFirst))
        return FailNA(value);
    value = DateTimeVal::Date(januaryFirst);
    if (!DateAdd(value, unit, k - 1, true))
        return false;
    int y = 0, dayOfYear = 0;
    DayToYearDay(value.day, y, dayOfYear);
    return y == year;
}

bool DateFromPeriodAnchored(DateTimeVal& value, int unit, int year, int k, const DateTimeVal& anchor)
{
    if (unit == kUnitUndated)
        return DateFromPeriod(value, unit, year, k);
    int januaryFirst = -1, before = 0;
    if (!YmdToDay(year, 1, 1, false, januaryFirst) ||
        !DateDiff(before, DateTimeVal::Date(januaryFirst), anchor, unit, kRoundUp, nullptr, false))
        return FailNA(value);
    const int64_t steps = int64_t{k} + before - 1;
    if (steps < INT_MIN || steps > INT_MAX)
        return FailNA(value);
    value = anchor;
    if (!DateAdd(value, unit, static_cast<int>(steps), true))
        return FailNA(value);
    int y = 0, dayOfYear = 0;
    DayToYearDay(value.day, y, dayOfYear);
    return y == year || FailNA(value);
}

bool YearAndPeriod(const DateTimeVal& value, int unit, int& year, int64_t& period)
{
    year = -1;
    period = -1;
    if (unit == kUnitUndated) {
        if (!value.IsRaw())
            return false;
        year = 0;
        period = value.RawValue();
        return true;
    }
    int dayOfYear = 0, y = 0;
    if (!DayToYearDay(value.day, y, dayOfYear))
        return false;
    Count c;
    if (!CountUnits(c, value, DateTimeVal::Date(value.day - dayOfYear + 1), unit, nullptr, false))
        return false;
    year = y;
    period = c.whole;
    return true;
}

// ---- positions and spans ----

double MonthPosition(const DateTimeVal& value)
{
    int year = 0, month = 0, dayOfMonth = 0;
    if (!DayToYmd(value.day, year, month, dayOfMonth))
        return dNA;
    const double base = 12.0 * year + month - 13;
    const int t = value.TimeOrMidnight();
    if (dayOfMonth == 1 && t == 0)
        return base;
    const double msInMonth = static_cast<double>(DaysInMonth(year, month)) * kMsPerDay;
    return base + ((dayOfMonth - 1) * static_cast<double>(kMsPerDay) + t) / msInMonth;
}

double DiffMilliseconds(const DateTimeVal& value1, const DateTimeVal& value2)
{
    if (!value1.IsDate() || !value2.IsDate())
        return dNA;
    return (static_cast<double>(value2.day) - value1.day) * kMsPerDay - value1.TimeOrMidnight() +
           value2.TimeOrMidnight();
}

double WeekdaySpanDays(const DateTimeVal& value1, const DateTimeVal& value2, int firstWeekday, int lastWeekday,
                       double dayLength)
{
    if (!value1.IsDate() || !value2.IsDate() || firstWeekday < 1 || firstWeekday > 7 || lastWeekday < 1 ||
        lastWeekday > 7 || !(dayLength > 0))
        return dNA;
    const bool reversed = value1.day > value2.day || (value1.day == value2.day && value1.ms > value2.ms);
    const DateTimeVal& a = reversed ? value2 : value1;
    const DateTimeVal& b = reversed ? value1 : value2;
    const int kept = (lastWeekday - firstWeekday + 7) % 7 + 1;
    int64_t ta = a.TimeOrMidnight(), tb = b.TimeOrMidnight();
    double days = 0;
    if (kept == 7) {
        days = static_cast<double>(b.day) - a.day;
    } else {
        // Weeks and positions counted from the range's first weekday.
        auto week = [&](int day) { return FloorDiv(int64_t{day} - (firstWeekday - 1), 7); };
        auto position = [&](int day) { return (WeekdayOfDay(day) - firstWeekday + 7) % 7; };
        int64_t weekA = week(a.day), posA = position(a.day);
        int64_t weekB = week(b.day), posB = position(b.day);
        if (posA >= kept) {
            ++weekA;
            posA = 0;
            ta = 0;
        }
        if (posB >= kept) {
            posB = kept;
            tb = 0;
        }
        days = static_cast<double>((weekB - weekA) * kept + (posB - posA));
    }
    days += static_cast<double>(tb - ta) / dayLength;
    return reversed ? -days : days;
}

// ---- steps ----

void ToBaseUnit(int& unit, int64_t& n)
{
    if (unit >= kUnitYear && unit <= kUnitTenDay) {
        n *= kSixths[unit - 1];
        unit = kUnitSixthMonth;
    } else if (unit >= kUnitFortnight && unit <= kUnitRawMs && unit != kUnitMillisecond) {
        n *= unit == kUnitBusinessDay ? kMsPerDay : UnitMilliseconds(unit);
        unit = kUnitMillisecond;
    }
}

void ReduceStep(int& unit, int64_t& n)
{
    if (unit == kUnitSixthMonth) {
        for (int i = 0; i < 6; ++i)
            if (n % kSixths[i] == 0) {
                n /= kSixths[i];
                unit = i + 1;
                return;
            }
    } else if (unit == kUnitMillisecond) {
        for (int i = 0; i < 6; ++i)
            if (n % kReduceMs[i] == 0) {
                n /= kReduceMs[i];
                unit = kReduceUnits[i];
                return;
            }
    }
}

void NormaliseStep(int& unit, int64_t& n)
{
    if (n == 1 || unit == kUnitBusinessDay)
        return;
    ToBaseUnit(unit, n);
    ReduceStep(unit, n);
}
