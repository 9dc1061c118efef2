#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "DblMatrix.h"
#include "GroupMatrix.h"
#include "ILagContext.h"
#include "NumericTestData.h"
#include "ObservationFilters.h"

namespace {

class GroupMatrixTest : public NumericTest {
protected:
    // A 6 x 4 matrix with element (i, j) = 10 j + i.
    static DblMatrix Numbered(int rows = 6, int cols = 4)
    {
        DblMatrix m(rows, cols);
        for (int j = 0; j < cols; ++j)
            for (int i = 0; i < rows; ++i)
                m(i, j) = 10.0 * j + i;
        return m;
    }
};

TEST_F(GroupMatrixTest, ObjectPointerArrayIsCopiedBeforeItChanges)
{
    double first[3] = {1, 2, 3};
    double second[3] = {4, 5, 6};
    double* columns[2] = {first, second};

    GroupMatrix borrowed(columns, 3, 2, false);
    EXPECT_TRUE(borrowed.NeedsOwnCopy());
    EXPECT_EQ(borrowed.Columns(), columns);
    const DblMatrix other = Numbered();
    borrowed.SetColumnsFromMatrix({1, 1, 1}, other, 2, nullptr);
    EXPECT_NE(borrowed.Columns(), columns);
    EXPECT_EQ(columns[1], second) << "the object's own array is left alone";
    EXPECT_EQ(borrowed(0, 0), 1.0);
    EXPECT_EQ(borrowed(0, 1), 2.0) << "column 0 of the matrix from row 2";
    EXPECT_FALSE(borrowed.NeedsOwnCopy());

    GroupMatrix owned(columns, 3, 2, true);
    EXPECT_NE(owned.Columns(), columns);
    EXPECT_EQ(owned(2, 1), 6.0);
    EXPECT_FALSE(GroupMatrix(columns, 3, 0, false).NeedsOwnCopy());
}

TEST_F(GroupMatrixTest, SharedPointerArraysAreCopiedOnWrite)
{
    const DblMatrix m = Numbered();
    GroupMatrix a(m);
    GroupMatrix b(a);
    EXPECT_TRUE(b.NeedsOwnCopy());
    b.SetColumnsFromGroup({0, 3, 1}, a, 1, nullptr);
    EXPECT_EQ(a(0, 2), 20.0) << "the other handle still sees the old pointers";
    EXPECT_EQ(b(0, 2), 21.0);

    IntVector list(2);
    list[0] = 3;
    list[1] = 0;
    b.SetColumnsFromGroup({0, 2, 2}, b, -1, &list);
    EXPECT_EQ(b(1, 0), 31.0) << "column 3 of b moved back a row";
    EXPECT_EQ(b(1, 2), 1.0) << "read before b itself changed";
}

TEST_F(GroupMatrixTest, ColumnRangeConcatAndSetSize)
{
    GroupMatrix g(5, 10);
    double values[10];
    for (int j = 0; j < 10; ++j)
        g.SetColumnsFromGroup({j, j, 1}, GroupMatrix(DblMatrix::View(values + j, 1, 1, 1)), 0, nullptr);
    const struct {
        IndexRange range;
        int cols;
    } ranges[] = {{{2, 5, 1}, 4}, {{2, 5, 2}, 2}, {{0, 9, 3}, 4}};
    for (const auto& c : ranges) {
        const GroupMatrix view = g.ColumnRange(c.range);
        EXPECT_EQ(view.Cols(), c.cols);
        EXPECT_EQ(view.Rows(), 5);
        EXPECT_EQ(view.Column(1), values + c.range.first + 1) << "consecutive columns from first";
    }
    const GroupMatrix joined = GroupMatrix::ConcatColumns(g.ColumnRange({0, 1, 1}), g.ColumnRange({7, 9, 1}));
    ASSERT_EQ(joined.Cols(), 5);
    EXPECT_EQ(joined.Column(2), values + 7);

    GroupMatrix resized(g);
    ASSERT_TRUE(resized.SetSize(3, 12));
    EXPECT_EQ(resized.Rows(), 3);
    EXPECT_EQ(resized.Column(9), values + 9);
    EXPECT_EQ(resized.Column(11), nullptr);
    EXPECT_EQ(g.Cols(), 10);
    ASSERT_TRUE(resized.SetSize(3, 2));
    EXPECT_EQ(resized.Column(1), values + 1);
}

TEST_F(GroupMatrixTest, GatherAndScatterMatchPlainLoops)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int rows = 9;
    const int cols = 3;
    const DblMatrix data = RandomMatrix(rng, rows, cols, true);
    const GroupMatrix g(data, 1);
    IntVector list(4);
    const int picked[] = {0, 7, 3, 3};
    for (int i = 0; i < 4; ++i)
        list[i] = picked[i];

