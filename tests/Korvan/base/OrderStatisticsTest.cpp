#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "OrderStatistics.h"
#include "krvcommon.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();

std::vector<double> Sample(char name)
{
    switch (name) {
    case 'a':
        return {3.5, -1, 7, 2, 2, 10.25, 0, 4};
    case 'b':
        return {5, 1, 4, 2, 3};
    default:
        return {1e6, -2.5e5, 3.75, 42, 42, 42, 17, -8, 0.125, 99, 3};
    }
}

struct QuantileCase {
    char sample;
    int method;
    double q;
    double expected;
};

// R's quantile() types 4 to 9 (tests/data/quantiles/quantiles.R).
const QuantileCase kRQuantiles[] = {
    {'a', 1, 0.25, 0},
    {'a', 1, 0.37, 1.9199999999999999},
    {'a', 1, 0.5, 2},
    {'a', 1, 0.80000000000000004, 5.2000000000000011},
    {'a', 1, 0.90000000000000002, 7.6500000000000004},
    {'a', 1, 1, 10.25},
    {'a', 0, 0.10000000000000001, -0.69999999999999996},
    {'a', 0, 0.25, 1},
    {'a', 0, 0.37, 2},
    {'a', 0, 0.5, 2.75},
    {'a', 0, 0.80000000000000004, 6.7000000000000011},
    {'a', 0, 0.90000000000000002, 9.2750000000000004},
    {'a', 2, 0.25, 0.5},
    {'a', 2, 0.37, 2},
    {'a', 2, 0.5, 2.75},
    {'a', 2, 0.80000000000000004, 7.6500000000000004},
    {'a', 5, 0, -1},
    {'a', 5, 0.10000000000000001, -0.29999999999999982},
    {'a', 5, 0.25, 1.5},
    {'a', 5, 0.37, 2},
    {'a', 5, 0.5, 2.75},
    {'a', 5, 0.80000000000000004, 5.8000000000000016},
    {'a', 5, 0.90000000000000002, 7.9749999999999996},
    {'a', 5, 1, 10.25},
    {'a', 4, 0.10000000000000001, -0.83333333333333348},
    {'a', 4, 0.25, 0.83333333333333304},
    {'a', 4, 0.37, 2},
    {'a', 4, 0.5, 2.7499999999999987},
    {'a', 4, 0.80000000000000004, 7},
    {'a', 4, 0.90000000000000002, 9.7083333333333286},
    {'a', 3, 0.10000000000000001, -0.79999999999999982},
    {'a', 3, 0.25, 0.875},
    {'a', 3, 0.37, 2},
    {'a', 3, 0.5, 2.75},
    {'a', 3, 0.80000000000000004, 6.9250000000000016},
    {'a', 3, 0.90000000000000002, 9.5999999999999979},
    {'b', 1, 0.25, 1.25},
    {'b', 1, 0.37, 1.8500000000000001},
    {'b', 1, 0.5, 2.5},
    {'b', 1, 0.80000000000000004, 4},
    {'b', 1, 0.90000000000000002, 4.5},
    {'b', 1, 1, 5},
    {'b', 0, 0.10000000000000001, 1},
    {'b', 0, 0.25, 1.75},
    {'b', 0, 0.37, 2.3500000000000001},
    {'b', 0, 0.5, 3},
    {'b', 0, 0.80000000000000004, 4.5},
    {'b', 0, 0.90000000000000002, 5},
    {'b', 2, 0.25, 1.5},
    {'b', 2, 0.37, 2.2199999999999998},
    {'b', 2, 0.5, 3},
    {'b', 2, 0.80000000000000004, 4.8000000000000007},
    {'b', 5, 0, 1},
    {'b', 5, 0.10000000000000001, 1.3999999999999999},
    {'b', 5, 0.25, 2},
    {'b', 5, 0.37, 2.48},
    {'b', 5, 0.5, 3},
    {'b', 5, 0.80000000000000004, 4.2000000000000002},
    {'b', 5, 0.90000000000000002, 4.5999999999999996},
    {'b', 5, 1, 5},
    {'b', 4, 0.25, 1.6666666666666667},
    {'b', 4, 0.37, 2.3066666666666671},
    {'b', 4, 0.5, 3},
    {'b', 4, 0.80000000000000004, 4.6000000000000005},
    {'b', 3, 0.25, 1.6875},
    {'b', 3, 0.37, 2.3174999999999999},
    {'b', 3, 0.5, 3},
    {'b', 3, 0.80000000000000004, 4.5750000000000002},
    {'c', 1, 0.10000000000000001, -225000.79999999996},
    {'c', 1, 0.25, -1.90625},
    {'c', 1, 0.37, 3.0525000000000002},
    {'c', 1, 0.5, 10.375},
    {'c', 1, 0.80000000000000004, 42},
    {'c', 1, 0.90000000000000002, 93.300000000000026},
    {'c', 1, 1, 1000000},
    {'c', 0, 0.10000000000000001, -100004.79999999997},
    {'c', 0, 0.25, 0.84375},
    {'c', 0, 0.37, 3.4275000000000002},
    {'c', 0, 0.5, 17},
    {'c', 0, 0.80000000000000004, 59.100000000000037},
    {'c', 0, 0.90000000000000002, 400059.40000000037},
    {'c', 2, 0.10000000000000001, -200001.59999999995},
    {'c', 2, 0.25, 0.125},
    {'c', 2, 0.37, 3.3299999999999996},
    {'c', 2, 0.5, 17},
    {'c', 2, 0.80000000000000004, 76.200000000000074},
    {'c', 2, 0.90000000000000002, 800019.80000000075},
    {'c', 5, 0, -250000},
    {'c', 5, 0.10000000000000001, -8},
    {'c', 5, 0.25, 1.5625},
    {'c', 5, 0.37, 3.5250000000000004},
    {'c', 5, 0.5, 17},
    {'c', 5, 0.80000000000000004, 42},
    {'c', 5, 0.90000000000000002, 99},
    {'c', 5, 1, 1000000},
    {'c', 4, 0.10000000000000001, -133337.06666666671},
    {'c', 4, 0.25, 0.6041666666666663},
    {'c', 4, 0.37, 3.3949999999999991},
    {'c', 4, 0.5, 17},
    {'c', 4, 0.80000000000000004, 64.800000000000026},
    {'c', 4, 0.90000000000000002, 533379.53333333321},
    {'c', 3, 0.10000000000000001, -125004},
    {'c', 3, 0.25, 0.6640625},
    {'c', 3, 0.37, 3.4031249999999997},
    {'c', 3, 0.5, 17},
    {'c', 3, 0.80000000000000004, 63.375},
    {'c', 3, 0.90000000000000002, 500049.5},
};

