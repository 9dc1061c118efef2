// Day numbers, the proleptic Gregorian calendar and the numbered date
// encodings of CDateMin. Day arithmetic is done in 64 bits so that no input
// number, however large, overflows before the range checks see it.
#include "CDateMin.h"

#include <climits>
#include <cmath>
#include <initializer_list>

#include "LocalTime.h"
#include "krvcommon.h"

namespace {

constexpr int64_t kTicsPerDay = CDateMin::TICS_PER_DAY;
constexpr int64_t kSecsPerDay = CDateMin::SECS_PER_DAY;

// Day bases of the day-count encodings.
constexpr int64_t kJulianDayOfDay0 = 1721426;  // Julian day number of day 0 (noon)
constexpr int64_t kMjdBase = 678575;           // 17 November 1858
constexpr int64_t kSerial1900Base = 693594;    // spreadsheet serial 0 (serials below 60)
constexpr int64_t kOleBase = 693593;           // 30 December 1899
constexpr int64_t kDays1960Base = 715509;      // 1 January 1960
constexpr int64_t kDays2001Base = 730485;      // 1 January 2001
constexpr double kSecs1960 = 61819977600.0;    // seconds from day 0 to 1960
constexpr double kSecsEnd = CDateMin::GREGSEC_MAX + 1.0;
constexpr double kLastClock = 4294967295.0;
constexpr int kNoon = 43200000;

// How many of a, b, c each code reads.
constexpr int kNumbersRead[] = {
    1, 1, 1, 1, 1, 1, 1, 2, 1, 2,  // 0-9
    1, 3, 2, 1, 1, 1, 3, 2, 1, 3,  // 10-19
    2, 1, 3, 1, 3, 1, 1, 2, 1, 1,  // 20-29
    1, 1, 1, 1, 2, 1, 3, 2, 1, 1,  // 30-39
    1, 1, 0, 0, 0, 0,              // 40-45
};
constexpr int kCodeCount = static_cast<int>(sizeof kNumbersRead / sizeof kNumbersRead[0]);

bool KnownCode(int code) { return code >= 0 && code < kCodeCount; }
bool TimeOnlyCode(int code) { return code >= DF_SECOND_OF_DAY && code <= DF_MSEC; }
bool SecondCountCode(int code) { return code >= DF_SECONDS && code <= DF_SECONDS_IN_YEAR; }
bool InDayRange(int64_t day) { return day >= 0 && day <= CDateMin::GREGDAY_MAX; }
bool FitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }
// A double whose floor is a 32-bit integer.
bool FloorFitsInt(double x) { return std::isfinite(x) && x >= -2147483648.0 && x < 2147483648.0; }
int64_t Floor64(double x) { return static_cast<int64_t>(std::floor(x)); }
int64_t Round64(double x) { return static_cast<int64_t>(std::floor(x + 0.5)); }
// Numbers a code does not read may hold anything.
int FloorOrZero(double x) { return FloorFitsInt(x) ? static_cast<int>(std::floor(x)) : 0; }

int64_t Pivot(int64_t year, bool pivot)
{
    return pivot && year < 100 && FitsInt(year) ? CDateMin::add_century(static_cast<int>(year)) : year;
}

bool YearStart(int64_t& day, int64_t year)
{
    int d = -1;
    if (!FitsInt(year) || !CDateMin::yddd_to_gregday(d, static_cast<int>(year), 1))
        return false;
    day = d;
    return true;
}

bool FromYmd(int64_t& day, int64_t year, int64_t month, int64_t dayOfMonth, bool pivot)
{
    int d = -1;
    if (!FitsInt(year) || !FitsInt(month) || !FitsInt(dayOfMonth))
        return false;
    if (!CDateMin::ymd_to_gregday(d, static_cast<int>(year), static_cast<int>(month), static_cast<int>(dayOfMonth),
                                  pivot))
        return false;
    day = d;
    return true;
}

bool FromYearDay(int64_t& day, int64_t year, int64_t dayOfYear)
{
    int d = -1;
    if (!FitsInt(year) || !FitsInt(dayOfYear) ||
        !CDateMin::yddd_to_gregday(d, static_cast<int>(year), static_cast<int>(dayOfYear)))
        return false;
    day = d;
    return true;
}

