#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CellStatistics.h"
#include "ErrorState.h"
#include "NumericTestData.h"
#include "krvcommon.h"

namespace {

const double kNaN = std::nan("");

IntVector Ints(const std::vector<int>& v)
{
    IntVector out(static_cast<int>(v.size()));
    for (size_t i = 0; i < v.size(); ++i)
        out[static_cast<int>(i)] = v[i];
    return out;
}

AggregationSpec Spec(int code, int mode)
{
    AggregationSpec s;
    s.code = code;
    s.naMode = mode;
    return s;
}

double Group(const std::vector<double>& v, int code, int mode)
{
    return GroupStatistic(static_cast<int>(v.size()), v.data(), nullptr, Spec(code, mode), 0, nullptr, false);
}

struct Expect {
    int code;
    int mode;
    std::vector<double> values;
    double result; // NaN: NA expected
};

TEST(CellStatisticsTest, GroupStatisticTable)
{
    const std::vector<Expect> table{
        {kStatMean, 1, {1, kNaN, 3}, 2},
        {kStatMean, 0, {1, kNaN, 3}, kNaN},
        {kStatMean, 2, {1, kNaN, 3}, kNaN},
        {kStatMean, 1, {}, kNaN},
        {kStatVar, 1, {1, 2, 3, 4}, 1.25},
        {kStatStdev, 1, {1, 2, 3, 4}, std::sqrt(5.0 / 3.0)},
        {kStatStdev, 1, {7}, kNaN},
        {kStatSkew, 1, {1, 2, 3, 10}, 1.0182337649086284}, // m3 / m2^1.5, population moments
        {kStatKurt, 1, {1, 2, 3, 10}, 2.2304},
        {kStatSkew, 1, {2, 2, 2}, kNaN},
        {kStatMedian, 1, {5, kNaN, 1, 3, 9}, 4},
        {kStatMedian, 2, {5, kNaN, 1}, kNaN},
        {kStatMax, 1, {1, kNaN, 3}, 3},
        {kStatMax, 2, {1, kNaN, 3}, kNaN},
        {kStatMin, 0, {4, 2, 8}, 2},
        {kStatMax, 1, {}, kNaN},
        {kStatSum, 1, {}, 0},
        {kStatSum, 1, {1, kNaN, 3}, 4},
        {kStatSumSq, 1, {1, 2, 3}, 14},
        {kStatNobs, 1, {1, kNaN, 3}, 2},
        {kStatNobs, 0, {1, kNaN, 3}, 3},
        {kStatNAs, 1, {1, kNaN, kNaN}, 2},
        {kStatNAs, 0, {1, kNaN, kNaN}, 0},
        {kStatFirst, 1, {kNaN, 5, 6}, 5},
        {kStatFirst, 0, {kNaN, 5, 6}, kNaN},
        {kStatLast, 1, {4, 5, kNaN}, 5},
        {kStatUnique, 1, {3, 3, 3}, 3},
        {kStatUnique, 1, {3, 4}, kNaN},
        {kStatUnique, 1, {3, kNaN}, kNaN},
    };
    for (const Expect& e : table) {
        const double r = Group(e.values, e.code, e.mode);
        if (std::isnan(e.result))
            EXPECT_TRUE(std::isnan(r)) << "code " << e.code << " mode " << e.mode << " gave " << r;
        else
            EXPECT_NEAR(r, e.result, 1e-13) << "code " << e.code << " mode " << e.mode;
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(CellStatisticsTest, OrderedObservationsAndErrors)
{
    // Group {values at observations 7, 3, 5}: the 2nd-first is observation 5.
    const double values[] = {70, 30, 50};
    const int obs[] = {7, 3, 5};
    AggregationSpec s = Spec(kStatNthFirst, 1);
    s.n = 2;
    EXPECT_EQ(GroupStatistic(3, values, nullptr, s, 0, obs, false), 50);
    s.code = kStatNthLast;
    EXPECT_EQ(GroupStatistic(3, values, nullptr, s, 0, obs, false), 50);
    s.n = 4;
    EXPECT_TRUE(std::isnan(GroupStatistic(3, values, nullptr, s, 0, obs, false)));
    EXPECT_EQ(GroupStatistic(3, values, nullptr, Spec(kStatFirst, 0), 0, obs, false), 30);
    EXPECT_EQ(GroupStatistic(3, values, nullptr, Spec(kStatLast, 0), 0, obs, false), 70);

    EXPECT_TRUE(std::isnan(Group({1, 2}, kStatNotAllowed, 1)));
    EXPECT_EQ(ErrorCode(), 1068);
    ClearError();
    EXPECT_EQ(Group({4}, kStatNotAllowed, 1), 4);
    EXPECT_TRUE(std::isnan(Group({1, 2}, 42, 1)));
    EXPECT_EQ(ErrorCode(), 506);
    ClearError();
    // Mode 2 with missing source values: NA whatever the values.
    const double one[] = {3};
    EXPECT_TRUE(std::isnan(GroupStatistic(1, one, nullptr, Spec(kStatSum, 2), 0, nullptr, true)));
}

// Fixture: 2 x 2 categories plus a total category in each dimension
// (sizes 3 x 3). Observations (value: cell (a, b)):
//   1:(0,0)  2:(0,0)  NaN:(0,1)  4:(1,0)  8:(1,1)  6:(1,1)
struct TotalsFixture {
    // The missing value is the NA pattern, which first and last test for.
    DblVector values = FromValues({1, 2, dNA, 4, 8, 6});
    IntVector cells = Ints({0, 0, 3, 1, 4, 4});
    int sizes[2] = {3, 3};
    int flags[2] = {0x400, 0x400};

    std::vector<double> Run(int code, int mode, int dims = 2)
    {
        DblVector out(9);
        for (int i = 0; i < 9; ++i)
            out[i] = -1;
        CellStatistics(out, values, nullptr, cells, Spec(code, mode), dims, sizes, flags, 0x400);
        std::vector<double> r;
        for (int i = 0; i < 9; ++i)
            r.push_back(out[i]);
        return r;
    }
};

void ExpectCells(const std::vector<double>& got, const std::vector<double>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(want[i]))
            EXPECT_TRUE(std::isnan(got[i])) << what << " cell " << i << " gave " << got[i];
        else
            EXPECT_NEAR(got[i], want[i], 1e-12) << what << " cell " << i;
    }
}

TEST(CellStatisticsTest, CellsWithTotalsByHand)
{
    TotalsFixture f;
    // Cell layout: offset a + 3 b; row b = 2 and column a = 2 hold totals.
    ExpectCells(f.Run(kStatSum, 1), {3, 4, 7, 0, 14, 14, 3, 18, 21}, "sum");
    ExpectCells(f.Run(kStatMean, 1), {1.5, 4, 7.0 / 3, kNaN, 7, 7, 1.5, 6, 21.0 / 5}, "mean");
    ExpectCells(f.Run(kStatNobs, 1), {2, 1, 3, 0, 2, 2, 2, 3, 5}, "nobs");
    ExpectCells(f.Run(kStatNAs, 1), {0, 0, 0, 1, 0, 1, 1, 0, 1}, "nas");
    ExpectCells(f.Run(kStatMax, 1), {2, 4, 4, kNaN, 8, 8, 2, 8, 8}, "max");
    ExpectCells(f.Run(kStatFirst, 1), {1, 4, 1, kNaN, 8, 8, 1, 4, 1}, "first");
    ExpectCells(f.Run(kStatLast, 1), {2, 4, 4, kNaN, 6, 6, 2, 6, 6}, "last");
    // Order statistics of totals come from the observations themselves:
    // the "All" median of column 1 is the median of {4, 8, 6}, not of the
    // cell medians.
    ExpectCells(f.Run(kStatMedian, 1), {1.5, 4, 2, kNaN, 7, 7, 1.5, 6, 4}, "median");
    ExpectCells(f.Run(kStatVar, 1), {0.25, 0, 14.0 / 9, kNaN, 1, 1, 0.25, 8.0 / 3, 6.56}, "var");
    EXPECT_EQ(ErrorCode(), 0);
    // Mode 0: a missing value carries into the sums that hold it.
    ExpectCells(f.Run(kStatSum, 0), {3, 4, 7, kNaN, 14, kNaN, kNaN, 18, kNaN}, "sum mode 0");
}

TEST(CellStatisticsTest, NotAllowedLeavesNAAndReports)
{
    TotalsFixture f;
    const std::vector<double> r = f.Run(kStatNotAllowed, 1, 0); // no totals
    EXPECT_TRUE(std::isnan(r[0]));
    EXPECT_EQ(r[1], 4);
    EXPECT_EQ(ErrorCode(), 1068);
    ClearError();
}

} // namespace
