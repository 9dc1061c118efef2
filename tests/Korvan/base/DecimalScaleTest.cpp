#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DecimalScale.h"
#include "krvcommon.h"

namespace {

const double kTolerance = 3.0 * std::ldexp(1.0, -52);

struct Scale {
    bool ok = true;
    bool nonFinite = false;
    int32_t low = 0, high = 0;
    int exponent = 0;
};

Scale Accumulate(const std::vector<double>& values)
{
    Scale s;
    for (double x : values) {
        if (!AccumulateDecimalScale(s.nonFinite, s.low, s.high, s.exponent, x, kTolerance)) {
            s.ok = false;
            break;
        }
    }
    return s;
}

TEST(DecimalScaleTest, CommonScaleOfShortDecimals)
{
    const struct {
        std::vector<double> values;
        bool ok;
        int exponent;
        int32_t low, high;
    } cases[] = {
        {{1.25, 3.5, 10}, true, -2, 125, 1000},
        {{100, 2000, 30000}, true, 2, 1, 300},
        {{100, 2000, 30000, 0.5}, true, -1, 5, 300000},
        {{1.25, 3.141592653589793}, false, 0, 0, 0},
        {{1e-5, 1e10}, false, 0, 0, 0},
        {{-2.5, 0.0, 7}, true, -1, -25, 70},
    };
    for (const auto& c : cases) {
        const Scale s = Accumulate(c.values);
        EXPECT_EQ(s.ok, c.ok) << c.values.size();
        if (c.ok) {
            EXPECT_EQ(s.exponent, c.exponent);
            EXPECT_EQ(s.low, c.low);
            EXPECT_EQ(s.high, c.high);
        }
    }
    const Scale withNA = Accumulate({1.5, dNA, HUGE_VAL});
    EXPECT_TRUE(withNA.ok);
    EXPECT_TRUE(withNA.nonFinite);
}

TEST(DecimalScaleTest, SeparatingLabels)
{
    const struct {
        double a, b;
        const char* label;
    } cases[] = {
        {1.2345, 1.3, "1.2999999"},
        {1, 1.5, "1.5"},
        {-1.5, -1.4999999, "-1.49999991"},
        {10, 20, "20"},
    };
    for (const auto& c : cases) {
        char buffer[40];
        FormatSeparatingLabelInto(buffer, sizeof buffer, c.a, c.b, 7, 15);
        EXPECT_STREQ(buffer, c.label) << c.a << " " << c.b;
        EXPECT_STREQ(FormatSeparatingLabel(c.b, c.a, 7, 15).optr(), c.label);
    }
}

TEST(DecimalScaleTest, ShortBinaryFractions)
{
    const struct {
        double x;
        bool expected;
    } cases[] = {{0.0, true},   {1.5, true},         {-3.0, true}, {1.0 + std::ldexp(1.0, -15), true},
                 {1.3, false},  {0.5, false},        {std::ldexp(1.0, 53), false},
                 {1.0 + std::ldexp(1.0, -16), false}, {std::ldexp(1.0, 52) + 1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsShortBinaryFraction(c.x), c.expected) << c.x;
}

} // namespace
