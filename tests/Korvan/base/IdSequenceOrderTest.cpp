#include <gtest/gtest.h>

#include <vector>

#include "IdSequenceOrder.h"
#include "krvcommon.h"

namespace {

// The place of each node in an order.
std::vector<int> Places(const std::vector<int>& order)
{
    std::vector<int> place(order.size());
    for (size_t i = 0; i < order.size(); ++i)
        place[static_cast<size_t>(order[i])] = static_cast<int>(i);
    return place;
}

TEST(IdSequenceOrderTest, TopologicalOrderOfDependencyTable)
{
    // 0 -> 2, 1 -> 2, 2 -> 3, 4 -> 0: every edge must point forward.
    const std::vector<int> rowStart{0, 1, 2, 3, 3, 4};
    const std::vector<int> neighbours{2, 2, 3, 0};
    std::vector<int> order(5, -1);
    bool chain = true;
    ASSERT_TRUE(TopologicalOrder(5, rowStart.data(), neighbours.data(), order.data(), &chain));
    const std::vector<int> place = Places(order);
    const int edges[][2] = {{0, 2}, {1, 2}, {2, 3}, {4, 0}};
    for (const auto& e : edges)
        EXPECT_LT(place[static_cast<size_t>(e[0])], place[static_cast<size_t>(e[1])]) << e[0] << "->" << e[1];
    EXPECT_FALSE(chain); // 1 and 4 may change places with others
    // Searches start from the highest node, so that order is fixed.
    EXPECT_EQ(order, (std::vector<int>{1, 4, 0, 2, 3}));

    // A chain 2 -> 0 -> 1 has only one order.
    const std::vector<int> chainStarts{0, 1, 1, 2};
    const std::vector<int> chainNext{1, 0};
    std::vector<int> chainOrder(3);
    ASSERT_TRUE(TopologicalOrder(3, chainStarts.data(), chainNext.data(), chainOrder.data(), &chain));
    EXPECT_EQ(chainOrder, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(chain);
}

TEST(IdSequenceOrderTest, CycleIsRefused)
{
    // 0 -> 1 -> 2 -> 0, and 3 -> 0 outside the cycle.
    const std::vector<int> rowStart{0, 1, 2, 3, 4};
    const std::vector<int> neighbours{1, 2, 0, 0};
    std::vector<int> order(4);
    EXPECT_FALSE(TopologicalOrder(4, rowStart.data(), neighbours.data(), order.data(), nullptr));
    // A self-loop is a cycle too.
    const std::vector<int> selfStarts{0, 1};
    const std::vector<int> self{0};
    EXPECT_FALSE(TopologicalOrder(1, selfStarts.data(), self.data(), order.data(), nullptr));
}

TEST(IdSequenceOrderTest, OrderOfIdsAcrossGroups)
{
    struct Case {
        int k;
        std::vector<int> ids;
        std::vector<int> sizes;
        bool consistent;
        bool unique;
    };
    const Case cases[] = {
        {4, {0, 1, 2, 1, 2, 3}, {3, 3}, true, true}, // 0 1 2 3 joined through 1 2
        {4, {0, 2, 1, 3}, {2, 2}, true, false},      // 0<2 and 1<3 leave room
        {2, {0, 1, 1, 0}, {2, 2}, false, false},     // contradiction
        {3, {2, 2, 0, 1, 2}, {2, 3}, true, true},    // a repeated id adds nothing
    };
    for (const Case& c : cases) {
        std::vector<int> order(static_cast<size_t>(c.k), -1);
        bool unique = !c.unique;
        const int n = static_cast<int>(c.ids.size());
        EXPECT_EQ(IdSequenceOrder(c.k, order.data(), n, c.ids.data(), static_cast<int>(c.sizes.size()),
                                  c.sizes.data(), &unique),
                  c.consistent);
        if (!c.consistent)
            continue;
        EXPECT_EQ(unique, c.unique);
        // Every group's sequence runs forward in the order.
        const std::vector<int> place = Places(order);
        for (size_t p = 1; p < c.ids.size(); ++p) {
            const bool sameGroup = p != static_cast<size_t>(c.sizes[0]);
            if (sameGroup && c.ids[p - 1] != c.ids[p]) {
                EXPECT_LT(place[static_cast<size_t>(c.ids[p - 1])], place[static_cast<size_t>(c.ids[p])]);
            }
        }
    }
    // Sizes that do not add up, and ids outside the range, are refused.
    const std::vector<int> ids{0, 1, 5};
    const std::vector<int> sizes{2};
    std::vector<int> order(6);
    EXPECT_FALSE(IdSequenceOrder(6, order.data(), 3, ids.data(), 1, sizes.data(), nullptr));
    const std::vector<int> sizes3{3};
    EXPECT_FALSE(IdSequenceOrder(3, order.data(), 3, ids.data(), 1, sizes3.data(), nullptr));
}

TEST(IdSequenceOrderTest, OverlapShare)
{
    // Groups {0 1 2}, {0 1 2}: every id in every group.
    const std::vector<int> full{0, 1, 2, 0, 1, 2};
    const std::vector<int> halves{3, 3};
    EXPECT_DOUBLE_EQ(IdOverlapShare(6, full.data(), 2, halves.data(), 3), 1.0);
    // Groups {0 1}, {1 2 3}: group 1 shares 1 of min(3, 2) = 2, group 2
    // shares 1 of min(2, 3) = 2.
    const std::vector<int> some{0, 1, 1, 2, 3};
    const std::vector<int> sizes{2, 3};
    EXPECT_DOUBLE_EQ(IdOverlapShare(5, some.data(), 2, sizes.data(), 4), 0.5);
    // A single group has nothing to share with.
    EXPECT_TRUE(ISNA(IdOverlapShare(3, full.data(), 1, halves.data(), 3)));
}

} // namespace
