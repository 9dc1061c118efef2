#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

#include "DblMatrix.h"
#include "ErrorState.h"
#include "KernelTestSupport.h"

namespace {

using RowSortingTest = KernelTest;

// Column 2 of each row holds its former row number.
DblMatrix WithRowNumbers(const std::vector<std::vector<double>>& keys)
{
    DblMatrix m(static_cast<int>(keys.size()), 3);
    for (int i = 0; i < m.Rows(); ++i) {
        m(i, 0) = keys[static_cast<size_t>(i)][0];
        m(i, 1) = keys[static_cast<size_t>(i)][1];
        m(i, 2) = i;
    }
    return m;
}

std::vector<int> RowNumbers(const DblMatrix& m)
{
    std::vector<int> order;
    for (int i = 0; i < m.Rows(); ++i)
        order.push_back(static_cast<int>(m(i, 2)));
    return order;
}

TEST_F(RowSortingTest, TwoKeysWithTiesAndNA)
{
    const double na = kNaValue;
    const std::vector<std::vector<double>> keys = {
        {1, 5}, {na, 1}, {3, 2}, {1, 4}, {3, 2}, {na, 0}, {1, 4}, {2, 9},
    };
    struct Case {
        int tie;
        std::vector<int> expected;
    };
    const Case cases[] = {
        // column 0 descending, column 1 ascending; NA rows last, one group.
        {1, {2, 4, 7, 3, 6, 0, 5, 1}},
        {0, {2, 4, 7, 3, 6, 0, 5, 1}},
        {-1, {4, 2, 7, 6, 3, 0, 5, 1}},
    };
    for (const Case& c : cases) {
        DblMatrix m = WithRowNumbers(keys);
        m.SortRows(0, true, 1, false, -1, false, c.tie);
        EXPECT_EQ(RowNumbers(m), c.expected) << "tie " << c.tie;
    }
}

TEST_F(RowSortingTest, NoKeyLeavesOrderAndBadKeyIsRefused)
{
    DblMatrix m = WithRowNumbers({{3, 1}, {1, 2}, {2, 3}});
    m.SortRows(-1, false, 0, false, 1, false, 0);
    EXPECT_EQ(RowNumbers(m), (std::vector<int>{0, 1, 2}));
    m.SortRows(0, false, 3, false, -1, false, 1);
    EXPECT_EQ(ErrorCode(), 119);
    EXPECT_EQ(RowNumbers(m), (std::vector<int>{0, 1, 2}));
}

TEST_F(RowSortingTest, RandomKeysAgainstStableSortReference)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    std::uniform_int_distribution<int> small(0, 4);
    for (int trial = 0; trial < 10; ++trial) {
        const int n = 50 + trial * 20;
        DblMatrix m(n, 4);
        for (int i = 0; i < n; ++i) {
            m(i, 0) = small(rng) == 0 ? kNaValue : small(rng);
            m(i, 1) = small(rng);
            m(i, 2) = small(rng) == 0 ? std::numeric_limits<double>::infinity() : small(rng) * 0.5;
            m(i, 3) = i;
        }
        const bool d0 = trial % 2 == 0, d1 = trial % 3 == 0, d2 = trial % 4 == 0;
        std::vector<int> expected(static_cast<size_t>(n));
        std::iota(expected.begin(), expected.end(), 0);
        // Key by key with NA last: a stable sort by the last key first.
        const int keys[] = {0, 2, 1};
        const bool desc[] = {d0, d2, d1};
        for (int k = 2; k >= 0; --k) {
            const int c = keys[k];
            std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
                const double x = m(a, c), y = m(b, c);
                if (ISNA(x) || ISNA(y))
                    return !ISNA(x) && ISNA(y);
                return desc[k] ? x > y : x < y;
            });
        }
        m.SortRows(0, d0, 2, d2, 1, d1, 1);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(m(i, 3), expected[static_cast<size_t>(i)]) << "row " << i << " of trial " << trial;
    }
}

} // namespace
