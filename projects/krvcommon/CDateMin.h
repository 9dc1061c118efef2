#pragma once

// CDateMin: a date and time of day as a day number plus milliseconds.
//
// Representation (two signed 32-bit fields):
//   gregday  day number in the proleptic Gregorian calendar; 0 is Monday
//            1 January of the year 1, GREGDAY_MAX = 3652058 is 31 December 9999
//   tics     milliseconds since midnight, 0 to 86399999
// Three kinds of value share the pair:
//   invalid      gregday < 0 and tics == -1 (the default; NA as a double)
//   date-time    gregday 0..GREGDAY_MAX, tics 0..86399999
//   raw integer  gregday -49..-1, tics != -1; the value is
//                (-gregday - 1) * 86400000 + tics (not a date at all)
// As a double the value is gregday + tics / 86400000, so dates travel through
// the rest of the system as doubles whose whole part is the day number.
//
// Date encodings (DateFormatMin) name a date with up to three numbers a, b, c.
// make_date_all accepts every code (the date-phrase reader uses it); the
// exported make_date accepts the subset that the bridge servers and the
// VARIANT reader use, with the difference noted there.

#include <cstdint>

enum DateFormatMin : int {
    DF_GREGDAY = 0,             // a: day number
    DF_JULIAN_DAY = 1,          // a: Julian day number (time set to noon)
    DF_MJD = 2,                 // a: Modified Julian Day
    DF_DAYS_1900 = 3,           // a: days since 1 January 1900
    DF_DAYS_1960 = 4,           // a: days since 1 January 1960
    DF_DAYS_2001 = 5,           // a: days since 1 January 2001
    DF_SPREADSHEET_1900 = 6,    // a: spreadsheet serial, 1900 system
    DF_DAYS_IN_YEAR = 7,        // a, b: day a (0 = 1 January) of year b
    DF_OLE = 8,                 // a: OLE automation date
    DF_YEAR_DAY = 9,            // a, b: year, day of year
    DF_YYYYDDD = 10,            // a: yyyyddd
    DF_YMD = 11,                // a, b, c: year, month, day
    DF_YYYYMM_DAY = 12,         // a, b: yyyymm, day
    DF_YYYYMMDD = 13,           // a: yyyymmdd
    DF_DDMMYY = 14,             // a: ddmmyy or ddmmyyyy
    DF_MMDDYY = 15,             // a: mmddyy or mmddyyyy
    DF_YEAR_NTH_WEEKDAY = 16,   // a, b, c: year, n, weekday (1 Monday)
    DF_YYYYNN_WEEKDAY = 17,     // a, b: yyyynn, weekday
    DF_YYYYNNW = 18,            // a: yyyynnw
    DF_ISO_WEEK = 19,           // a, b, c: ISO year, week, weekday
    DF_ISO_YYYYWW_DAY = 20,     // a, b: yyyyww, weekday
    DF_ISO_YYYYWWD = 21,        // a: yyyywwd
    DF_YEAR_HALF_DAY = 22,      // a, b, c: year, half, day
    DF_YYYYH = 23,              // a: yyyyh
    DF_YEAR_QUARTER_DAY = 24,   // a, b, c: year, quarter, day
    DF_YYYYQ = 25,              // a: yyyyq
    DF_YYYY_DDD = 26,           // a: yyyy.ddd (double)
    DF_YYYY_MM = 27,            // a, b: yyyy.mm (double), day
    DF_YYYY_Q = 28,             // a: yyyy.q (double)
    DF_YYYY_H = 29,             // a: yyyy.h (double)
    DF_SECONDS = 30,            // a: seconds since day 0
    DF_SECONDS_1960 = 31,       // a: seconds since 1 January 1960
    DF_UNIX_SECONDS = 32,       // a: seconds since 1 January 1970, no zone change
    DF_LOCAL_TIME_T = 33,       // a: clock value in seconds, local time
    DF_SECONDS_IN_YEAR = 34,    // a, b: seconds after the start of year b
    DF_SECOND_OF_DAY = 35,      // a: time only, seconds after midnight
    DF_HMS = 36,                // a, b, c: time only, hours, minutes, seconds
    DF_HHMM_SECONDS = 37,       // a, b: time only, hhmm, seconds
    DF_HHMMSS = 38,             // a: time only, hhmmss
    DF_MSEC_OF_DAY = 39,        // a: time only, milliseconds after midnight
    DF_MSEC = 40,               // a: milliseconds within the second held
    DF_RAWINT = 41,             // a: raw integer 0..86399999
    DF_NOW = 42,                // the current local date and time
    DF_INVALID = 43,            // the invalid value (result false)
    DF_TODAY = 44,              // the current local date at midnight
    DF_NOW_LOCAL = 45,          // as DF_NOW
};

class CDateMin {
public:
    int32_t gregday = -1;
    int32_t tics = -1;

