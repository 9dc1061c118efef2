#include "MbfSingle.h"

#include <cmath>
#include <cstring>

#include "krvcommon.h"

namespace {

bool ExponentAllOnes(double x)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return ((bits >> 52) & 0x7FFu) == 0x7FFu;
}

} // namespace

uint32_t DoubleToMbf(double x)
{
    if (x == 0.0)
        return 0;
    if (ExponentAllOnes(x))
        return kMbfNA;
    int e = 0;
    // |x| = b * 2^e with 0.5 <= b < 1; every step below is exact in double
    // arithmetic, so the 23 bits are those of b after its leading 1.
    const double b = std::frexp(std::fabs(x), &e);
    const int exponent = e + 128;
    if (exponent > 255)
        return kMbfNA;
    if (exponent < 0)
        return 0;
    const double d = (2.0 * b - 1.0) * 128.0;
    const double top = std::floor(d);
    const double g = (d - top) * 256.0;
    const double middle = std::floor(g);
    const double low = std::floor((g - middle) * 256.0);
    uint32_t high = static_cast<uint32_t>(top);
    if (x < 0)
        high |= 0x80u;
    return (static_cast<uint32_t>(exponent) << 24) | (high << 16) | (static_cast<uint32_t>(middle) << 8) |
           static_cast<uint32_t>(low);
}

uint32_t DoubleToMbfNA(double x) { return DoubleToMbf(ExponentAllOnes(x) ? 1e-37 : x); }

double DoubleFromMbf(uint32_t cell)
{
    if (cell == kMbfNA)
        return dNA;
    const int exponent = static_cast<int>(cell >> 24);
    if (exponent == 0)
        return 0.0;
    const uint32_t mantissa = cell & 0x7FFFFFu;
    const double value = std::ldexp(1.0 + static_cast<double>(mantissa) / 8388608.0, exponent - 129);
    return (cell & 0x800000u) ? -value : value;
}