int64_t DaysInYear(int64_t year) { return CDateMin::is_leap_year(static_cast<int>(year)) ? 366 : 365; }

// The n-th weekday w (1 Monday .. 7 Sunday) of a year; n = 0 is the week
// before the first. Rejected only on or after 1 January of the next year.
bool FromNthWeekday(int64_t& day, int64_t year, int64_t n, int64_t weekday)
{
    int64_t first = 0;
    if (!YearStart(first, year) || !FitsInt(n) || !FitsInt(weekday))
        return false;
    const int64_t w0 = first % 7 + 1;
    int64_t d = first - w0 + weekday;
    if (weekday < w0)
        d += 7;
    d += 7 * (n - 1);
    if (d >= first + DaysInYear(year))
        return false;
    day = d;
    return true;
}

// ISO 8601 week date: week 1 holds the year's first Thursday.
bool FromIsoWeek(int64_t& day, int64_t year, int64_t week, int64_t weekday)
{
    int64_t first = 0;
    if (week < 1 || week > 53 || weekday < 1 || weekday > 7 || !YearStart(first, year))
        return false;
    const int64_t w0 = first % 7;  // 0 Monday .. 6 Sunday
    const int64_t weekOne = w0 <= 3 ? first - w0 : first - w0 + 7;
    const bool longYear = w0 == 3 || (w0 == 2 && CDateMin::is_leap_year(static_cast<int>(year)));
    if (week > (longYear ? 53 : 52))
        return false;
    day = weekOne + 7 * (week - 1) + weekday - 1;
    return true;
}

// Day and milliseconds from seconds since day 0.
bool FromSeconds(int64_t& day, int64_t& tics, double seconds)
{
    if (!(seconds >= 0.0 && seconds < kSecsEnd))
        return false;
    day = Floor64(seconds / kSecsPerDay);
    tics = Floor64((seconds - static_cast<double>(day) * kSecsPerDay) * 1000.0);
    // The division may round across a day boundary; move the excess back.
    if (tics < 0) {
        --day;
        tics += kTicsPerDay;
    } else if (tics >= kTicsPerDay) {
        ++day;
        tics -= kTicsPerDay;
    }
    return InDayRange(day);
}

bool FromLocalClock(int64_t& day, int64_t& tics, int64_t clock)
{
    LocalDateTime local;
    if (!LocalTimeFromClock(clock, local) || !FromYmd(day, local.year, local.month, local.day, false))
        return false;
    const int second = local.second > 59 ? 59 : local.second;  // a reported leap second
    tics = ((local.hour * 60 + local.minute) * 60 + second) * int64_t{1000};
    return true;
}

// Time of day from the fraction of a day, with a fraction that rounds up to
// a whole day carried into the next one.
void SplitDayFraction(double x, int64_t& day, int64_t& tics)
{
    const double whole = std::floor(x);
    day = static_cast<int64_t>(whole);
    tics = Round64((x - whole) * kTicsPerDay);
    if (tics >= kTicsPerDay) {
        ++day;
        tics -= kTicsPerDay;
    }
}

