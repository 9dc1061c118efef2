#include <gtest/gtest.h>

#include <vector>

#include "ErrorState.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "LaggedColumns.h"
#include "krvcommon.h"

namespace {

std::vector<int> Entries(const IntVector& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.Length(); ++i)
        out.push_back(v[i]);
    return out;
}

// Rows d of (y_t, y_t-1) over y with NA at 2, 5 and 6: rows 1, 4 and 8 are
// valid, row 0 lies outside (its lag reads before the data).
class LastValidOffsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearError();
        const double na = dNA;
        const double values[] = {1, 2, na, 4, 5, na, na, 8, 9};
        y = DblVector(9);
        for (int i = 0; i < 9; ++i)
            y[i] = values[i];
        lagged = LaggedCopies(DblVectorL(y, 0, nullptr), LagRange{0, -1});
    }
    void TearDown() override { ClearError(); }

    DblVector y;
    GroupMatrixL lagged;
};

TEST_F(LastValidOffsetTest, NearestEarlierValidRowWithinBound)
{
    ASSERT_EQ(lagged.Smallest(), -1);
    ASSERT_EQ(lagged.Largest(), 0);
    struct Case {
        int lowest;
        std::vector<int> positions; // empty: every row
        std::vector<int> expected;
    };
    const Case cases[] = {
        // Row 7 finds no valid row at -1 or -2: the bound itself.
        {-2, {}, {1, 1, 0, -1, 1, 0, -1, -2, 1}},
        // With room for -3 row 7 reaches row 4.
        {-3, {}, {1, 1, 0, -1, 1, 0, -1, -2, 1}},
        // Consecutive gappy observations reuse the previous answer.
        {-2, {2, 3, 7}, {0, -1, -2}},
        {-1, {6, 7}, {-1, -1}},
        {-2, {3, 4, 6, 7}, {-1, 1, -1, -2}},
        // A bound of 0 never searches.
        {0, {2, 4}, {0, 1}},
    };
    for (const Case& c : cases) {
        IntVector positions(static_cast<int>(c.positions.size()));
        for (size_t i = 0; i < c.positions.size(); ++i)
            positions[static_cast<int>(i)] = c.positions[i];
        IntVector out;
        out.LastValidOffset(lagged, c.positions.empty() ? nullptr : &positions, c.lowest);
        EXPECT_EQ(Entries(out), c.expected) << "lowest " << c.lowest << ", " << c.positions.size() << " positions";
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(LastValidOffsetTest, RowsOutsideTheDataCountAsValid)
{
    IntVector positions(3);
    positions[0] = 0;  // the lag reads before the data
    positions[1] = 9;  // past the data
    positions[2] = -4;
    IntVector out;
    out.LastValidOffset(lagged, &positions, -3);
    EXPECT_EQ(Entries(out), (std::vector<int>{1, 1, 1}));
}

} // namespace
