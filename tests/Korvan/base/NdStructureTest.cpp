#include <gtest/gtest.h>

#include <vector>

#include "NdStructure.h"

namespace {

std::vector<int> Sizes(const NdStructure& s)
{
    std::vector<int> v;
    for (int i = 0; i < s.DimensionCount(); ++i)
        v.push_back(s.Size(i));
    return v;
}

std::vector<int> Strides(const NdStructure& s)
{
    std::vector<int> v;
    for (int i = 0; i <= s.DimensionCount(); ++i)
        v.push_back(s.Stride(i));
    return v;
}

// Counts its live instances so that reference handling can be checked.
struct CountedLabels : QuantileDimLabels {
    explicit CountedLabels(int& live) : QuantileDimLabels(2, 0), m_live(live) { ++m_live; }
    ~CountedLabels() override { --m_live; }
    int Header(char* buffer, int capacity, int) const override { return AppendLabelText(buffer, capacity, 0, "X"); }
    int& m_live;
};

TEST(NdStructureTest, AddDimensionAppendsOrInsertsInFront)
{
    NdStructure s;
    EXPECT_EQ(s.CellCount(), 1);
    ASSERT_TRUE(s.AddDimension(3, 0, nullptr));
    EXPECT_EQ(Sizes(s), (std::vector<int>{3}));
    EXPECT_EQ(Strides(s), (std::vector<int>{1, 3}));
    ASSERT_TRUE(s.AddDimension(4, kDimInsertFront, nullptr));
    EXPECT_EQ(Sizes(s), (std::vector<int>{4, 3}));
    EXPECT_EQ(Strides(s), (std::vector<int>{1, 4, 12}));
    ASSERT_TRUE(s.AddDimension(2, 0, nullptr));
    EXPECT_EQ(Strides(s), (std::vector<int>{1, 4, 12, 24}));
    EXPECT_EQ(s.CellCount(), 24);

    // Refused sizes leave the structure as it was.
    EXPECT_FALSE(s.AddDimension(0, 0, nullptr));
    EXPECT_FALSE(s.AddDimension(1 << 27, 0, nullptr));
    EXPECT_EQ(s.CellCount(), 24);
    EXPECT_EQ(s.DimensionCount(), 3);
}

TEST(NdStructureTest, DropSliceAndPermute)
{
    const int sizes[] = {2, 3};
    const NdStructure s(2, sizes);
    BitVector drop(2);
    drop.ClearAll();
    drop.Set(1);
    const NdStructure d = s.DropDimensions(drop);
    EXPECT_EQ(Sizes(d), (std::vector<int>{2}));
    EXPECT_EQ(d.CellCount(), 2);
    EXPECT_EQ(d.BaseOffset(), 4); // dimension 1 fixed at category 2, stride 2

    const int sizes3[] = {2, 3, 4};
    const NdStructure t(3, sizes3);
    IntVector fixed(3);
    fixed[0] = -1;
    fixed[1] = 0;
    fixed[2] = -1;
    const NdStructure sl = t.Slice(fixed);
    EXPECT_EQ(Sizes(sl), (std::vector<int>{2, 4}));
    EXPECT_EQ(Strides(sl), (std::vector<int>{1, 6, 24}));
    EXPECT_EQ(sl.BaseOffset(), 0);
    fixed[1] = 2;
    EXPECT_EQ(t.Slice(fixed).BaseOffset(), 4);

    IntVector p(3);
    p[0] = 2;
    p[1] = 0;
    p[2] = 1;
    const NdStructure fwd = t.Permute(p, true); // dimension i becomes p[i]
    EXPECT_EQ(Sizes(fwd), (std::vector<int>{3, 4, 2}));
    EXPECT_EQ(fwd.Stride(2), 1);
    EXPECT_EQ(fwd.CellCount(), 24);
    const NdStructure back = t.Permute(p, false); // dimension i is p[i] of the source
    EXPECT_EQ(Sizes(back), (std::vector<int>{4, 2, 3}));
}

TEST(NdStructureTest, LabelReferencesFollowTheStructures)
{
    int live = 0;
    {
        NdStructure s;
        s.AddDimension(2, 0, new CountedLabels(live));
        {
            const NdStructure copy(s);
            const NdStructure deep = s.DeepCopy();
            BitVector none(1);
            none.ClearAll();
            const NdStructure view = s.DropDimensions(none);
            EXPECT_EQ(s.Labels(0)->RefCount(), 4);
        }
        EXPECT_EQ(s.Labels(0)->RefCount(), 1);
        // A refused dimension releases the provider it was given.
        EXPECT_FALSE(s.AddDimension(0, 0, new CountedLabels(live)));
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}

TEST(NdStructureTest, CursorWalksOdometerOrder)
{
    const int sizes[] = {2, 2};
    const NdStructure s(2, sizes);
    NdCellCursor c(s);
    std::vector<int> offsets{c.Offset()};
    while (c.Next())
        offsets.push_back(c.Offset());
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(c.Carry());
    EXPECT_EQ(c.CellCount(), 4);

    const int sizes3[] = {2, 3, 2};
    const NdStructure t(3, sizes3);
    NdCellCursor r(t, 1, 1, 2); // dimension 1 over categories 1..2
    EXPECT_EQ(r.CellCount(), 8);
    EXPECT_EQ(r.Offset(), 2);
    ByteVector mask(3);
    mask[0] = 0;
    mask[1] = 1;
    mask[2] = 0;
    std::vector<int> masked{r.Offset()};
    while (r.NextMasked(mask, true))
        masked.push_back(r.Offset());
    EXPECT_EQ(masked, (std::vector<int>{2, 4}));
    EXPECT_EQ(t.MaskedCellCount(mask, false), 4);
    EXPECT_EQ(r.MaskedCellCount(mask, true), 2);

    NdCellCursor other(t);
    other.SetCurrent(2, 1);
    IntVector map(3);
    map[0] = 2;
    map[1] = 0;
    map[2] = 1;
    NdCellCursor mapped(t);
    mapped.SetFrom(other, map);
    EXPECT_EQ(mapped.Current(0), 1);
    EXPECT_EQ(mapped.Offset(), 1);
}

} // namespace
