#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "ContainerResize.h"
#include "DblMatrix.h"
#include "ErrorState.h"
#include "IntMatrix.h"
#include "KernelTestSupport.h"

namespace {

using ContainerResizeTest = KernelTest;

DblMatrix Columns12And45()
{
    DblMatrix m(3, 2);
    for (int k = 0; k < 6; ++k)
        m.Data()[k] = k + 1;
    return m;
}

TEST_F(ContainerResizeTest, MatrixKeepsItsLeadingCorner)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int shapes[][2] = {{2, 3}, {4, 2}, {3, 2}, {1, 1}, {5, 5}, {0, 0}, {0, 4}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape[0] << " x " << shape[1]);
        DblMatrix m = Columns12And45();
        ASSERT_TRUE(m.Resize(shape[0], shape[1]));
        EXPECT_EQ(m.Rows(), shape[0]);
        EXPECT_EQ(m.Cols(), shape[1]);
        EXPECT_EQ(m.LeadingDim(), shape[0]);
        for (int j = 0; j < std::min(2, shape[1]); ++j)
            for (int i = 0; i < std::min(3, shape[0]); ++i)
                EXPECT_EQ(m(i, j), 3 * j + i + 1);
    }
    DblMatrix empty = Columns12And45();
    ASSERT_TRUE(empty.Resize(0, 0));
    EXPECT_FALSE(empty.OwnsValues());

    // Random matrices of both element types against the naive corner.
    for (int trial = 0; trial < 10; ++trial) {
        const int r0 = 1 + static_cast<int>(rng() % 8), c0 = 1 + static_cast<int>(rng() % 8);
        const int r = static_cast<int>(rng() % 9), c = static_cast<int>(rng() % 9);
        const DblMatrix original = RandomMatrix(rng, r0, c0);
        DblMatrix m = original.Clone();
        IntMatrix im(r0, c0);
        for (int j = 0; j < c0; ++j)
            for (int i = 0; i < r0; ++i)
                im(i, j) = 100 * i + j;
        ASSERT_TRUE(m.Resize(r, c));
        ASSERT_TRUE(im.Resize(r, c));
        for (int j = 0; j < std::min(c, c0); ++j)
            for (int i = 0; i < std::min(r, r0); ++i) {
                ASSERT_EQ(m(i, j), original(i, j));
                ASSERT_EQ(im(i, j), 100 * i + j);
            }
    }
}

TEST_F(ContainerResizeTest, SharedBlocksAndViewsAreOnlyRead)
{
    DblMatrix m = Columns12And45();
    const DblMatrix holder = m; // shares the block
    ASSERT_TRUE(m.Resize(2, 3));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(holder.Data()[k], k + 1);

    DblMatrix parent = Columns12And45();
    DblMatrix view = parent.RowRange(IndexRange{1, 2, 1});
    ASSERT_TRUE(view.Resize(1, 2));
    EXPECT_EQ(view(0, 0), 2);
    EXPECT_EQ(view(0, 1), 5);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(parent.Data()[k], k + 1);
}

TEST_F(ContainerResizeTest, ShapeOverTheSizeGuardLeavesAnEmptyMatrix)
{
    DblMatrix m = Columns12And45();
    EXPECT_FALSE(m.Resize(100000, 100000));
    EXPECT_EQ(ErrorCode(), 1769);
    EXPECT_EQ(m.Rows(), 0);
    EXPECT_EQ(m.Cols(), 0);
    EXPECT_FALSE(m.HasValues());
}

TEST_F(ContainerResizeTest, PackedKeepsItsLeadingBlock)
{
    PackedSym s(3);
    for (int k = 0; k < 6; ++k)
        s.Data()[k] = k + 1;
    const PackedSym holder = s;
    ASSERT_TRUE(ResizePackedSym(s, 3));
    EXPECT_EQ(s.Data(), holder.Data());
    ASSERT_TRUE(ResizePackedSym(s, 2));
    ASSERT_EQ(s.Order(), 2);
    EXPECT_EQ(s(0, 0), 1);
    EXPECT_EQ(s(1, 0), 2);
    EXPECT_EQ(s(1, 1), 4);
    ASSERT_TRUE(ResizePackedSym(s, 4));
    EXPECT_EQ(s(0, 0), 1);
    EXPECT_EQ(s(1, 0), 2);
    EXPECT_EQ(s(1, 1), 4);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(holder.Data()[k], k + 1);
    EXPECT_FALSE(ResizePackedSym(s, 70000));
    EXPECT_EQ(ErrorCode(), 1769);
    EXPECT_EQ(s.Order(), 0);
}