    const DblMatrix gathered = DblMatrix::FromGroupMatrix(g, &list);
    ASSERT_EQ(gathered.Rows(), 4);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(SameValue(gathered(i, j), data(picked[i] + 1, j))) << i << ", " << j;
    const DblMatrix all = DblMatrix::FromGroupMatrix(GroupMatrix(data), nullptr);
    EXPECT_EQ(all.Rows(), rows);
    EXPECT_TRUE(SameValue(all(8, 2), data(8, 2)));

    DblMatrix target(rows, cols);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i)
            target(i, j) = -1;
    GroupMatrix(target).ScatterFrom(&list, gathered.RowRange({0, 1, 1}));
    EXPECT_TRUE(SameValue(target(7, 1), data(8, 1)));
    EXPECT_EQ(target(1, 1), -1.0);
    GroupMatrix(target).ScatterFrom(nullptr, gathered);
    EXPECT_TRUE(SameValue(target(3, 2), gathered(3, 2)));

    const DblMatrix withNull = DblMatrix::FromGroupMatrix(GroupMatrix(2, 1), nullptr);
    EXPECT_TRUE(ISNA(withNull(1, 0))) << "a null column gathers as NA";
}

TEST_F(GroupMatrixTest, LaggedOffsetsAndOwners)
{
    struct Page : ILagContext {
        bool IsValidLag(int, int) const override { return true; }
    } pageA, pageB;
    const DblMatrix m = Numbered();

    const GroupMatrixL unset(6, 2, &pageA);
    EXPECT_FALSE(unset.HasValidOffsets());
    EXPECT_EQ(unset.Largest(), GroupMatrixL::kNoLargest);
    EXPECT_EQ(unset.Smallest(), GroupMatrixL::kNoSmallest);

    const GroupMatrixL lag1(m.ColumnRange({0, 0, 1}), -1, &pageA);
    const GroupMatrixL lead0(m.ColumnRange({1, 1, 1}), 0, &pageA);
    const GroupMatrixL lag3(m.ColumnRange({2, 2, 1}), -3, &pageB);
    const GroupMatrixL both = GroupMatrixL::ConcatColumns(GroupMatrixL::ConcatColumns(lag1, lead0), lag3);
    ASSERT_EQ(both.Cols(), 3);
    EXPECT_EQ(both.Largest(), 0);
    EXPECT_EQ(both.Smallest(), -3);
    EXPECT_EQ(both.Offset(2), -3);
    EXPECT_EQ(both.Owner(), &pageB);
    EXPECT_EQ(both(4, 2), m(1, 2)) << "a pointer moved three rows back";

    const DblVectorL lead = DblVectorL(DblVector::View(m.Column(3), 6), 2, &pageB);
    const GroupMatrixL appended = GroupMatrixL::AppendColumn(lag1, lead);
    EXPECT_EQ(appended.Cols(), 2);
    EXPECT_EQ(appended.Largest(), 2);
    EXPECT_EQ(appended.Smallest(), -1);
    EXPECT_EQ(appended(0, 1), 32.0);
    EXPECT_EQ(appended.Owner(), &pageB);
    const GroupMatrixL prepended = GroupMatrixL::PrependColumn(lead, lag1);
    EXPECT_EQ(prepended.Offset(0), 2);
    EXPECT_EQ(prepended.Offset(1), -1);
    EXPECT_EQ(prepended.Owner(), &pageA);

    GroupMatrixL grown(lag1);
    ASSERT_TRUE(grown.AppendColumns(lag3));
    EXPECT_EQ(grown.Cols(), 2);
    EXPECT_EQ(grown.Offset(1), -3);
    EXPECT_EQ(grown.Smallest(), -3);
    EXPECT_EQ(lag1.Cols(), 1);

    GroupMatrixL filled(6, 3, nullptr);
    IntVector pick(2);
    pick[0] = 2;
    pick[1] = 0;
    filled.SetColumnsFromGroupL({1, 2, 1}, both, &pick);
    EXPECT_EQ(filled.Offset(1), -3);
    EXPECT_EQ(filled.Offset(2), -1);
    EXPECT_EQ(filled.Column(0), nullptr);
    EXPECT_EQ(filled.Largest(), -1);
    EXPECT_EQ(filled.Smallest(), -3);
    EXPECT_EQ(filled.Owner(), &pageB);
    EXPECT_EQ(both.Offset(1), 0) << "the source is unchanged";

    // A view of the last two columns shares both arrays and has its own pair.
    const GroupMatrixL tail = both.ColumnRange({1, 2, 1});
    ASSERT_EQ(tail.Cols(), 2);
    EXPECT_EQ(tail.Columns(), both.Columns() + 1);
    EXPECT_EQ(tail.Offsets(), both.Offsets() + 1);
    EXPECT_EQ(tail.Largest(), 0);
    EXPECT_EQ(tail.Smallest(), -3);
    EXPECT_EQ(tail.Owner(), &pageB);
    const GroupMatrixL first = both.ColumnRange({0, 0, 1});
    EXPECT_EQ(first.Largest(), -1);
    EXPECT_EQ(first.Smallest(), -1);
    // Writing through a view gives it arrays of its own.
    GroupMatrixL written = both.ColumnRange({1, 2, 1});
    IntVector one(1);
    one[0] = 0;
    written.SetColumnsFromGroupL({0, 0, 1}, lag1, &one);
    EXPECT_EQ(written.Offset(0), -1);
    EXPECT_EQ(both.Offset(1), 0) << "the viewed matrix is unchanged";
    EXPECT_EQ(both.Column(1), lead0.Column(0));
}

