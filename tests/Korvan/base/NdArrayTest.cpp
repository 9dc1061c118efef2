#include <gtest/gtest.h>

#include "ErrorState.h"
#include "NdArray.h"

namespace {

TEST(NdArrayTest, TotalsViewAndSliceWriteTheFullArray)
{
    ClearError();
    const int sizes[] = {2, 3};
    DblNdArray full(NdStructure(2, sizes));
    ASSERT_TRUE(full.HasValues());
    full.Fill(0.0);

    // Dimension 1 dropped: the view's cells are (i, 2), the last category.
    BitVector drop(2);
    drop.Set(1);
    const DblNdArray totals = full.DropDimensions(drop);
    ASSERT_EQ(totals.CellCount(), 2);
    totals.At(0) = 10;
    totals.At(1) = 11;

    // Dimension 0 fixed at 1: the cells (1, j).
    IntVector fixed(2);
    fixed[0] = 1;
    fixed[1] = -1;
    const DblNdArray row = full.Slice(fixed);
    ASSERT_EQ(row.CellCount(), 3);
    row.At(0) = 5;

    const double expected[6] = {0, 5, 0, 0, 10, 11};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(full.At(c), expected[c]) << c;
    // The slice reads the total written through the other view.
    EXPECT_EQ(row.At(2 * row.Stride(0)), 11);

    IntNdArray counts(NdStructure(2, sizes));
    counts.Fill(7);
    EXPECT_EQ(counts.At(5), 7);
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