TEST(OrderStatisticsTest, QuantileMatchesRTypes)
{
    for (const QuantileCase& c : kRQuantiles) {
        SCOPED_TRACE(testing::Message() << c.sample << " method " << c.method << " q " << c.q);
        std::vector<double> x = Sample(c.sample);
        const double tolerance = 1e-12 * std::max(1.0, std::fabs(c.expected));
        EXPECT_NEAR(Quantile(static_cast<int>(x.size()), x.data(), c.q, c.method, false, nullptr), c.expected,
                    tolerance);
        // The index form by selection and from a sorted order agree.
        const std::vector<double> keys = Sample(c.sample);
        std::vector<int> index(keys.size());
        std::iota(index.begin(), index.end(), 0);
        std::reverse(index.begin(), index.end());
        EXPECT_NEAR(IndexQuantile(static_cast<int>(index.size()), index.data(), keys.data(), c.q, c.method,
                                  nullptr, false),
                    c.expected, tolerance);
        // Unit weights count like observations.
        const std::vector<double> ones(keys.size(), 1.0);
        EXPECT_NEAR(IndexQuantile(static_cast<int>(index.size()), index.data(), keys.data(), c.q, c.method,
                                  ones.data(), false),
                    c.expected, tolerance);
    }
}

TEST(OrderStatisticsTest, QuantileOutsideTheSampleIsNA)
{
    std::vector<double> x = {4, 9, 1, 7, 3, 8, 2, 6, 5, 10};
    int position = 0;
    EXPECT_TRUE(std::isnan(Quantile(10, x.data(), 0.01, 2, false, nullptr))); // rank 0.11
    EXPECT_EQ(Quantile(10, x.data(), 0.0, 5, false, &position), 1.0);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(Quantile(10, x.data(), 1.0, 5, false, &position), 10.0);
    EXPECT_EQ(position, 10);
    EXPECT_TRUE(std::isnan(Quantile(10, x.data(), 0.5, 6, false, nullptr)));
    EXPECT_TRUE(std::isnan(Quantile(0, x.data(), 0.5, 5, false, nullptr)));
}

