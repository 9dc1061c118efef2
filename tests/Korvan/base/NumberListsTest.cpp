#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "NumberLists.h"
#include "krvcommon.h"

namespace {

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }

std::vector<double> Values(const DblVector& v)
{
    std::vector<double> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}

// Values compared by bits, so that the missing codes are told apart.
void ExpectBits(const DblVector& v, const std::vector<double>& expected)
{
    ASSERT_EQ(v.Length(), static_cast<int>(expected.size()));
    for (int i = 0; i < v.Length(); ++i)
        EXPECT_EQ(Bits(v[i]), Bits(expected[static_cast<size_t>(i)])) << "value " << i;
}

TEST(NumberListsTest, ValueLists)
{
    const double na = kNaValue;
    struct Case {
        const char* text;
        char separator;
        int count;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {"1 2 NA 4", 0, 4, {1, 2, na, 4}},
        {"  -1.5e2 na . #", 0, 4, {-150, na, kDotMissing, kHashMissing}},
        {"5 r3", 0, 3, {5, 5, 5}},
        {"5r3", 0, 3, {5, 5, 5}},
        {"1 2 r2(2)", 0, 4, {1, 2, 1, 2}},
        {"1 2 r2(2) 9", 0, 5, {1, 2, 1, 2, 9}},
        {"1, 2 ,3", ',', 3, {1, 2, 3}},
        {"", 0, 0, {}},
        {"1 2 x", 0, -1, {1, 2}},
        {"1 2 3x", 0, -1, {1, 2}},
        {"1 2", ',', -1, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DblVector v;
        EXPECT_EQ(ParseValues(v, c.text, -1, nullptr, c.separator), c.count);
        ExpectBits(v, c.values);
    }
}

TEST(NumberListsTest, ValueListsStopAtTheEndOfAFixedVectorOrAtUnreadText)
{
    DblVector fixed(2);
    int end = -1;
    EXPECT_EQ(ParseValues(fixed, "7 8 9", -1, &end, 0), 2);
    EXPECT_EQ(Values(fixed), (std::vector<double>{7, 8}));
    EXPECT_EQ(end, 4);
    DblVector v;
    EXPECT_EQ(ParseValues(v, "1 2 abc", -1, &end, 0), 2);
    EXPECT_EQ(end, 4);
    DblVector percent;
    EXPECT_EQ(ParseValues(percent, "5% 3", -1, &end, 0), 1);
    EXPECT_EQ(Values(percent), (std::vector<double>{5}));
    EXPECT_EQ(end, 1);
    // A repetition beyond what a vector can hold is not taken.
    DblVector huge;
    EXPECT_EQ(ParseValues(huge, "1 r999999999999", -1, nullptr, 0), -1);
}

TEST(NumberListsTest, Ranges)
{
    struct Case {
        const char* text;
        int result;
        std::vector<double> low;
        std::vector<double> high;
    };
    const std::vector<Case> cases = {
        {"1 .. 10", 1, {1}, {10}},
        {"1..10", 1, {1}, {10}},
        {".. 10", 1, {kDotMissing}, {10}},
        {"3 ..", 1, {3}, {kDotMissing}},
        {"7", 0, {7}, {7}},
        {"1 2 3", 0, {1, 2, 3}, {}},
        {"abc", -1, {kDotMissing}, {kDotMissing}},
        {"1 .. 2 x", -1, {kDotMissing}, {kDotMissing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DblVector low;
        DblVector high;
        EXPECT_EQ(ParseRange(low, high, c.text, -1, nullptr), c.result);
        ExpectBits(low, c.low);
        ExpectBits(high, c.high);
    }
    double low = 0;
    double high = 0;
    EXPECT_EQ(ParseValuesInto(&low, &high, "2..4", -1, nullptr), 1);
    EXPECT_EQ(low, 2.0);
    EXPECT_EQ(high, 4.0);
}

TEST(NumberListsTest, ChangeSpecifications)
{
    const double na = kNaValue;
    struct Case {
        const char* text;
        int defaultOperator;
        int result;
        double operand;
        int condition;
        double conditionLow;
        double conditionHigh;
    };
    const Case cases[] = {
        {"+=5", 0, '+', 5, '~', na, na},
        {"+=5%", 0, '*', 1.05, '~', na, na},
        {"-=5%", 0, '*', 0.95, '~', na, na},
        {"*=50%", 0, '*', 0.5, '~', na, na},
        {"+_5%", 0, NegatedOperator('*'), 1.05, '~', na, na},
        {"=_2", 0, NegatedOperator('='), 2, '~', na, na},
        {"=__2", 0, NegatedOperator('='), 2, '~', na, na},
        {"3", '=', '=', 3, '~', na, na},
        {"3", 0, 0, na, 0, na, na},
        {"= 1 ~ 2 .. 5", 0, '=', 1, '~', 2, 5},
        {"/=2 ^* 0", 0, '/', 2, NegatedOperator('^'), 0, 0},
        {"=", 0, '#', na, 0, na, na},
        {"+=", 0, 0, na, 0, na, na},
        {"# 4", 0, '#', na, '#', 4, 4},
        {"* ", 0, '#', na, kConditionAny, na, na},
        {"+=5 junk", 0, 0, 5, '~', na, na},
        {"", '=', 0, na, 0, na, na},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DblVector low;
        DblVector high;
        int condition = -1;
        double conditionLow = 0;
        double conditionHigh = 0;
        const int result =
            ParseChangeSpec(low, high, &condition, &conditionLow, &conditionHigh, c.text, nullptr, c.defaultOperator);
        EXPECT_EQ(result, c.result);
        if (result == 0)
            continue;
        ASSERT_GE(low.Length(), 1);
        if (std::isnan(c.operand))
            EXPECT_TRUE(std::isnan(low[0]));
        else
            EXPECT_NEAR(low[0], c.operand, 1e-15);
        EXPECT_EQ(condition, c.condition);
        EXPECT_EQ(Bits(conditionLow), Bits(c.conditionLow));
        EXPECT_EQ(Bits(conditionHigh), Bits(c.conditionHigh));
    }
    DblVector low;
    DblVector high;
    int condition = 0;
    double a = 0;
    double b = 0;
    int transformation = -1;
    EXPECT_EQ(ParseChangeSpec(low, high, &condition, &a, &b, "dlog +=1", &transformation, 0), '+');
    EXPECT_EQ(transformation, 7);
}

} // namespace
