#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "IndexLists.h"
#include "RandomLists.h"

namespace {

constexpr int M = kMissingObservation;

TEST(IndexListsTest, FromBitsListsSetOrClearPositions)
{
    BitVector bits(40);
    bits.Set(39);
    IntVector out;
    EXPECT_EQ(FromBits(out, bits, true), 1);
    EXPECT_EQ(ToStd(out), (std::vector<int>{39}));
    EXPECT_EQ(FromBits(out, bits, false), 39);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[38], 38) << "the spare bits of the last word are not listed";

    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 20; ++round) {
        const int n = static_cast<int>(rng() % 200);
        BitVector random(n);
        std::vector<int> set, clear;
        for (int i = 0; i < n; ++i) {
            if (rng() % 3 == 0) {
                random.Set(i);
                set.push_back(i);
            } else {
                clear.push_back(i);
            }
        }
        IntVector room(300); // written in place and shortened
        EXPECT_EQ(FromBits(room, random, true), static_cast<int>(set.size()));
        EXPECT_EQ(ToStd(room), set);
        EXPECT_EQ(FromBits(room, random, false), static_cast<int>(clear.size()));
        EXPECT_EQ(ToStd(room), clear);
    }
}

// A sample over observations first..last with an optional byte mask.
class Sample : public ISampleSelection {
public:
    Sample(int first, int last, std::vector<unsigned char> included, bool useMask)
        : m_first(first), m_last(last), m_included(std::move(included)), m_useMask(useMask)
    {
    }
    int First() const override { return m_first; }
    int Last() const override { return m_last; }
    const unsigned char* Mask() const override { return m_useMask ? m_included.data() : nullptr; }
    bool Includes(int obs) const override
    {
        EXPECT_GE(obs, m_first);
        EXPECT_LE(obs, m_last);
        return m_included[static_cast<size_t>(obs)] != 0;
    }
    bool In(int obs) const { return obs >= m_first && obs <= m_last && m_included[static_cast<size_t>(obs)] != 0; }

private:
    int m_first, m_last;
    std::vector<unsigned char> m_included;
    bool m_useMask;
};

TEST(IndexListsTest, SampleRangesAndMasksAgreeWithPlainLoops)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 40; ++round) {
        std::vector<unsigned char> included(60);
        for (auto& b : included)
            b = rng() % 3 != 0;
        const int first = static_cast<int>(rng() % 20), last = first + static_cast<int>(rng() % 40);
        const Sample sample(first, last, included, round % 2 == 0);
        const IndexRange range{static_cast<int>(rng() % 30) - 5, static_cast<int>(rng() % 70) - 5,
                               1 + static_cast<int>(rng() % 3)};
        SCOPED_TRACE(testing::Message() << "round " << round << " sample " << first << ".." << last << " range "
                                        << range.first << ".." << range.last << " step " << range.step);
        std::vector<int> expected;
        for (int obs = range.first; obs <= range.last; obs += range.step) {
            if (sample.In(obs))
                expected.push_back(obs);
        }
        IntVector out;
        EXPECT_EQ(FromSampleRange(out, sample, range), static_cast<int>(expected.size()));
        EXPECT_EQ(ToStd(out), expected);

        const std::vector<int> list = RandomList(rng, static_cast<int>(rng() % 30), 60, true);
        std::vector<int> kept, marked;
        int removed = 0, newlyMarked = 0;
        for (int e : list) {
            const bool in = e != M && sample.In(e);
            if (in)
                kept.push_back(e);
            removed += !in;
            marked.push_back(e == M || in ? e : M);
            newlyMarked += e != M && !in;
        }
        EXPECT_EQ(FilterBySampleMask(out, ToIntVector(list), sample, 0), removed);
        EXPECT_EQ(ToStd(out), kept);
        IntVector inPlace = ToIntVector(list);
        EXPECT_EQ(FilterBySampleMask(inPlace, inPlace, sample, 1), newlyMarked);
        EXPECT_EQ(ToStd(inPlace), marked);
        EXPECT_EQ(FilterBySampleMask(out, ToIntVector(list), sample, 2), 0);
    }
}

TEST(IndexListsTest, RemoveValuesInOnEveryLookupPath)
{
    SCOPED_TRACE(SeedTrace());
    std::mt19937 rng(TestSeed());
    for (int round = 0; round < 30; ++round) {
        std::vector<int> values = RandomList(rng, static_cast<int>(rng() % 40), 50, false);
        const std::vector<int> list = RandomList(rng, static_cast<int>(rng() % 40), 60, false);
        const std::set<int> set(values.begin(), values.end());
        std::vector<int> expected;
        for (int e : list) {
            if (!set.count(e))
                expected.push_back(e);
        }
        const int removed = static_cast<int>(list.size() - expected.size());
        SCOPED_TRACE(round);

        IntVector order;
        IntVector l = ToIntVector(list);
        EXPECT_EQ(RemoveValuesIn(l, ToIntVector(values), &order, false, false), removed);
        EXPECT_EQ(ToStd(l), expected);
        // The order built above is reused as given.
        l = ToIntVector(list);
        EXPECT_EQ(RemoveValuesIn(l, ToIntVector(values), &order, false, true), removed);
        EXPECT_EQ(ToStd(l), expected);

        std::sort(values.begin(), values.end());
        l = ToIntVector(list);
        EXPECT_EQ(RemoveValuesIn(l, ToIntVector(values), nullptr, true, false), removed);
        EXPECT_EQ(ToStd(l), expected);
    }
}

TEST(IndexListsTest, DeficientFirstOrder)
{
    struct Case {
        std::vector<double> diagonal;
        int first, last;
        std::vector<int> order;
        int zeros;
    } cases[] = {
        {{1, 0, 2, 0}, 0, -1, {1, 3, 0, 2}, 2},
        {{0, 1, 0, kNaValue, 0}, 1, 3, {0, 2, 1, 3, 4}, 1}, // NA counts as non-zero; 0 and 4 stay
        {{3, 4}, 0, -1, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.diagonal.size());
        PackedSym s(n);
        s.Fill(5.0);
        for (int j = 0; j < n; ++j)
            s(j, j) = c.diagonal[static_cast<size_t>(j)];
        IntVector order;
        EXPECT_EQ(DeficientFirstOrder(order, s, c.first, c.last), c.zeros);
        EXPECT_EQ(ToStd(order), c.order);
    }
}

} // namespace