// The day of the date codes that read integers (0 to 25); `tics` is
// changed only by codes that fix a time (code 1).
bool DayFromIntegers(int code, int64_t a, int64_t b, int64_t c, bool pivot, int64_t& day, int64_t& tics)
{
    switch (code) {
    case DF_GREGDAY: day = a; break;
    case DF_JULIAN_DAY:
        day = a - kJulianDayOfDay0;
        tics = kNoon;
        break;
    case DF_MJD: day = a + kMjdBase; break;
    case DF_DAYS_1900: day = a + CDateMin::GREGDAY_1900; break;
    case DF_DAYS_1960: day = a + kDays1960Base; break;
    case DF_DAYS_2001: day = a + kDays2001Base; break;
    case DF_SPREADSHEET_1900: day = a + (a < 60 ? kSerial1900Base : kOleBase); break;
    case DF_DAYS_IN_YEAR:
        if (!YearStart(day, b))
            return false;
        day += a;
        break;
    case DF_OLE: day = a + kOleBase; break;
    case DF_YEAR_DAY: return FromYearDay(day, Pivot(a, pivot), b) && InDayRange(day);
    case DF_YYYYDDD: return FromYearDay(day, Pivot(a / 1000, pivot), a % 1000);
    case DF_YMD: return FromYmd(day, a, b, c, pivot);
    case DF_YYYYMM_DAY: return FromYmd(day, a / 100, a % 100, b, pivot);
    case DF_YYYYMMDD: return FromYmd(day, a / 10000, (a % 10000) / 100, a % 100, pivot);
    case DF_DDMMYY:
        if (a < 1000000)
            return FromYmd(day, Pivot(a % 100, true), (a % 10000) / 100, a / 10000, false);
        return FromYmd(day, a % 10000, (a % 1000000) / 10000, a / 1000000, false);
    case DF_MMDDYY:
        if (a < 1000000)
            return FromYmd(day, Pivot(a % 100, true), a / 10000, (a % 10000) / 100, false);
        return FromYmd(day, a % 10000, a / 1000000, (a % 1000000) / 10000, false);
    case DF_YEAR_NTH_WEEKDAY: return FromNthWeekday(day, Pivot(a, pivot), b, c) && InDayRange(day);
    case DF_YYYYNN_WEEKDAY: return FromNthWeekday(day, Pivot(a / 100, pivot), a % 100, b) && InDayRange(day);
    case DF_YYYYNNW: return FromNthWeekday(day, Pivot(a / 1000, pivot), (a % 1000) / 10, a % 10) && InDayRange(day);
    case DF_ISO_WEEK: return FromIsoWeek(day, Pivot(a, pivot), b, c) && InDayRange(day);
    case DF_ISO_YYYYWW_DAY: return FromIsoWeek(day, Pivot(a / 100, pivot), a % 100, b) && InDayRange(day);
    case DF_ISO_YYYYWWD: return FromIsoWeek(day, Pivot(a / 1000, pivot), (a % 1000) / 10, a % 10) && InDayRange(day);
    case DF_YEAR_HALF_DAY: return FromYmd(day, a, 6 * b - 5, c, pivot);
    case DF_YYYYH: return FromYmd(day, a / 10, 6 * (a % 10) - 5, 1, pivot);
    case DF_YEAR_QUARTER_DAY: return FromYmd(day, a, 3 * b - 2, c, pivot);
    case DF_YYYYQ: return FromYmd(day, a / 10, 3 * (a % 10) - 2, 1, pivot);
    default: return false;
    }
    return InDayRange(day);
}

// The time-only codes: they change `tics` alone.
bool TimeFromIntegers(int code, int64_t a, int64_t b, int64_t c, int& day, int& tics)
{
    int t = 0;
    bool ok = false;
    switch (code) {
    case DF_SECOND_OF_DAY:
        ok = a >= 0 && a < kSecsPerDay;
        t = ok ? static_cast<int>(a * 1000) : 0;
        break;
    case DF_HMS:
        ok = FitsInt(a) && FitsInt(b) && FitsInt(c) &&
             CDateMin::hms_to_tics(t, static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), 0);
        if (ok && day < 0)
            day = 0;
        break;
    case DF_HHMM_SECONDS:
        ok = FitsInt(b) &&
             CDateMin::hms_to_tics(t, static_cast<int>(a / 100), static_cast<int>(a % 100), static_cast<int>(b), 0);
        break;
    case DF_HHMMSS:
        ok = CDateMin::hms_to_tics(t, static_cast<int>(a / 10000), static_cast<int>((a / 100) % 100),
                                   static_cast<int>(a % 100), 0);
        break;
    case DF_MSEC_OF_DAY:
        ok = a >= 0 && a < kTicsPerDay;
        t = ok ? static_cast<int>(a) : 0;
        break;
    case DF_MSEC:
        if (a < 0 || a > 999)
            return false;
        tics = tics / 1000 * 1000 + static_cast<int>(a);
        return true;
    default: return false;
    }
    tics = ok ? t : 0;
    return ok;
}

