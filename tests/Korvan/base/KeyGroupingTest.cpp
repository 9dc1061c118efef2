#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "KeyGrouping.h"
#include "krvcommon.h"

namespace {

DblVector Doubles(const std::vector<double>& values)
{
    DblVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = values[static_cast<size_t>(i)];
    return v;
}

StrnVector Texts(const std::vector<const char*>& texts)
{
    StrnVector v(static_cast<int>(texts.size()), 8);
    for (int i = 0; i < v.Count(); ++i)
        v.Ref(i).AssignText(texts[static_cast<size_t>(i)]);
    return v;
}

std::vector<int> Identity(int n)
{
    std::vector<int> index(static_cast<size_t>(n));
    std::iota(index.begin(), index.end(), 0);
    return index;
}

std::vector<int> Marks(const std::vector<unsigned char>& marks) { return {marks.begin(), marks.end()}; }

TEST(KeyGroupingTest, MissingKeysFormOneGroupAtTheChosenEnd)
{
    const DblVector values = Doubles({3, 1, 2, kNaValue});
    const NumericKey key{values, 0};
    std::vector<int> index = Identity(4);
    std::vector<unsigned char> marks(4);
    int missing = 0;
    EXPECT_EQ(RefineGroupsWithMissing(4, index.data(), marks.data(), key, kKeyMissingFirst, &missing), 4);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(index, (std::vector<int>{3, 1, 2, 0}));
    EXPECT_EQ(Marks(marks), (std::vector<int>{1, 1, 1, 1}));
    // Missing last, and a lag that reads past the values as missing.
    const NumericKey lagged{values, 1};
    index = Identity(4);
    EXPECT_EQ(SortIndexesWithMissing(4, index.data(), lagged, 0), 2);
    EXPECT_EQ(index, (std::vector<int>{0, 1, 2, 3}));
}

TEST(KeyGroupingTest, MultiKeyOrderingIsStableWithTiesAndNA)
{
    const double na = kNaValue;
    // Observations:          0  1   2  3  4   5  6
    const DblVector first = Doubles({2, 1, na, 2, 1, na, 2});
    const StrnVector second = Texts({"b", "a", "a", "a", "", "a", "b"});
    std::vector<int> index = Identity(7);
    std::vector<unsigned char> marks(7);
    int missing = 0;
    EXPECT_EQ(RefineGroupsWithMissing(7, index.data(), marks.data(), NumericKey{first, 0}, 0, &missing), 3);
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(index, (std::vector<int>{1, 4, 0, 3, 6, 2, 5}));
    // The second key only reorders within the groups of the first; equal
    // pairs (0, 6) keep their order.
    EXPECT_EQ(RefineGroupsWithMissing(7, index.data(), marks.data(), second, kKeyRefineGroups, &missing), 5);
    EXPECT_EQ(missing, 3);
    EXPECT_EQ(index, (std::vector<int>{1, 4, 3, 0, 6, 2, 5}));
    EXPECT_EQ(Marks(marks), (std::vector<int>{1, 1, 1, 0, 1, 0, 1}));
    // Descending keeps ties in their order as well.
    index = Identity(7);
    EXPECT_EQ(RefineGroups(7, index.data(), marks.data(), NumericKey{first, 0}, kKeyDescending), 4);
    EXPECT_EQ(index, (std::vector<int>{2, 5, 0, 3, 6, 1, 4}));
    EXPECT_EQ(Marks(marks), (std::vector<int>{1, 1, 0, 0, 1, 0, 1})); // each NaN alone
}

TEST(KeyGroupingTest, TextsDifferingInCaseAreDifferentGroups)
{
    const StrnVector key = Texts({"b", "B", "a", "b", "A"});
    std::vector<int> index = Identity(5);
    std::vector<unsigned char> marks(5);
    EXPECT_EQ(RefineGroups(5, index.data(), marks.data(), key, 0), 4);
    EXPECT_EQ(index, (std::vector<int>{4, 1, 2, 0, 3}));
}

TEST(KeyGroupingTest, DistinctTextsByHashing)
{
    const StrnVector xyx = Texts({"x", "y", "x"});
    int ids[3];
    EXPECT_EQ(DistinctTextIds(3, nullptr, xyx, ids, 2, 65536), 2);
    EXPECT_EQ(std::vector<int>(ids, ids + 3), (std::vector<int>{0, 1, 0}));
    // A table of 2 slots takes one new text a pass.
    const StrnVector many = Texts({"c", "a", "b", "a", "c", "d"});
    int manyIds[6];
    EXPECT_EQ(DistinctTextIds(6, nullptr, many, manyIds, 10, 2), 4);
    EXPECT_EQ(manyIds[0], manyIds[4]);
    EXPECT_EQ(manyIds[1], manyIds[3]);
    EXPECT_NE(manyIds[2], manyIds[5]);
    // Above the limit the count says so.
    EXPECT_GT(DistinctTextIds(6, nullptr, many, manyIds, 2, 65536), 2);

    const StrnVector key = Texts({"b", "", "a", "b", "a", ""});
    std::vector<int> index = Identity(6);
    std::vector<unsigned char> marks(6);
    EXPECT_EQ(GroupByDistinctTexts(6, index.data(), marks.data(), key, kKeyMissingFirst, 10), 3);
    EXPECT_EQ(index, (std::vector<int>{1, 5, 2, 4, 0, 3}));
    EXPECT_EQ(Marks(marks), (std::vector<int>{0, 1, 0, 1, 0, 1}));
    index = Identity(6);
    EXPECT_EQ(GroupByDistinctTexts(6, index.data(), marks.data(), key, kKeyDescending, 2), 3);
    EXPECT_EQ(index, Identity(6)); // above the limit nothing moves
}

} // namespace
