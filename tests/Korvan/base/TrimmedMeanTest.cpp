#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "DblVector.h"
#include "IntVector.h"
#include "NumericTestData.h"
#include "TrimmedMean.h"

namespace {

class TrimmedMeanTest : public NumericTest {};

TEST_F(TrimmedMeanTest, CutsWholeAndFractionalShares)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        std::vector<double> x;
        double p, mean;
    } const cases[] = {
        {{1, 2, 3, 4, 100}, 20, 3},
        {{4, 1, 3, 2}, 12.5, 2.5},
        {{5, kNaValue, 7}, 0, 6},
        {{4, 9, 6}, 40, 6},
        {{-inf, 2, 8}, 0, 5},  // infinities are missing
        {{10, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 15, 5.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TrimmedMean(FromValues(c.x), c.p, nullptr, 0), c.mean) << "p " << c.p;
    for (const auto& [x, p] : std::vector<std::pair<std::vector<double>, double>>{
             {{kNaValue}, 0}, {{}, 10}, {{1, 2}, 50}, {{1, 2}, -1}, {{1, 2}, kNaValue}})
        EXPECT_TRUE(ISNA(TrimmedMean(FromValues(x), p, nullptr, 0))) << "p " << p;
}

TEST_F(TrimmedMeanTest, ReadsTheListedObservationsShiftedByTheLag)
{
    const DblVector x = FromValues({1, 2, 3, 4, 5, 6});
    IntVector list(3);
    list[0] = 0;
    list[1] = 2;
    list[2] = 5;
    // lag -1: positions -1 (missing), 1 and 4.
    EXPECT_DOUBLE_EQ(TrimmedMean(x, 0, &list, -1), (2.0 + 5.0) / 2);
    EXPECT_DOUBLE_EQ(TrimmedMean(x, 0, nullptr, 2), (3.0 + 4 + 5 + 6) / 4);
}

} // namespace
