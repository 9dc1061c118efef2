#include "LinearTrend.h"

#include <gtest/gtest.h>

#include <cmath>

#include "NumericTestData.h"

namespace {

class LinearTrendTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

TEST_F(LinearTrendTest, RecoversAnExactLine)
{
    // x = 3 + 0.25 (t - 1000) at t = 1000 .. 1049 with some NA.
    DblVector x(1050);
    for (int t = 0; t < x.Length(); ++t)
        x[t] = t % 9 == 4 ? kNaValue : 3.0 + 0.25 * (t - 1000);
    IntVector positions(50);
    for (int i = 0; i < 50; ++i)
        positions[i] = 1000 + i;
    double a = 0.0, b = 0.0;
    ASSERT_TRUE(LinearTrendFit(x, &positions, 1000.0, a, b));
    EXPECT_NEAR(a, 3.0, 1e-12);
    EXPECT_NEAR(b, 0.25, 1e-14);
}

TEST_F(LinearTrendTest, DetrendedValuesAreOrthogonalToConstantAndTrend)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 400;
    DblVector x = FromValues(RandomValues(rng, n));
    for (int t = 0; t < n; ++t)
        if (!ISNA(x[t]))
            x[t] += 5.0 + 0.03 * t;
    const DblVector before = x.Clone();
    Detrend(x, nullptr, 7.0);
    double sum = 0.0, sumT = 0.0, scale = 0.0;
    for (int t = 0; t < n; ++t) {
        ASSERT_EQ(ISNA(x[t]), ISNA(before[t])) << t;
        if (ISNA(x[t]))
            continue;
        sum += x[t];
        sumT += x[t] * t;
        scale += std::fabs(before[t]) * t;
    }
    EXPECT_NEAR(sum, 0.0, 1e-12 * scale);
    EXPECT_NEAR(sumT, 0.0, 1e-12 * scale);
}

TEST_F(LinearTrendTest, FewerThanTwoValuesGiveNA)
{
    DblVector x = FromValues({kNaValue, 4.0, kNaValue});
    double a = 0.0, b = 0.0;
    EXPECT_FALSE(LinearTrendFit(x, nullptr, 0.0, a, b));
    EXPECT_TRUE(ISNA(a));
    EXPECT_TRUE(ISNA(b));
    Detrend(x, nullptr, 0.0);
    EXPECT_EQ(x[1], 4.0);
}

} // namespace
