#include <gtest/gtest.h>

#include <vector>

#include "ErrorState.h"
#include "KernelTestSupport.h"
#include "PartitionedPackedSym.h"

namespace {

using PartitionedPackedSymTest = KernelTest;

// A packed matrix whose element (i, j) holds 100 i + j.
PackedSym Labelled(int n)
{
    PackedSym s(n);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            s(i, j) = 100 * i + j;
    return s;
}

// The labels of the partitioned layout in storage order.
std::vector<double> PartitionedLabels(int n, int k)
{
    std::vector<double> labels;
    for (int j = 0; j < k; ++j)
        for (int i = j; i < k; ++i)
            labels.push_back(100 * i + j);
    for (int j = 0; j < k; ++j)
        for (int i = k; i < n; ++i)
            labels.push_back(100 * i + j);
    for (int j = k; j < n; ++j)
        for (int i = j; i < n; ++i)
            labels.push_back(100 * i + j);
    return labels;
}

std::vector<double> Storage(const PackedSym& s) { return std::vector<double>(s.Data(), s.Data() + s.Size()); }

TEST_F(PartitionedPackedSymTest, SplitAndJoinForEveryOrderAndBlock)
{
    // Small and large k relative to n, so both buffering strategies run
    // (order 4 with k = 2 buffers the leading block, k = 3 the other).
    for (int n = 0; n <= 9; ++n) {
        for (int k = 0; k <= n; ++k) {
            SCOPED_TRACE(testing::Message() << "order " << n << ", k " << k);
            PackedSym s = Labelled(n);
            const std::vector<double> standard = Storage(s);
            PackedSymSplitLeadingBlock(s, k);
            ASSERT_EQ(Storage(s), PartitionedLabels(n, k));
            PackedSymJoinLeadingBlock(s, k);
            ASSERT_EQ(Storage(s), standard);
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(PartitionedPackedSymTest, BlockAccessInTheStandardLayout)
{
    const int n = 7, k = 3;
    PackedSym s = Labelled(n);

    PackedSym leading(k);
    PackedSymGetLeadingBlock(s, leading);
    DblMatrix lowerLeft(n - k, k);
    PackedSymGetLowerLeftBlock(s, lowerLeft);
    for (int j = 0; j < k; ++j) {
        for (int i = j; i < k; ++i)
            EXPECT_EQ(leading(i, j), 100 * i + j);
        for (int i = k; i < n; ++i)
            EXPECT_EQ(lowerLeft(i - k, j), 100 * i + j);
    }

    PackedSym bigger(9);
    bigger.Fill(-1);
    PackedSymCopyLeadingBlockTo(s, bigger, 4);
    EXPECT_EQ(bigger(3, 1), 301);
    EXPECT_EQ(bigger(4, 1), -1);

    PackedSymScaleLowerLeftBlock(s, k, 0.0);
    PackedSymFillLeadingBlock(s, k, 7.0);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            const double expected = j >= k ? 100 * i + j : i < k ? 7.0 : 0.0;
            ASSERT_EQ(s(i, j), expected) << i << ", " << j;
        }

    PackedSymSetLeadingBlock(s, leading);
    PackedSymSetLowerLeftBlock(s, lowerLeft);
    EXPECT_EQ(Storage(s), Storage(Labelled(n)));

    PackedSymFillLowerLeftBlock(s, k, kNaValue);
    EXPECT_TRUE(ISNA(s(6, 2)));
    EXPECT_EQ(s(6, 3), 603);

    DblMatrix wrongShape(2, k);
    PackedSymGetLowerLeftBlock(s, wrongShape);
    EXPECT_EQ(ErrorCode(), 119);
}

} // namespace
