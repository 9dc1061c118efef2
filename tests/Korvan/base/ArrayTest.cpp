#include <gtest/gtest.h>

#include "Array.h"
#include "vstring.h"

namespace {

TEST(ArrayTest, CountFollowsTheBlockLength)
{
    Array<double> values;
    EXPECT_EQ(values.Count(), 0);
    double* items = values.Allocate(5);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(values.Count(), 5);
    for (double x : values)
        EXPECT_EQ(x, 0.0);
    EXPECT_EQ(values.Allocate(0), nullptr);
    EXPECT_EQ(values.Count(), 0);
    EXPECT_EQ(values.Block(), nullptr);
}

TEST(ArrayTest, ResizeKeepsThePrefixAndZeroesTheRest)
{
    Array<int> ints;
    ints.Allocate(3);
    for (int i = 0; i < 3; ++i)
        ints[i] = i + 7;
    ASSERT_NE(ints.Resize(6), nullptr);
    const int grown[] = {7, 8, 9, 0, 0, 0};
    ASSERT_EQ(ints.Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ints[i], grown[i]);
    ASSERT_NE(ints.Resize(2), nullptr);
    EXPECT_EQ(ints.Count(), 2);
    EXPECT_EQ(ints[1], 8);
    EXPECT_EQ(ints.Resize(-1), nullptr);
    EXPECT_EQ(ints.Count(), 2) << "a failed resize keeps the elements";

    Array<short> shorts;
    shorts.Resize(4);
    EXPECT_EQ(shorts.Count(), 4);
    EXPECT_EQ(shorts[3], 0);
}

TEST(ArrayTest, StringItemsAreConstructedAndDestroyed)
{
    Array<vstring> names;
    ASSERT_NE(names.AllocateItems(3), nullptr);
    EXPECT_EQ(names.Count(), 3);
    EXPECT_EQ(names[2].len(), 0);
    names[0] = "alpha";
    names[2] = "a text long enough to need its own block";
    ASSERT_NE(names.AllocateItems(2), nullptr) << "the old strings are released first";
    names[1] = "beta";
    EXPECT_STREQ(names[1].optr(), "beta");
    EXPECT_EQ(names[0].len(), 0);
}

} // namespace
