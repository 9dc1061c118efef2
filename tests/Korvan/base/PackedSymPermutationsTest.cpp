#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "ErrorState.h"
#include "KernelTestSupport.h"
#include "PackedSymPermutations.h"

namespace {

class PackedSymPermutationsTest : public KernelTest {
protected:
    PackedSym Random(int n)
    {
        PackedSym s(n);
        FillRandom(rng, s);
        return s;
    }
};

// S_new(k, l) == S_old(order[k], order[l]) for every element.
void ExpectReordered(const PackedSym& now, const PackedSym& before, const std::vector<int>& order)
{
    ASSERT_EQ(now.Order(), static_cast<int>(order.size()));
    for (int k = 0; k < now.Order(); ++k)
        for (int l = 0; l <= k; ++l)
            ASSERT_EQ(now(k, l), before(order[static_cast<size_t>(k)], order[static_cast<size_t>(l)]))
                << "element (" << k << ", " << l << ")";
}

std::vector<int> Identity(int n)
{
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    return order;
}

TEST_F(PackedSymPermutationsTest, PermuteAndInverseAgainstNaiveGather)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int n : {1, 2, 3, 7, 12}) {
        const PackedSym before = Random(n);
        PackedSym s = before.Clone();
        std::vector<int> p = Identity(n);
        std::shuffle(p.begin(), p.end(), rng);
        const std::vector<int> saved = p;
        IntVector perm = ListOf(p);
        PackedSymPermute(s, perm);
        ExpectReordered(s, before, saved);
        EXPECT_EQ(p, saved);
        PackedSymInversePermute(s, perm);
        ExpectReordered(s, before, Identity(n));
    }
}

TEST_F(PackedSymPermutationsTest, SmallPermutationOfTheExample)
{
    const PackedSym before = Random(3);
    PackedSym s = before.Clone();
    std::vector<int> p = {2, 0, 1};
    IntVector perm = ListOf(p);
    PackedSymPermute(s, perm);
    EXPECT_EQ(s(0, 0), before(2, 2));
    EXPECT_EQ(s(1, 0), before(0, 2));
    EXPECT_EQ(s(2, 1), before(1, 0));
    EXPECT_EQ(p, (std::vector<int>{2, 0, 1}));
}

TEST_F(PackedSymPermutationsTest, MovesReversalsAndCommutation)
{
    struct Case {
        const char* name;
        int n;
        void (*apply)(PackedSym&);
        std::vector<int> order;
    };
    const Case cases[] = {
        {"move 4..5 to 1", 8, [](PackedSym& s) { PackedSymMoveRange(s, IndexRange{4, 5, 1}, 1); },
         {0, 4, 5, 1, 2, 3, 6, 7}},
        {"move 1..2 to 4", 8, [](PackedSym& s) { PackedSymMoveRange(s, IndexRange{1, 2, 1}, 4); },
         {0, 3, 4, 5, 1, 2, 6, 7}},
        {"move index 1 to 4", 6, [](PackedSym& s) { PackedSymMoveIndex(s, 1, 4); }, {0, 2, 3, 4, 1, 5}},
        {"move index 4 to 0", 6, [](PackedSym& s) { PackedSymMoveIndex(s, 4, 0); }, {4, 0, 1, 2, 3, 5}},
        {"commutation count 2", 6, [](PackedSym& s) { PackedSymCommutationPermute(s, 2, IndexRange{0, 5, 1}); },
         {0, 2, 4, 1, 3, 5}},
        {"commutation count 3", 6, [](PackedSym& s) { PackedSymCommutationPermute(s, 3, IndexRange{0, 5, 1}); },
         {0, 3, 1, 4, 2, 5}},
        {"commutation of a range", 8,
         [](PackedSym& s) { PackedSymCommutationPermute(s, 2, IndexRange{1, 6, 1}); },
         {0, 1, 3, 5, 2, 4, 6, 7}},
        {"commutation square", 4, [](PackedSym& s) { PackedSymCommutationPermute(s, 2, IndexRange{0, 3, 1}); },
         {0, 2, 1, 3}},
        {"reverse 5..2", 7, [](PackedSym& s) { PackedSymReverseRange(s, 5, 2); }, {0, 1, 5, 4, 3, 2, 6}},
        {"swap 1 and 3", 5, [](PackedSym& s) { PackedSymSwapIndices(s, 3, 1); }, {0, 3, 2, 1, 4}},
        {"move to itself", 5, [](PackedSym& s) { PackedSymMoveRange(s, IndexRange{2, 3, 1}, 2); }, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PackedSym before = Random(c.n);
        PackedSym s = before.Clone();
        c.apply(s);
        ExpectReordered(s, before, c.order);
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(PackedSymPermutationsTest, UndoInterchangesReversesForwardSwaps)
{
    const PackedSym before = Random(6);
    PackedSym s = before.Clone();
    std::vector<int> q = {3, 1, 5, 5, 4, 5};
    for (int i = 0; i < 6; ++i)
        PackedSymSwapIndices(s, i, q[static_cast<size_t>(i)]);
    PackedSymUndoInterchanges(s, ListOf(q));
    ExpectReordered(s, before, Identity(6));
}

TEST_F(PackedSymPermutationsTest, OutOfRangeArgumentsChangeNothing)
{
    const PackedSym before = Random(5);
    PackedSym s = before.Clone();
    std::vector<int> bad = {0, 1, 2, 3, 5};
    IntVector perm = ListOf(bad);
    PackedSymPermute(s, perm);
    EXPECT_EQ(ErrorCode(), 119);
    ResetErrorRecord(CurrentError());
    PackedSymMoveRange(s, IndexRange{1, 2, 1}, 4); // would end past the order
    EXPECT_EQ(ErrorCode(), 119);
    ResetErrorRecord(CurrentError());
    PackedSymSwapIndices(s, 0, 5);
    EXPECT_EQ(ErrorCode(), 119);
    ExpectReordered(s, before, Identity(5));
}

} // namespace