TEST_F(GroupMatrixTest, RestrictingAListToTheLaggedRows)
{
    const DblMatrix m = Numbered(10, 2);
    IntVector all(IndexRange{0, 9, 1});
    const struct {
        GroupMatrixL matrix;
        OffsetPair extra;
        int removed;
        int first;
        int last;
    } cases[] = {
        {GroupMatrixL(m, -2, nullptr), {0, 0}, 2, 2, 9},
        {GroupMatrixL(m, -2, nullptr), {3, -1}, 4, 3, 8},
        {GroupMatrixL(10, 2, nullptr), {5, -5}, 0, 0, 9}, // an unset pair is passed on unchanged
    };
    for (const auto& c : cases) {
        IntVector kept;
        EXPECT_EQ(IntVector::RestrictToLagGroup(kept, all, 0, c.matrix, c.extra, false), c.removed);
        ASSERT_EQ(kept.Length(), 10 - c.removed);
        EXPECT_EQ(kept[0], c.first);
        EXPECT_EQ(kept[kept.Length() - 1], c.last);
    }
    struct EvenOnly : ILagContext {
        bool IsValidLag(int observation, int lag) const override { return (observation + lag) % 2 == 0; }
    } context;
    IntVector marked;
    EXPECT_EQ(IntVector::RestrictToLagGroup(marked, all, 0, GroupMatrixL(m, -1, &context), {0, 0}, true), 5);
    EXPECT_EQ(marked.Length(), 10);
    EXPECT_EQ(marked[1], 1);
    EXPECT_EQ(marked[2], kMissingObservation) << "the owner's lag context decides";

    DblVector values(10);
    for (int i = 0; i < 10; ++i)
        values[i] = i % 3 == 0 ? kNaValue : i;
    const IntVector filtered = IntVector::FilteredCopy(all, values, 0, kTestNA, 0.0, 0, false);
    EXPECT_EQ(filtered.Length(), 6);
    EXPECT_EQ(filtered[0], 1);
    EXPECT_EQ(all.Length(), 10) << "the source list is unchanged";
}

} // namespace
