#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Categorisation.h"
#include "ErrorState.h"
#include "NumericTestData.h"

namespace {

const double kNaN = std::nan("");

IntVector Identity(int n)
{
    IntVector out(n);
    for (int i = 0; i < n; ++i)
        out[i] = i;
    return out;
}

std::vector<int> CellsOf(const NdCategorisation& c)
{
    std::vector<int> v;
    for (int i = 0; i < c.ObservationCount(); ++i)
        v.push_back(c.CellOf(i));
    return v;
}

TEST(CategorisationTest, DistinctValuesWithNAAndTotal)
{
    const DblVector x = FromValues({3, 1, kNaN, 3, 2});
    NdCategorisation c(5);
    ClassifyingValues v;
    v.numbers = &x;
    DimensionBinning seen;
    const bool added = c.AddValuesDimension(v, 0, Identity(5), kBinNone, 0, nullptr, kDimTotal,
                                            [&](const DimensionBinning& b) {
                                                seen.categories = b.categories;
                                                seen.flags = b.flags;
                                                seen.groups = b.groups;
                                                return nullptr;
                                            });
    ASSERT_TRUE(added);
    // Categories 1, 2, 3, NA, All.
    EXPECT_EQ(c.Size(0), 5);
    EXPECT_EQ(CellsOf(c), (std::vector<int>{2, 0, 3, 2, 1}));
    EXPECT_EQ(seen.flags, kDimTotal | kDimHasNA);
    EXPECT_EQ(seen.groups, 4);

    // A second dimension in front, NA first, NA observations kept apart.
    const DblVector y = FromValues({0, 0, 1, 1, kNaN});
    ClassifyingValues w;
    w.numbers = &y;
    ASSERT_TRUE(c.AddValuesDimension(w, 0, Identity(5), kBinNone, 0, nullptr, kDimInsertFront | kDimNAFirst, {}));
    // y categories: NA, 0, 1 (size 3); cell = old * 3 + j.
    EXPECT_EQ(c.Size(0), 3);
    EXPECT_EQ(CellsOf(c), (std::vector<int>{7, 1, 11, 8, 3}));
}

TEST(CategorisationTest, AutomaticFallsBackToQuantiles)
{
    // 9 observations, 6 distinct values: the limit is max(5, min(100, 5)).
    const DblVector x = FromValues({1, 2, 3, 4, 5, 6, 6, 6, 6});
    NdCategorisation c(9);
    ClassifyingValues v;
    v.numbers = &x;
    ASSERT_TRUE(c.AddValuesDimension(v, 0, Identity(9), kBinAutomatic, 0, nullptr, 0, {}));
    EXPECT_EQ(c.Size(0), 5);
    // Cuts at ranks (n - 1) p + 1 of the sorted values: 2.6, 4.2, 5.8, 6.
    EXPECT_EQ(CellsOf(c), (std::vector<int>{0, 0, 1, 1, 2, 3, 3, 3, 3}));

    // Not plain numeric: the distinct values stand.
    NdCategorisation d(9);
    v.plainNumeric = false;
    ASSERT_TRUE(d.AddValuesDimension(v, 0, Identity(9), kBinAutomatic, 0, nullptr, 0, {}));
    EXPECT_EQ(d.Size(0), 6);
}

TEST(CategorisationTest, ValueRanges)
{
    const DblVector x = FromValues({-3, 0, 4, 10, 12, kNaN});
    DblVector cuts = FromValues({0, 10});
    ClassifyingValues v;
    v.numbers = &x;
    struct Case {
        int flags;
        std::vector<int> cells;
    };
    // [-Inf,0) [0,10) [10,+Inf) NA; closed right (-Inf,0] (0,10] (10,+Inf].
    for (const Case& k : {Case{0, {0, 1, 1, 2, 2, 3}}, Case{kDimClosedRight, {0, 0, 1, 1, 2, 3}},
                          Case{kDimDescending, {2, 1, 1, 0, 0, 3}}}) {
        NdCategorisation c(6);
        std::string label;
        ASSERT_TRUE(c.AddValuesDimension(v, 0, Identity(6), kBinValue, 3, &cuts, k.flags,
                                         [&](const DimensionBinning& b) -> DimLabelInfo* {
                                             struct L : RangeDimLabels {
                                                 using RangeDimLabels::RangeDimLabels;
                                                 int Header(char*, int, int) const override { return 0; }
                                             };
                                             return new L(b.limits, b.lower, b.upper, b.flags);
                                         }));
        EXPECT_EQ(CellsOf(c), k.cells) << k.flags;
        char buffer[32];
        c.CategoryLabel(buffer, sizeof buffer, 0, 0, 0, 0);
        EXPECT_STREQ(buffer, k.flags == kDimClosedRight ? "(-Inf,0]" : k.flags ? "[10,+Inf)" : "[-Inf,0)");
    }

    // Chosen limits: round steps covering 0.5 .. 9.5 in about 2 ranges.
    const DblVector y = FromValues({0.5, 3, 9.5});
    v.numbers = &y;
    NdCategorisation c(3);
    DimensionBinning seen;
    ASSERT_TRUE(c.AddValuesDimension(v, 0, Identity(3), kBinValue, 2, nullptr, 0, [&](const DimensionBinning& b) {
        seen.lower = b.lower;
        seen.upper = b.upper;
        seen.limits = b.limits.Clone();
        return nullptr;
    }));
    EXPECT_EQ(seen.lower, 0);
    EXPECT_EQ(seen.upper, 10);
    ASSERT_EQ(seen.limits.Length(), 1);
    EXPECT_EQ(seen.limits[0], 5);
    EXPECT_EQ(CellsOf(c), (std::vector<int>{0, 0, 1}));
}

TEST(CategorisationTest, AlphaValuesGroupByTextAndRefuseBins)
{
    StrnVector t(4, 8);
    t.Ref(0).AssignText("pear");
    t.Ref(1).AssignText("apple");
    t.Ref(3).AssignText("pear");
    ClassifyingValues v;
    v.texts = &t;
    NdCategorisation c(4);
    ASSERT_TRUE(c.AddValuesDimension(v, 0, Identity(4), kBinAutomatic, 0, nullptr, kDimSkipNA, {}));
    // The empty text is left out of the table.
    EXPECT_EQ(CellsOf(c), (std::vector<int>{1, 0, -1, 1}));
    EXPECT_FALSE(c.AddValuesDimension(v, 0, Identity(4), kBinQuantile, 2, nullptr, 0, {}));
    EXPECT_EQ(ErrorCode(), 1774);
    ClearError();
    EXPECT_EQ(c.DimensionCount(), 1);
}

TEST(CategorisationTest, SelectCellObservationsWithTotals)
{
    const DblVector a = FromValues({0, 1, 0, 1, 1});
    const DblVector b = FromValues({5, 5, 6, 6, 6});
    NdCategorisation c(5);
    ClassifyingValues va, vb;
    va.numbers = &a;
    vb.numbers = &b;
    ASSERT_TRUE(c.AddValuesDimension(va, 0, Identity(5), kBinNone, 0, nullptr, kDimTotal, {}));
    ASSERT_TRUE(c.AddValuesDimension(vb, 0, Identity(5), kBinNone, 0, nullptr, 0, {}));
    IntVector numbers(5);
    for (int i = 0; i < 5; ++i)
        numbers[i] = 100 + i;
    auto select = [&](int ca, int cb) {
        NdCellCursor cursor(c);
        cursor.SetCurrent(0, ca);
        cursor.SetCurrent(1, cb);
        IntVector result;
        c.SelectCellObservations(cursor, numbers, result);
        std::vector<int> v;
        for (int i = 0; i < result.Length(); ++i)
            v.push_back(result[i]);
        return v;
    };
    EXPECT_EQ(select(1, 1), (std::vector<int>{103, 104}));
    EXPECT_EQ(select(0, 0), (std::vector<int>{100}));
    EXPECT_EQ(select(2, 1), (std::vector<int>{102, 103, 104})); // "All" of a
}

} // namespace