TEST(OrderStatisticsTest, Medians)
{
    struct Case {
        std::vector<double> values;
        double median;
        int naCount;
    };
    const double na = kNaValue;
    const Case cases[] = {
        {{1, 2, 3, 4}, 2.5, 0},
        {{4, 1, 3, 2}, 2.5, 0},
        {{3, 3}, 3, 0},
        {{5, -1, 9}, 5, 0},
        {{7}, 7, 0},
        {{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 5, 0},
        {{na, 4, 1, na, 3, 2}, 2.5, 2},
        {{-kInf, na, kInf}, na, 1}, // the two infinities average to NA
        {{kInf, kInf, 1, na}, kInf, 1},
        {{na, na}, na, 2},
    };
    for (const Case& c : cases) {
        std::vector<double> x = c.values;
        int naCount = -1;
        const double m = MedianSkipNA(static_cast<int>(x.size()), x.data(), &naCount);
        EXPECT_EQ(naCount, c.naCount);
        if (std::isnan(c.median))
            EXPECT_TRUE(std::isnan(m));
        else
            EXPECT_EQ(m, c.median);
    }
    EXPECT_TRUE(std::isnan(Median(0, nullptr, false)));
}

TEST(OrderStatisticsTest, EvenMedianOfLargeSampleUsesTheTrueLowerMiddle)
{
    // Selection leaves the part below the middle unordered; the lower
    // middle value must still be the n/2-th smallest.
    std::vector<double> x(1000);
    for (int i = 0; i < 1000; ++i)
        x[static_cast<size_t>(i)] = static_cast<double>((i * 7919) % 1000);
    EXPECT_EQ(Median(1000, x.data(), false), 499.5);
}

TEST(OrderStatisticsTest, WeightedQuantilesCountWeight)
{
    const double keys[] = {10, 20, 30};
    const double weights[] = {1, 2, 1}; // 10, 20, 20, 30 as observations
    int index[] = {2, 0, 1};
    EXPECT_EQ(WeightedMedian(3, index, weights, keys), 20.0);
    EXPECT_EQ(IndexQuantile(3, index, keys, 0.25, 5, weights, false), 17.5);
    const double zero[] = {0, 0, 0};
    EXPECT_TRUE(std::isnan(IndexQuantile(3, index, keys, 0.5, 5, zero, false)));
}

TEST(OrderStatisticsTest, MultiQuantileAgreesWithSingleQuantiles)
{
    // Large enough for the shared-selection path, and small for the sort.
    for (int n : {20, 5000}) {
        std::vector<double> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys[static_cast<size_t>(i)] = std::sin(i * 12.9898) * 1000.0;
        keys[3] = kNaValue;
        const double probabilities[] = {0.9, 0.1, 0.5, 0.25, 0.75, 0.49, 1.0, 0.0};
        double results[16];
        std::vector<int> index(static_cast<size_t>(n));
        std::iota(index.begin(), index.end(), 0);
        const int na = MultiQuantileSkipNA(8, probabilities, results, 2, n, index.data(), keys.data(), 5, nullptr);
        EXPECT_EQ(na, 1);
        for (int j = 0; j < 8; ++j) {
            std::vector<int> fresh(static_cast<size_t>(n));
            std::iota(fresh.begin(), fresh.end(), 0);
            int naSingle = 0;
            const double single = IndexQuantileSkipNA(n, fresh.data(), keys.data(), probabilities[j], 5, nullptr,
                                                      &naSingle);
            EXPECT_EQ(results[2 * j], single) << "n " << n << " q " << probabilities[j];
        }
    }
}

TEST(OrderStatisticsTest, PartitionAndSortWithNAEnds)
{
    const double na = kNaValue;
    const double otherNaN = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> x = {3, na, -kInf, otherNaN, 1, kInf};
    EXPECT_EQ(SortWithNAEnds(6, x.data(), 2), 2);
    EXPECT_EQ(std::signbit(x[0]), true); // the NA values kept their order
    EXPECT_TRUE(std::isnan(x[1]));
    EXPECT_EQ(std::vector<double>(x.begin() + 2, x.end()), (std::vector<double>{-kInf, 1, 3, kInf}));
    std::vector<double> y = {na, 2, na, 1};
    EXPECT_EQ(SortWithNAEnds(4, y.data(), 0), 2);
    EXPECT_EQ(y[0], 1.0);
    EXPECT_EQ(y[1], 2.0);
    EXPECT_TRUE(std::isnan(y[2]) && std::isnan(y[3]));
}

TEST(OrderStatisticsTest, CountingSortByGroupIsStableAndMarksGroupEnds)
{
    const int ids[] = {2, 0, 2, 1, 0, 2};
    const int source[] = {10, 11, 12, 13, 14, 15};
    int counts[4];
    int result[6];
    unsigned char marks[6];
    CountingSortByGroup(6, ids, 4, counts, result, source, marks);
    EXPECT_EQ(std::vector<int>(result, result + 6), (std::vector<int>{11, 14, 13, 10, 12, 15}));
    EXPECT_EQ(std::vector<int>(counts, counts + 4), (std::vector<int>{2, 1, 3, 0}));
    EXPECT_EQ(std::vector<int>(marks, marks + 6), (std::vector<int>{0, 1, 1, 0, 0, 1}));
    int one[1];
    CountPerGroup(1, one, 6, nullptr, nullptr);
    EXPECT_EQ(one[0], 6);
}

TEST(OrderStatisticsTest, InvertPermutationInPlace)
{
    std::vector<int> p = {3, 0, 4, 1, 2, 5, 7, 6};
    const std::vector<int> original = p;
    InvertPermutation(8, p.data());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[static_cast<size_t>(original[static_cast<size_t>(i)])], i);
}

} // namespace
