#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "IntSorting.h"
#include "RandomLists.h"
#include "SortedRuns.h"

namespace {

ByteVector Flags(const std::vector<int>& flags)
{
    ByteVector v(static_cast<int>(flags.size()));
    for (size_t i = 0; i < flags.size(); ++i)
        v[static_cast<int>(i)] = static_cast<uint8_t>(flags[i]);
    return v;
}

// Runs of a flag list as (first, last) pairs, the list's end closing the
// last one.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& flags)
{
    std::vector<std::pair<int, int>> runs;
    int first = 0;
    for (int j = 0; j < static_cast<int>(flags.size()); ++j) {
        if (flags[static_cast<size_t>(j)] || j + 1 == static_cast<int>(flags.size())) {
            runs.push_back({first, j});
            first = j + 1;
        }
    }
    return runs;
}

TEST(SortedRunsTest, SortSegmentsSortsEachRunAlone)
{
    IntVector list = ToIntVector({9, 3, 8, 1, 5});
    SortSegments(list, Flags({0, 1, 0, 0, 1}), false);
    EXPECT_EQ(ToStd(list), (std::vector<int>{3, 9, 1, 5, 8}));
    SortSegments(list, Flags({0, 1, 0, 0, 1}), true);
    EXPECT_EQ(ToStd(list), (std::vector<int>{9, 3, 8, 5, 1}));

    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 20; ++round) {
        const int n = static_cast<int>(rng() % 50);
        std::vector<int> values = RandomList(rng, n, 30, false), flags(static_cast<size_t>(n));
        for (int& f : flags)
            f = rng() % 5 == 0;
        std::vector<int> expected = values;
        for (auto [first, last] : Runs(flags))
            std::sort(expected.begin() + first, expected.begin() + last + 1);
        IntVector v = ToIntVector(values);
        SortSegments(v, Flags(flags), false);
        EXPECT_EQ(ToStd(v), expected) << "round " << round;

        // The same runs told by a run-end query.
        const auto runs = Runs(flags);
        v = ToIntVector(values);
        SortRuns(
            v,
            [&](int first) {
                for (auto [f, l] : runs) {
                    if (f == first)
                        return l;
                }
                return first;
            },
            false);
        EXPECT_EQ(ToStd(v), expected) << "round " << round;
    }
}

TEST(SortedRunsTest, ShuffleSegmentsPermutesWithinRunsRepeatably)
{
    std::vector<int> values(60);
    for (int i = 0; i < 60; ++i)
        values[static_cast<size_t>(i)] = i;
    std::vector<int> flags(60, 0);
    flags[19] = flags[20] = flags[59] = 1;
    IntVector a = ToIntVector(values), b = ToIntVector(values);
    std::mt19937 g1(7), g2(7);
    ShuffleSegments(a, Flags(flags), g1);
    ShuffleSegments(b, Flags(flags), g2);
    EXPECT_EQ(ToStd(a), ToStd(b)) << "the same seed gives the same order";
    EXPECT_NE(ToStd(a), values);
    const std::vector<int> shuffled = ToStd(a);
    for (auto [first, last] : Runs(flags)) {
        std::vector<int> run(shuffled.begin() + first, shuffled.begin() + last + 1);
        std::sort(run.begin(), run.end());
        EXPECT_EQ(run, std::vector<int>(values.begin() + first, values.begin() + last + 1));
    }
}

// Checks a keyed run sort: every run keeps its entries and is ordered by
// key, and the breaks are exactly the run ends and the key changes.
template <class Key>
void CheckKeyedRuns(const std::vector<int>& before, const IntVector& after, const BitVector& breaks,
                    const std::vector<int>& runEnds, const std::vector<Key>& keys, bool descending)
{
    const auto same = [](Key a, Key b) {
        if constexpr (std::is_floating_point_v<Key>)
            return a == b || (std::isnan(a) && std::isnan(b));
        return a == b;
    };
    const std::vector<int> got = ToStd(after);
    int first = 0;
    for (int j = 0; j < static_cast<int>(got.size()); ++j) {
        if (!runEnds[static_cast<size_t>(j)] && j + 1 != static_cast<int>(got.size()))
            continue;
        std::vector<int> a(before.begin() + first, before.begin() + j + 1), b(got.begin() + first, got.begin() + j + 1);
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b) << "run " << first << ".." << j << " lost entries";
        for (int p = first; p < j; ++p) {
            const Key x = keys[static_cast<size_t>(got[static_cast<size_t>(p)])];
            const Key y = keys[static_cast<size_t>(got[static_cast<size_t>(p + 1)])];
            EXPECT_FALSE(descending ? x < y : y < x) << "out of order at " << p;
            EXPECT_EQ(breaks.Test(p), !same(x, y)) << "break at " << p;
        }
        EXPECT_TRUE(breaks.Test(j)) << "run end " << j;
        first = j + 1;
    }
}

