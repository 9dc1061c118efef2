#include <gtest/gtest.h>

#include "DblMatrix.h"
#include "KernelTestSupport.h"

namespace {

using TranspositionTest = KernelTest;

TEST_F(TranspositionTest, CompactMatricesOfEveryShapeAgainstNaive)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int shapes[][2] = {{2, 3}, {3, 2}, {1, 5}, {5, 1}, {4, 4}, {7, 3}, {6, 10}, {13, 17}, {0, 3}, {3, 0}};
    for (const auto& shape : shapes) {
        const int rows = shape[0], cols = shape[1];
        SCOPED_TRACE(testing::Message() << rows << " x " << cols);
        const DblMatrix original = RandomMatrix(rng, rows, cols);
        DblMatrix m = original.Clone();
        const double* storage = m.Data();
        m.TransposeInPlace();
        ASSERT_EQ(m.Rows(), cols);
        ASSERT_EQ(m.Cols(), rows);
        EXPECT_EQ(m.LeadingDim(), cols);
        EXPECT_EQ(m.Data(), storage);
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i)
                ASSERT_EQ(m(i, j), original(j, i));
    }
}

TEST_F(TranspositionTest, SmallExample)
{
    DblMatrix m(2, 3);
    for (int k = 0; k < 6; ++k)
        m.Data()[k] = k + 1;
    m.TransposeInPlace();
    // columns (1,2), (3,4), (5,6) -> columns (1,3,5), (2,4,6)
    const double expected[] = {1, 3, 5, 2, 4, 6};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(m.Data()[k], expected[k]);
}

TEST_F(TranspositionTest, ViewsInsideALargerBlock)
{
    DblMatrix parent = RandomMatrix(rng, 6, 4);
    const DblMatrix before = parent.Clone();

    // A square view is transposed in its storage and keeps its leading
    // dimension.
    DblMatrix square = parent.RowRange(IndexRange{1, 4, 1}).ColumnRange(IndexRange{0, 3, 1});
    square.TransposeInPlace();
    EXPECT_EQ(square.LeadingDim(), 6);
    // view (i, j) is parent (1 + i, j)
    EXPECT_EQ(parent(2, 0), before(1, 1));
    EXPECT_EQ(parent(1, 3), before(4, 0));
    EXPECT_EQ(parent(0, 1), before(0, 1));
    EXPECT_EQ(parent(5, 3), before(5, 3));

    // A non-square view takes a copy of its own; the parent is untouched.
    DblMatrix restored = before.Clone();
    DblMatrix wide = restored.RowRange(IndexRange{1, 2, 1});
    wide.TransposeInPlace();
    ASSERT_EQ(wide.Rows(), 4);
    ASSERT_EQ(wide.Cols(), 2);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(wide(i, j), before(1 + j, i));
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(restored(i, j), before(i, j));
}

TEST_F(TranspositionTest, SquareBlocksOfRows)
{
    const DblMatrix original = RandomMatrix(rng, 10, 3);
    DblMatrix m = original.Clone();
    m.TransposeSquareBlocks();
    for (int s = 0; s < 9; s += 3)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                ASSERT_EQ(m(s + i, j), original(s + j, i));
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(m(9, j), original(9, j)); // trailing partial block stays
}

} // namespace
