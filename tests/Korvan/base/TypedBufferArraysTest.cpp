#include <gtest/gtest.h>

#include "ObjectBase.h"
#include "TypedBufferArrays.h"

namespace {

TEST(TypedBufferArraysTest, ResizeKeepsValuesAndZeroesNewOnes)
{
    bufferObject object;
    ASSERT_TRUE(ResizeIntArray(object, 3));
    auto* ints = static_cast<int*>(object.Block());
    ints[0] = 1;
    ints[1] = 2;
    ints[2] = 3;
    ASSERT_TRUE(ResizeIntArray(object, 5));
    ints = static_cast<int*>(object.Block());
    EXPECT_EQ(ints[2], 3);
    EXPECT_EQ(ints[3], 0);
    EXPECT_EQ(ints[4], 0);
    ASSERT_TRUE(ResizeIntArray(object, 2));
    EXPECT_EQ(object.BlockLength(), 8);
    EXPECT_EQ(static_cast<int*>(object.Block())[1], 2);
    ASSERT_TRUE(ResizeWideArray(object, 3)); // one 8-byte element kept
    EXPECT_EQ(static_cast<double*>(object.Block())[1], 0.0);
    ASSERT_TRUE(ResizeWideArray(object, 0));
    EXPECT_EQ(object.Block(), nullptr);
    EXPECT_FALSE(ResizeWideArray(object, -1));
}

} // namespace
