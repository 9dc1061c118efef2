#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Heaps.h"
#include "NumericTestData.h"

namespace {

TEST(HeapsTest, PushAndReplaceTop)
{
    std::vector<double> h(3);
    MaxHeapPush(0, h.data(), 3);
    MaxHeapPush(1, h.data(), 1);
    MaxHeapPush(2, h.data(), 2);
    EXPECT_EQ(h, (std::vector<double>{3, 1, 2}));
    EXPECT_EQ(MaxHeapReplaceTop(3, h.data(), 0), 3);
    EXPECT_EQ(h, (std::vector<double>{2, 1, 0}));

    MinHeapPush(0, h.data(), 3);
    MinHeapPush(1, h.data(), 1);
    MinHeapPush(2, h.data(), 2);
    EXPECT_EQ(h, (std::vector<double>{1, 3, 2}));
    EXPECT_EQ(MinHeapReplaceTop(3, h.data(), 5), 1);
    EXPECT_EQ(h, (std::vector<double>{2, 3, 5}));
}

// The two heaps as callers use them: a running median of a stream.
TEST(HeapsTest, RunningMedianOfAMaxAndAMinHeap)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::vector<double> values = RandomValues(rng, 301, false);
    for (double& v : values)
        v = std::round(v); // ties
    std::vector<double> low(values.size()), high(values.size()), seen;
    int nLow = 0, nHigh = 0;
    for (double x : values) {
        seen.push_back(x);
        // low: max-heap of the smaller half; high: min-heap of the larger.
        if (nLow == nHigh) {
            if (nHigh > 0 && x > high[0])
                x = MinHeapReplaceTop(nHigh, high.data(), x);
            MaxHeapPush(nLow++, low.data(), x);
        } else {
            if (x < low[0])
                x = MaxHeapReplaceTop(nLow, low.data(), x);
            MinHeapPush(nHigh++, high.data(), x);
        }
        std::vector<double> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        const size_t m = sorted.size();
        const double median = m % 2 ? sorted[m / 2] : (sorted[m / 2 - 1] + sorted[m / 2]) / 2;
        const double ours = nLow > nHigh ? low[0] : (low[0] + high[0]) / 2;
        ASSERT_EQ(ours, median) << "after " << m << " values";
        for (int k = 1; k < nLow; ++k)
            ASSERT_LE(low[static_cast<size_t>(k)], low[static_cast<size_t>((k - 1) / 2)]);
        for (int k = 1; k < nHigh; ++k)
            ASSERT_GE(high[static_cast<size_t>(k)], high[static_cast<size_t>((k - 1) / 2)]);
    }
}

} // namespace
