#include <cmath>

#include <gtest/gtest.h>

#include "ErrorState.h"
#include "GroupTestSupport.h"
#include "ILagContext.h"
#include "Sample.h"
#include "SeriesList.h"
#include "krvcommon.h"

namespace {

class GroupMatrixViewTest : public ::testing::Test {
protected:
    GroupMatrixViewTest()
    {
        group.AddMembersFromText("y x1(-1) log(x3) x2(1)", false, false, 1, true, false);
        EXPECT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    }

    // The values the columns must hold at observation t, NA where the
    // member's lag leaves the page.
    static double Expected(int column, int t)
    {
        const int n = grouptest::GroupPage::kObservations;
        switch (column) {
        case 0:
            return 100 + t;
        case 1:
            return t >= 1 ? 2.0 * (t - 1) : dNA;
        case 2:
            return std::log(t + 1.0);
        default:
            return t + 1 < n ? 1.0 * (t + 1) * (t + 1) : dNA;
        }
    }

    grouptest::GroupPage data;
    series_list group;
};

TEST_F(GroupMatrixViewTest, ReadsOverASampleWithNAAtTheLagEdges)
{
    // The whole page, then a sample that starts at its second observation.
    sample whole(data.page.page, "@all");
    sample later(data.page.page, "1990q2 1991q4");
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    struct Case {
        sample* range;
        int first;
        int rows;
    };
    for (const Case& c : {Case{&whole, 0, 44}, Case{&later, 1, 7}}) {
        const DblMatrix values = group.ValuesOver(*c.range);
        ASSERT_EQ(values.Rows(), c.rows);
        ASSERT_EQ(values.Cols(), 4);
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < c.rows; ++i) {
                const double expected = Expected(j, c.first + i);
                if (ISNA(expected)) {
                    EXPECT_TRUE(ISNA(values(i, j))) << i << "," << j;
                } else {
                    EXPECT_NEAR(values(i, j), expected, 1e-14) << i << "," << j;
                }
            }
        }
    }
}

TEST_F(GroupMatrixViewTest, ColumnAccessCarriesEachMembersLag)
{
    EXPECT_EQ(group.ColumnCount(), 4);
    EXPECT_EQ(group.RowCount(), 44);
    EXPECT_EQ(group.MinLag(), -1);
    EXPECT_EQ(group.MaxLag(), 1);
    EXPECT_EQ(group.ColumnLag(1), -1);
    EXPECT_STREQ(group.ColumnLabel(1, true).optr(), "X1(-1)");
    EXPECT_EQ(group.ElementAddress(1, 0), nullptr);
    EXPECT_EQ(group.ElementAddress(3, 43), nullptr);
    ASSERT_NE(group.ElementAddress(1, 1), nullptr);
    EXPECT_EQ(*group.ElementAddress(1, 1), 0.0);

    // Estimators take the lagged column-pointer matrix: column j at row t
    // reads member j's observation t + its lag, valid where the page's lag
    // test allows it.
    const GroupMatrixL columns = group.LaggedColumns(0);
    ASSERT_EQ(columns.Cols(), 4);
    EXPECT_EQ(columns.Rows(), 44);
    EXPECT_EQ(columns.Offset(1), -1);
    EXPECT_EQ(columns.Offset(3), 1);
    EXPECT_EQ(columns.Smallest(), -1);
    EXPECT_EQ(columns.Largest(), 1);
    ASSERT_NE(columns.Owner(), nullptr);
    for (int j = 0; j < 4; ++j) {
        for (int t = 0; t < 44; ++t) {
            const bool valid = columns.Owner()->IsValidLag(t, columns.Offset(j));
            EXPECT_EQ(valid, !ISNA(Expected(j, t))) << t << "," << j;
            if (valid) {
                EXPECT_NEAR(columns(t, j), Expected(j, t), 1e-14) << t << "," << j;
            }
        }
    }
    // Shifted one row on: row t reads observation t + 1.
    const GroupMatrixL shifted = group.LaggedColumns(1);
    EXPECT_EQ(shifted.Offset(1), 0);
    EXPECT_EQ(shifted(4, 0), Expected(0, 5));
}

} // namespace
