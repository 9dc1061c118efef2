#include "StatisticalWeights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "ThreadState.h"
#include "WeightColumn.h"
#include "krvcommon.h"

namespace {

struct Words {
    vstring words[25];
    Words(std::initializer_list<const char*> list)
    {
        int i = 0;
        for (const char* word : list)
            words[i++] = word;
    }
    std::string Joined() const
    {
        std::string text;
        for (const vstring& word : words)
            if (!word.IsEmpty())
                text += (text.empty() ? "" : " ") + std::string(word.optr());
        return text;
    }
};

class StatisticalWeightsTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitThreadState();
        ClearError();
    }
    void TearDown() override { ClearError(); }
};

struct ReadCase {
    std::initializer_list<const char*> words;
    int type;
    int scaling;
    int code;
    const char* written; // lower case
};

TEST_F(StatisticalWeightsTest, ReadsWritesAndReadsBackTheSameOptions)
{
    const ReadCase cases[] = {
        {{}, 0, 2, 0, ""},
        {{"w=x"}, 1, 2, 1, "w=x"},
        {{"WEIGHT=x", "WTYPE=VAR"}, 4, 0, 4, "w=x wtype=var wscale=avg"},
        {{"w=x", "wtype=ivar"}, 2, 0, 2, "w=x wtype=ivar wscale=avg"},
        {{"w=x", "wtype=var", "wscale=none"}, 4, 1, 8, "w=x wtype=var wscale=none"},
        {{"w=x", "wtype=var", "wscale=korvan"}, 4, 0, 4, "w=x wtype=var wscale=avg"}, // not offered for variances
        {{"w=x", "wtype=stdev", "wgtscale=none"}, 3, 1, 9, "w=x wtype=stdev wscale=none"},
        {{"w=x", "wscale=avg"}, 1, 0, 3, "w=x wscale=avg"},
        {{"w=x", "wtype=foo"}, 1, 2, 1, "w=x"},
        {{"wtype=var"}, 0, 2, 0, ""}, // no series, no weights
        {{"w=x", "fwgt=f", "scale=2"}, 1, 2, 1, "w=x fwgt=f scale=2"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.written);
        Words words(c.words);
        StatWeightTransfer record;
        record.ReadOptions(words.words);
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(record.weightType, c.type);
        EXPECT_EQ(record.weightScaling, c.scaling);
        EXPECT_EQ(record.WeightCode(), c.code);

        Words lower{};
        record.WriteOptions(lower.words, 0, false);
        EXPECT_EQ(lower.Joined(), c.written);
        Words upper{};
        record.WriteOptions(upper.words, 0, true);
        StatWeightTransfer again;
        again.ReadOptions(upper.words);
        EXPECT_EQ(again.WeightCode(), record.WeightCode());
        EXPECT_EQ(again.freqWeightSeries.caselessEqual(record.freqWeightSeries), 1);
    }
}

TEST_F(StatisticalWeightsTest, FlagsAndErrors)
{
    Words none{"w=x", "wtype=none"};
    StatWeightTransfer record;
    record.ReadOptions(none.words);
    EXPECT_EQ(ErrorCode(), 1401);
    EXPECT_STREQ(CurrentError().prefix.optr(), "\"WTYPE=NONE\"");
    ClearError();

    // Variance weights excluded by the owner are neither read nor written.
    Words weighted{"w=x", "fwgt=f"};
    StatWeightTransfer noVariance;
    noVariance.SetFlags(StatWeightTransfer::kNoVarianceWeights | StatWeightTransfer::kNoFrequencyWeights);
    noVariance.ReadOptions(weighted.words);
    Words out{};
    EXPECT_EQ(noVariance.WriteOptions(out.words, 0, true), 0);

    StatWeightTransfer missingSeries;
    missingSeries.weightType = StatWeightTransfer::kVariance;
    EXPECT_FALSE(missingSeries.Check(false));
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_FALSE(missingSeries.Check(true));
    EXPECT_EQ(ErrorCode(), 1912);
    EXPECT_STREQ(CurrentError().suffix.optr(), "for the variance weights.");
    ClearError();

    for (const char* scale : {"scale=0", "scale=-1"}) {
        Words words{"w=x", scale};
        StatWeightTransfer bad;
        bad.ReadOptions(words.words);
        EXPECT_FALSE(bad.Check(false)) << scale;
        EXPECT_STREQ(CurrentError().suffix.optr(), "for the variance weighting scale.");
        ClearError();
    }

    Words list{"W=A", "X", "WEIGHT=B", "Y"};
    RemoveWeightOptions(list.words, 25);
    EXPECT_EQ(list.Joined(), "X Y");
    EXPECT_STREQ(StatWeightTransfer().DescribeScaling(), " (Korvan default scaling)");
}

