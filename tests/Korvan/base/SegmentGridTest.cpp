#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ErrorState.h"
#include "NumericTestData.h"
#include "SegmentGrid.h"

namespace {

class SegmentGrid : public NumericTest {};

IntVector Ints(const std::vector<int>& values)
{
    IntVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = values[static_cast<size_t>(i)];
    return v;
}

TEST_F(SegmentGrid, LayoutsOverMatricesAndGroups)
{
    DblMatrix m(8, 3);
    DblSegmentGrid dense(m, 4, 2, -1);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(dense.Block(i, j), m.Column(j) + 4 * i);
    DblSegmentGrid shared(m, 8, 5, 0);
    EXPECT_EQ(shared.Block(4, 2), m.Column(2));

    const GroupMatrix g(m);
    DblSegmentGrid blocks(g, true, 2);
    ASSERT_EQ(blocks.columns, 6);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(blocks.Block(0, j), j < 3 ? m.Column(j) : nullptr) << j;
        EXPECT_EQ(blocks.Block(1, j), j < 3 ? nullptr : m.Column(j - 3)) << j;
    }
    DblSegmentGrid pooled(g, false, 2);
    EXPECT_EQ(pooled.columns, 3);
    EXPECT_EQ(pooled.Block(1, 2), m.Column(2));

    // Keeping segments in a new order leaves a copy's pointers alone.
    const DblSegmentGrid copy = blocks;
    EXPECT_TRUE(blocks.NeedsOwnCopy());
    blocks.KeepSegments(Ints({1, 1, 0}));
    EXPECT_EQ(blocks.count, 3);
    EXPECT_EQ(blocks.Block(0, 3), m.Column(0));
    EXPECT_EQ(blocks.Block(2, 0), m.Column(0));
    EXPECT_EQ(copy.Block(0, 0), m.Column(0));
    blocks.KeepSegments(Ints({3}));
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

TEST_F(SegmentGrid, GathersAndTimesAgainstLoops)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int length = 4, count = 3, cols = 2;
    const DblMatrix m = RandomMatrix(rng, length * count, cols);
    DblSegmentGrid grid(m, length, count, -1);
    grid.pointers[1 + 1 * grid.columnStep] = nullptr; // segment 1 of column 1 absent
    IntVector listValues = Ints({0, 1, 2, 3, 3, -1, 1, 0, 0, 1, 2, 3});
    IntSegments lists(listValues, length, count, -1);
    auto expected = [&](int k, int t, int j, double fill) {
        const int e = listValues[k * length + t];
        return grid.Block(k, j) && e >= 0 ? m(k * length + e, j) : fill;
    };

    DblMatrix all;
    GatherGrid(all, grid, &lists, -7.0);
    ASSERT_EQ(all.Rows(), length * count);
    for (int j = 0; j < cols; ++j)
        for (int k = 0; k < count; ++k)
            for (int t = 0; t < length; ++t)
                EXPECT_EQ(all(k * length + t, j), expected(k, t, j, -7.0));
    DblMatrix one;
    const IntVector rows = Ints({3, 1});
    GatherSegmentColumns(one, grid, &lists, 1, kNaValue, &rows);
    ASSERT_EQ(one.Rows(), 2);
    EXPECT_TRUE(SameValue(one(0, 0), expected(1, 3, 0, kNaValue)));
    EXPECT_TRUE(SameValue(one(1, 0), expected(1, 1, 0, kNaValue)));
    EXPECT_TRUE(ISNA(one(0, 1)));

    DblVector coefficients(2);
    coefficients[0] = 0.5;
    coefficients[1] = -2.0;
    DblVector out(length * count);
    for (int r = 0; r < out.Length(); ++r)
        out[r] = r;
    PanelGridTimes(out, grid, &lists, coefficients, 3.0, 2.0);
    for (int k = 0; k < count; ++k)
        for (int t = 0; t < length; ++t) {
            double sum = 2.0 * (k * length + t);
            for (int j = 0; j < cols; ++j)
                sum += 3.0 * coefficients[j] * expected(k, t, j, 0.0);
            EXPECT_NEAR(out[k * length + t], sum, 1e-12) << k << "," << t;
        }
}

TEST_F(SegmentGrid, MarkNAOfGrid)
{
    DblMatrix m(6, 2);
    for (int i = 0; i < 6; ++i)
        m(i, 0) = m(i, 1) = i;
    m(1, 0) = kNaValue; // segment 0, position 1
    m(5, 1) = kNaValue; // segment 1, position 2
    DblSegmentGrid grid(m, 3, 2, -1);
    IntVector listValues = Ints({0, 1, 2, 2, 1, 0});
    IntSegments lists(listValues, 3, 2, -1);
    EXPECT_EQ(MarkNAOfGrid(lists, grid, true), 2);
    EXPECT_EQ(lists.Segment(0)[1], kMissingObservation);
    EXPECT_EQ(lists.Segment(1)[0], kMissingObservation);
    EXPECT_EQ(lists.Segment(1)[1], 1);
    EXPECT_EQ(listValues[1], 1); // the caller's list is not written

    // One shared null list: removal drops positions 1 and 2 for all.
    IntSegments shared;
    shared.count = 2;
    shared.length = 3;
    shared.pointerStep = 0;
    EXPECT_EQ(MarkNAOfGrid(shared, grid, false), 2);
    ASSERT_EQ(shared.length, 1);
    EXPECT_EQ(shared.Segment(1)[0], 0);
}

} // namespace
