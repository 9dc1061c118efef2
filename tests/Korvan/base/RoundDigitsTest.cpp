#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RoundDigits.h"
#include "krvcommon.h"

namespace {

TEST(RoundDigits, HalvesGoAwayFromZero)
{
    const struct {
        double x;
        int d;
        double expect;
    } cases[] = {
        {2.5, 0, 3.0},       {-2.5, 0, -3.0},     {0.5, 0, 1.0},       {-0.4, 0, -0.0},
        {1234.5, -2, 1200.0}, {-1250.0, -2, -1300.0}, {0.125, 2, 0.13}, {-0.125, 2, -0.13},
        {2.675, 2, 2.68},    {1e300, 20, 1e300},  {123.0, -400, 0.0},  {1e-300, 310, 1e-300},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundDigits(c.x, c.d), c.expect) << c.x << " to " << c.d;
    EXPECT_TRUE(std::signbit(RoundDigits(-0.4, 0)));
}

TEST(RoundDigits, NaFormTruncatesDigitsAndPassesNa)
{
    EXPECT_DOUBLE_EQ(RoundDigitsNA(3.14159, 1.7), 3.1);
    EXPECT_DOUBLE_EQ(RoundDigitsNA(3.14159, -0.5), 0.0);
    EXPECT_TRUE(ISNA(RoundDigitsNA(kNaValue, 1.0)));
    EXPECT_TRUE(ISNA(RoundDigitsNA(1.0, kNaValue)));
    EXPECT_TRUE(ISNA(RoundDigitsNA(std::numeric_limits<double>::infinity(), 1.0)));
}

TEST(SafeHypot, NoOverflowAndEdges)
{
    EXPECT_DOUBLE_EQ(SafeHypot(3e200, 4e200), 5e200);
    EXPECT_DOUBLE_EQ(SafeHypot(3e-200, -4e-200), 5e-200);
    EXPECT_EQ(SafeHypot(0.0, -2.0), 2.0);
    EXPECT_EQ(SafeHypot(0.0, 0.0), 0.0);
    EXPECT_TRUE(std::isinf(SafeHypot(std::numeric_limits<double>::infinity(), 1.0)));
    EXPECT_TRUE(std::isnan(SafeHypot(std::nan(""), 1.0)));
}

} // namespace
