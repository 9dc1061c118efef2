#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ErrorState.h"
#include "NumericTestData.h"
#include "TiedRanks.h"
#include "ValueTransforms.h"

namespace {

class EmpiricalDistribution : public NumericTest {
protected:
    // Positions 0 .. 5; the NA at position 2 takes no part.
    DblVector x = FromValues({3, 1, kNaValue, 3, 2, 5});
};

void ExpectNear(const DblVector& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.Length(), static_cast<int>(expected.size()));
    for (int i = 0; i < actual.Length(); ++i) {
        if (ISNA(expected[static_cast<size_t>(i)]))
            EXPECT_TRUE(ISNA(actual[i])) << "at " << i;
        else
            EXPECT_NEAR(actual[i], expected[static_cast<size_t>(i)], 1e-12) << "at " << i;
    }
}

TEST_F(EmpiricalDistribution, EdfByPlottingPositionWithTiesAndWeights)
{
    // Distinct values 1, 2, 3, 5 with cumulative counts 1, 2, 4, 5 of 5.
    struct Case {
        int method;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {1, {0.2, 0.4, 0.8, 1.0}},                         // c / n
        {2, {1.0 / 6, 2.0 / 6, 4.0 / 6, 5.0 / 6}},         // c / (n + 1)
        {0, {0.1, 0.3, 0.7, 0.9}},                         // (c - 1/2) / n
        {3, {0.625 / 5.25, 1.625 / 5.25, 3.625 / 5.25, 4.625 / 5.25}}, // Blom
    };
    DblVector target;
    for (const Case& c : cases) {
        EdfInto(target, x, nullptr, c.method, nullptr);
        ExpectNear(target, c.expected);
    }
    // Weights count: value 1 weighs 2, so the cumulative weights are 2, 3, 5, 6.
    DblVector weights = FromValues({1, 2, 7, 1, 1, 1});
    EdfInto(target, x, nullptr, 1, &weights);
    ExpectNear(target, {2.0 / 6, 3.0 / 6, 5.0 / 6, 1.0});
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(EmpiricalDistribution, TransformedEdf)
{
    DblVector target;
    TransformedEdfInto(target, x, nullptr, 2, kEdfNormal, nullptr);
    // Published normal quantiles of 1/6, 1/3, 2/3, 5/6.
    ExpectNear(target, {-0.9674215661017, -0.4307272992954, 0.4307272992954, 0.9674215661017});
    TransformedEdfInto(target, x, nullptr, 1, kEdfLogistic, nullptr);
    ExpectNear(target, {std::log(0.25), std::log(2.0 / 3), std::log(4.0), kNaValue}); // p = 1 has none
    TransformedEdfInto(target, x, nullptr, 1, 9, nullptr);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

TEST_F(EmpiricalDistribution, QuantileGroupsWithTiesAndNA)
{
    struct Case {
        int groups;
        int tieRule;
        std::vector<double> expected;
    };
    // Mean ranks 3.5, 1, -, 3.5, 2, 5 of n = 5 (method 1: p = rank / n).
    const Case cases[] = {
        {2, kTieMean, {2, 1, kNaValue, 2, 1, 2}},
        {3, kTieMean, {3, 1, kNaValue, 3, 2, 3}},
        {3, kTieLowest, {2, 1, kNaValue, 2, 2, 3}},  // both 3s rank 3: p = 0.6
        {3, kTieHighest, {3, 1, kNaValue, 3, 2, 3}}, // both rank 4
    };
    for (const Case& c : cases) {
        DblVector target(6);
        QuantileGroupsInto(target, x, nullptr, c.groups, 1, c.tieRule, nullptr);
        ExpectNear(target, c.expected);
    }
    // Fewer than two groups, or more groups than values: nothing happens.
    for (int groups : {1, 6}) {
        DblVector target = FromValues({-1, -1, -1, -1, -1, -1});
        QuantileGroupsInto(target, x, nullptr, groups, 1, kTieMean, nullptr);
        ExpectNear(target, {-1, -1, -1, -1, -1, -1});
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(EmpiricalDistribution, BadWeightsOrNoValuesSetError29)
{
    const DblVector allNa = FromValues({kNaValue, kNaValue});
    const DblVector fractional = FromValues({1, 0.5, 1, 1, 1, 1});
    const DblVector negative = FromValues({1, -1, 1, 1, 1, 1});
    struct Case {
        const DblVector* values;
        const DblVector* weights;
    };
    for (const Case& c : {Case{&allNa, nullptr}, Case{&x, &fractional}, Case{&x, &negative}}) {
        DblVector target = FromValues(std::vector<double>(static_cast<size_t>(c.values->Length()), 7.0));
        QuantileGroupsInto(target, *c.values, nullptr, 2, 1, kTieMean, c.weights);
        EXPECT_EQ(ErrorCode(), 29);
        for (int i = 0; i < target.Length(); ++i)
            EXPECT_TRUE(ISNA(target[i])) << "at " << i;
        ClearError();
        DblVector quantiles;
        QuantilesInto(quantiles, 4, *c.values, nullptr, 5, c.weights);
        EXPECT_EQ(ErrorCode(), 29);
        ClearError();
    }
}

TEST_F(EmpiricalDistribution, QuantilesAtEvenProbabilities)
{
    const DblVector v = FromValues({4, kNaValue, 1, 3, 2});
    DblVector target;
    QuantilesInto(target, 4, v, nullptr, 5, nullptr); // rank (n - 1) q + 1
    ExpectNear(target, {1.75, 2.5, 3.25});
    QuantilesInto(target, 2, v, nullptr, 1, nullptr); // rank n q = 2
    ExpectNear(target, {2.0});
    QuantilesInto(target, 1, v, nullptr, 5, nullptr);
    EXPECT_EQ(ErrorCode(), 703);
    EXPECT_STREQ(CurrentError().suffix.optr(), "of adjusted number of quantiles");
}

} // namespace
