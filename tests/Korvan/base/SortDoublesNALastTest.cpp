// SortDoublesNALast: NaN values behind the numbers in both directions,
// infinities ordered as numbers, the numbers themselves in order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "SortDoublesNALast.h"

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

void ExpectSame(const std::vector<double>& got, const std::vector<double>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(got[i])) << "position " << i;
        else
            EXPECT_EQ(got[i], expected[i]) << "position " << i;
    }
}

TEST(SortDoublesNALastTest, NaNLastInBothDirections)
{
    const struct {
        std::vector<double> input;
        bool descending;
        std::vector<double> expected;
    } cases[] = {
        {{3, NaN, 1}, false, {1, 3, NaN}},
        {{3, NaN, 1}, true, {3, 1, NaN}},
        {{NaN, Inf, -Inf, 0, NaN, 2}, false, {-Inf, 0, 2, Inf, NaN, NaN}},
        {{NaN, Inf, -Inf, 0, NaN, 2}, true, {Inf, 2, 0, -Inf, NaN, NaN}},
        {{NaN, NaN}, false, {NaN, NaN}},
        {{5}, true, {5}},
        {{2, 2, 1, 2}, false, {1, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        std::vector<double> values = c.input;
        SortDoublesNALast(values.data(), static_cast<int>(values.size()), c.descending);
        ExpectSame(values, c.expected);
    }
    // No values and a null pointer are left alone.
    SortDoublesNALast(nullptr, 0, false);
}

} // namespace