struct ColumnCase {
    const char* what;
    int code;
    std::vector<double> values;
    std::vector<double> weights;     // stored, NA where the row left the sample
    std::vector<double> multipliers; // over the narrowed sample
    double scale;
};

TEST_F(StatisticalWeightsTest, PreparesEachWeightTypeOverAColumn)
{
    const double na = dNA;
    const ColumnCase cases[] = {
        {"inverse std. dev., default scaling", 1, {2, 2, 2}, {1, 1, 1}, {1, 1, 1}, 0.5},
        {"zero and negative inverse std. devs. stay", 1, {0, -2, 4}, {0, 9, 36}, {0, -3, 6}, 1.5},
        {"inverse std. dev., average scaling", 3, {1, 2, -1}, {0.4, 1.6, na}, {std::sqrt(0.4), std::sqrt(1.6)}, 0.4},
        {"inverse variance, average scaling", 2, {1, 2, 3}, {0.5, 1, 1.5}, {std::sqrt(0.5), 1, std::sqrt(1.5)}, 0.5},
        {"variance, no scaling", 8, {4, na, 0}, {0.25, na, na}, {0.5}, 1},
        {"variance, average scaling", 4, {1, 4}, {1.6, 0.4}, {std::sqrt(1.6), std::sqrt(0.4)}, 1.6},
        {"std. deviation, average scaling", 5, {1, 2}, {1.6, 0.4}, {std::sqrt(1.6), std::sqrt(0.4)}, 1.6},
        {"std. deviation, no scaling", 9, {2, 0.5}, {0.25, 4}, {0.5, 2}, 1},
    };
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int rows = static_cast<int>(c.values.size());
        std::vector<char> included(rows, 1);
        WeightColumn column;
        ASSERT_TRUE(column.Prepare(c.code, c.values.data(), nullptr, rows, included, vstring(), true));
        EXPECT_NEAR(column.scale, c.scale, 1e-14);
        for (int i = 0; i < rows; ++i) {
            if (std::isfinite(c.weights[i]))
                EXPECT_NEAR(column.weights[i], c.weights[i], 1e-14) << i;
            else
                EXPECT_FALSE(std::isfinite(column.weights[i])) << i;
        }
        const std::vector<double> multipliers = column.Multipliers();
        ASSERT_EQ(multipliers.size(), c.multipliers.size());
        for (size_t i = 0; i < multipliers.size(); ++i)
            EXPECT_NEAR(multipliers[i], c.multipliers[i], 1e-14) << i;
    }
}

TEST_F(StatisticalWeightsTest, FrequencyWeightsAndUserScale)
{
    const std::vector<double> unit{1, 1, 1};
    const std::vector<double> freq{1, 2, 3};
    std::vector<char> included(3, 1);
    WeightColumn column;
    ASSERT_TRUE(column.Prepare(2, unit.data(), freq.data(), 3, included, vstring(), true));
    EXPECT_EQ(column.effectiveObs, 6);
    EXPECT_EQ(column.weights, unit);
    EXPECT_EQ(column.combined, freq);

    const std::vector<double> fractional{1, 1.5, 3};
    std::vector<char> all(3, 1);
    EXPECT_FALSE(column.Prepare(2, unit.data(), fractional.data(), 3, all, vstring(), true));
    EXPECT_EQ(ErrorCode(), 706);
    EXPECT_STREQ(CurrentError().prefix.optr(), "Non-integer frequency weight values are");
    ClearError();

    // A user scale replaces the computed one whatever the data.
    const std::vector<double> values{1, 3};
    std::vector<char> two(2, 1);
    ASSERT_TRUE(column.Prepare(3, values.data(), nullptr, 2, two, vstring("2"), true));
    EXPECT_EQ(column.weights, (std::vector<double>{2, 18}));

    const std::vector<double> negative{-1, 0};
    std::vector<char> none(2, 1);
    EXPECT_FALSE(column.Prepare(4, negative.data(), nullptr, 2, none, vstring(), true));
    EXPECT_EQ(ErrorCode(), 29);
    ClearError();

    // Inverse standard deviations that sum to zero give no scale.
    const std::vector<double> cancel{1, -1};
    std::vector<char> pair(2, 1);
    EXPECT_FALSE(column.Prepare(1, cancel.data(), nullptr, 2, pair, vstring(), true));
    EXPECT_EQ(ErrorCode(), 1912);
}

} // namespace
