#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "ILagContext.h"
#include "Opcodes.h"
#include "WindowStatistics.h"
#include "krvcommon.h"

namespace {

const double NA = kNaValue;

// Plain statistics of the values of a window, written the obvious way.
using Statistic = std::function<double(const std::vector<double>&)>;

double Sum(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return s;
}
double SumOfSquares(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x * x;
    return s;
}
double Mean(const std::vector<double>& v) { return v.empty() ? NA : Sum(v) / v.size(); }
double SquaredDeviations(const std::vector<double>& v)
{
    const double m = Mean(v);
    double q = 0;
    for (double x : v)
        q += (x - m) * (x - m);
    return q;
}
double Divided(const std::vector<double>& v, int less)
{
    const double d = static_cast<double>(v.size()) - less;
    return d > 0 ? SquaredDeviations(v) / d : NA;
}
double Moment(const std::vector<double>& v, int power)
{
    if (v.empty())
        return NA;
    const double m = Mean(v);
    const double t = std::sqrt(SquaredDeviations(v) / v.size());
    if (t == 0)
        return NA;
    double s = 0;
    for (double x : v)
        s += std::pow((x - m) / t, power);
    return s / v.size();
}
double Extreme(const std::vector<double>& v, bool largest)
{
    if (v.empty())
        return NA;
    return largest ? *std::max_element(v.begin(), v.end()) : *std::min_element(v.begin(), v.end());
}
double NaiveMedian(std::vector<double> v)
{
    if (v.empty())
        return NA;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

struct StatisticCase {
    int code;
    const char* name;
    Statistic statistic;
};

const std::vector<StatisticCase>& Statistics()
{
    static const std::vector<StatisticCase> cases = {
        {RPN_MOVSUM, "SUM", Sum},
        {RPN_MOVAV, "AV", Mean},
        {RPN_MOVSTDEV, "STDEV", [](auto& v) { return std::sqrt(Divided(v, 1)); }},
        {RPN_MOVSTDEVP, "STDEVP", [](auto& v) { return std::sqrt(Divided(v, 0)); }},
        {RPN_MOVSTDEVS, "STDEVS", [](auto& v) { return std::sqrt(Divided(v, 1)); }},
        {RPN_MOVVAR, "VAR", [](auto& v) { return Divided(v, 0); }},
        {RPN_MOVVARP, "VARP", [](auto& v) { return Divided(v, 0); }},
        {RPN_MOVVARS, "VARS", [](auto& v) { return Divided(v, 1); }},
        {RPN_MOVMAX, "MAX", [](auto& v) { return Extreme(v, true); }},
        {RPN_MOVMIN, "MIN", [](auto& v) { return Extreme(v, false); }},
        {RPN_MOVSUMSQ, "SUMSQ", SumOfSquares},
        {RPN_MOVSKEW, "SKEW", [](auto& v) { return Moment(v, 3); }},
        {RPN_MOVKURT, "KURT", [](auto& v) { return Moment(v, 4); }},
    };
    return cases;
}

void ExpectSame(double expected, double actual, const std::string& where)
{
    if (ISNA(expected)) {
        EXPECT_TRUE(ISNA(actual)) << where << " gave " << actual;
        return;
    }
    ASSERT_FALSE(ISNA(actual)) << where << " expected " << expected;
    EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected))) << where;
}

// Twelve observations with gaps; their window statistics are checked at
// every observation, for several lengths and lags, against plain loops over
// the window's values.
class WindowStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }

    std::vector<double> data = {3.5, NA, -1.25, 4.0, 4.0, 7.5, NA, NA, 2.0, -6.5, 0.75, 9.0};
    WindowSeries series{data.data(), false};
    WindowPage page{static_cast<int>(data.size()), nullptr, 1};

    // The window's values (NA kept) in page order; `cut` clips to the page,
    // otherwise a window leaving the page has no values at all.
    bool Window(int obs, int lag, int n, bool cut, std::vector<double>& values) const
    {
        int newest = obs + lag;
        int oldest = newest - n + 1;
        if (!cut && (oldest < 0 || newest >= page.observations))
            return false;
        newest = std::min(newest, page.observations - 1);
        oldest = std::max(oldest, 0);
        values.clear();
        for (int t = oldest; t <= newest; ++t)
            values.push_back(data[t]);
        return !values.empty();
    }
    static std::vector<double> Present(const std::vector<double>& values)
    {
        std::vector<double> out;
        for (double x : values)
            if (!ISNA(x))
                out.push_back(x);
        return out;
    }
};

