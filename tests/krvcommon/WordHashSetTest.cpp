#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WordHashSet.h"

namespace {

WordHashSet::Result Insert(WordHashSet& set, const std::string& key) { return set.FindOrInsert(key.data(), key.size()); }

TEST(WordHashSet, SecondInsertFindsTheFirstAndCaseMatters)
{
    WordHashSet set(3);
    const std::string words[] = {"abc", "abc", "ABC", "ab", ""};
    const bool inserted[] = {true, false, true, true, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Insert(set, words[i]).inserted, inserted[i]) << words[i];
    EXPECT_EQ(set.Size(), 4);
    // The entry points into the caller's text rather than a copy.
    const std::string again = "ab";
    EXPECT_EQ(set.FindOrInsert(again.data(), 2).entry->key, words[3].data());
}

TEST(WordHashSet, BucketCountFollowsTheHint)
{
    const int hints[][2] = {{3, 8}, {8, 8}, {9, 16}, {100, 128}, {65536, 65536}, {100000, 65536}};
    for (const auto& h : hints)
        EXPECT_EQ(WordHashSet(h[0]).BucketCount(), h[1]) << h[0];
}

TEST(WordHashSet, GrowingKeepsEveryEntryAndStopsAt65536Buckets)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 70000; ++i)
        keys.push_back("w" + std::to_string(i));

    WordHashSet small(3);
    for (int i = 0; i < 8; ++i)
        Insert(small, keys[i]);
    EXPECT_EQ(small.BucketCount(), 8);
    Insert(small, keys[8]);
    EXPECT_EQ(small.BucketCount(), 16);

    WordHashSet large(100000);
    for (const std::string& k : keys) {
        Insert(small, k);
        Insert(large, k);
    }
    EXPECT_EQ(small.BucketCount(), 65536);
    EXPECT_EQ(large.BucketCount(), 65536);
    for (const std::string& k : keys) {
        ASSERT_FALSE(Insert(small, k).inserted) << k;
        ASSERT_FALSE(Insert(large, k).inserted) << k;
    }
    EXPECT_EQ(small.Size(), 70000);
    EXPECT_EQ(large.Size(), 70000);
}

} // namespace
