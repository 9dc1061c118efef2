#include "DecimalScale.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "NumberText.h"
#include "PackedValueArray.h"
#include "ThreadState.h"
#include "krvcommon.h"

bool AccumulateDecimalScale(bool& nonFinite, int32_t& low, int32_t& high, int& exponent, double x, double tolerance)
{
    if (ISNA(x)) {
        nonFinite = true;
        return true;
    }
    int32_t mantissa = 0;
    int mantissaExponent = 0;
    const double error = SplitDecimal(x, mantissa, mantissaExponent);
    // A large value that is not a short decimal.
    if (mantissaExponent >= 0 && exponent >= 0 && error != 0.0)
        return false;
    const double relative = x == 0.0 ? 0.0 : std::fabs(error / x);
    if (!(relative < tolerance))
        return false;
    return MergeDecimalRange(low, high, exponent, mantissa, mantissaExponent);
}

namespace {

// Writes x with `digits` significant digits under `flags` and reads the
// text back; the value read (NA when nothing could be written).
double WriteAndRead(char* buffer, int length, double x, int digits, uint32_t flags)
{
    NumberFormatSpec spec;
    spec.kind = 'g';
    spec.align = 0;
    spec.flags = flags;
    spec.width = 0;
    spec.decimals = digits;
    int written = 0;
    FormatNumber(x, spec, buffer, length, nullptr, &written);
    NumberFormatSpec read;
    read.kind = 'g';
    read.decimals = kDecimalsNotGiven;
    double value = dNA;
    ParseNumberText(read, buffer, written, nullptr, &value, nullptr);
    return value;
}

} // namespace

void FormatSeparatingLabelInto(char* buffer, int length, double a, double b, int fewestDigits, int mostDigits)
{
    if (length <= 0)
        return;
    const double hi = std::max(a, b);
    const double lo = std::min(a, b);
    const uint32_t flags = hi >= 0 ? kNumTruncate : kNumRoundUp;
    int digits = fewestDigits;
    double value = WriteAndRead(buffer, length, hi, digits, flags);
    while (!(value > lo) && digits < mostDigits) {
        ++digits;
        value = WriteAndRead(buffer, length, hi, digits, flags);
    }
    const double step = std::fabs(hi) * std::ldexp(1.0, -51);
    if (!IsShortBinaryFraction(hi) && std::fabs(value - hi) <= step)
        WriteAndRead(buffer, length, hi - step, digits + 1, flags);
}

vstring& FormatSeparatingLabel(double a, double b, int fewestDigits, int mostDigits)
{
    char* buffer = ThreadTextBuffer();
    FormatSeparatingLabelInto(buffer, ThreadTextSize(), a, b, fewestDigits, mostDigits);
    vstring& slot = NextRingString();
    slot = buffer;
    return slot;
}

bool IsShortBinaryFraction(double x)
{
    if (x == 0.0)
        return true;
    if (!std::isfinite(x))
        return false;
    const uint64_t bits = std::bit_cast<uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0)
        return false; // subnormal: far below 1
    const int e = biased - 1023;
    const uint64_t significand = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int t = std::countr_zero(significand);
    return e >= 0 && e <= 52 && e - 52 + t >= -15;
}
