#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "Extended80.h"
#include "NumericTestData.h"
#include "krvcommon.h"

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "long double is the x87 80-bit format here");

struct Ext {
    unsigned char bytes[10] = {};
};

Ext FromLong(long double v)
{
    Ext e;
    std::memcpy(e.bytes, &v, 10);
    return e;
}

long double ToLong(const Ext& e)
{
    long double v = 0;
    std::memcpy(&v, e.bytes, 10);
    return v;
}

Ext Make(bool negative, unsigned exponent, uint64_t mantissa)
{
    Ext e;
    std::memcpy(e.bytes, &mantissa, 8);
    const unsigned word = (negative ? 0x8000u : 0u) | exponent;
    e.bytes[8] = static_cast<unsigned char>(word & 0xFF);
    e.bytes[9] = static_cast<unsigned char>(word >> 8);
    return e;
}

uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

double Read(const Ext& e)
{
    double d = 0;
    DoubleFromExtended80(&d, e.bytes);
    return d;
}

// What reading must give for a finite extended value: the value truncated
// towards zero to a double, infinity beyond the double range and +0 below
// its smallest subnormal.
double TruncatedReference(const Ext& e)
{
    const long double v = ToLong(e);
    const unsigned exponent = (e.bytes[8] | (e.bytes[9] << 8)) & 0x7FFF;
    if (exponent > 0x43FE)
        return std::signbit(v) ? -HUGE_VAL : HUGE_VAL;
    double d = static_cast<double>(v);
    if (std::fabs(static_cast<long double>(d)) > std::fabs(v))
        d = std::nextafter(d, 0.0);
    return d == 0.0 ? 0.0 : d;
}

TEST(Extended80Test, WritesWhatTheX87FormatHoldsAndReadsBackBitForBit)
{
    const double values[] = {1.0, -1.0, 0.0, -0.0, 0.1, -123456.789, DBL_MAX, -DBL_MAX, DBL_MIN, -DBL_MIN,
                             std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                             std::bit_cast<double>(0x000FFFFFFFFFFFFFull), std::bit_cast<double>(0x8000000000012345ull),
                             HUGE_VAL, -HUGE_VAL, 1e300, 1e-300};
    for (double v : values) {
        Ext ours;
        DoubleToExtended80(&v, ours.bytes);
        const Ext x87 = FromLong(static_cast<long double>(v));
        EXPECT_EQ(0, std::memcmp(ours.bytes, x87.bytes, 10)) << std::hexfloat << v;
        // Values below the double range, -0 included, read as +0.
        EXPECT_EQ(Bits(Read(ours)), Bits(v == 0.0 ? 0.0 : v)) << std::hexfloat << v;
    }

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937_64 rng(seed);
    for (int i = 0; i < 20000; ++i) {
        const double v = std::bit_cast<double>(rng());
        Ext ours;
        DoubleToExtended80(&v, ours.bytes);
        if (!std::isnan(v)) {
            const Ext x87 = FromLong(static_cast<long double>(v));
            ASSERT_EQ(0, std::memcmp(ours.bytes, x87.bytes, 10)) << std::hexfloat << v;
        }
        ASSERT_EQ(Bits(Read(ours)), Bits(v == 0.0 ? 0.0 : v)) << std::hex << Bits(v);
    }
}

TEST(Extended80Test, NaAndNaNKeepTheirPattern)
{
    const double na = kNaValue;
    Ext e;
    DoubleToExtended80(&na, e.bytes);
    EXPECT_EQ(e.bytes[9], 0xFF);
    EXPECT_EQ(e.bytes[8], 0xFF);
    EXPECT_EQ(e.bytes[7], 0xC0); // integer bit and quiet bit
    EXPECT_EQ(Bits(Read(e)), 0xFFF8000000000000ull);
    // A payload only in the bits a double cannot hold still reads as NaN.
    EXPECT_TRUE(std::isnan(Read(Make(false, 0x7FFF, 0x8000000000000001ull))));
    EXPECT_TRUE(std::isinf(Read(Make(true, 0x7FFF, 0x8000000000000000ull))));
}

TEST(Extended80Test, ReadingTruncatesAndClampsToTheDoubleRange)
{
    struct {
        Ext in;
        uint64_t bits;
    } const cases[] = {
        {Make(false, 16383, 0x8000000000000000ull), Bits(1.0)},
        {Make(false, 16383, 0x8000000000000010ull), Bits(1.0)}, // 1 + 2^-60 drops
        {Make(false, 16383 + 10000, 0x8000000000000000ull), Bits(HUGE_VAL)},
        {Make(true, 16383 + 10000, 0x8000000000000000ull), Bits(-HUGE_VAL)},
        {Make(false, 16383 - 10000, 0x8000000000000000ull), 0},
        {Make(true, 16383 - 10000, 0x8000000000000000ull), 0}, // sign dropped
        {Make(false, 0x43FE, ~0ull), Bits(DBL_MAX)},
        {Make(false, 15360, 0x8000000000000000ull), 0x0008000000000000ull}, // 2^-1023, subnormal
        {Make(true, 15309, 0x8000000000000000ull), 0x8000000000000001ull},  // -2^-1074
        {Make(false, 15308, ~0ull), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Bits(Read(c.in)), c.bits) << std::hexfloat << static_cast<double>(ToLong(c.in));

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<unsigned> exponent(15250, 17450);
    for (int i = 0; i < 20000; ++i) {
        const Ext e = Make(rng() & 1, exponent(rng), rng() | (1ull << 63));
        ASSERT_EQ(Bits(Read(e)), Bits(TruncatedReference(e))) << std::hexfloat << static_cast<double>(ToLong(e));
    }
}

} // namespace