bool Fail(int& day, int& tics)
{
    day = -1;
    tics = -1;
    return false;
}

bool Store(int& day, int& tics, int64_t newDay, int64_t newTics)
{
    day = static_cast<int>(newDay);
    tics = static_cast<int>(newTics);
    return true;
}

// Codes 42 to 45 and the clock value of code 33.
bool FromClock(int code, int64_t clock, int& day, int& tics)
{
    int64_t d = 0, t = 0;
    if (!FromLocalClock(d, t, clock))
        return Fail(day, tics);
    return Store(day, tics, d, code == DF_TODAY ? 0 : t);
}

void ReportBadCode()
{
    HostAssertFailed(__FILE__, __LINE__);
}

constexpr bool InList(int code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (c == code)
            return true;
    return false;
}

bool ExportedIntegerCode(int code)
{
    return InList(code, {0, 1, 2, 3, 8, 11, 30, 31, 32, 33, 34, 35, 36, 40, 42, 43, 44, 45});
}

bool ExportedDoubleCode(int code)
{
    return ExportedIntegerCode(code) || InList(code, {6, 27, 28, 29});
}

bool ExportedSplitCode(int code)
{
    return InList(code, {0, 3, 8, 9, 10, 11, 30, 31, 32, 33, 36, 40, 41});
}

// Keeps the value after an unsupported code; a day that is no valid day
// number leaves the invalid value.
bool RejectCode(int& day, int& tics)
{
    ReportBadCode();
    if (!InDayRange(day))
        Fail(day, tics);
    return false;
}

int64_t RawInteger(int day, int tics)
{
    return day < 0 ? (-static_cast<int64_t>(day) - 1) * kTicsPerDay + tics : 0;
}

double OleSerial(int day, int tics)
{
    return static_cast<double>(day == 0 ? 0 : day - kOleBase) + tics / static_cast<double>(kTicsPerDay);
}

} // namespace

// ---- values ----

CDateMin::CDateMin(double x) { *this = x; }

CDateMin::CDateMin(int code, double a, double b, double c) { make_date(gregday, tics, code, a, b, c); }

CDateMin& CDateMin::operator=(double x)
{
    if (ISNA(x) || x < -50.0 || x >= GREGDAY_MAX + 1.0) {
        set_invalid();
        return *this;
    }
    int64_t day = 0, t = 0;
    SplitDayFraction(x, day, t);
    if (day > GREGDAY_MAX)
        set_invalid();
    else
        Store(gregday, tics, day, t);
    return *this;
}

CDateMin::operator double() const
{
    return is_valid() ? gregday + tics / static_cast<double>(TICS_PER_DAY) : dNA;
}

bool CDateMin::set(int code, double a, double b, double c) { return make_date(gregday, tics, code, a, b, c); }

bool CDateMin::split(int code, int* a, int* b, int* c) const { return split_date(gregday, tics, code, a, b, c); }

bool CDateMin::split(int code, double* a) const { return split_date(gregday, tics, code, a); }

// ---- calendar ----

