#include "LagWindowNA.h"

#include <gtest/gtest.h>

#include <vector>

#include "NumericTestData.h"

namespace {

class LagWindowNATest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

IntVector List(const std::vector<int>& v)
{
    IntVector out(static_cast<int>(v.size()));
    for (int i = 0; i < out.Length(); ++i)
        out[i] = v[static_cast<size_t>(i)];
    return out;
}

std::vector<int> Values(const IntVector& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}

TEST_F(LagWindowNATest, LagsZeroToTwoDropEveryWindowHoldingTheNA)
{
    DblVector series = FromValues(std::vector<double>(20, 1.0));
    series[11] = kNaValue;
    IntVector compacted = List({10, 11, 12, 13, 14});
    EXPECT_EQ(DropNAInLagWindow(compacted, series, -2, 0, false), 3);
    EXPECT_EQ(Values(compacted), (std::vector<int>{10, 14}));

    IntVector marked = List({10, 11, 12, 13, 14});
    EXPECT_EQ(DropNAInLagWindow(marked, series, 0, -2, true), 3);
    EXPECT_EQ(Values(marked), (std::vector<int>{10, kMissingObservation, kMissingObservation, kMissingObservation,
                                                14}));
    // A window reaching before the data drops its observation too.
    IntVector early = List({0, 1, 2, 3});
    EXPECT_EQ(DropNAInLagWindow(early, series, -1, 1, false), 1);
    EXPECT_EQ(Values(early), (std::vector<int>{1, 2, 3}));
}

TEST_F(LagWindowNATest, GroupFormAgreesWithAWindowScan)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int rows = 200;
    const DblMatrix m = RandomMatrix(rng, rows, 3, false);
    for (int i = 0; i < rows; i += 23)
        m(i, i % 3) = kNaValue;
    m(97, 1) = std::numeric_limits<double>::infinity();
    const GroupMatrix g(m);
    std::vector<int> all;
    for (int t = 0; t < rows; t += 1 + t % 2)
        all.push_back(t);
    for (const auto& range : std::vector<std::pair<int, int>>{{0, 0}, {-3, 0}, {-1, 2}, {1, 4}}) {
        std::vector<int> expected;
        for (int t : all) {
            bool keep = t + range.first >= 0 && t + range.second < rows;
            for (int r = t + range.first; keep && r <= t + range.second; ++r)
                for (int j = 0; j < 3; ++j)
                    keep = keep && !ISNA(m(r, j));
            if (keep)
                expected.push_back(t);
        }
        IntVector list = List(all);
        EXPECT_EQ(DropNAInLagWindowGroup(list, g, range.first, range.second, false),
                  static_cast<int>(all.size() - expected.size()));
        EXPECT_EQ(Values(list), expected) << range.first << ".." << range.second;
    }
}

} // namespace
