#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "AxisSteps.h"

namespace {

struct LinearCase {
    int maxTicks;
    double low;
    double high;
    bool inside;
    int count;
    double factor;
    int power;
    double first;
};

TEST(AxisStepsTest, LinearStepsAcrossMagnitudes)
{
    const LinearCase cases[] = {
        {11, 0, 10, false, 11, 1, 0, 0},        // step 1
        {5, 0, 10, false, 5, 0.25, 1, 0},       // step 2.5
        {6, 0, 10, false, 6, 2, 0, 0},          // step 2
        {3, 0, 10, false, 3, 0.5, 1, 0},        // step 5
        {5, 0, 1000, false, 5, 0.25, 3, 0},     // step 250
        {5, 0, 0.01, false, 5, 0.25, -2, 0},    // step 0.0025
        {6, -3e-7, 7e-7, false, 6, 2, -7, -2},  // step 2e-7 from -4e-7
        {6, 13, 97, false, 5, 2, 1, 0},         // step 20: 0 to 80
        {6, 13, 97, true, 5, 2, 1, 0},          // inside: the index before the first tick
        {11, 10, 0, false, 11, 1, 0, 0},        // reversed bounds
        {4, 5, 5, false, 1, 0, 0, 0},           // equal bounds: one tick
        {1, 0, 10, false, 1, 0, 0, 0},          // one tick allowed
        {5, 0, NAN, false, 1, 0, 0, 0},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxTicks << " ticks over " << c.low << " .. " << c.high);
        int count = 0;
        double factor = -1;
        int power = -99;
        double first = -99;
        NiceLinearSteps(c.maxTicks, c.low, c.high, c.inside, &count, &factor, &power, &first);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(factor, c.factor);
        EXPECT_EQ(power, c.power);
        EXPECT_EQ(first, c.first);
        EXPECT_LE(count, std::max(c.maxTicks, 1) + (c.inside ? 1 : 0));
    }
}

TEST(AxisStepsTest, LinearStepsOfARangeThatOverflows)
{
    int count = 0;
    double factor = 0;
    int power = 0;
    double first = 0;
    NiceLinearSteps(5, -DBL_MAX, DBL_MAX, false, &count, &factor, &power, &first);
    EXPECT_GT(count, 1);
    EXPECT_LE(count, 5);
    const double step = factor * std::pow(10.0, power);
    EXPECT_TRUE(std::isfinite(step));
    EXPECT_LE(first * step, -DBL_MAX * 0.99);
}

TEST(AxisStepsTest, LogarithmicSteps)
{
    double step = 0;
    int exponent = 0;
    int power = 0;
    // Five decades, one tick each.
    EXPECT_EQ(LogScaleSteps(10, 1, 1e4, true, &step, &exponent, &power), 6);
    EXPECT_EQ(step, 10.0);
    EXPECT_EQ(exponent, 0);
    EXPECT_EQ(power, -1);
    // Twelve decades with at most four ticks: three decades a tick.
    EXPECT_EQ(LogScaleSteps(4, 1e-3, 1e8, true, &step, &exponent, &power), 5);
    EXPECT_EQ(step, 1000.0);
    EXPECT_EQ(exponent, -3);
    // Less than a decade: octaves 2^k x 10 from below 15 to above 70.
    EXPECT_EQ(LogScaleSteps(10, 15, 70, true, &step, &exponent, &power), 3);
    EXPECT_EQ(step, 2.0);
    EXPECT_EQ(exponent, 2);
    EXPECT_EQ(power, -3); // 12.5, 25, 50, 100
    // A negative range is mirrored.
    EXPECT_EQ(LogScaleSteps(10, -70, -15, true, &step, &exponent, &power), 3);
    EXPECT_EQ(power, -3);
    // Degenerate ranges give one tick.
    EXPECT_EQ(LogScaleSteps(10, 5, 5, true, &step, &exponent, &power), 1);
    EXPECT_EQ(step, 1.0);
    EXPECT_EQ(LogScaleSteps(10, 0, 5, true, &step, &exponent, &power), 1);
}

} // namespace
