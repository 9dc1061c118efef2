#include <gtest/gtest.h>

#include <vector>

#include "ColumnAssembly.h"
#include "DblMatrix.h"
#include "NumericTestData.h"
#include "RandomLists.h"

namespace {

class ColumnAssemblyTest : public NumericTest {};

// The index of each column pointer in `base` (-1 for null).
std::vector<long> Offsets(const GroupMatrix& m, const double* base)
{
    std::vector<long> out;
    for (int j = 0; j < m.Cols(); ++j)
        out.push_back(m.Column(j) ? static_cast<long>(m.Column(j) - base) : -1);
    return out;
}

TEST_F(ColumnAssemblyTest, FromGroupWithListAndSteppedRanges)
{
    DblMatrix dense(2, 6);
    GroupMatrix source(dense);
    GroupMatrix target(2, 6);
    const IntVector list = ToIntVector({5, 0, 1});
    target.SetColumnsFromGroup(IndexRange{2, 4, 1}, source, 0, &list);
    EXPECT_EQ(Offsets(target, dense.Data()), (std::vector<long>{-1, -1, 10, 0, 2, -1}));
    GroupMatrix stepped(2, 6);
    stepped.SetColumnsFromGroup(IndexRange{1, 5, 2}, source, 0, nullptr);
    EXPECT_EQ(Offsets(stepped, dense.Data()), (std::vector<long>{-1, 0, -1, 2, -1, 4}));
}

TEST_F(ColumnAssemblyTest, FromVectorCutsIntoColumnsAndCopiesOnWrite)
{
    DblVector v(7);
    GroupMatrix target(3, 4);
    const GroupMatrix before(target); // shares the pointer array
    SetColumnsFromVector(target, IndexRange{1, 3, 1}, v, 3);
    // The third column would reach past the vector's end and stays unset.
    EXPECT_EQ(Offsets(target, v.Data()), (std::vector<long>{-1, 0, 3, -1}));
    EXPECT_EQ(Offsets(before, v.Data()), (std::vector<long>{-1, -1, -1, -1}));
    EXPECT_FALSE(AllColumnsSet(target));
}

TEST_F(ColumnAssemblyTest, FromElementsHonoursStrideAndWritesInPlace)
{
    std::vector<double> raw(10);
    const DblVector strided = DblVector::View(raw.data(), 5, 2);
    GroupMatrix target(1, 3);
    const GroupMatrix sharing(target);
    const IntVector list = ToIntVector({4, 0});
    SetColumnsFromElements(target, IndexRange{0, 2, 2}, strided, &list);
    EXPECT_EQ(Offsets(target, raw.data()), (std::vector<long>{8, -1, 0}));
    EXPECT_EQ(Offsets(sharing, raw.data()), (std::vector<long>{8, -1, 0}));
    GroupMatrix all(1, 5);
    SetColumnsFromElements(all, IndexRange{0, 4, 1}, strided, nullptr);
    EXPECT_EQ(Offsets(all, raw.data()), (std::vector<long>{0, 2, 4, 6, 8}));
    EXPECT_TRUE(AllColumnsSet(all));
}

TEST_F(ColumnAssemblyTest, SelectColumnsAndAllColumnsSet)
{
    DblMatrix dense(3, 4);
    const GroupMatrix g(dense);
    const GroupMatrix picked = SelectColumns(g, ToIntVector({3, 3, 1}));
    EXPECT_EQ(picked.Rows(), 3);
    EXPECT_EQ(Offsets(picked, dense.Data()), (std::vector<long>{9, 9, 3}));
    EXPECT_TRUE(AllColumnsSet(picked));
    EXPECT_FALSE(AllColumnsSet(SelectColumns(g, ToIntVector({0, 7}))));
    EXPECT_TRUE(AllColumnsSet(GroupMatrix()));
    GroupMatrix nulls(3, 2);
    EXPECT_FALSE(AllColumnsSet(nulls));
    nulls.SetColumnsFromMatrix(IndexRange{0, 1, 1}, dense, 0, nullptr);
    EXPECT_TRUE(AllColumnsSet(nulls));
}

TEST_F(ColumnAssemblyTest, LaggedFormCarriesOffsetsAndOwner)
{
    DblMatrix dense(4, 3);
    GroupMatrixL source(dense, 2, nullptr);
    GroupMatrixL target(4, 5, nullptr);
    const IntVector list = ToIntVector({2, 0});
    target.SetColumnsFromGroupL(IndexRange{3, 4, 1}, source, &list);
    EXPECT_EQ(target.Offset(3), 2);
    EXPECT_EQ(target.Offset(4), 2);
    EXPECT_EQ(target.Offset(0), 0);
    EXPECT_EQ(target.Largest(), 2);
    EXPECT_EQ(target.Column(3), dense.Column(2) + 2);
}

} // namespace