TEST(SortedRunsTest, KeyedRunSortsOrderAndMarkGroups)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 30; ++round) {
        const int n = 1 + static_cast<int>(rng() % 120);
        const std::vector<int> list = RandomList(rng, n, 40, false);
        std::vector<int> intKeys(40);
        for (int& k : intKeys)
            k = static_cast<int>(rng() % 6);
        std::vector<double> dblKeys(40);
        for (double& k : dblKeys)
            k = static_cast<double>(rng() % 5);
        const bool descending = round % 2 == 1;
        const int flags = descending ? kSortDescending : 0;
        SCOPED_TRACE(testing::Message() << "round " << round);

        // One run: the breaks start cleared with the last bit set.
        std::vector<int> oneRun(static_cast<size_t>(n), 0);
        IntVector v = ToIntVector(list);
        BitVector breaks(n);
        breaks.Set(0);
        SortSegmentsByKeys(v, breaks, ToIntVector(intKeys), flags);
        CheckKeyedRuns(list, v, breaks, oneRun, intKeys, descending);

        // Runs from earlier keys are refined, not merged.
        std::vector<int> runEnds(static_cast<size_t>(n), 0);
        BitVector earlier(n);
        for (int j = 0; j < n; ++j) {
            if (rng() % 6 == 0) {
                runEnds[static_cast<size_t>(j)] = 1;
                earlier.Set(j);
            }
        }
        v = ToIntVector(list);
        SortSegmentsByValues(v, earlier, DblVector::View(dblKeys.data(), 40), flags | kSortWithinRuns);
        CheckKeyedRuns(list, v, earlier, runEnds, dblKeys, descending);
    }
}

TEST(SortedRunsTest, SortIntsByKeyOnLargeRandomLists)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int n : {15, 16, 17, 1000, 5000}) {
        std::vector<int> keys(static_cast<size_t>(n));
        for (int& k : keys)
            k = static_cast<int>(rng() % (n / 4 + 2)) - 3;
        std::vector<int> index(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            index[static_cast<size_t>(i)] = i;
        std::shuffle(index.begin(), index.end(), rng);
        SortIntsByKey(n, index.data(), keys.data(), 0);
        std::vector<int> seen(index);
        std::sort(seen.begin(), seen.end());
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(seen[static_cast<size_t>(i)], i) << "n " << n << " is not a permutation";
        for (int i = 1; i < n; ++i)
            ASSERT_LE(keys[static_cast<size_t>(index[static_cast<size_t>(i - 1)])],
                      keys[static_cast<size_t>(index[static_cast<size_t>(i)])])
                << "n " << n << " at " << i;
    }
    // Below 16 entries, equal keys keep their order.
    int keys[] = {2, 1, 2, 1, 2};
    int index[] = {0, 1, 2, 3, 4};
    SortIntsByKey(5, index, keys, 0);
    EXPECT_EQ(std::vector<int>(index, index + 5), (std::vector<int>{1, 3, 0, 2, 4}));
    SortIntsByKey(5, index, keys, kSortDescending);
    EXPECT_EQ(std::vector<int>(index, index + 5), (std::vector<int>{4, 2, 0, 3, 1}));
}

TEST(SortedRunsTest, SortByValuesOnAStridedList)
{
    double values[] = {3.5, -1, 2, 8};
    int raw[] = {0, 99, 1, 99, 2, 99, 3, 99};
    IntVector strided = IntVector::View(raw, 4, 2);
    SortByValues(strided, DblVector::View(values, 4), false);
    EXPECT_EQ(std::vector<int>(raw, raw + 8), (std::vector<int>{1, 99, 2, 99, 0, 99, 3, 99}));
    SortByValues(strided, DblVector::View(values, 4), true);
    EXPECT_EQ(ToStd(strided), (std::vector<int>{3, 0, 2, 1}));
}

TEST(SortedRunsTest, PartitionByBits)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 20; ++round) {
        BitVector bits(50);
        for (int i = 0; i < 50; ++i) {
            if (rng() % 2)
                bits.Set(i);
        }
        const std::vector<int> list = RandomList(rng, static_cast<int>(rng() % 30), 50, false);
        const int setCount =
            static_cast<int>(std::count_if(list.begin(), list.end(), [&](int e) { return bits.Test(e); }));
        for (int flag : {0, 1}) {
            IntVector v = ToIntVector(list);
            EXPECT_EQ(PartitionByBits(v, bits, flag), setCount);
            std::vector<int> got = ToStd(v);
            if (flag)
                std::reverse(got.begin(), got.end());
            for (int i = 0; i < static_cast<int>(got.size()); ++i)
                EXPECT_EQ(bits.Test(got[static_cast<size_t>(i)]), i >= static_cast<int>(got.size()) - setCount);
            std::vector<int> a = list;
            std::sort(a.begin(), a.end());
            std::sort(got.begin(), got.end());
            EXPECT_EQ(a, got);
        }
    }
}

} // namespace