bool CDateMin::is_leap_year(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int CDateMin::add_century(int year)
{
    if (year >= 100)
        return year;
    return year < 30 ? year + 2000 : year + 1900;
}

bool CDateMin::yddd_to_gregday(int& day, int year, int dayOfYear)
{
    if (year < 1 || year > 9999 || dayOfYear < 1 || dayOfYear > (is_leap_year(year) ? 366 : 365)) {
        day = -1;
        return false;
    }
    const int y = year - 1;
    day = (y / 400) * DAYS_PER_FOUR_HUNDRED_YEARS + ((y % 400) / 100) * DAYS_PER_HUNDRED_YEARS + (y % 100) * DAYS_PER_YEAR +
          (y % 100) / 4 + dayOfYear - 1;
    return true;
}

void CDateMin::gregday_to_yddd(int day, int& year, int& dayOfYear)
{
    if (!InDayRange(day))
        ReportBadCode();
    const int c400 = day / DAYS_PER_FOUR_HUNDRED_YEARS;
    int r = day % DAYS_PER_FOUR_HUNDRED_YEARS;
    int c100 = r / DAYS_PER_HUNDRED_YEARS;
    if (c100 == 4)  // the last day of a 400-year cycle
        c100 = 3;
    r -= c100 * DAYS_PER_HUNDRED_YEARS;
    const int c4 = r / DAYS_PER_FOUR_YEARS;
    r %= DAYS_PER_FOUR_YEARS;
    int c1 = r / DAYS_PER_YEAR;
    if (c1 == 4)  // the last day of a leap year
        c1 = 3;
    year = (c400 * 100 + c100 * 25 + c4) * 4 + c1 + 1;
    dayOfYear = r - c1 * DAYS_PER_YEAR + 1;
}

void CDateMin::yddd_to_ymd(int year, int dayOfYear, int& month, int& dayOfMonth)
{
    const int32_t* starts = is_leap_year(year) ? month_starts_in_leap : month_starts;
    int m = dayOfYear >= starts[6] ? 6 : 0;
    if (dayOfYear >= starts[m + 3])
        m += 3;
    if (dayOfYear >= starts[m + 1])
        ++m;
    if (dayOfYear >= starts[m + 1])
        ++m;
    month = m + 1;
    dayOfMonth = dayOfYear - starts[m] + 1;
}

void CDateMin::gregday_to_ymd(int day, int& year, int& month, int& dayOfMonth)
{
    int dayOfYear = 0;
    gregday_to_yddd(day, year, dayOfYear);
    yddd_to_ymd(year, dayOfYear, month, dayOfMonth);
}

bool CDateMin::ymd_to_gregday(int& day, int year, int month, int dayOfMonth, bool pivot)
{
    if (pivot && year < 100)
        year = add_century(year);
    int dayOfYear = 0;
    const bool exact = ymd_to_yddd(dayOfYear, year, month, dayOfMonth);
    if (dayOfYear < 0)
        return false;
    yddd_to_gregday(day, year, dayOfYear);
    return exact;
}

bool CDateMin::ymd_to_yddd(int& dayOfYear, int year, int month, int dayOfMonth)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || dayOfMonth < 1 || dayOfMonth > 31) {
        dayOfYear = -1;
        return false;
    }
    const int32_t* starts = is_leap_year(year) ? month_starts_in_leap : month_starts;
    const int last = starts[month] - starts[month - 1];
    dayOfYear = starts[month - 1] + (dayOfMonth > last ? last : dayOfMonth) - 1;
    return dayOfMonth <= last;
}

bool CDateMin::tics_to_hms(int t, int& hours, int& minutes, int& seconds)
{
    if (t < 1 || t >= TICS_PER_DAY) {
        hours = minutes = seconds = 0;
        return t == 0;
    }
    hours = t / TICS_PER_HOUR;
    minutes = t / TICS_PER_MIN % 60;
    seconds = t / TICS_PER_SEC % 60;
    return true;
}

bool CDateMin::hms_to_tics(int& t, int hours, int minutes, int seconds, int msec)
{
    const int64_t value = ((hours * int64_t{60} + minutes) * 60 + seconds) * 1000 + msec;
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || !FitsInt(value)) {
        t = 0;
        return false;
    }
    t = static_cast<int>(value);
    return true;
}

// ---- encodings ----

bool CDateMin::make_date_all(int& day, int& t, int code, int a, int b, int c, bool pivot)
{
    if (!KnownCode(code)) {
        ReportBadCode();
        return Fail(day, t);
    }
    if (SecondCountCode(code))
        return make_date_all(day, t, code, static_cast<double>(a), static_cast<double>(b), static_cast<double>(c));
    if (t == -1)
        t = 0;
    if (TimeOnlyCode(code))
        return TimeFromIntegers(code, a, b, c, day, t);

    switch (code) {
    case DF_YYYY_DDD:
    case DF_YYYY_MM:
    case DF_YYYY_Q:
    case DF_YYYY_H:
        // A whole number read as year.fraction: its fraction of 0 names no
        // day, month, quarter or half, so the double form rejects it.
        return make_date_all(day, t, code, static_cast<double>(a), static_cast<double>(b), static_cast<double>(c));
    case DF_RAWINT:
        if (a < 0 || a >= kTicsPerDay)
            return Fail(day, t);
        return Store(day, t, -1, a);
    case DF_NOW:
    case DF_NOW_LOCAL:
    case DF_TODAY: return FromClock(code, CurrentClock(), day, t);
    case DF_INVALID: return Fail(day, t);
    default: break;
    }
    int64_t newDay = 0, newTics = t;
    if (!DayFromIntegers(code, a, b, c, pivot, newDay, newTics))
        return Fail(day, t);
    return Store(day, t, newDay, newTics);
}

