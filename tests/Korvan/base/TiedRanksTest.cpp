#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NumericTestData.h"
#include "TiedRanks.h"

namespace {

class TiedRanks : public NumericTest {};

IntVector Ints(const std::vector<int>& values)
{
    IntVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = values[static_cast<size_t>(i)];
    return v;
}

std::vector<double> RanksOf(const std::vector<double>& values, int rule, const DblVector* weights,
                            bool descending = false)
{
    const int n = static_cast<int>(values.size());
    DblVector x = FromValues(values);
    IntVector positions(IndexRange{0, n - 1, 1});
    ByteVector flags;
    DblVector out(n);
    Ranks(out, nullptr, x, positions, flags, descending, rule, weights, nullptr);
    std::vector<double> result;
    for (int i = 0; i < n; ++i)
        result.push_back(out[i]);
    return result;
}

TEST_F(TiedRanks, EachRuleOnTheHandTable)
{
    const std::vector<double> x{3.0, 1.0, 3.0, 2.0};
    const struct {
        int rule;
        std::vector<double> expect;
    } cases[] = {
        {kTieLowest, {3, 1, 3, 2}},
        {kTieHighest, {4, 1, 4, 2}},
        {kTieMean, {3.5, 1, 3.5, 2}},
        {kTiePosition, {3, 1, 4, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RanksOf(x, c.rule, nullptr), c.expect) << "rule " << c.rule;
    for (int rule : {kTieRandom, kTieNone}) {
        const std::vector<double> r = RanksOf(x, rule, nullptr);
        EXPECT_EQ(r[1], 1.0);
        EXPECT_EQ(r[3], 2.0);
        EXPECT_EQ(std::min(r[0], r[2]), 3.0);
        EXPECT_EQ(std::max(r[0], r[2]), 4.0);
    }
    EXPECT_EQ(RanksOf(x, kTieMean, nullptr, true), (std::vector<double>{1.5, 4, 1.5, 3}));
}

TEST_F(TiedRanks, WeightsCountAsObservations)
{
    const std::vector<double> x{3.0, 1.0, 3.0, 2.0};
    DblVector w = FromValues({1.0, 1.0, 2.0, 1.0});
    EXPECT_EQ(RanksOf(x, kTieHighest, &w), (std::vector<double>{5, 1, 5, 2}));
    EXPECT_EQ(RanksOf(x, kTieLowest, &w), (std::vector<double>{3, 1, 3, 2}));
    EXPECT_EQ(RanksOf(x, kTieMean, &w), (std::vector<double>{4, 1, 4, 2}));
    // sequential: each next rank is the previous plus the previous weight
    const std::vector<double> p = RanksOf(x, kTiePosition, &w);
    EXPECT_EQ(p, (std::vector<double>{3, 1, 4, 2}));
}

TEST_F(TiedRanks, NaGetsNaAndIsNotCounted)
{
    const std::vector<double> r = RanksOf({3.0, kNaValue, 1.0, 3.0, std::numeric_limits<double>::infinity()}, kTieMean,
                                          nullptr);
    EXPECT_TRUE(ISNA(r[1]));
    EXPECT_TRUE(ISNA(r[4]));
    EXPECT_EQ(r[0], 2.5);
    EXPECT_EQ(r[2], 1.0);
    EXPECT_EQ(r[3], 2.5);
}

TEST_F(TiedRanks, OutputAndWeightMaps)
{
    IntVector order = Ints({1, 3, 0, 2});
    ByteVector flags(4);
    flags[0] = 1;
    flags[1] = 1;
    flags[3] = 1;
    IntVector outMap = Ints({3, 2, 1, 0});
    DblVector out = FromValues({0, 0, 0, 0});
    AssignRanks(out, &outMap, order, flags, kTieLowest, nullptr, nullptr);
    EXPECT_EQ(out[3], 3.0);
    EXPECT_EQ(out[2], 1.0);
    EXPECT_EQ(out[1], 3.0);
    EXPECT_EQ(out[0], 2.0);
    AssignRanks(out, nullptr, order, flags, 9, nullptr, nullptr);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

TEST_F(TiedRanks, MultiKeyOrderSortsByKeysInTurn)
{
    DblVector first = FromValues({2, 1, 2, 1, 2});
    DblVector second = FromValues({5, 9, 4, 9, 6});
    const DblVector keys[] = {first, second};
    const bool descending[] = {false, true};
    IntVector positions(IndexRange{0, 4, 1});
    ByteVector flags;
    MultiKeyOrder(positions, keys, descending, 2, flags);
    EXPECT_TRUE((positions[0] == 1 && positions[1] == 3) || (positions[0] == 3 && positions[1] == 1));
    EXPECT_EQ(positions[2], 4);
    EXPECT_EQ(positions[3], 0);
    EXPECT_EQ(positions[4], 2);
    const int expectFlags[] = {0, 1, 1, 1, 1};
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(flags[j], expectFlags[j]) << j;
}

TEST_F(TiedRanks, CountCodes)
{
    ByteVector codes(6);
    const int bytes[] = {1, 2, 2, 0x83, 3, 9};
    for (int j = 0; j < 6; ++j)
        codes[j] = static_cast<uint8_t>(bytes[j]);
    IntVector out(4);
    CountCodes(out, codes, 1, 0xFF, 0);
    EXPECT_EQ(out[0], 1); // code 1 in position 0
    EXPECT_EQ(out[1], 2);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 0); // 0x83 and 9 fall outside, 0 below the base
    CountCodes(out, codes, 1, 0x0F, 0x80);
    EXPECT_EQ(out[2], 2); // 0x83 masked to 3; the skip mask meets no masked bit
    CountCodes(out, codes, 0, 0xFF, 0x80);
    EXPECT_EQ(out[3], 1); // 0x83 skipped, 3 counted
}

} // namespace
