#include "LocalTime.h"

#include <cerrno>
#include <ctime>

bool LocalTimeFromClock(int64_t clock, LocalDateTime& local)
{
    const time_t value = static_cast<time_t>(clock);
    if (static_cast<int64_t>(value) != clock)
        return false;
    tm parts{};
    if (!localtime_r(&value, &parts))
        return false;
    local.year = parts.tm_year + 1900;
    local.month = parts.tm_mon + 1;
    local.day = parts.tm_mday;
    local.hour = parts.tm_hour;
    local.minute = parts.tm_min;
    local.second = parts.tm_sec;
    return true;
}

bool ClockFromLocalTime(const LocalDateTime& local, int64_t& clock)
{
    tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    parts.tm_isdst = -1;
    // mktime answers -1 both for failure and for the second before 1970;
    // only errno tells them apart.
    errno = 0;
    const time_t value = mktime(&parts);
    if (value == static_cast<time_t>(-1) && errno != 0)
        return false;
    clock = static_cast<int64_t>(value);
    return true;
}

int64_t CurrentClock() { return static_cast<int64_t>(time(nullptr)); }
