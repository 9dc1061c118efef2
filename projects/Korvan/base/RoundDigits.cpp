#include "RoundDigits.h"

#include <climits>
#include <cmath>

#include "NumberText.h"
#include "krvcommon.h"

double RoundDigits(double x, int d)
{
    // Both scalings go through the power table (a multiply or a divide by
    // an exact power below 10^309), so neither side meets an infinite power.
    const double a = std::fabs(x);
    double r;
    if (d == 0) {
        r = std::floor(a + 0.5);
    } else {
        const double scaled = ScalePow10(a, d);
        if (!std::isfinite(scaled))
            return x;
        r = ScalePow10(std::floor(scaled + 0.5), -d);
    }
    return x < 0 ? -r : r;
}

double RoundDigitsNA(double x, double d)
{
    if (ISNA(x) || ISNA(d))
        return kNaValue;
    const double f = std::floor(d);
    const int digits = f > INT_MAX ? INT_MAX : f < INT_MIN ? INT_MIN : static_cast<int>(f);
    return RoundDigits(x, digits);
}

double SafeHypot(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return a + b;
    const double x = std::fabs(a), y = std::fabs(b);
    const double big = x > y ? x : y;
    const double small = x > y ? y : x;
    if (small == 0.0 || std::isinf(big))
        return big;
    const double ratio = small / big;
    return big * std::sqrt(1.0 + ratio * ratio);
}
