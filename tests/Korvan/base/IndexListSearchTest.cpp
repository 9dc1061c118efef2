#include <gtest/gtest.h>

#include <vector>

#include "IndexListSearch.h"
#include "NumericTestData.h"
#include "RandomLists.h"

namespace {

class IndexListSearchTest : public NumericTest {};

TEST_F(IndexListSearchTest, FindAndNextNonZero)
{
    const IntVector list = ToIntVector({0, 4, 0, 4, kMissingObservation});
    struct Case {
        int value, from, found;
    } cases[] = {{4, 0, 1}, {4, 2, 3}, {4, 4, 5}, {9, 0, 5}, {4, 7, 5}, {kMissingObservation, 0, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(FindValue(list, c.value, c.from), c.found) << c.value << " from " << c.from;
    EXPECT_EQ(NextNonZero(list, 0), 1);
    EXPECT_EQ(NextNonZero(list, 2), 3);
    EXPECT_EQ(NextNonZero(ToIntVector({0, 0}), 0), 2);
    EXPECT_EQ(FindValue(IntVector(), 1, 0), 0);
}

TEST_F(IndexListSearchTest, SelectCopiesIntoFreshStorage)
{
    IntVector list = ToIntVector({10, 11, 12, 13});
    IntVector out;
    const IntVector positions = ToIntVector({3, 0});
    Select(list, out, &positions);
    EXPECT_EQ(ToStd(out), (std::vector<int>{13, 10}));
    IntVector copy;
    Select(list, copy, nullptr);
    list[0] = 99;
    EXPECT_EQ(ToStd(copy), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(copy.Stride(), 1);
}

TEST_F(IndexListSearchTest, RangeExcept)
{
    struct Case {
        std::vector<int> except;
        int first, last;
        std::vector<int> expected;
    } cases[] = {
        {{3, 7, 100}, 3, 6, {4, 5, 6}},
        {{}, 0, 2, {0, 1, 2}},
        {{1, 1, 2, kMissingObservation}, 0, 3, {0, 3}},
        {{0, 1}, 0, 1, {}},
        {{}, 5, 4, {}},
    };
    for (const Case& c : cases) {
        IntVector list = ToIntVector({42});
        EXPECT_EQ(RangeExcept(list, ToIntVector(c.except), c.first, c.last), static_cast<int>(c.expected.size()));
        EXPECT_EQ(ToStd(list), c.expected) << c.first << ".." << c.last;
    }
}

TEST_F(IndexListSearchTest, ContiguousRun)
{
    const IntVector p = ToIntVector({1, 2, 3, 7, 8, 9});
    struct Case {
        int pos, lag, limit;
        bool backward;
        int run, posAfter;
    } cases[] = {
        // Forward: the run starts at the first entry that has its lag.
        {0, 1, -1, false, 2, 1},
        {3, 1, -1, false, 2, 4},
        {0, 0, -1, false, 3, 0},
        {0, 0, 2, false, 2, 0},
        {3, 0, -1, false, 3, 3},
        {5, 1, -1, false, 1, 5},
        {6, 0, -1, false, 0, 6},
        {0, 3, -1, false, 0, 6}, // no entry has three lags
        {0, 2, -1, false, 1, 2},
        // Backward: the run ends at the nearest entry with its lag; pos is
        // its first counted entry after lag entries of context.
        {5, 1, -1, true, 2, 4},
        {2, 1, -1, true, 2, 1},
        {3, 1, -1, true, 2, 1},  // entry 3 lacks its lag: back to entry 2
        {5, 0, -1, true, 3, 3},
        {5, 1, 1, true, 1, 5},
        {5, 0, 2, true, 2, 4},
        {0, 1, -1, true, 0, 0},
        {-1, 0, -1, true, 0, 0},
        {2, 0, -1, true, 3, 0},
    };
    for (const Case& c : cases) {
        int pos = c.pos;
        EXPECT_EQ(ContiguousRun(p, pos, c.lag, c.limit, c.backward), c.run)
            << (c.backward ? "backward" : "forward") << " from " << c.pos << " lag " << c.lag << " limit " << c.limit;
        EXPECT_EQ(pos, c.posAfter) << (c.backward ? "backward" : "forward") << " from " << c.pos << " lag " << c.lag
                                   << " limit " << c.limit;
    }
}

} // namespace