TEST_F(WindowStatisticsTest, StrictAndSkippingFormsMatchPlainLoopsAcrossThePage)
{
    for (const StatisticCase& c : Statistics()) {
        for (int n : {1, 2, 3, 5}) {
            for (int lag : {-2, 0, 1}) {
                for (int obs = 0; obs < page.observations; ++obs) {
                    const std::string where = std::string(c.name) + " n=" + std::to_string(n) +
                                              " lag=" + std::to_string(lag) + " obs=" + std::to_string(obs);
                    std::vector<double> values;
                    double strict = NA;
                    if (Window(obs, lag, n, false, values) && Present(values).size() == values.size())
                        strict = c.statistic(values);
                    ExpectSame(strict, MovingStatistic(c.code, series, lag, obs, n, page), "MOV" + where);

                    double skipping = NA;
                    if (Window(obs, lag, n, true, values))
                        skipping = c.statistic(Present(values));
                    ExpectSame(skipping, MovingStatistic(c.code + 16, series, lag, obs, n, page), "M" + where);
                }
            }
        }
    }
}

TEST_F(WindowStatisticsTest, CountsOfPresentAndMissingValues)
{
    for (int n : {1, 3, 4}) {
        for (int obs = 0; obs < page.observations; ++obs) {
            const std::string where = "n=" + std::to_string(n) + " obs=" + std::to_string(obs);
            std::vector<double> values;
            if (Window(obs, 0, n, false, values)) {
                const double present = static_cast<double>(Present(values).size());
                EXPECT_EQ(present, MovingStatistic(RPN_MOVOBS, series, 0, obs, n, page)) << where;
                EXPECT_EQ(n - present, MovingStatistic(RPN_MOVNAS, series, 0, obs, n, page)) << where;
            } else {
                EXPECT_TRUE(ISNA(MovingStatistic(RPN_MOVNAS, series, 0, obs, n, page))) << where;
            }
            Window(obs, 0, n, true, values);
            const double present = static_cast<double>(Present(values).size());
            // Observations cut off at the page start count as missing.
            EXPECT_EQ(present, MovingStatistic(RPN_MOBS, series, 0, obs, n, page)) << where;
            EXPECT_EQ(n - present, MovingStatistic(RPN_MNAS, series, 0, obs, n, page)) << where;
        }
    }
    // The first observation holds a value: two of three are cut off.
    EXPECT_EQ(2.0, MovingStatistic(RPN_MNAS, series, 0, 0, 3, page));
}

TEST_F(WindowStatisticsTest, InvalidWindowLengthsGiveNA)
{
    for (double n : {0.0, -3.0, NA}) {
        EXPECT_TRUE(ISNA(MovingStatistic(RPN_MSUM, series, 0, 5, n, page))) << n;
        EXPECT_TRUE(ISNA(MovingMedian(series, 0, 5, n, page))) << n;
        EXPECT_TRUE(ISNA(MovingCovariance(RPN_MCOV, series, 0, series, 0, 5, n, page))) << n;
    }
    // A window wholly past the page end, or a lead at the last observation
    // of a strict form.
    EXPECT_TRUE(ISNA(MovingStatistic(RPN_MSUM, series, 20, 5, 3, page)));
    EXPECT_TRUE(ISNA(MovingStatistic(RPN_MOVSUM, series, 1, 11, 2, page)));
}

TEST_F(WindowStatisticsTest, CentredAverageWeighsEvenWindowEndsByHalf)
{
    std::vector<double> x = {1, 2, 4, 8, 16, 32, 64, 128};
    const WindowSeries s{x.data(), false};
    const WindowPage p{8, nullptr, 1};
    // @MAVC(x, 4) at obs 3: observations 1 to 5, the two ends at half weight.
    EXPECT_DOUBLE_EQ((2.0 / 2 + 4 + 8 + 16 + 32.0 / 2) / 4, MovingStatistic(RPN_MAVC, s, 0, 3, 4, p));
    // Odd length: three observations centred on obs, equal weights.
    EXPECT_DOUBLE_EQ((4.0 + 8 + 16) / 3, MovingStatistic(RPN_MAVC, s, 0, 3, 3, p));
    // At the page start the cut end loses its half weight with it: obs 0 to 2,
    // only the newest end halved.
    EXPECT_DOUBLE_EQ((1.0 + 2 + 4.0 / 2) / 2.5, MovingStatistic(RPN_MAVC, s, 0, 0, 4, p));
    // An NA end value drops out of both sums.
    x[5] = NA;
    EXPECT_DOUBLE_EQ((2.0 / 2 + 4 + 8 + 16) / 3.5, MovingStatistic(RPN_MAVC, s, 0, 3, 4, p));
}