bool CDateMin::make_date_all(int& day, int& t, int code, double a, double b, double c)
{
    if (!KnownCode(code)) {
        ReportBadCode();
        return Fail(day, t);
    }
    if (t == -1)
        t = 0;
    const double numbers[3] = {a, b, c};
    for (int k = 0; k < kNumbersRead[code]; ++k) {
        const bool unbounded = k == 0 && SecondCountCode(code);
        if (unbounded ? std::isfinite(numbers[k]) : FloorFitsInt(numbers[k]))
            continue;
        if (TimeOnlyCode(code)) {
            if (code != DF_MSEC)
                t = 0;
            return false;
        }
        return Fail(day, t);
    }

    int64_t newDay = 0, newTics = 0;
    switch (code) {
    case DF_GREGDAY:
    case DF_DAYS_1900:
    case DF_DAYS_1960:
    case DF_DAYS_2001:
    case DF_SPREADSHEET_1900:
    case DF_OLE: {
        // The whole part picks the day (and, for serials, the base); a
        // fraction that rounds to a whole day carries into the next.
        int64_t carried = 0;
        SplitDayFraction(a, carried, newTics);
        carried -= Floor64(a);
        if (!DayFromIntegers(code, Floor64(a), 0, 0, true, newDay, newTics) || !InDayRange(newDay += carried))
            return Fail(day, t);
        break;
    }
    case DF_YYYY_DDD: {
        const int64_t year = Floor64(a);
        if (!FromYearDay(newDay, year, Round64((a - static_cast<double>(year)) * 1000.0)))
            return Fail(day, t);
        newTics = t;
        break;
    }
    case DF_YYYY_MM:
    case DF_YYYY_Q:
    case DF_YYYY_H: {
        const int64_t year = Floor64(a);
        const double fraction = a - static_cast<double>(year);
        int64_t month = 0, dayOfMonth = 1;
        if (code == DF_YYYY_MM) {
            month = Round64(fraction * 100.0);
            dayOfMonth = Floor64(b);
        } else if (code == DF_YYYY_Q) {
            month = 3 * Round64(fraction * 10.0) - 2;
        } else {
            month = 6 * Round64(fraction * 10.0) - 5;
        }
        if (!FromYmd(newDay, year, month, dayOfMonth, true))
            return Fail(day, t);
        newTics = t;
        break;
    }
    case DF_SECONDS:
    case DF_SECONDS_1960:
    case DF_UNIX_SECONDS: {
        const double offset = code == DF_SECONDS ? 0.0 : code == DF_SECONDS_1960 ? kSecs1960 : GREGSEC_1970;
        if (!FromSeconds(newDay, newTics, a + offset))
            return Fail(day, t);
        break;
    }
    case DF_SECONDS_IN_YEAR: {
        int64_t first = 0;
        if (!YearStart(first, Floor64(b)) ||
            !FromSeconds(newDay, newTics, static_cast<double>(first) * kSecsPerDay + a))
            return Fail(day, t);
        break;
    }
    case DF_LOCAL_TIME_T:
        if (!(a >= 0.0 && a <= kLastClock))
            return Fail(day, t);
        return FromClock(code, Floor64(a), day, t);
    default:
        return make_date_all(day, t, code, FloorOrZero(a), FloorOrZero(b), FloorOrZero(c), true);
    }
    return Store(day, t, newDay, newTics);
}

