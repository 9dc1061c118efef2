#include <gtest/gtest.h>

#include <vector>

#include "GroupCodes.h"

namespace {

TEST(GroupCodesTest, MixedRadixCodesFromTwoClassifications)
{
    // Key A puts positions {2, 0} in group 0 and {1, 3} in group 1; key B
    // puts {1, 0} in group 0, {3} in 1 and {2} in 2. The cell code is
    // A x 3 + B (radix 3 for B's three groups).
    std::vector<int64_t> codes(4, -1);
    const std::vector<int> orderA{2, 0, 1, 3};
    const std::vector<int> sizesA{2, 2};
    CombineGroupCodes(2, codes.data(), nullptr, sizesA.data(), orderA.data(), 0, 1, kGroupCodeSet, 0);
    EXPECT_EQ(codes, (std::vector<int64_t>{0, 1, 0, 1}));
    const std::vector<int> orderB{1, 0, 3, 2};
    const std::vector<unsigned char> marksB{0, 1, 1, 1};
    CombineGroupCodesByMarks(4, codes.data(), nullptr, marksB.data(), orderB.data(), 0, 1, 2, 3);
    EXPECT_EQ(codes, (std::vector<int64_t>{0, 3, 2, 4}));
    // Adding with start 2, step 10 adds 20, 30 by group; the map sends
    // position p to code 3 - p.
    const std::vector<int> map{3, 2, 1, 0};
    CombineGroupCodes(2, codes.data(), map.data(), sizesA.data(), orderA.data(), 2, 10, kGroupCodeAdd, 0);
    EXPECT_EQ(codes, (std::vector<int64_t>{30, 23, 32, 24}));
}

// Compares plain integer keys; flags equal pairs above 100.
class KeyComparator : public KeyMergeComparator {
public:
    KeyComparator(const std::vector<int>& left, const std::vector<int>& right) : m_left(left), m_right(right) {}
    int Compare(int left, int right, void*, bool& flag) override
    {
        const int a = m_left[static_cast<size_t>(left)];
        const int b = m_right[static_cast<size_t>(right)];
        flag = a == b && a > 100;
        return a < b ? -1 : a > b ? 1 : 0;
    }

private:
    const std::vector<int>& m_left;
    const std::vector<int>& m_right;
};

TEST(GroupCodesTest, MergeSortedGroups)
{
    // Left groups by key 1 1 | 3 | 200 | 9; right 2 | 3 3 | 200 (the right
    // list reached through an index list).
    const std::vector<int> leftKeys{1, 1, 3, 200, 9};
    const std::vector<unsigned char> leftMarks{0, 1, 0x81, 1, 1};
    const std::vector<int> rightKeys{200, 3, 2, 3};
    const std::vector<int> rightIndex{2, 1, 3, 0};
    const std::vector<unsigned char> rightMarks{1, 0, 1, 0};
    KeyComparator comparator(leftKeys, rightKeys);
    std::vector<unsigned char> codes(7, 0xFF);
    const int steps = MergeSortedKeys(codes.data(), comparator, 5, nullptr, leftMarks.data(), 4, rightIndex.data(),
                                      rightMarks.data(), nullptr);
    ASSERT_EQ(steps, 5);
    const std::vector<unsigned char> expected{
        kMergeLeft, kMergeRight, kMergeBoth | kMergeEndMark, kMergeBoth | kMergeFlagged, kMergeLeft};
    EXPECT_EQ(std::vector<unsigned char>(codes.begin(), codes.begin() + steps), expected);

    // Without marks every entry is a group; the rest of the longer side follows.
    const std::vector<int> a{1, 2, 4};
    const std::vector<int> b{2};
    KeyComparator plain(a, b);
    EXPECT_EQ(MergeSortedKeys(codes.data(), plain, 3, nullptr, nullptr, 1, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(std::vector<unsigned char>(codes.begin(), codes.begin() + 3),
              (std::vector<unsigned char>{kMergeLeft, kMergeBoth, kMergeLeft}));
}

} // namespace