TEST_F(WindowStatisticsTest, MovingMedianMatchesSortedWindow)
{
    for (int n : {1, 2, 3, 4, 6}) {
        for (int lag : {-1, 0, 2}) {
            for (int obs = 0; obs < page.observations; ++obs) {
                std::vector<double> values;
                const double expected = Window(obs, lag, n, true, values) ? NaiveMedian(Present(values)) : NA;
                ExpectSame(expected, MovingMedian(series, lag, obs, n, page),
                           "n=" + std::to_string(n) + " lag=" + std::to_string(lag) + " obs=" + std::to_string(obs));
            }
        }
    }
}

// Two cross-sections of six observations each.
class TwoCrossSections : public ILagContext {
public:
    bool IsValidLag(int observation, int lag) const override
    {
        const int t = observation + lag;
        return t >= 0 && t < 12 && t / 6 == observation / 6;
    }
};

TEST_F(WindowStatisticsTest, PanelWindowsStayInsideTheCrossSection)
{
    std::vector<double> x = {1, 2, 3, 4, 5, 6, 10, 20, 30, 40, 50, 60};
    const WindowSeries s{x.data(), false};
    TwoCrossSections sections;
    const WindowPage panel{12, &sections, 1};
    EXPECT_DOUBLE_EQ(10 + 20 + 30, MovingStatistic(RPN_MOVSUM, s, 0, 8, 3, panel));
    // Reaching back into the first cross-section.
    EXPECT_TRUE(ISNA(MovingStatistic(RPN_MOVSUM, s, 0, 7, 3, panel)));
    EXPECT_TRUE(ISNA(MovingStatistic(RPN_MSUM, s, 0, 7, 3, panel)));
    EXPECT_TRUE(ISNA(MovingMedian(s, 0, 7, 3, panel)));
    // Group members read through the same test.
    const double* members[] = {x.data()};
    const int lags[] = {-1};
    const WindowGroup g{1, members, lags};
    EXPECT_TRUE(ISNA(RowStatistic(RPN_RSUM, g, 0, 6, 0, panel)));
    EXPECT_DOUBLE_EQ(10, RowStatistic(RPN_RSUM, g, 0, 7, 0, panel));
}

TEST_F(WindowStatisticsTest, CarriedErrorCodesOfDerivedSeriesBecomeTheThreadError)
{
    std::vector<double> x = {1, 2, 3, 4};
    x[2] = std::bit_cast<double>(uint64_t{0xFFF8000000000000} | 66u);
    const WindowSeries derived{x.data(), true};
    const WindowPage p{4, nullptr, 1};

    EXPECT_TRUE(ISNA(MovingStatistic(RPN_MSTDEV, derived, 0, 3, 3, p)));
    EXPECT_EQ(66, ErrorCode());
    ClearError();
    // The counts still answer; the code waits for the caller.
    EXPECT_EQ(2.0, MovingStatistic(RPN_MOBS, derived, 0, 3, 3, p));
    EXPECT_EQ(66, ErrorCode());
    ClearError();
    EXPECT_TRUE(ISNA(MovingStatistic(RPN_MMAX, derived, 0, 3, 3, p)));
    EXPECT_EQ(66, ErrorCode());
    ClearError();

    // A plain series carries nothing.
    const WindowSeries plain{x.data(), false};
    EXPECT_DOUBLE_EQ(4, MovingStatistic(RPN_MMAX, plain, 0, 3, 3, p));
    EXPECT_EQ(0, ErrorCode());
}

TEST_F(WindowStatisticsTest, CompoundGrowthRateAnnualisesByTheSeasonalPeriods)
{
    std::vector<double> x = {100, 104, 103, 110, 121, NA, 130};
    const WindowSeries s{x.data(), false};
    const WindowPage quarterly{7, nullptr, 4};
    EXPECT_DOUBLE_EQ(121.0 / 100 - 1, CompoundGrowthRate(RPN_CAGR, s, 0, 4, 4, quarterly));
    EXPECT_DOUBLE_EQ(100 * (std::pow(110.0 / 104, 4.0 / 2) - 1), CompoundGrowthRate(RPN_PCCAGR, s, 0, 3, 2, quarterly));
    // A lag moves both ends.
    EXPECT_DOUBLE_EQ(std::pow(110.0 / 100, 4.0 / 3) - 1, CompoundGrowthRate(RPN_CAGR, s, -1, 4, 3, quarterly));
    // Base before the page, NA values, a window length below 1.
    EXPECT_TRUE(ISNA(CompoundGrowthRate(RPN_CAGR, s, 0, 3, 4, quarterly)));
    EXPECT_TRUE(ISNA(CompoundGrowthRate(RPN_CAGR, s, 0, 5, 1, quarterly)));
    EXPECT_TRUE(ISNA(CompoundGrowthRate(RPN_CAGR, s, 0, 6, 1, quarterly)));
    EXPECT_TRUE(ISNA(CompoundGrowthRate(RPN_CAGR, s, 0, 4, 0, quarterly)));
    EXPECT_TRUE(ISNA(CompoundGrowthRate(RPN_CAGR, s, 1, 6, 1, quarterly)));
}

