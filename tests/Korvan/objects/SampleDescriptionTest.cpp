#include <gtest/gtest.h>

#include <vector>

#include "FrequencyCodes.h"
#include "RandomGenerators.h"
#include "SampleTestSupport.h"

using namespace sampletest;

namespace {

class SampleDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

IntVector List(const std::vector<int>& values)
{
    IntVector v(static_cast<int>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        v[static_cast<int>(i)] = values[i];
    return v;
}

} // namespace

TEST_F(SampleDescriptionTest, DescribeRewritesTheRangesHeld)
{
    TestPage a(Axis(kFreqAnnual, "1990"), 11);
    const TestColumn lagged({dNA, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    sample& s = a.PageSample();
    s.Set("1990 2000", 0, 1);
    // One lag of a series that starts with NA drops the first two years.
    s.ExcludeNA({{&lagged, -1}}, nullptr, 0);
    ASSERT_EQ(s.first, 2);
    vstring lines[2];
    EXPECT_EQ(s.Describe(lines, 0), 1);
    EXPECT_STREQ(lines[0].optr(), "Sample (adjusted): 1992 2000");
    EXPECT_STREQ(lines[1].optr(), "Included observations: 9 after adjustments");
    EXPECT_STREQ(s.spec.optr(), "1992 2000");

    s.Set("@all", 0, 1);
    EXPECT_EQ(s.Describe(lines, 1), 0);
    EXPECT_STREQ(lines[0].optr(), "Sample: 1990 2000");
    EXPECT_STREQ(lines[1].optr(), "Included cases: 11");

    // A sample with a condition is never marked adjusted.
    TestEvaluator evaluator;
    evaluator.Define("X>0", [](int obs) { return obs > 3 ? 1.0 : 0.0; });
    s.Set("1990 2000 if x>0", 0, 1);
    EXPECT_EQ(s.Describe(lines, 0), 0);
    EXPECT_STREQ(lines[0].optr(), "Sample: 1990 2000 IF X>0");
    EXPECT_STREQ(lines[1].optr(), "Included observations: 7");
}

TEST_F(SampleDescriptionTest, MaskOperations)
{
    TestPage u(Axis(kFreqUndated, "1"), 50);
    sample& s = u.PageSample();

    s.SetEmptyAt(5, 3);
    EXPECT_EQ(s.first, 5);
    EXPECT_EQ(s.last, 4);
    EXPECT_EQ(s.included, 0);
    EXPECT_STREQ(s.spec.optr(), "1 1");

    s.SetRange(3, 100);
    EXPECT_EQ(Members(s), Span(3, 49));
    s.SetRange(7, 5);
    EXPECT_EQ(s.first, 5);
    EXPECT_EQ(s.included, 0);

    // The hole stays while the text names the covering range.
    s.SetFromIndex(List({3, 4, 9}));
    EXPECT_EQ(Members(s), (std::vector<int>{3, 4, 9}));
    EXPECT_EQ(s.gaps, 1);
    EXPECT_STREQ(s.spec.optr(), "4 10");
    ASSERT_NE(s.ObsIndex(), nullptr);
    EXPECT_EQ((*s.ObsIndex())[2], 9);
    // A number past the page is a range error; those before it stay set.
    s.SetFromIndexList(List({1, 2, 60, 8}));
    EXPECT_EQ(ErrorCode(), kErrRange);
    ClearError();
    EXPECT_EQ(Members(s), (std::vector<int>{1, 2}));
    // So is a negative or missing number, before it can reach the mask.
    s.SetFromIndexList(List({4, -1}));
    EXPECT_EQ(ErrorCode(), kErrRange);
    ClearError();
    EXPECT_EQ(Members(s), (std::vector<int>{4}));

    // A mask 0 1 1 0 1 0 recounts to 1..4 with three included, one gap.
    s.SetFromIndexList(List({1, 2, 4}));
    s.ResetCache(1, 1);
    EXPECT_EQ(s.first, 1);
    EXPECT_EQ(s.last, 4);
    EXPECT_EQ(s.included, 3);
    EXPECT_EQ(s.gaps, 1);

    s.SetRange(0, 9);
    s.KeepRanks(2, 5);
    EXPECT_EQ(Members(s), (std::vector<int>{2, 3, 4}));

    s.SetRange(5, 9);
    s.WidenBy(2, 3);
    EXPECT_EQ(Members(s), Span(3, 12));
    s.SetRange(1, 9);
    s.WidenBy(2, 0);
    EXPECT_EQ(Members(s), Span(0, 9));
}

TEST_F(SampleDescriptionTest, ContinuityAndRuns)
{
    TestPage u(Axis(kFreqUndated, "1"), 20);
    sample& s = u.PageSample();
    s.SetFromIndex(List({1, 2, 3, 6, 7, 8, 9}));
    EXPECT_EQ(s.LongestRun(), 4);
    EXPECT_EQ(s.LargestSectionCount(), 7);
    EXPECT_EQ(s.MakeContinuous(0), 1);
    EXPECT_EQ(Members(s), Span(6, 9));
    EXPECT_STREQ(s.spec.optr(), "7 10");
    EXPECT_EQ(s.MakeContinuous(0), 0);

    const sample mine(s);
    sample other(s);
    other.SetRange(8, 15);
    s.UnionMasks({&mine, &other, nullptr});
    EXPECT_EQ(Members(s), Span(6, 15));
    s.SetRange(6, 9);
    s.IntersectMasks({&other});
    EXPECT_EQ(Members(s), Span(8, 15));
    EXPECT_EQ(s.SameAs(other), 1);
    other.SetRange(8, 14);
    EXPECT_EQ(s.SameAs(other), 0);
}

TEST_F(SampleDescriptionTest, RandomSubsamples)
{
    TestPage u(Axis(kFreqUndated, "1"), 40);
    sample& s = u.PageSample();
    SeedRndGens(12345);
    s.SetRange(10, 29);
    s.RandomSubsample(1, 5);
    EXPECT_EQ(s.included, 5);
    for (int obs : Members(s))
        EXPECT_TRUE(obs >= 10 && obs <= 29) << obs;

    // A count not below the sample leaves it as it is.
    s.SetRange(10, 29);
    s.RandomSubsample(1, 20);
    EXPECT_EQ(s.included, 20);

    s.SetRange(0, 39);
    s.RandomSubsample(0, 0.3);
    EXPECT_GT(s.included, 2);
    EXPECT_LT(s.included, 25);

    s.RandomSubsample(0, 0);
    EXPECT_EQ(ErrorCode(), kErrBadSubsample);
    EXPECT_EQ(s.included, 0);
}
