#include "RunningQuantiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "NumericTestData.h"
#include "OrderStatistics.h"

namespace {

class RunningQuantilesTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

// The naive reference: sort the numbers seen so far at every step.
std::vector<double> NaiveRunning(const std::vector<double>& x, double q, int method)
{
    std::vector<double> seen, out;
    double current = kNaValue;
    for (double v : x) {
        if (!std::isnan(v)) {
            seen.push_back(v);
            std::vector<double> sorted = seen;
            std::sort(sorted.begin(), sorted.end());
            const int k = static_cast<int>(sorted.size());
            const double h = std::clamp(PlottingPosition(method, k, q), 1.0, static_cast<double>(k));
            const int r = static_cast<int>(std::floor(h));
            const double f = h - r;
            current = sorted[r - 1];
            if (f > 0.0 && r < k)
                current = (1.0 - f) * sorted[r - 1] + f * sorted[r];
        }
        out.push_back(current);
    }
    return out;
}

TEST_F(RunningQuantilesTest, MedianOfTheValuesSoFar)
{
    DblVector out(4);
    CumulativeMedian(out, nullptr, FromValues({3, kNaValue, 1, 2}), nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], (std::vector<double>{3, 3, 2, 2}[i])) << i;
}

TEST_F(RunningQuantilesTest, AgreesWithSortingEachWindow)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    // Ties, NaN of every kind and both infinities (numbers here).
    std::vector<double> x = RandomValues(rng, 300);
    for (size_t i = 0; i < x.size(); i += 7)
        x[i] = std::round(x[i]);
    const struct {
        double q;
        int method;
    } cases[] = {{0.5, 5}, {0.5, 0}, {0.25, 1}, {0.9, 2}, {0.1, 3}, {0.75, 4}, {0.01, 5}, {1.0, 5}};
    for (const auto& c : cases) {
        const std::vector<double> expected = NaiveRunning(x, c.q, c.method);
        DblVector out(static_cast<int>(x.size()));
        CumulativeQuantile(out, nullptr, FromValues(x), nullptr, c.q, c.method);
        for (int i = 0; i < out.Length(); ++i)
            ASSERT_TRUE(SameValue(out[i], expected[static_cast<size_t>(i)]))
                << "q " << c.q << " method " << c.method << " at " << i << ": " << out[i] << " vs "
                << expected[static_cast<size_t>(i)];
    }
    DblVector median(static_cast<int>(x.size())), quantile(static_cast<int>(x.size()));
    CumulativeMedian(median, nullptr, FromValues(x), nullptr);
    CumulativeQuantile(quantile, nullptr, FromValues(x), nullptr, 0.5, 5);
    for (int i = 0; i < median.Length(); ++i)
        ASSERT_TRUE(SameValue(median[i], quantile[i])) << i;
}

TEST_F(RunningQuantilesTest, PositionListsAndAnOutOfRangeRank)
{
    // Walk 4, 2, 0 of the values, writing to 0, 1, 2 of the output.
    const DblVector values = FromValues({5, 99, 1, 99, 3});
    IntVector walk(3), write(3);
    for (int i = 0; i < 3; ++i) {
        walk[i] = 4 - 2 * i;
        write[i] = i;
    }
    DblVector out(3);
    CumulativeMedian(out, &write, values, &walk);
    EXPECT_EQ(out[0], 3.0);
    EXPECT_EQ(out[1], 2.0);
    EXPECT_EQ(out[2], 3.0);

    // (10 + 1) 0.99 = 10.89 lies beyond 10 values: every result NA.
    std::vector<double> ten(10);
    for (int i = 0; i < 10; ++i)
        ten[static_cast<size_t>(i)] = i;
    DblVector tenOut(10);
    CumulativeQuantile(tenOut, nullptr, FromValues(ten), nullptr, 0.99, 2);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(ISNA(tenOut[i])) << i;

    DblVector tooShort(2);
    CumulativeMedian(tooShort, nullptr, values, nullptr);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

} // namespace