// Covariance statistics of paired values written out directly.
double PairStatistic(int code, const std::vector<std::pair<double, double>>& pairs)
{
    const double c = static_cast<double>(pairs.size());
    if (c == 0)
        return NA;
    double mx = 0, my = 0;
    if (code != RPN_MOVINNER) {
        for (auto [x, y] : pairs) {
            mx += x / c;
            my += y / c;
        }
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (auto [x, y] : pairs) {
        sxy += (x - mx) * (y - my);
        sxx += (x - mx) * (x - mx);
        syy += (y - my) * (y - my);
    }
    switch (code) {
    case RPN_MOVINNER:
        return sxy;
    case RPN_MOVCOVS:
        return c > 1 ? sxy / (c - 1) : NA;
    case RPN_MOVCOR:
        return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : NA;
    default:
        return sxy / c;
    }
}

TEST_F(WindowStatisticsTest, MovingCovariancesMatchPairedLoops)
{
    std::vector<double> x = {1.0, 2.5, -0.5, 4.0, NA, 3.0, 6.5, 2.0, 1.5, 8.0};
    std::vector<double> y = {2.0, NA, 1.0, 3.5, 4.5, 0.5, 7.0, 2.5, NA, 6.0};
    const WindowSeries xs{x.data(), false};
    const WindowSeries ys{y.data(), false};
    const WindowPage p{10, nullptr, 1};
    const int n = 4;
    for (int code : {RPN_MOVCOV, RPN_MOVCOVP, RPN_MOVCOVS, RPN_MOVCOR, RPN_MOVINNER}) {
        for (auto [lx, ly] : {std::pair{0, 0}, std::pair{0, -1}, std::pair{1, 0}}) {
            for (int obs = 0; obs < 10; ++obs) {
                const std::string where = std::to_string(code) + " lags " + std::to_string(lx) + "," +
                                          std::to_string(ly) + " obs=" + std::to_string(obs);
                // Strict: all n pairs inside the page and present.
                std::vector<std::pair<double, double>> pairs;
                bool whole = true;
                for (int j = 0; j < n; ++j) {
                    const int tx = obs + lx - j, ty = obs + ly - j;
                    if (tx < 0 || ty < 0 || tx >= 10 || ty >= 10 || ISNA(x[tx]) || ISNA(y[ty]))
                        whole = false;
                    else
                        pairs.emplace_back(x[tx], y[ty]);
                }
                ExpectSame(whole ? PairStatistic(code, pairs) : NA,
                           MovingCovariance(code, ys, ly, xs, lx, obs, n, p), "MOV" + where);

                // Skipping: pairs cut to the page; a missing y drops the
                // pair, a missing x with its y present makes the result NA.
                pairs.clear();
                bool xMissing = false;
                for (int j = 0; j < n; ++j) {
                    const int tx = obs + lx - j, ty = obs + ly - j;
                    if (tx < 0 || ty < 0 || tx >= 10 || ty >= 10 || ISNA(y[ty]))
                        continue;
                    if (ISNA(x[tx]))
                        xMissing = true;
                    pairs.emplace_back(x[tx], y[ty]);
                }
                ExpectSame(xMissing ? NA : PairStatistic(code, pairs),
                           MovingCovariance(code + 5, ys, ly, xs, lx, obs, n, p), "M" + where);
            }
        }
    }
}

class RowStatisticsTest : public ::testing::Test {
protected:
    // Members at observation 1 (with their lags): 4, NA, -2, 4, 7 and, from
    // the member lagged past the page start, NA.
    std::vector<double> a = {1, 4, 9};
    std::vector<double> b = {NA, NA, NA};
    std::vector<double> c = {-2, 5, 0};
    std::vector<double> d = {3, 8, 4};
    std::vector<double> e = {6, 7, 2};
    const double* data[6] = {a.data(), b.data(), c.data(), d.data(), e.data(), a.data()};
    int lags[6] = {0, 0, -1, 1, 0, -2};
    WindowGroup group{6, data, lags};
    WindowPage page{3, nullptr, 1};

    double At(int code, double extra = 0) { return RowStatistic(code, group, 0, 1, extra, page); }
};

TEST_F(RowStatisticsTest, StatisticsAcrossMembers)
{
    const std::vector<double> present = {4, -2, 4, 7};
    const double mean = 13.0 / 4;
    double q = 0;
    for (double v : present)
        q += (v - mean) * (v - mean);
    const struct {
        int code;
        double expected;
    } cases[] = {
        {RPN_COLUMNS, 6},
        {RPN_ROBS, 4},
        {RPN_RNAS, 2},
        {RPN_RFIRST, 4},
        {RPN_RIFIRST, 1},
        {RPN_RLAST, 7},
        {RPN_RILAST, 5},
        {RPN_RSUM, 13},
        {RPN_RMEAN, mean},
        {RPN_RMIN, -2},
        {RPN_RMINI, 3},
        {RPN_RMAX, 7},
        {RPN_RMAXI, 5},
        {RPN_RSUMSQ, 16 + 4 + 16 + 49},
        {RPN_RPROD, 4 * -2 * 4 * 7},
        {RPN_RVAR, q / 4},
        {RPN_RVARP, q / 4},
        {RPN_RVARS, q / 3},
        {RPN_RSTDEV, std::sqrt(q / 3)},
        {RPN_RSTDEVS, std::sqrt(q / 3)},
        {RPN_RSTDEVP, std::sqrt(q / 4)},
        {RPN_RMEDIAN, 4},
        {RPN_RVALCOUNT, 0},
    };
    for (const auto& c : cases)
        ExpectSame(c.expected, At(c.code), "code " + std::to_string(c.code));
    EXPECT_EQ(2.0, At(RPN_RVALCOUNT, 4));
    EXPECT_EQ(2.0, At(RPN_RVALCOUNT, NA));
    // Quantiles by plotting position n q + 1/2 over -2, 4, 4, 7.
    EXPECT_DOUBLE_EQ(-2 + 0.5 * 6, At(RPN_RQUANTILE, 0.25));
    EXPECT_DOUBLE_EQ(5.5, At(RPN_RQUANTILE, 0.75));
    EXPECT_TRUE(ISNA(At(RPN_RQUANTILE, NA)));
}

TEST_F(RowStatisticsTest, FirstOfEqualExtremesWins)
{
    std::vector<double> x = {3}, y = {1}, z = {1};
    const double* members[] = {x.data(), y.data(), z.data()};
    const int zero[] = {0, 0, 0};
    const WindowGroup g{3, members, zero};
    const WindowPage p{1, nullptr, 1};
    EXPECT_EQ(2.0, RowStatistic(RPN_RMINI, g, 0, 0, 0, p));
    EXPECT_EQ(1.0, RowStatistic(RPN_RMAXI, g, 0, 0, 0, p));
}

TEST_F(RowStatisticsTest, AllMembersMissing)
{
    // A group lag past the page end leaves every member missing.
    const auto at = [&](int code, double extra) { return RowStatistic(code, group, 5, 1, extra, page); };
    EXPECT_TRUE(ISNA(at(RPN_RSUM, 0)));
    EXPECT_TRUE(ISNA(at(RPN_RMIN, 0)));
    EXPECT_TRUE(ISNA(at(RPN_RMEDIAN, 0)));
    EXPECT_EQ(0.0, at(RPN_ROBS, 0));
    EXPECT_EQ(6.0, at(RPN_RNAS, 0));
    EXPECT_EQ(0.0, at(RPN_RVALCOUNT, 3));
    EXPECT_EQ(6.0, at(RPN_RVALCOUNT, NA));
    EXPECT_EQ(6.0, at(RPN_COLUMNS, 0));
    // One value: no sample variance.
    std::vector<double> one = {2};
    const double* member[] = {one.data()};
    const int zero[] = {0};
    const WindowGroup single{1, member, zero};
    const WindowPage p{1, nullptr, 1};
    EXPECT_TRUE(ISNA(RowStatistic(RPN_RVARS, single, 0, 0, 0, p)));
    EXPECT_EQ(0.0, RowStatistic(RPN_RVARP, single, 0, 0, 0, p));
}

} // namespace