TEST_F(ContainerResizeTest, ShiftsInPlace)
{
    struct Case {
        int k;
        std::vector<double> expected;
    };
    const Case cases[] = {{1, {1, 1, 2, 3}}, {-1, {2, 3, 4, 4}}, {2, {1, 2, 1, 2}},
                          {4, {1, 2, 3, 4}}, {-4, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.k);
        // A strided view: every other element of eight.
        std::vector<double> storage = {1, -1, 2, -1, 3, -1, 4, -1};
        DblVector v = DblVector::View(storage.data(), 4, 2);
        v.ShiftInPlace(c.k);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(v[i], c.expected[static_cast<size_t>(i)]);
        EXPECT_EQ(storage[1], -1);

        DblMatrix m(4, 2);
        for (int i = 0; i < 4; ++i)
            m(i, 0) = m(i, 1) = i + 1;
        m.ShiftRows(c.k);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m(i, 0), c.expected[static_cast<size_t>(i)]);
            EXPECT_EQ(m(i, 1), c.expected[static_cast<size_t>(i)]);
        }
    }
}

TEST_F(ContainerResizeTest, BlockMovesAgainstRotation)
{
    struct Case {
        int n, first, last, target;
    };
    // Small spans go through a copy of the smaller part; spans whose smaller
    // part exceeds 1,024 elements through the cycle walk.
    const Case cases[] = {{6, 2, 3, 0}, {6, 2, 3, 4}, {6, 0, 5, 0}, {9, 0, 0, 8}, {9, 8, 8, 0},
                          {3000, 100, 1500, 1200}, {3000, 1400, 2999, 0}, {3001, 0, 1199, 1801}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << ": " << c.first << ".." << c.last << " to " << c.target);
        std::vector<int> expected(static_cast<size_t>(c.n));
        std::iota(expected.begin(), expected.end(), 0);
        std::vector<int> block(expected.begin() + c.first, expected.begin() + c.last + 1);
        expected.erase(expected.begin() + c.first, expected.begin() + c.last + 1);
        expected.insert(expected.begin() + c.target, block.begin(), block.end());

        for (int stride : {1, 3}) {
            std::vector<int> storage(static_cast<size_t>(c.n * stride), -1);
            IntVector v = IntVector::View(storage.data(), c.n, stride);
            for (int i = 0; i < c.n; ++i)
                v[i] = i;
            v.MoveBlock(c.first, c.last, c.target);
            for (int i = 0; i < c.n; ++i)
                ASSERT_EQ(v[i], expected[static_cast<size_t>(i)]) << "stride " << stride << " at " << i;
        }
        DblMatrix m(c.n, 2);
        for (int i = 0; i < c.n; ++i)
            m(i, 0) = m(i, 1) = i;
        m.MoveRowBlock(c.first, c.last, c.target);
        for (int i = 0; i < c.n; ++i) {
            ASSERT_EQ(m(i, 0), expected[static_cast<size_t>(i)]);
            ASSERT_EQ(m(i, 1), expected[static_cast<size_t>(i)]);
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(ContainerResizeTest, BlockMovesOutsideTheContainerAreRefused)
{
    const int bad[][3] = {{4, 6, 0}, {2, 3, 5}, {-1, 2, 0}, {3, 2, 0}};
    for (const auto& b : bad) {
        ResetErrorRecord(CurrentError());
        std::vector<int> values = {0, 1, 2, 3, 4, 5};
        IntVector v = IntVector::View(values.data(), 6);
        v.MoveBlock(b[0], b[1], b[2]);
        EXPECT_EQ(ErrorCode(), 119);
        EXPECT_EQ(values, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    }
}

} // namespace
