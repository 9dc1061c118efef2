#pragma once

// Local date and time through the C library's thread-safe conversions
// (localtime_r and mktime) and the TZ database: the zone comes from the TZ
// variable or the system setting, and daylight saving is left to the
// library.

#include <cstdint>

struct LocalDateTime {
    int year = 0;    // full year, e.g. 2020
    int month = 0;   // 1..12
    int day = 0;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59 (60 only for a leap second the zone reports)
};

// The local date and time of a clock value (seconds since 1970-01-01 UTC);
// false when the C library cannot convert it.
bool LocalTimeFromClock(int64_t clock, LocalDateTime& local);

// The clock value of a local date and time; a time that daylight saving
// skips or repeats is resolved by the C library. False when it cannot be
// converted.
bool ClockFromLocalTime(const LocalDateTime& local, int64_t& clock);

// The current clock value in whole seconds.
int64_t CurrentClock();
