#include <gtest/gtest.h>

#include <cstdint>

#include "BitVector.h"

namespace {

TEST(BitVectorTest, BitLengthAndLowestSetBit)
{
    struct Case {
        uint32_t u;
        int length, lowest;
    } cases[] = {
        {0, 0, 0}, {1, 1, 1}, {255, 8, 1}, {256, 9, 9}, {16, 5, 5}, {0xFFFFFFFFu, 32, 1},
        {0x80000000u, 32, 32}, {0x00F00000u, 24, 21}, {6, 3, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BitLength(c.u), c.length) << c.u;
        EXPECT_EQ(LowestSetBit(c.u), c.lowest) << c.u;
    }
}

TEST(BitVectorTest, ComplementFlipsEveryWordIncludingSpareBits)
{
    BitVector bits(40);
    bits.Set(0);
    bits.Set(39);
    const BitVector flipped = BitVector::Complement(bits);
    ASSERT_EQ(flipped.BitCount(), 40);
    EXPECT_FALSE(flipped.Test(0));
    EXPECT_TRUE(flipped.Test(1));
    EXPECT_FALSE(flipped.Test(39));
    EXPECT_EQ(flipped.Words()[1], ~(1u << 7)) << "spare bits of the last word are complemented too";
    EXPECT_NE(flipped.Words(), bits.Words());
    EXPECT_FALSE(bits.Test(40)) << "beyond the bit count reads clear";
}

} // namespace
