#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "NumericTestData.h"
#include "TiedRanks.h"
#include "ValueTransforms.h"

namespace {

class ValueTransforms : public NumericTest {};

IntVector Ints(const std::vector<int>& values)
{
    IntVector v(static_cast<int>(values.size()));
    for (int i = 0; i < v.Length(); ++i)
        v[i] = values[static_cast<size_t>(i)];
    return v;
}

std::vector<double> Values(const DblVector& v)
{
    std::vector<double> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}

TEST_F(ValueTransforms, GroupNumbersAndDistinctValues)
{
    DblVector x = FromValues({3, 1, 3, 2});
    DblVector target(4);
    EXPECT_EQ(GroupNumbersInto(target, x, nullptr, false, false), 3);
    EXPECT_EQ(Values(target), (std::vector<double>{2, 0, 2, 1}));
    EXPECT_EQ(GroupNumbersInto(target, x, nullptr, false, true), 3);
    EXPECT_EQ(Values(target), (std::vector<double>{3, 1, 3, 2}));
    EXPECT_EQ(GroupNumbersInto(target, x, nullptr, true, false), 3);
    EXPECT_EQ(Values(target), (std::vector<double>{0, 2, 0, 1}));

    DblVector withNa = FromValues({3, kNaValue, 3, 2});
    DblVector distinct;
    DistinctValuesInto(distinct, withNa, nullptr, true);
    EXPECT_EQ(Values(distinct), (std::vector<double>{3, 2}));
    IntVector sample = Ints({1, 3});
    target = FromValues({-1, -1, -1, -1});
    EXPECT_EQ(GroupNumbersInto(target, withNa, &sample, false, false), 1);
    EXPECT_TRUE(ISNA(target[1]));
    EXPECT_EQ(target[3], 0.0);
    EXPECT_EQ(target[0], -1.0); // outside the sample
}

TEST_F(ValueTransforms, SortingAndReordering)
{
    DblVector x = FromValues({1, 3, kNaValue, 2});
    SortValues(x, true);
    EXPECT_EQ(x[0], 3.0);
    EXPECT_EQ(x[1], 2.0);
    EXPECT_EQ(x[2], 1.0);
    EXPECT_TRUE(ISNA(x[3]));

    DblVector y = FromValues({10, 20, 30});
    SortByKey(y, FromValues({2, 0, 1}), false);
    EXPECT_EQ(Values(y), (std::vector<double>{20, 30, 10}));
    SortByKey(y, FromValues({1, 2}), false);
    EXPECT_EQ(ErrorCode(), 19);
    ClearError();

    DblVector z = FromValues({10, 20, 30, 40});
    MoveValues(z, Ints({0, 3}), Ints({3, 0}));
    EXPECT_EQ(Values(z), (std::vector<double>{40, 20, 30, 10}));
    MoveValues(z, Ints({0}), Ints({1, 2}));
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();
    MoveValues(z, Ints({0}), Ints({4}));
    EXPECT_EQ(ErrorCode(), 119);
    EXPECT_EQ(Values(z), (std::vector<double>{40, 20, 30, 10}));
    ClearError();
    ReorderBy(z, Ints({1, 0, 3, 2, 0}));
    EXPECT_EQ(ErrorCode(), 19);
}

TEST_F(ValueTransforms, RanksInPercent)
{
    DblVector x = FromValues({3, 1, kNaValue, 2});
    DblVector target(4);
    EXPECT_EQ(RankInto(target, x, nullptr, false, kTieMean, nullptr, true), 3);
    EXPECT_DOUBLE_EQ(target[0], 100.0);
    EXPECT_DOUBLE_EQ(target[1], 100.0 / 3);
    EXPECT_TRUE(ISNA(target[2]));
}

TEST_F(ValueTransforms, InterpolationAndFilling)
{
    // knots (0, 0), (2, 4), (4, 0); inputs below, on, between and beyond
    DblVector in = FromValues({-1, 0, 1, 2, 3, 4, 5});
    IntVector inOrder(IndexRange{0, 6, 1});
    DblVector kx = FromValues({4, 0, 2});
    DblVector ky = FromValues({0, 0, 4});
    IntVector kOrder = Ints({1, 2, 0});
    DblVector out(7);
    InterpolateSorted(out, in, inOrder, kx, ky, kOrder, 0, 7);
    EXPECT_TRUE(ISNA(out[0]));
    EXPECT_EQ(out[1], 0.0);
    EXPECT_EQ(out[2], 2.0);
    EXPECT_EQ(out[3], 4.0);
    EXPECT_EQ(out[4], 2.0);
    EXPECT_EQ(out[5], 0.0);
    EXPECT_TRUE(ISNA(out[6]));
    InterpolateSorted(out, in, inOrder, kx, ky, kOrder, 5, 3);
    EXPECT_EQ(ErrorCode(), 33);
    ClearError();
    InterpolateSorted(out, in, inOrder, kx, FromValues({1}), kOrder, 0, 1);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();

    DblVector values = FromValues({9, 1, 9, 3, 9, 5, 5, 9});
    DblVector x = FromValues({-1, 0, 1, 2, 2.5, 3, 3, 4});
    ByteVector known(8);
    for (int j : {1, 3, 5, 6})
        known[j] = 1;
    IntVector order(IndexRange{0, 7, 1});
    FillBetweenKnown(values, x, known, order, 0, 8);
    EXPECT_TRUE(ISNA(values[0]));
    EXPECT_EQ(values[2], 2.0);
    EXPECT_EQ(values[4], 4.0);
    EXPECT_TRUE(ISNA(values[7]));
    // equal x at both known ends: evenly spaced values
    DblVector flat = FromValues({1, 0, 0, 4});
    DblVector sameX = FromValues({2, 2, 2, 2});
    ByteVector ends(4);
    ends[0] = ends[3] = 1;
    FillBetweenKnown(flat, sameX, ends, IntVector(IndexRange{0, 3, 1}), 0, 4);
    EXPECT_EQ(Values(flat), (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(ValueTransforms, TransformsSkipNaAndKeepOthers)
{
    const std::vector<double> base{1.0, 4.0, kNaValue, 0.5};
    const struct {
        int type;
        double parameter;
        double (*f)(double, double);
    } cases[] = {
        {kTransformLog, 0.0, [](double v, double) { return std::log(v); }},
        {kTransformReciprocal, 0.0, [](double v, double) { return 1.0 / v; }},
        {kTransformPower, 3.0, [](double v, double p) { return std::pow(v, p); }},
        {kTransformBoxCox, 0.5, [](double v, double p) { return (std::pow(v, p) - 1.0) / p; }},
        {kTransformBoxCox, 0.0, [](double v, double) { return std::log(v); }},
        {kTransformNone, 2.0, [](double v, double) { return v; }},
        {kTransformNoneAlso, 2.0, [](double v, double) { return v; }},
    };
    for (const auto& c : cases) {
        DblVector v = FromValues(base);
        TransformValues(v, c.type, c.parameter, nullptr);
        for (int i : {0, 1, 3})
            EXPECT_DOUBLE_EQ(v[i], c.f(base[static_cast<size_t>(i)], c.parameter)) << c.type;
        EXPECT_TRUE(ISNA(v[2]));
    }
    DblVector v = FromValues(base);
    IntVector sample = Ints({1});
    TransformValues(v, kTransformLog, 0.0, &sample);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_DOUBLE_EQ(v[1], std::log(4.0));
}

} // namespace
