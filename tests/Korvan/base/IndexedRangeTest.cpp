#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "IndexedRange.h"
#include "NumericTestData.h"

namespace {

class IndexedRangeTest : public NumericTest {};

TEST_F(IndexedRangeTest, SortNaLastMatchesAReferenceSort)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    // Sizes on both sides of the insertion (32) and ninther (40) limits, and
    // long runs of equal values for the three-way partition.
    for (int n : {0, 1, 2, 31, 32, 33, 40, 41, 42, 100, 1000, 5000}) {
        for (bool fewDistinct : {false, true}) {
            std::vector<double> values = RandomValues(rng, n);
            if (fewDistinct) {
                for (double& x : values)
                    x = ISNA(x) ? x : std::floor(x / 5.0);
            }
            for (int budget : {n, 0}) {
                DblVector v = FromValues(values);
                SortNaLast({&v, nullptr, 0}, {&v, nullptr, n}, budget);
                std::vector<double> expected = values;
                std::stable_sort(expected.begin(), expected.end(), NaLastBefore);
                for (int i = 0; i < n; ++i)
                    ASSERT_TRUE(SameValue(expected[static_cast<size_t>(i)], v[i]))
                        << "n " << n << " budget " << budget << " at " << i;
            }
        }
    }
}

TEST_F(IndexedRangeTest, NaValuesGoLast)
{
    const double inf = std::numeric_limits<double>::infinity();
    DblVector v = FromValues({5, std::nan(""), 1, inf, 3});
    IndexedRange<DblVector> range(v, nullptr);
    SortNaLast(range);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[1], 3.0);
    EXPECT_EQ(v[2], 5.0);
    EXPECT_TRUE(ISNA(v[3]) && ISNA(v[4]));
}

TEST_F(IndexedRangeTest, SortingThroughAnIndexTouchesOnlyItsPositions)
{
    DblVector v = FromValues({9, 8, 7, 6, 5});
    IntVector index(3);
    index[0] = 4;
    index[1] = 0;
    index[2] = 2;
    IndexedRange<DblVector> range(v, &index);
    EXPECT_EQ(range.Length(), 3);
    SortNaLast(range);
    EXPECT_EQ(v[4], 5.0);
    EXPECT_EQ(v[0], 7.0);
    EXPECT_EQ(v[2], 9.0);
    EXPECT_EQ(v[1], 8.0);
    EXPECT_EQ(v[3], 6.0);
    EXPECT_EQ(index[0], 4) << "the index vector is not changed";

    SwapIndexed(range.begin, IndexedPos<DblVector>{&v, &index, 2});
    EXPECT_EQ(v[4], 9.0);
    EXPECT_EQ(v[2], 5.0);

    IntVector ints(IndexRange{0, 5, 1});
    const IndexedPos<IntVector> destEnd =
        MoveBackwardIndexed(IndexedPos<IntVector>{&ints, nullptr, 0}, {&ints, nullptr, 3}, {&ints, nullptr, 5});
    EXPECT_EQ(destEnd.pos, 2);
    const int moved[] = {0, 1, 0, 1, 2, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ints[i], moved[i]) << i;
}

TEST_F(IndexedRangeTest, PermutationsAndInterchanges)
{
    int strided[] = {10, -1, 11, -1, 12};
    int p[] = {1, 2, 0};
    ApplyPermutation(3, strided, 2, p);
    EXPECT_EQ(strided[0], 11);
    EXPECT_EQ(strided[2], 12);
    EXPECT_EQ(strided[4], 10);
    EXPECT_EQ(strided[1], -1);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(p[2], 0);

    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::vector<int> perm(50);
    std::iota(perm.begin(), perm.end(), 0);
    std::shuffle(perm.begin(), perm.end(), rng);
    std::vector<int> values(50);
    std::iota(values.begin(), values.end(), 100);
    const std::vector<int> permBefore = perm;
    ApplyPermutation(50, values.data(), 1, perm.data());
    EXPECT_EQ(perm, permBefore);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(values[static_cast<size_t>(i)], 100 + perm[static_cast<size_t>(i)]);

    double rows[] = {0, 1, 2, 3};
    const int pivots[] = {2, 2, 3, 3};
    ApplyInterchanges(4, rows, pivots);
    const double swapped[] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i], swapped[i]) << i;
    UndoInterchanges(4, rows, pivots);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i], i);
}

TEST_F(IndexedRangeTest, RotationsByEveryPath)
{
    const struct {
        int n;
        int k;
        int workspace; // elements
    } cases[] = {
        {5, 2, 5},    {5, -2, 5},   {5, 0, 5},   {5, 5, 5},   {5, 7, 5},    {5, -7, 5}, // smaller part
        {100, 3, 4},  {100, -3, 4}, {101, 37, 4},                                     // cycle walk with marks
        {100, 50, 4}, {90, 60, 4},                                                    // n a multiple of m
        {200, 77, 1},                                                                 // too small for marks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + " k " + std::to_string(c.k));
        std::vector<int> ints(static_cast<size_t>(c.n));
        std::iota(ints.begin(), ints.end(), 0);
        std::vector<double> words(ints.begin(), ints.end());
        std::vector<int> expected = ints;
        const long m = c.k >= 1 ? c.n - c.k : -c.k;
        if (m > 0 && m < c.n)
            std::rotate(expected.begin(), expected.begin() + m, expected.end());
        std::vector<int> intSpace(static_cast<size_t>(c.workspace), -7);
        std::vector<double> wordSpace(static_cast<size_t>(c.workspace), -7);
        RotateInts(c.n, ints.data(), c.k, c.workspace, intSpace.data());
        RotateWords(c.n, words.data(), c.k, c.workspace, wordSpace.data());
        EXPECT_EQ(ints, expected);
        EXPECT_EQ(std::vector<double>(expected.begin(), expected.end()), words);
    }
}

TEST_F(IndexedRangeTest, SortedSearches)
{
    for (int n : {15, 16, 40}) {
        std::vector<int> even(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            even[static_cast<size_t>(i)] = 2 * i;
        std::vector<int> strided(static_cast<size_t>(2 * n), -1);
        for (int i = 0; i < n; ++i)
            strided[static_cast<size_t>(2 * i)] = 2 * i;
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.rbegin(), order.rend(), 0);
        std::vector<int> reversedKeys(even.rbegin(), even.rend());
        for (int key = -1; key <= 2 * n; ++key) {
            const int expected = key >= 0 && key % 2 == 0 && key < 2 * n ? key / 2 : -1;
            EXPECT_EQ(FindSortedStrided(n, strided.data(), 2, key), expected) << n << ", " << key;
            EXPECT_EQ(FindSortedThroughOrder(n, order.data(), reversedKeys.data(), key), expected)
                << n << ", " << key;
        }
    }
}

} // namespace
