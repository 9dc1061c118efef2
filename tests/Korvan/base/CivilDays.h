#pragma once

// Day numbers of civil dates computed with the C++20 calendar types: the
// independent reference of the date and calendar tests.

#include <chrono>

#include "DateTimeVal.h"

namespace {

constexpr int kDay1970 = 719162;  // 1 January 1970

inline int DayOf(int y, unsigned m, unsigned d)
{
    namespace chr = std::chrono;
    return static_cast<int>(chr::sys_days{chr::year{y} / chr::month{m} / chr::day{d}}.time_since_epoch().count()) +
           kDay1970;
}

inline std::chrono::year_month_day Civil(int day)
{
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{day - kDay1970}}};
}

inline DateTimeVal At(int y, unsigned m, unsigned d, int ms = 0) { return DateTimeVal::Date(DayOf(y, m, d), ms); }

} // namespace