bool CDateMin::make_date(int& day, int& t, int code, int a, int b, int c, bool pivot)
{
    if (!ExportedIntegerCode(code))
        return RejectCode(day, t);
    return make_date_all(day, t, code, a, b, c, pivot);
}

bool CDateMin::make_date(int& day, int& t, int code, double a, double b, double c)
{
    if (!ExportedDoubleCode(code))
        return RejectCode(day, t);
    if ((code == DF_SPREADSHEET_1900 || code == DF_OLE) && std::isfinite(a) && std::floor(a) == 0.0) {
        int64_t whole = 0, newTics = 0;
        SplitDayFraction(a, whole, newTics);
        return Store(day, t, whole, newTics);
    }
    return make_date_all(day, t, code, a, b, c);
}

bool CDateMin::split_date(int day, int t, int code, int* a, int* b, int* c)
{
    if (!ExportedSplitCode(code)) {
        ReportBadCode();
        return false;
    }
    int out[3] = {0, 0, 0};
    const bool valid = !(day < 0 && t == -1);
    if (valid) {
        switch (code) {
        case DF_GREGDAY: out[0] = day; break;
        case DF_DAYS_1900: out[0] = day - GREGDAY_1900; break;
        case DF_OLE: out[0] = day == 0 ? 0 : static_cast<int>(day - kOleBase); break;
        case DF_YEAR_DAY: gregday_to_yddd(day, out[0], out[1]); break;
        case DF_YYYYDDD: {
            int year = 0, dayOfYear = 0;
            gregday_to_yddd(day, year, dayOfYear);
            out[0] = year * 1000 + dayOfYear;
            break;
        }
        case DF_YMD: gregday_to_ymd(day, out[0], out[1], out[2]); break;
        case DF_SECONDS:
        case DF_SECONDS_1960:
        case DF_UNIX_SECONDS:
        case DF_LOCAL_TIME_T: {
            // Whole seconds that fit 32 bits; others (and NA) give 0.
            double seconds = 0.0;
            split_date(day, t, code, &seconds);
            if (FloorFitsInt(seconds))
                out[0] = static_cast<int>(std::trunc(seconds));
            break;
        }
        case DF_HMS: tics_to_hms(t, out[0], out[1], out[2]); break;
        case DF_MSEC: out[0] = t % 1000; break;
        case DF_RAWINT: {
            const int64_t raw = RawInteger(day, t);
            out[0] = FitsInt(raw) ? static_cast<int>(raw) : 0;
            break;
        }
        }
    }
    int* outputs[3] = {a, b, c};
    for (int k = 0; k < 3; ++k)
        if (outputs[k])
            *outputs[k] = out[k];
    return valid;
}

bool CDateMin::split_date(int day, int t, int code, double* a)
{
    if (!ExportedSplitCode(code)) {
        ReportBadCode();
        return false;
    }
    if (!a)
        return false;
    if ((day < 0 && t == -1) || (day < 0 && code != DF_RAWINT)) {
        *a = dNA;
        return false;
    }
    switch (code) {
    case DF_OLE: *a = OleSerial(day, t); break;
    case DF_SECONDS:
    case DF_SECONDS_1960:
    case DF_UNIX_SECONDS: {
        const double seconds = static_cast<double>(day) * kSecsPerDay + t / 1000;
        *a = code == DF_SECONDS ? seconds : seconds - (code == DF_SECONDS_1960 ? kSecs1960 : GREGSEC_1970);
        break;
    }
    case DF_LOCAL_TIME_T: {
        LocalDateTime local;
        gregday_to_ymd(day, local.year, local.month, local.day);
        tics_to_hms(t, local.hour, local.minute, local.second);
        int64_t clock = 0;
        const bool ok = ClockFromLocalTime(local, clock) && clock >= 0 && clock <= kLastClock;
        *a = ok ? static_cast<double>(clock) : dNA;
        return ok;
    }
    case DF_RAWINT: *a = static_cast<double>(RawInteger(day, t)); break;
    default: {
        int first = 0, second = 0, third = 0;
        split_date(day, t, code, &first, &second, &third);
        *a = first;
        break;
    }
    }
    return true;
}
