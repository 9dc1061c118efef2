#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "BitVector.h"
#include "DblVector.h"
#include "NumericTestData.h"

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

TEST(BitVectorTest, FromThresholdSetsBitsWhereTheThresholdIsReached)
{
    // 40 elements cross a word boundary; NaN elements never set their bit.
    std::vector<double> values(40);
    for (int i = 0; i < 40; ++i)
        values[static_cast<size_t>(i)] = i % 7 == 3 ? std::nan("") : static_cast<double>(i % 5);
    const DblVector a = FromValues(values);
    const BitVector bits = BitVector::FromThreshold(a, 2.0);
    ASSERT_EQ(bits.BitCount(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(bits.Test(i), i % 7 != 3 && i % 5 <= 2) << i;
    EXPECT_EQ(bits.Words()[1] >> 8, 0u) << "spare bits of the last word stay clear";

    const BitVector none = BitVector::FromThreshold(a, std::nan(""));
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(none.Test(i)) << i;
}

} // namespace
