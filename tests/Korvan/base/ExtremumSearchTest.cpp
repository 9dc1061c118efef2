#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "ExtremumSearch.h"
#include "NumericTestData.h"
#include "krvcommon.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Naive search over the addressed values: the first position whose value
// is strictly better than the best so far, starting from the first
// candidate; -1 when no value qualifies.
template <class Better>
int NaiveBest(const std::vector<double>& v, bool skipNaN, Better better, int* count)
{
    int at = -1;
    *count = 0;
    for (int k = 0; k < static_cast<int>(v.size()); ++k) {
        if (skipNaN && std::isnan(v[static_cast<size_t>(k)]))
            continue;
        ++*count;
        if (at < 0 || better(v[static_cast<size_t>(k)], v[static_cast<size_t>(at)]))
            at = k;
    }
    return at;
}

TEST(ExtremumSearchTest, EdgeCases)
{
    const double a[] = {1, 3, 3};
    EXPECT_EQ(VecIndexOfMax(3, a, 1), 2);
    EXPECT_EQ(VecIndexOfMin(3, a, 1), 1);
    const double b[] = {-3, 3};
    EXPECT_EQ(VecIndexOfMaxAbs(2, b, 1, nullptr, 1), 0);
    EXPECT_EQ(VecIndexOfMinAbs(2, b, 1, nullptr, 1), 0);
    const double c[] = {kNaN, 5};
    EXPECT_EQ(VecIndexOfMax(2, c, 1), 1);
    int count = -5;
    EXPECT_EQ(VecIndexOfMaxSkipNaN(2, c, 1, nullptr, 1, true, &count), 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(VecIndexOfMaxSkipNaN(2, c, 1, nullptr, 1, false, &count), 0);
    EXPECT_EQ(count, 2);
    const double d[] = {kNaValue, -kInf, 0};
    EXPECT_EQ(VecIndexOfMinSkipNaN(3, d, 1, nullptr, 1, true, &count), 1);
    const double e[] = {kNaValue, kNaN};
    EXPECT_EQ(VecIndexOfMinSkipNaN(2, e, 1, nullptr, 1, true, &count), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(VecIndexOfMaxSkipNaN(0, nullptr, 1, nullptr, 1, true, nullptr), -1);
    EXPECT_EQ(IntVecIndexOfMax(0, nullptr, 1), 0);
    EXPECT_EQ(VecIndexOfMin(-1, nullptr, 1), 0);
    EXPECT_EQ(VecIndexOfMaxAbs(0, nullptr, 1, nullptr, 1), -1);
    const int ints[] = {4, -7, 9, 9, -7};
    EXPECT_EQ(IntVecIndexOfMax(5, ints, 1), 3);
    EXPECT_EQ(IntVecIndexOfMin(5, ints, 1), 2);
    EXPECT_EQ(IntVecIndexOfMax(3, ints + 4, -2), 2); // -7, 9, 4: the 9
}

TEST(ExtremumSearchTest, MatchesNaiveSearchesOverStridesAndLists)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = static_cast<int>(rng() % 40);
        const int inc = static_cast<int>(rng() % 3) + 1;
        const bool useList = rng() & 1;
        std::vector<double> x = RandomValues(rng, n * inc + 1, true);
        for (double& v : x) // ties
            if (rng() % 5 == 0)
                v = std::round(v);
        std::vector<int> list(static_cast<size_t>(n) * 2);
        for (int& k : list)
            k = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
        std::vector<double> picked;
        for (int k = 0; k < n; ++k)
            picked.push_back(x[static_cast<size_t>(inc) * (useList ? list[static_cast<size_t>(2 * k)] : k)]);
        const int* lst = useList ? list.data() : nullptr;
        SCOPED_TRACE(testing::Message() << "n " << n << " inc " << inc << " list " << useList);

        int count = 0, expectCount = 0;
        const auto absGreater = [](double a, double b) { return std::fabs(a) > std::fabs(b); };
        const auto absLess = [](double a, double b) { return std::fabs(a) < std::fabs(b); };
        EXPECT_EQ(VecIndexOfMaxAbs(n, x.data(), inc, lst, 2), NaiveBest(picked, false, absGreater, &expectCount));
        EXPECT_EQ(VecIndexOfMinAbs(n, x.data(), inc, lst, 2), NaiveBest(picked, false, absLess, &expectCount));
        for (bool skip : {false, true}) {
            int expected = NaiveBest(picked, skip, std::greater<double>(), &expectCount);
            EXPECT_EQ(VecIndexOfMaxSkipNaN(n, x.data(), inc, lst, 2, skip, &count), expected);
            EXPECT_EQ(count, expectCount);
            expected = NaiveBest(picked, skip, std::less<double>(), &expectCount);
            EXPECT_EQ(VecIndexOfMinSkipNaN(n, x.data(), inc, lst, 2, skip, &count), expected);
            EXPECT_EQ(count, expectCount);
        }
        if (!useList) {
            EXPECT_EQ(VecIndexOfMax(n, x.data(), inc), NaiveBest(picked, false, std::greater<double>(), &count) + 1);
            EXPECT_EQ(VecIndexOfMin(n, x.data(), inc), NaiveBest(picked, false, std::less<double>(), &count) + 1);
        }
    }
}

TEST(ExtremumSearchTest, MasksMatchComparisonsAndLeaveSpareBitsClear)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    for (int n : {0, 1, 31, 32, 33, 64, 95}) {
        std::vector<double> x = RandomValues(rng, 2 * n + 1, true);
        for (double& v : x)
            v = std::round(v / 4); // many equal values
        x[0] = -0.0;
        std::vector<uint32_t> words(static_cast<size_t>(n / 32 + 2), 0xDEADBEEFu);
        for (double value : {0.0, 1.0, -2.0, kNaN}) {
            const auto check = [&](auto kernel, auto holds, const char* name) {
                kernel(n, value, x.data(), 2, words.data());
                for (int k = 0; k < 32 * ((n + 31) / 32); ++k) {
                    const bool bit = (words[static_cast<size_t>(k / 32)] >> (k % 32)) & 1u;
                    const bool want = k < n && holds(x[static_cast<size_t>(2 * k)], value);
                    ASSERT_EQ(bit, want) << name << " n " << n << " value " << value << " bit " << k;
                }
                EXPECT_EQ(words[static_cast<size_t>((n + 31) / 32)], 0xDEADBEEFu) << name << ": wrote past the end";
            };
            check(VecEqualBits, [](double a, double v) { return a == v; }, "equal");
            check(VecNotGreaterBits, [](double a, double v) { return a <= v; }, "not greater");
            check(VecLessBits, [](double a, double v) { return a < v; }, "less");
        }
    }
}

} // namespace
