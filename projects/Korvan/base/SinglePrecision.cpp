#include "SinglePrecision.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

double WidenSingle(float x)
{
    if (!std::isfinite(x))
        return x;
    if (x == 0.0f)
        return 0.0;
    const double magnitude = std::fabs(static_cast<double>(x));
    const int d = static_cast<int>(std::floor(std::log10(magnitude)));
    // The seven-digit integer m with |x| ~ m x 10^(d - 6), half away from
    // zero; the scaling by 10^k is exact for |k| <= 22, where every float
    // of interest lies.
    const int k = 6 - d;
    const double scaled = k >= 0 ? magnitude * std::pow(10.0, k) : magnitude / std::pow(10.0, -k);
    const long long digits = std::llround(scaled);
    // The decimal m e(d - 6) read back gives the double nearest to it, which
    // a product of m with an inexact power of ten would not.
    char text[48];
    std::snprintf(text, sizeof text, "%llde%d", digits, -k);
    const double rounded = std::strtod(text, nullptr);
    if (std::fabs(rounded - magnitude) < magnitude * 0x1p-24)
        return std::copysign(rounded, static_cast<double>(x));
    return x;
}
