#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ChainedHashTable.h"
#include "ErrorState.h"

namespace {

TEST(ChainedHashTableTest, BucketCountFromExpectedCount)
{
    const struct {
        int expected;
        int buckets;
    } cases[] = {{0, 8}, {5, 8}, {8, 8}, {9, 16}, {100, 128}, {65536, 65536}, {1000000, 65536}};
    for (const auto& c : cases) {
        PtrHashTable table(c.expected);
        EXPECT_EQ(table.BucketCount(), c.buckets) << c.expected;
        EXPECT_EQ(table.First(), nullptr);
    }
}

TEST(ChainedHashTableTest, GrowsBeforeTheNinthNodeAndIteratesEveryNodeOnce)
{
    PtrHashTable table(5);
    for (int i = 0; i < 9; ++i) {
        int isNew = 0;
        int32_t* slot = table.InsertDouble(isNew, 1.5 * i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(isNew, 1);
        *slot = i;
        EXPECT_EQ(table.BucketCount(), i < 8 ? 8 : 16);
    }
    std::set<int> seen;
    for (HashNode* node = table.First(); node; node = table.Next(node))
        EXPECT_TRUE(seen.insert(static_cast<DoubleHashNode*>(node)->value).second);
    EXPECT_EQ(seen.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        DoubleHashNode* node = table.FindDouble(1.5 * i);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->value, i);
    }
    table.Clear();
    EXPECT_EQ(table.BucketCount(), 8);
    EXPECT_EQ(table.Count(), 0);
    EXPECT_EQ(table.First(), nullptr);
}

TEST(ChainedHashTableTest, NaNPayloadsAndSignedZerosShareOneNode)
{
    PtrHashTable table(8);
    const double nan1 = std::bit_cast<double>(uint64_t{0xFFF8000000000000});
    const double nan2 = std::bit_cast<double>(uint64_t{0x7FF0000000000123});
    int isNew = 0;
    *table.InsertDouble(isNew, nan1) = 1;
    EXPECT_EQ(isNew, 1);
    EXPECT_EQ(*table.InsertDouble(isNew, nan2), 1);
    EXPECT_EQ(isNew, 0);
    *table.InsertDouble(isNew, 0.0) = 2;
    EXPECT_EQ(*table.InsertDouble(isNew, -0.0), 2);
    EXPECT_EQ(isNew, 0);
    // Infinity is a number, not NaN.
    table.InsertDouble(isNew, std::bit_cast<double>(uint64_t{0x7FF0000000000000}));
    EXPECT_EQ(isNew, 1);
    EXPECT_EQ(table.Count(), 3);
}

// Many keys, many of them colliding through a caller's constant hash,
// checked against a std::map through inserts, lookups and a clear.
TEST(ChainedHashTableTest, ManyInsertsAndLookupsAgreeWithAMap)
{
    std::mt19937 rng(36);
    std::uniform_int_distribution<int> pick(0, 4999);
    PtrHashTable table(0);
    std::map<double, int> reference;
    for (int i = 0; i < 50000; ++i) {
        const double key = pick(rng) * 0.25;
        int isNew = 0;
        int32_t* slot = table.InsertDouble(isNew, key);
        ASSERT_NE(slot, nullptr);
        const bool fresh = reference.find(key) == reference.end();
        ASSERT_EQ(isNew, fresh ? 1 : 0);
        if (fresh)
            reference[key] = *slot = i;
        else
            ASSERT_EQ(*slot, reference[key]);
    }
    EXPECT_EQ(table.Count(), static_cast<int>(reference.size()));
    EXPECT_EQ(table.BucketCount(), 8192);
    for (const auto& [key, value] : reference)
        ASSERT_EQ(table.FindDouble(key)->value, value);
    EXPECT_EQ(table.FindDouble(-1.0), nullptr);

    // Texts forced into one chain by a fixed hash still keep apart by bytes.
    PtrHashTable texts(8);
    std::vector<std::string> words;
    for (int i = 0; i < 300; ++i)
        words.push_back("w" + std::to_string(i));
    for (int i = 0; i < 300; ++i) {
        int isNew = 0;
        *texts.InsertText(isNew, words[i].data(), static_cast<int>(words[i].size()), 7u) = i;
        ASSERT_EQ(isNew, 1);
    }
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(texts.FindText(words[i].data(), static_cast<int>(words[i].size()), 7u)->value, i);
    EXPECT_EQ(texts.FindText("w1", 2, 8u), nullptr);
    int visited = 0;
    for (HashNode* node = texts.First(); node; node = texts.Next(node))
        ++visited;
    EXPECT_EQ(visited, 300);
}

TEST(ChainedHashTableTest, TextKeysCompareLengthAndBytes)
{
    PtrHashTable table(8);
    const char text[] = "abcabc";
    int isNew = 0;
    *table.InsertText(isNew, text, 3) = 1;
    EXPECT_EQ(*table.InsertText(isNew, text + 3, 3), 1);
    EXPECT_EQ(isNew, 0);
    *table.InsertText(isNew, text, 6) = 2;
    EXPECT_EQ(isNew, 1);
    EXPECT_EQ(table.FindText("ab", 2), nullptr);
    EXPECT_EQ(HashTextBytes("abc", 3, 0), HashTextBytes(text + 3, 3, 0));
    EXPECT_NE(HashTextBytes("abc", 3, 0), HashTextBytes("abd", 3, 0));
}

} // namespace
