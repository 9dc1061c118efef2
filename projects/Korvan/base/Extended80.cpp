#include "Extended80.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kExponentShift = 15360; // 16383 - 1023
constexpr uint64_t kIntegerBit = 1ull << 63;
constexpr uint64_t kFractionMask = (1ull << 52) - 1;

void WriteExtended(unsigned char* out, uint64_t mantissa, unsigned signAndExponent)
{
    std::memcpy(out, &mantissa, 8); // x86-64 and the file format are both little-endian
    out[8] = static_cast<unsigned char>(signAndExponent & 0xFF);
    out[9] = static_cast<unsigned char>(signAndExponent >> 8);
}

} // namespace

void DoubleToExtended80(const double* in, unsigned char* out)
{
    const uint64_t bits = std::bit_cast<uint64_t>(*in);
    const unsigned sign = static_cast<unsigned>(bits >> 63) << 15;
    const unsigned e = static_cast<unsigned>(bits >> 52) & 0x7FF;
    const uint64_t f = bits & kFractionMask;

    if (e == 0x7FF) {
        WriteExtended(out, kIntegerBit | (f << 11), sign | 0x7FFF);
    } else if (e != 0) {
        WriteExtended(out, kIntegerBit | (f << 11), sign | (e + kExponentShift));
    } else if (f == 0) {
        WriteExtended(out, 0, sign);
    } else {
        // Subnormal: value f * 2^-1074. Normalise so that f's highest bit
        // becomes the integer bit; the exponent of the integer bit is
        // (position of that bit) - 1074.
        const int shift = std::countl_zero(f);
        const unsigned exponent = static_cast<unsigned>(16383 - 1074 + (63 - shift));
        WriteExtended(out, f << shift, sign | exponent);
    }
}

void DoubleFromExtended80(double* out, const unsigned char* in)
{
    uint64_t mantissa = 0;
    std::memcpy(&mantissa, in, 8);
    const unsigned word = static_cast<unsigned>(in[8]) | (static_cast<unsigned>(in[9]) << 8);
    const uint64_t sign = static_cast<uint64_t>(word >> 15) << 63;
    const int x = static_cast<int>(word & 0x7FFF);
    const uint64_t fraction = (mantissa >> 11) & kFractionMask;

    uint64_t bits = 0;
    if (x == 0x7FFF) {
        bits = sign | (0x7FFull << 52) | fraction;
        // A payload only below bit 11 would otherwise turn the NaN into an
        // infinity.
        if (fraction == 0 && (mantissa & ~kIntegerBit) != 0)
            bits |= 1ull << 51;
    } else if (x > 0x43FE) {
        bits = sign | (0x7FFull << 52);
    } else if (x > kExponentShift) {
        bits = sign | (static_cast<uint64_t>(x - kExponentShift) << 52) | fraction;
    } else {
        // At or below the double's smallest normal exponent: the value is
        // mantissa * 2^(x - 16383 - 63), in units of 2^-1074 that is
        // mantissa >> (15372 - x), truncated.
        const int shift = 15372 - x;
        const uint64_t subnormal = shift < 64 ? mantissa >> shift : 0;
        bits = subnormal ? sign | subnormal : 0;
    }
    *out = std::bit_cast<double>(bits);
}
