#include <gtest/gtest.h>

#include "FrequencyUnit.h"
#include "ListTests.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

TEST(ListTestsTest, NumberInList)
{
    const struct {
        double x;
        const char* list;
        int expected;
    } cases[] = {
        {2, "1 2 3", 1},       {2, "1  3", 0},         {2.5, "1 2.50 3", 1}, {-4, "  -4", 1},
        {NA, "NA 1", 0},       {1, "NA 1", 1},         {0, "", 0},           {1e3, "x 1e3", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, NumInList(c.x, c.list)) << c.x << " in [" << c.list << "]";
}

TEST(ListTestsTest, TextInList)
{
    const struct {
        const char* s;
        const char* list;
        int expected;
    } cases[] = {
        {"b", "a \"b\" c", 1},
        {"b", "a b c", 1},
        {"B", "a b c", 0},
        {"b c", "a \"b c\" d", 1},
        {"b c", "a b c d", 0},
        {"ab", "a\"b\"", 0},
        {"a\"b\"", "x a\"b\" y", 1},
        {"", "a  b", 0},
        {"a", "", 0},
        {"\xC3\xA9t\xC3\xA9", "hiver \xC3\xA9t\xC3\xA9", 1},
        {"x", "\tx\n", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, StrInList(c.s, c.list)) << "[" << c.s << "] in [" << c.list << "]";
}

TEST(ListTestsTest, LocaleOrderOfTexts)
{
    EXPECT_EQ(-1.0, CompareStringsLocale("apple", "Banana", 0));
    EXPECT_EQ(1.0, CompareStringsLocale("pear", "apple", 0));
    EXPECT_EQ(0.0, CompareStringsLocale("same", "same", 0));
    EXPECT_TRUE(ISNA(CompareStringsLocale("", "apple", 0)));
    EXPECT_EQ(-1.0, CompareStringsLocale("", "apple", 1));
}

TEST(ListTestsTest, OperandPairsAndDates)
{
    const double pair[] = {1, NA};
    const double numbers[] = {1, 2};
    EXPECT_TRUE(EitherIsNA(pair));
    EXPECT_FALSE(EitherIsNA(numbers));

    EXPECT_DOUBLE_EQ(730000.5, DateTimeToDayNumber(DateTimeVal::Date(730000, DateTimeVal::kMsPerDay / 2)));
    EXPECT_TRUE(ISNA(DateTimeToDayNumber(DateTimeVal::NA())));
    EXPECT_TRUE(ISNA(DateTimeToDayNumber(DateTimeVal{-5, -1})));

    EXPECT_EQ(10.0, DateTimeDiff(DateTimeVal::Date(730010), DateTimeVal::Date(730000), kUnitDay, 0));
    EXPECT_EQ(-10.0, DateTimeDiff(DateTimeVal::Date(730000), DateTimeVal::Date(730010), kUnitDay, 0));
    EXPECT_TRUE(ISNA(DateTimeDiff(DateTimeVal::NA(), DateTimeVal::Date(730000), kUnitDay, 0)));
}

} // namespace
