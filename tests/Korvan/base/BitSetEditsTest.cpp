#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BitVector.h"
#include "IntVector.h"
#include "NumericTestData.h"

namespace {

using BitSetEditsTest = NumericTest;

std::vector<bool> Bits(const BitVector& v)
{
    std::vector<bool> bits;
    for (int i = 0; i < v.BitCount(); ++i)
        bits.push_back(v.Test(i));
    return bits;
}

TEST_F(BitSetEditsTest, EraseBitAgainstNaiveRemoval)
{
    BitVector small(3);
    small.Set(0);
    small.Set(2);
    small.EraseBit(1);
    EXPECT_EQ(Bits(small), (std::vector<bool>{true, true}));

    std::mt19937 rng(TestSeed());
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int n : {1, 31, 32, 33, 40, 64, 65, 100}) {
        for (int p : {0, 1, 30, 31, 32, 33, 63, 64, n - 1}) {
            if (p < 0 || p >= n)
                continue;
            BitVector v(n);
            for (int i = 0; i < n; ++i) {
                if (rng() % 2)
                    v.Set(i);
            }
            std::vector<bool> expected = Bits(v);
            expected.erase(expected.begin() + p);
            v.EraseBit(p);
            ASSERT_EQ(Bits(v), expected) << n << " bits, erase " << p;
            // The freed top bit is clear, so the set can grow again cleanly.
            EXPECT_EQ(v.Words()[(n - 1) / 32] >> ((n - 1) % 32), 0u) << n << " bits, erase " << p;
        }
    }
}

TEST_F(BitSetEditsTest, RangesAndPositions)
{
    struct Case {
        int first, last;
        std::vector<int> set;
    };
    const Case cases[] = {{30, 33, {30, 31, 32, 33}}, {5, 4, {}}, {3, 3, {3}}, {0, 70, {}}, {-5, 1, {0, 1}}};
    for (const Case& c : cases) {
        BitVector v(70);
        v.SetRange(c.first, c.last);
        std::vector<bool> expected(70, false);
        if (c.first == 0 && c.last == 70)
            expected.assign(70, true);
        for (int i : c.set)
            expected[static_cast<size_t>(i)] = true;
        EXPECT_EQ(Bits(v), expected) << c.first << ".." << c.last;
    }

    BitVector v(10);
    std::vector<int> positions = {0, 99, 2, 0, 4, 0};
    v.SetPositions(IntVector::View(positions.data(), 3, 2), 3); // entries 0, 2, 4
    EXPECT_EQ(Bits(v), (std::vector<bool>{false, false, false, true, false, true, false, true, false, false}));
}

TEST_F(BitSetEditsTest, NextSubsetCountsOverTheMask)
{
    BitVector mask(4);
    for (int bit : {0, 1, 3})
        mask.Set(bit);
    BitVector subset(4);
    const unsigned expected[] = {0b0001, 0b0010, 0b0011, 0b1000, 0b1001, 0b1010, 0b1011, 0b0000};
    for (unsigned word : expected) {
        subset.NextSubset(mask);
        EXPECT_EQ(subset.Words()[0], word);
    }

    // Across words: a mask of bits 31 and 32 with an outside bit kept.
    BitVector wide(40), set(40);
    wide.Set(31);
    wide.Set(32);
    set.Set(5);
    std::vector<std::vector<bool>> seen;
    for (int i = 0; i < 4; ++i) {
        set.NextSubset(wide);
        seen.push_back({set.Test(31), set.Test(32), set.Test(5)});
    }
    EXPECT_EQ(seen, (std::vector<std::vector<bool>>{
                        {true, false, true}, {false, true, true}, {true, true, true}, {false, false, true}}));
}

} // namespace
