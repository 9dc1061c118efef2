#include <gtest/gtest.h>

#include "DblMatrix.h"
#include "DblVector.h"
#include "ILagContext.h"
#include "Matrix.h"
#include "Vector.h"

// The numeric containers read matrix objects in place: a vector's view has
// its length whichever way it lies, and a matrix view shares the object's
// column-major storage.
TEST(MatrixContainerViews, VectorViewsAndLaggedViewsShareTheValues)
{
    Vector column(5, Vector::kColumn, true);
    for (int i = 0; i < 5; ++i)
        column.Values()[i] = i + 1.0;
    Vector row(4, Vector::kRow, true);
    Matrix matrix(2, 3, true);
    EXPECT_EQ(DblVector(column).Length(), 5);
    EXPECT_EQ(DblVector(row).Length(), 4);
    EXPECT_EQ(DblVector(matrix).Length(), 3) << "a matrix gives its first column";

    DblVector view(column);
    EXPECT_FALSE(view.OwnsValues());
    view[0] = 9.0;
    EXPECT_EQ(column.Values()[0], 9.0);

    struct AllLags : ILagContext {
        bool IsValidLag(int, int) const override { return true; }
    } context;
    const DblVectorL lagged(DblVector(column).SubVector({1, 4, 1}), -1, &context);
    EXPECT_EQ(lagged.Offset(), -1);
    EXPECT_EQ(lagged.Length(), 4);
    EXPECT_EQ(lagged[0], 9.0) << "one element before the view's start";
    const DblVectorL overObject(row, 1, &context);
    EXPECT_EQ(overObject.Length(), 4);
    EXPECT_EQ(overObject.Data(), row.Values() + 1);
    EXPECT_EQ(overObject.Context(), nullptr) << "a matrix object is not observation-based";
}

TEST(MatrixContainerViews, MatrixViewSharesTheColumnMajorStorage)
{
    Matrix object(2, 3, true); // two columns of three rows
    for (int k = 0; k < 6; ++k)
        object.Values()[k] = k;
    const DblMatrix view(object);
    EXPECT_EQ(view.Rows(), 3);
    EXPECT_EQ(view.Cols(), 2);
    EXPECT_EQ(view.LeadingDim(), 3);
    EXPECT_EQ(view(2, 1), 5.0) << "row 3 of column 2";
    EXPECT_FALSE(view.OwnsValues());
}
