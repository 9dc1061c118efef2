#include <gtest/gtest.h>

#include <vector>

#include "BitSets.h"
#include "NumericTestData.h"
#include "RandomLists.h"

namespace {

class BitSetsTest : public NumericTest {};

// A set of n bits with the given ones, and every spare bit of the last word
// set so that a result that reads them shows it.
BitVector WithSpareBits(int n, const std::vector<int>& ones)
{
    BitVector bits(n);
    for (int i : ones)
        bits.Set(i);
    if (n % 32 != 0)
        bits.Words()[bits.WordCount() - 1] |= ~0u << (n % 32);
    return bits;
}

std::vector<int> SetPositions(const BitVector& bits)
{
    std::vector<int> out;
    for (int i = 0; i < bits.BitCount(); ++i)
        if (bits.Test(i))
            out.push_back(i);
    return out;
}

TEST_F(BitSetsTest, CountsAndSearchesIgnoreSpareBits)
{
    std::vector<int> all(33);
    for (int i = 0; i < 33; ++i)
        all[static_cast<size_t>(i)] = i;
    const BitVector full = WithSpareBits(33, all);
    EXPECT_EQ(CountBits(full, true), 33);
    EXPECT_EQ(CountBits(full, false), 0);
    EXPECT_EQ(NextClearBit(full, 0), 33);

    const BitVector sparse = WithSpareBits(70, {3, 40, 64});
    EXPECT_TRUE(AnyBitSet(sparse));
    EXPECT_EQ(CountBits(sparse, true), 3);
    EXPECT_EQ(CountBits(sparse, false), 67);
    struct Case {
        int from, nextSet, nextClear;
    } cases[] = {{-4, 3, 0}, {0, 3, 0}, {3, 3, 4}, {4, 40, 4}, {41, 64, 41}, {64, 64, 65}, {65, 70, 65}, {69, 70, 69},
                 {70, 70, 70}, {500, 70, 70}};
    for (const Case& c : cases) {
        EXPECT_EQ(NextSetBit(sparse, c.from), c.nextSet) << c.from;
        EXPECT_EQ(NextClearBit(sparse, c.from), c.nextClear) << c.from;
    }
    EXPECT_FALSE(AnyBitSet(WithSpareBits(5, {})));
    EXPECT_FALSE(AnyBitSet(BitVector()));
    EXPECT_EQ(CountBits(BitVector(), false), 0);
}

TEST_F(BitSetsTest, LowestSetBitIndex)
{
    struct Case {
        uint32_t word;
        int index;
    } cases[] = {{0, 32}, {1, 0}, {0x80000000u, 31}, {0x00010100u, 8}, {0xFFFFFFFFu, 0}, {0x00F00000u, 20}};
    for (const Case& c : cases)
        EXPECT_EQ(LowestSetBitIndex(c.word), c.index) << std::hex << c.word;
}

TEST_F(BitSetsTest, ClearRangeAndPositions)
{
    std::vector<int> all(100);
    for (int i = 0; i < 100; ++i)
        all[static_cast<size_t>(i)] = i;
    struct Case {
        int first, last, cleared;
    } cases[] = {{5, 5, 1}, {40, 31, 0}, {0, 99, 100}, {30, 97, 68}, {32, 63, 32}, {-10, 2, 3}, {98, 500, 2}};
    for (const Case& c : cases) {
        BitVector bits = WithSpareBits(100, all);
        ClearRange(bits, c.first, c.last);
        EXPECT_EQ(CountBits(bits, false), c.cleared) << c.first << ".." << c.last;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(bits.Test(i), i < c.first || i > c.last) << c.first << ".." << c.last << " bit " << i;
    }
    BitVector bits = WithSpareBits(40, {1, 2, 5, 33, 39});
    ClearPositions(bits, ToIntVector({0, 4, 32, kMissingObservation, 100}), 1);
    EXPECT_EQ(SetPositions(bits), (std::vector<int>{2, 39}));
}

} // namespace