    static constexpr int32_t DAYS_PER_YEAR = 365;
    static constexpr int32_t DAYS_PER_FOUR_YEARS = 1461;
    static constexpr int32_t DAYS_PER_HUNDRED_YEARS = 36524;
    static constexpr int32_t DAYS_PER_FOUR_HUNDRED_YEARS = 146097;
    static constexpr int32_t HOURS_PER_DAY = 24;
    static constexpr int32_t MINS_PER_DAY = 1440;
    static constexpr int32_t SECS_PER_DAY = 86400;
    static constexpr int32_t MSECS_PER_DAY = 86400000;
    static constexpr int32_t TICS_PER_DAY = 86400000;
    static constexpr int32_t TICS_PER_HOUR = 3600000;
    static constexpr int32_t TICS_PER_MIN = 60000;
    static constexpr int32_t TICS_PER_SEC = 1000;
    static constexpr int32_t TICS_PER_MSEC = 1;
    static constexpr int32_t TICS_PER_WEEK = 604800000;
    static constexpr int32_t GREGDAY_1900 = 693595;  // 1 January 1900
    static constexpr int32_t GREGDAY_1970 = 719162;  // 1 January 1970
    static constexpr int32_t GREGDAY_MAX = 3652058;  // 31 December 9999
    static constexpr double GREGSEC_1970 = 62135596800.0;  // seconds from day 0 to 1970
    static constexpr double GREGSEC_MAX = 315537897599.0;  // last second of 9999
    // Day of the year (from 1) on which each month starts, and one past the
    // year's end, in a common and in a leap year.
    static constexpr int32_t month_starts[13] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};
    static constexpr int32_t month_starts_in_leap[13] = {1, 32, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336, 367};

    // ---- values ----
    CDateMin() = default;
    CDateMin(double x);
    // Starts invalid and builds with make_date (doubles); the result is
    // dropped (test is_valid).
    CDateMin(int code, double a, double b, double c);
    CDateMin(const CDateMin&) = default;
    CDateMin(CDateMin&&) = default;
    CDateMin& operator=(const CDateMin&) = default;
    CDateMin& operator=(CDateMin&&) = default;

    // NA, infinite, below -50 or at or above GREGDAY_MAX + 1: invalid. Else
    // the whole part is the day and the fraction, rounded to the
    // millisecond, the time of day.
    CDateMin& operator=(double x);
    // NA for the invalid value, else gregday + tics / 86400000.
    operator double() const;

    // make_date (doubles) on the current value: a time-only code changes
    // the time and keeps the day.
    bool set(int code, double a, double b, double c);
    bool split(int code, int* a, int* b, int* c) const;
    bool split(int code, double* a) const;

    bool is_valid() const { return !(gregday < 0 && tics == -1); }
    void set_invalid()
    {
        gregday = -1;
        tics = -1;
    }
    bool is_rawint() const { return gregday >= -49 && gregday <= -1 && tics != -1; }

    // ---- calendar ----
    // Gregorian rule; also for years of 0 and below.
    static bool is_leap_year(int year);
    // Two-digit years: below 30 add 2000, 30 to 99 add 1900; 100 and above
    // unchanged.
    static int add_century(int year);
    // Year 1..9999 and day of year 1..365/366: the day number and true;
    // else day = -1 and false.
    static bool yddd_to_gregday(int& day, int year, int dayOfYear);
    // The inverse; a day outside 0..GREGDAY_MAX goes to the host's
    // assertion hook first and is converted all the same.
    static void gregday_to_yddd(int day, int& year, int& dayOfYear);
    // Month and day of month from the month-start table of the year.
    static void yddd_to_ymd(int year, int dayOfYear, int& month, int& dayOfMonth);
    static void gregday_to_ymd(int day, int& year, int& month, int& dayOfMonth);
    // With pivot a year below 100 goes through add_century. Year 1..9999,
    // month 1..12 and day 1..31, else false and `day` untouched. A day past
    // the month's end writes the month's last day and answers false.
    static bool ymd_to_gregday(int& day, int year, int month, int dayOfMonth, bool pivot);
    // The same checks; out of range gives -1, a day past the month's end
    // the day of year of the month's last day; both answer false.
    static bool ymd_to_yddd(int& dayOfYear, int year, int month, int dayOfMonth);
    // 1..86399999: hours, minutes, whole seconds and true; else all 0 and
    // true only for 0.
    static bool tics_to_hms(int tics, int& hours, int& minutes, int& seconds);
    // Hours 0..23, minutes and seconds 0..59: the milliseconds and true;
    // else 0 and false. `msec` is added without a range test.
    static bool hms_to_tics(int& tics, int hours, int minutes, int seconds, int msec);

    // ---- encodings ----
    // Every code of DateFormatMin. Pivot sends years below 100 through
    // add_century where the encoding carries a year. A tics of -1 is taken
    // as 0 first. Time-only codes (35 to 40) change tics alone and on bad
    // numbers set it to 0 (code 40 leaves it), keep the day and answer
    // false; any other failure leaves the invalid value and answers false.
    static bool make_date_all(int& day, int& tics, int code, int a, int b, int c, bool pivot);
    // The same from doubles: each number read must be finite and within the
    // 32-bit range (the second counts 30 to 34 excepted); codes 0, 3 to 6
    // and 8 take the fraction of a as the time of day; the codes read as
    // integers are floored and built with pivot on.
    static bool make_date_all(int& day, int& tics, int code, double a, double b, double c);

    // The exported subset. Integers: codes 0 to 3, 8, 11, 30 to 36, 40 and
    // 42 to 45. Doubles: 0, 3, 6, 8, 27 to 34 and the integer codes. With
    // doubles a spreadsheet serial or OLE date whose whole part is 0 is day
    // 0. Another code goes to the host's assertion hook, keeps the value
    // (made invalid when its day is no valid day number) and answers false.
    static bool make_date(int& day, int& tics, int code, int a, int b, int c, bool pivot);
    static bool make_date(int& day, int& tics, int code, double a, double b, double c);

    // Taking apart, codes 0, 3, 8, 9, 10, 11, 30 to 33, 36, 40 and 41; null
    // outputs are skipped. The invalid value gives 0 in every output and
    // answers false; another code goes to the assertion hook, writes
    // nothing and answers false.
    static bool split_date(int day, int tics, int code, int* a, int* b, int* c);
    // Into one double: NA for the invalid value and for negative days
    // (code 41 excepted); the codes of several numbers give the first.
    static bool split_date(int day, int tics, int code, double* a);
};
