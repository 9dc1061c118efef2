#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ErrorState.h"
#include "SplineExpansion.h"
#include "krvcommon.h"

namespace {

// tests/data/expansion/natural_spline.R: R's spline(method = "natural")
// through quarterly values 10, 14, 11, 17, 20 at months 2, 5, 8, 11, 14.
const std::vector<double> kNaturalSpline{10, 12.095238095238095, 13.619047619047619, 14, 12.978835978835978,
                                          11.544973544973544, 11, 12.248677248677248, 14.608465608465607, 17,
                                          18.582010582010582, 19.465608465608465, 20};

struct Monthly {
    std::vector<double> quarters;
    std::vector<double> months;
    std::vector<unsigned char> marks;

    Monthly(std::vector<double> q, double fill) : quarters(std::move(q)), months(quarters.size() * 3, fill)
    {
        for (size_t i = 0; i < months.size(); ++i)
            marks.push_back(i % 3 == 2 ? 1 : 0);
    }

    void Expand(int method, int flags)
    {
        ExpansionInput in;
        in.dest = months.data();
        in.destCount = static_cast<int>(months.size());
        in.destGroupMarks = marks.data();
        in.source = quarters.data();
        in.sourceCount = static_cast<int>(quarters.size());
        in.method = method;
        in.flags = flags;
        in.ratio = 3;
        if (method >= kExpandQuadraticAverage)
            QuadraticExpansion(in);
        else
            CubicSplineExpansion(in);
    }
};

TEST(SplineExpansionTest, NaturalSplineMatchesReference)
{
    Monthly last({10, 14, 11, 17, 20}, dNA);
    last.Expand(kExpandSplineLast, kTransferUpdate);
    EXPECT_TRUE(std::isnan(last.months[0]) && std::isnan(last.months[1]));
    for (size_t m = 2; m < 15; ++m)
        EXPECT_NEAR(last.months[m], kNaturalSpline[m - 2], 1e-12) << m;

    Monthly first({10, 14, 11, 17, 20}, dNA);
    first.Expand(kExpandSplineFirst, kTransferUpdate);
    for (size_t m = 0; m < 13; ++m)
        EXPECT_NEAR(first.months[m], kNaturalSpline[m], 1e-12) << m;
    EXPECT_TRUE(std::isnan(first.months[13]));
}

TEST(SplineExpansionTest, MissingQuarterSplitsRunsAndModesDecideWrites)
{
    Monthly split({10, 14, dNA, 17, 20}, -1);
    split.Expand(kExpandSplineLast, kTransferUpdate);
    // Runs {10, 14} (a straight line) and {17, 20}; months between them kept.
    EXPECT_NEAR(split.months[3], 11 + 1.0 / 3, 1e-12);
    EXPECT_EQ(split.months[5], 14);
    for (size_t m : {6, 7, 8, 9, 10})
        EXPECT_EQ(split.months[m], -1) << m;
    EXPECT_EQ(split.months[11], 17);
    EXPECT_EQ(split.months[12], 18);

    // Fill mode changes only missing destination values.
    Monthly fill({10, 14, 11}, 0);
    fill.months[4] = dNA;
    fill.Expand(kExpandSplineLast, kTransferFill);
    EXPECT_EQ(fill.months[3], 0);
    EXPECT_FALSE(std::isnan(fill.months[4]));
    EXPECT_NE(fill.months[4], 0);
    EXPECT_EQ(fill.months[5], 0);

    // Overwrite-all clears the destination first.
    Monthly all({10, 14, 11}, 7);
    all.Expand(kExpandSplineLast, 0x1);
    EXPECT_TRUE(std::isnan(all.months[0]));
    EXPECT_EQ(all.months[8], 11);
}

TEST(SplineExpansionTest, QuadraticMatchesSumsAndAverages)
{
    Monthly sum({6, 6, 6}, dNA);
    sum.Expand(kExpandQuadraticSum, kTransferUpdate);
    for (size_t m = 0; m < 9; ++m)
        EXPECT_NEAR(sum.months[m], 2, 1e-12) << m;

    // A linear path: quarterly averages 2, 5, 8 of months 1, 2, 3, ... 9.
    Monthly avg({2, 5, 8, 11}, dNA);
    avg.Expand(kExpandQuadraticAverage, kTransferUpdate);
    for (size_t m = 0; m < 12; ++m)
        EXPECT_NEAR(avg.months[m], m + 1.0, 1e-11) << m;

    // Curved data: every quarter's sum is reproduced.
    Monthly curved({1, 4, 20, 3, 9}, dNA);
    curved.Expand(kExpandQuadraticSum, kTransferUpdate);
    for (size_t q = 0; q < 5; ++q)
        EXPECT_NEAR(curved.months[3 * q] + curved.months[3 * q + 1] + curved.months[3 * q + 2], curved.quarters[q], 1e-10)
            << q;
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
