#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ArgumentChecks.h"
#include "DistributionMembers.h"
#include "EdfCriticalValues.h"
#include "EdfPValues.h"
#include "EdfStatistics.h"
#include "ErrorState.h"
#include "StatsSample.h"

namespace {

using Sample = StatsSample;

class EdfTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// Statistics of a fixed sample against N(0.1, 1.2), computed in R from the
// defining formulas (tests/data/edf/reference.R); D also by ks.test.
TEST_F(EdfTest, StatisticsMatchReferenceValues)
{
    Sample s({0.61, -1.23, 0.35, 2.10, -0.47, 0.88, -0.05, 1.42, -1.90, 0.20});
    normal_dist d(0.1, 1.2, 1);
    EdfResults out;
    run_edf_test(d, out, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(out.nobs, 10);
    const struct {
        int row;
        double value;
    } expected[] = {
        {kEdfDPlus, 0.0661410576178527}, {kEdfDMinus, 0.1502617751698871}, {kEdfD, 0.1502617751698871},
        {kEdfKuiper, 0.2164028327877398}, {kEdfCvm, 0.0316582167530370},   {kEdfWatson, 0.0233461763840434},
        {kEdfAd, 0.1773520382101825},
    };
    for (const auto& e : expected)
        EXPECT_NEAR(out.at(e.row, kEdfValue), e.value, 1e-13) << kEdfRowLabels[e.row];
    EXPECT_TRUE(std::isnan(out.at(kEdfLilliefors, kEdfValue)));
    // Fully specified: every row but Lilliefors has a p-value in [0, 1], and
    // a sample this close to the null is not rejected.
    for (int row : {kEdfDPlus, kEdfDMinus, kEdfD, kEdfKuiper, kEdfCvm, kEdfWatson, kEdfAd}) {
        const double p = out.at(row, kEdfPValue);
        EXPECT_GT(p, 0.3) << kEdfRowLabels[row];
        EXPECT_LE(p, 1.0) << kEdfRowLabels[row];
    }
}

TEST_F(EdfTest, TwoPointSampleHasClosedFormStatistics)
{
    // Uniform(0, 4): cdf values 0.25 and 0.75.
    Sample s({3.0, 1.0});
    uniform_dist d(0, 4, 1);
    EdfResults out;
    run_edf_test(d, out, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(out.at(kEdfDPlus, kEdfValue), 0.25);
    EXPECT_DOUBLE_EQ(out.at(kEdfDMinus, kEdfValue), 0.25);
    EXPECT_DOUBLE_EQ(out.at(kEdfKuiper, kEdfValue), 0.5);
    EXPECT_DOUBLE_EQ(out.at(kEdfCvm, kEdfValue), 1.0 / 24);
    EXPECT_DOUBLE_EQ(out.at(kEdfWatson, kEdfValue), 1.0 / 24);
    EXPECT_NEAR(out.at(kEdfAd, kEdfValue), -2 - std::log(0.25) - 3 * std::log(0.75), 1e-14);
}

TEST_F(EdfTest, FailuresStopBeforeAnyStatistic)
{
    Sample equal({2.0, 2.0, 2.0});
    normal_dist d(0, 1, 1);
    EdfResults out;
    run_edf_test(d, out, equal.Data(), equal.List());
    EXPECT_EQ(ErrorCode(), kErrZeroVariance);
    EXPECT_STREQ(CurrentError().suffix, "- unable to compute EDF test statistics.");
    EXPECT_TRUE(std::isnan(out.at(kEdfD, kEdfValue)));
    ClearError();

    Sample s({1.0, 2.0, 4.0});
    normal_dist invalid(0, -1, 1);
    run_edf_test(invalid, out, s.Data(), s.List());
    EXPECT_EQ(ErrorCode(), kErrInvalidParam);
    EXPECT_TRUE(std::isnan(out.at(kEdfD, kEdfValue)));
    ClearError();

    normal_dist both(dNA, dNA, 1);
    Sample two({1.0, 2.0});
    run_edf_test(both, out, two.Data(), two.List());
    EXPECT_EQ(ErrorCode(), kErrTooFewObs);
}

TEST_F(EdfTest, CdfOfZeroKeepsAndersonDarlingFinite)
{
    // The smallest value sits at the exponential location: cdf exactly 0.
    Sample s({1.0, 1.5, 2.2, 3.9, 1.2});
    exponential_dist d(1, 1, 1);
    EdfResults out;
    run_edf_test(d, out, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(std::isfinite(out.at(kEdfAd, kEdfValue)));
    EXPECT_GT(out.at(kEdfAd, kEdfValue), 100.0);
}

// Published asymptotic upper-tail points of the fully specified statistics.
TEST_F(EdfTest, AsymptoticPValuesAtPublishedCriticalPoints)
{
    const struct {
        const char* name;
        double p;
        double expected;
    } cases[] = {
        {"Kolmogorov 5%", KolmogorovPValue(1.3581), 0.05},   {"Kolmogorov 1%", KolmogorovPValue(1.6276), 0.01},
        {"Kolmogorov 20%", KolmogorovPValue(1.0727), 0.20},  {"Kuiper 5%", KuiperPValue(1.747), 0.05},
        {"Kuiper 1%", KuiperPValue(2.001), 0.01},            {"Cramer-von Mises 5%", 1 - CramerVonMisesCdf(0.46136), 0.05},
        {"Cramer-von Mises 1%", 1 - CramerVonMisesCdf(0.74346), 0.01},
        {"Watson 5%", WatsonUpperP(0.1869), 0.05},           {"Anderson-Darling 5%", 1 - AndersonDarlingCdf(2.4924), 0.05},
        {"Anderson-Darling 1%", 1 - AndersonDarlingCdf(3.8781), 0.01},
        {"Anderson-Darling 10%", 1 - AndersonDarlingCdf(1.9330), 0.10},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.p, c.expected, 2e-4 + 2e-3 * c.expected) << c.name;
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(EdfTest, PValueFunctionEdges)
{
    EXPECT_EQ(KuiperPValue(0.3), 1.0);
    EXPECT_EQ(KuiperPValue(6.0), 0.0);
    EXPECT_EQ(AndersonDarlingCdf(9.0), 1.0);
    EXPECT_EQ(CramerVonMisesCdfN(1.0 / (12 * 20), 20), 0.0);
    EXPECT_EQ(CramerVonMisesCdfN(20.0 / 3, 20), 1.0);
    EXPECT_EQ(ErrorCode(), 0);
    // The finite-n distributions approach the asymptotic ones.
    EXPECT_NEAR(CramerVonMisesCdfN(0.46136, 1000), 0.95, 1e-3);
    EXPECT_NEAR(WatsonPValueN(0.1869, 1000), 0.05, 1e-3);
    EXPECT_TRUE(std::isnan(KolmogorovPValue(-1.0)));
    EXPECT_EQ(ErrorCode(), kErrNonNegativeArg);
}

TEST_F(EdfTest, CriticalValueRanges)
{
    const double levels[] = {0.25, 0.10, 0.05};
    const double values[] = {1.0, 2.0, 3.0};
    const struct {
        double s, upper, lower;
    } cases[] = {{0.5, 1.0, 0.25}, {1.0, 0.25, 0.25}, {2.5, 0.10, 0.05}, {3.5, 0.05, 0.0}, {dNA, 1.0, 0.0}};
    for (const auto& c : cases) {
        EdfResults out;
        CriticalValueRange(out, kEdfAd, c.s, levels, values, 3);
        EXPECT_EQ(out.rangeFlags[kEdfAd], 1);
        EXPECT_EQ(out.at(kEdfAd, kEdfRangeUpper), c.upper) << c.s;
        EXPECT_EQ(out.at(kEdfAd, kEdfRangeLower), c.lower) << c.s;
    }
}

TEST_F(EdfTest, UniformEndpointAdjustment)
{
    Sample ties({1, 1, 2, 3, 3});
    uniform_dist both(dNA, dNA, 1);
    EdfResults out;
    run_edf_test(both, out, ties.Data(), ties.List());
    EXPECT_EQ(ErrorCode(), kErrZeroVariance);
    ClearError();

    Sample four({1, 2, 3, 4});
    uniform_dist again(dNA, dNA, 1);
    EdfResults out2;
    run_edf_test(again, out2, four.Data(), four.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(out2.nobs, 2);
    // 1/3 and 2/3 under U(0, 1): D+ = D- = 1/3.
    EXPECT_NEAR(out2.at(kEdfDPlus, kEdfValue), 1.0 / 3, 1e-15);
    EXPECT_NEAR(out2.at(kEdfDMinus, kEdfValue), 1.0 / 3, 1e-15);
}

TEST_F(EdfTest, EstimatedNormalUsesTablesAndLilliefors)
{
    Sample s({0.61, -1.23, 0.35, 2.10, -0.47, 0.88, -0.05, 1.42, -1.90, 0.20});
    normal_dist both(dNA, dNA, 1);
    EdfResults out;
    run_edf_test(both, out, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    // D and V carry adjusted values but no p-values.
    EXPECT_TRUE(std::isfinite(out.at(kEdfD, kEdfAdjusted)));
    EXPECT_TRUE(std::isnan(out.at(kEdfD, kEdfPValue)));
    EXPECT_EQ(out.at(kEdfLilliefors, kEdfValue), out.at(kEdfD, kEdfValue));
    EXPECT_EQ(out.rangeFlags[kEdfLilliefors], 1);
    EXPECT_EQ(out.at(kEdfLilliefors, kEdfRangeLower), 0.1);
    for (int row : {kEdfCvm, kEdfWatson, kEdfAd}) {
        EXPECT_GT(out.at(row, kEdfPValue), 0.1) << kEdfRowLabels[row];
        EXPECT_LE(out.at(row, kEdfPValue), 1.0) << kEdfRowLabels[row];
    }
}

TEST_F(EdfTest, GammaTableRangesByShape)
{
    Sample s({0.82, 1.95, 0.41, 3.10, 1.27, 0.66, 2.48, 1.03, 0.29, 1.71, 4.05, 0.93});
    gamma_dist offGrid(0, dNA, 1.5, 1);
    EdfResults out;
    run_edf_test(offGrid, out, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    for (int row : {kEdfCvm, kEdfWatson, kEdfAd}) {
        EXPECT_TRUE(std::isnan(out.at(row, kEdfAdjusted)));
        EXPECT_EQ(out.at(row, kEdfRangeUpper), 1.0);
        EXPECT_EQ(out.at(row, kEdfRangeLower), 0.0);
    }
    // Above the grid the shape-20 row applies: the same range as at 20.
    EdfResults at20, at25;
    at20.at(kEdfAd, kEdfAdjusted) = at25.at(kEdfAd, kEdfAdjusted) = 0.8;
    GammaTablePValue(at20, kEdfAd, 3, 20.0);
    GammaTablePValue(at25, kEdfAd, 3, 25.0);
    EXPECT_EQ(at20.at(kEdfAd, kEdfRangeUpper), 0.05);
    EXPECT_EQ(at25.at(kEdfAd, kEdfRangeUpper), 0.05);
    EXPECT_EQ(at25.at(kEdfAd, kEdfRangeLower), 0.025);
}

TEST_F(EdfTest, WeibullScaleOnlyRoutesToExtremeValueBothEstimated)
{
    Sample s({0.82, 1.95, 0.41, 3.10, 1.27, 0.66, 2.48, 1.03, 0.29, 1.71, 4.05, 0.93});
    weibull_dist w(0, dNA, 1.5, 1);
    EdfResults out;
    run_edf_test(w, out, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    for (int row : {kEdfCvm, kEdfWatson, kEdfAd})
        EXPECT_EQ(out.rangeFlags[row], 1) << kEdfRowLabels[row];
    // Pattern-3 extreme-value adjustment: times 1 + 0.2/sqrt(n).
    EXPECT_NEAR(out.at(kEdfAd, kEdfAdjusted), out.at(kEdfAd, kEdfValue) * (1 + 0.2 / std::sqrt(12.0)), 1e-14);
}

TEST_F(EdfTest, ExponentialFormulaPValues)
{
    // Upper region of the exponential W2 formula: exp(0.447 - 16.592 x + 4.849 x^2).
    const double* f = ExponentialPValueFormula(kEdfCvm);
    EXPECT_NEAR(FormulaPValue(f, 0.2, kEdfCvm), std::exp(0.447 - 16.592 * 0.2 + 4.849 * 0.04), 1e-15);
    EXPECT_NEAR(FormulaPValue(f, 0.02, kEdfCvm), 1 - std::exp(-11.334 + 459.098 * 0.02 - 5652.1 * 0.0004), 1e-15);
    EXPECT_EQ(FormulaPValue(f, 1e-6, kEdfCvm), 1.0);
    EXPECT_EQ(FormulaPValue(f, 1.5, kEdfCvm), 0.0);
    EXPECT_TRUE(std::isnan(FormulaPValue(nullptr, 0.2, kEdfCvm)));
}

} // namespace
