// Linear least squares through the estimation driver: the coefficients and
// the standard regression statistics of plain, no-constant and weighted
// fits and of a sample with a gap, against values computed with R
// (tests/data/regression/reference.R on tests/data/covariance/data.txt);
// the errors for collinear regressors and too few observations; the
// residuals and sample notes an estimation leaves.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EqEstimates.h"
#include "EstimationFixture.h"
#include "RegressionStatistics.h"
#include "Sample.h"
#include "SeriesList.h"
#include "SummaryStatList.h"
#include "TestSupport.h"
#include "ThreadedTaskOmp.h"

namespace {

constexpr int kObs = 40;
// The reference values carry 17 digits; the fits here are well
// conditioned, so agreement to 1e-10 relative is the least expected.
constexpr double kTolerance = 1e-10;

std::map<std::string, double> ReadReference()
{
    std::map<std::string, double> values;
    std::ifstream in(TestDataDir() / "regression" / "reference.txt");
    std::string name;
    double value;
    while (in >> name >> value)
        values[name] = value;
    return values;
}

class LeastSquaresTest : public EstimationFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MakeEstimationPage(kObs));
        const CovarianceData data = ReadCovarianceData();
        ASSERT_EQ(static_cast<int>(data.y.size()), kObs);
        MakeSeries("Y", data.y);
        MakeSeries("X1", data.x1);
        MakeSeries("X2", data.x2);
        MakeSeries("W", data.w);
        std::vector<double> doubled(data.x1);
        for (double& v : doubled)
            v = 2 * v - 3;
        MakeSeries("X3", doubled);
        reference = ReadReference();
        ASSERT_FALSE(reference.empty());
    }

    double Stat(int code) const { return equation->Estimates()->Stats().Get(code); }
    double Unweighted(int code) const
    {
        const SummaryStatList* second = equation->Estimates()->SecondStats();
        return second ? second->Get(code) : dNA;
    }
    double Ref(const std::string& name) const
    {
        const auto it = reference.find(name);
        return it == reference.end() ? dNA : it->second;
    }
    void ExpectClose(double value, const std::string& name) const
    {
        const double expected = Ref(name);
        EXPECT_NEAR(value, expected, kTolerance * std::max(1.0, std::fabs(expected))) << name;
    }

    std::map<std::string, double> reference;
};

// Statistic codes and the reference names they are checked against.
struct StatCase {
    int code;
    const char* suffix;
};
const StatCase kStandardStats[] = {{0, "r2"},  {2, "adjr2"}, {4, "se"}, {6, "ssr"}, {8, "logl"}, {5, "aic"},
                                   {7, "sc"},  {9, "hq"},    {1, "mean"}, {3, "sd"}, {11, "dw"}};

TEST_F(LeastSquaresTest, OrdinaryFitMatchesTheReference)
{
    ASSERT_EQ(Estimate("y c x1 x2"), 0) << FormatErrorMessage().optr();
    const EqEstimates* estimates = equation->Estimates();
    ASSERT_NE(estimates, nullptr);
    for (int j = 0; j < 3; ++j)
        ExpectClose(estimates->Coefficient(j), "ols_b" + std::to_string(j + 1));
    for (const StatCase& c : kStandardStats)
        ExpectClose(Stat(c.code), std::string("ols_") + c.suffix);
    ExpectClose(Stat(10), "ols_f");
    ExpectClose(Stat(12), "ols_probf");
    EXPECT_EQ(Stat(15), 3);
    EXPECT_EQ(Stat(16), kObs);
    EXPECT_NEAR(Stat(390), std::sqrt(Ref("ols_ssr") / kObs), 1e-12);
    // No weights: no second list, no weighted mean.
    EXPECT_EQ(estimates->SecondStats(), nullptr);
    EXPECT_TRUE(ISNA(Stat(132)));
    // The residuals are left in RESID.
    auto* resid = dynamic_cast<series*>(page->ResidSeries());
    ASSERT_NE(resid, nullptr);
    double ssr = 0;
    for (int t = 0; t < kObs; ++t)
        ssr += resid->Data()[t] * resid->Data()[t];
    EXPECT_NEAR(ssr, Ref("ols_ssr"), 1e-10);
}

TEST_F(LeastSquaresTest, WithoutConstantThereIsNoFStatistic)
{
    ASSERT_EQ(Estimate("y x1 x2"), 0) << FormatErrorMessage().optr();
    for (int j = 0; j < 2; ++j)
        ExpectClose(equation->Estimates()->Coefficient(j), "noconst_b" + std::to_string(j + 1));
    for (const StatCase& c : kStandardStats)
        ExpectClose(Stat(c.code), std::string("noconst_") + c.suffix);
    EXPECT_TRUE(ISNA(Stat(10)));
    EXPECT_TRUE(ISNA(Stat(12)));
}

TEST_F(LeastSquaresTest, WeightedFitKeepsWeightedAndUnweightedStatistics)
{
    ASSERT_EQ(Estimate("y c x1 x2", {"w=w", "wtype=ivar", "wscale=none"}), 0) << FormatErrorMessage().optr();
    for (int j = 0; j < 3; ++j)
        ExpectClose(equation->Estimates()->Coefficient(j), "weighted_b" + std::to_string(j + 1));
    for (const StatCase& c : kStandardStats)
        ExpectClose(Stat(c.code), std::string("weighted_") + c.suffix);
    ExpectClose(Stat(10), "weighted_f");
    ExpectClose(Stat(12), "weighted_probf");
    ExpectClose(Stat(132), "weighted_wmean");
    ASSERT_NE(equation->Estimates()->SecondStats(), nullptr);
    ExpectClose(Unweighted(0), "weighted_u_r2");
    ExpectClose(Unweighted(6), "weighted_u_ssr");
    ExpectClose(Unweighted(4), "weighted_u_se");
    ExpectClose(Unweighted(11), "weighted_u_dw");
}

TEST_F(LeastSquaresTest, DurbinWatsonUsesAdjacentPairsOfASampleWithAGap)
{
    ASSERT_EQ(Estimate("y c x1 x2", {}, "1 15 21 40"), 0) << FormatErrorMessage().optr();
    ExpectClose(Stat(6), "gap_ssr");
    ExpectClose(Stat(11), "gap_dw");
    EXPECT_EQ(Stat(16), 35);
}

TEST_F(LeastSquaresTest, CollinearRegressorsAreError15)
{
    // X3 = 2 X1 - 3 lies in the span of C and X1.
    EXPECT_EQ(Estimate("y c x1 x3"), 15);
    EXPECT_NE(std::string(FormatErrorMessage().optr()).find("Regressors may be perfectly collinear"),
              std::string::npos)
        << FormatErrorMessage().optr();
    EXPECT_FALSE(equation->IsEstimated());
}

TEST_F(LeastSquaresTest, FewerObservationsThanCoefficientsIsError29)
{
    EXPECT_EQ(Estimate("y c x1 x2", {}, "1 2"), 29) << FormatErrorMessage().optr();
}

TEST_F(LeastSquaresTest, SampleNotesDescribeTheSample)
{
    ASSERT_EQ(Estimate("y c x1 x2", {}, "1 15 21 40"), 0) << FormatErrorMessage().optr();
    const EqEstimates* estimates = equation->Estimates();
    EXPECT_NE(std::string(estimates->Note(1).optr()).find("Included observations: 35"), std::string::npos)
        << estimates->Note(1).optr();
}

TEST_F(LeastSquaresTest, FrequencyWeightsCountEachRowThatManyTimes)
{
    MakeSeries("F", [] {
        std::vector<double> firm;
        for (int t = 0; t < kObs; ++t)
            firm.push_back(t / 5 + 1);
        return firm;
    }());
    ASSERT_EQ(Estimate("y c x1 x2", {"fwgt=f"}), 0) << FormatErrorMessage().optr();
    for (int j = 0; j < 3; ++j)
        ExpectClose(equation->Estimates()->Coefficient(j), "freq_b" + std::to_string(j + 1));
    ExpectClose(Stat(16), "freq_n");
    ExpectClose(Stat(6), "freq_ssr");
    ExpectClose(Stat(4), "freq_se");
    ExpectClose(Stat(0), "freq_r2");
    ExpectClose(Stat(1), "freq_mean");
    ExpectClose(Stat(8), "freq_logl");
    // Durbin-Watson is not formed with frequency weights.
    EXPECT_TRUE(ISNA(Stat(11)));
    const EqEstimates* estimates = equation->Estimates();
    EXPECT_EQ(std::string(estimates->Note(1).optr()), "Included cases: 40");
    EXPECT_EQ(std::string(estimates->Note(2).optr()), "Total observations: 180");
}

TEST_F(LeastSquaresTest, LegacyMethodDropsACollinearRegressor)
{
    ASSERT_EQ(EstimateBy(kEqMethodLegacyLS, "y c x1 x3"), 0) << FormatErrorMessage().optr();
    ExpectClose(equation->Estimates()->Coefficient(0), "short_b1");
    ExpectClose(equation->Estimates()->Coefficient(1), "short_b2");
    EXPECT_EQ(Stat(15), 2);
    ASSERT_NE(equation->regressorLabels, nullptr);
    EXPECT_EQ(std::string(equation->regressorLabels->optr()), "C X1 ");
}

TEST_F(LeastSquaresTest, StandardisedResidualsDivideByTheRegressionError)
{
    ASSERT_EQ(Estimate("y c x1 x2"), 0) << FormatErrorMessage().optr();
    auto handler = std::make_unique<EqHandler>(equation.get(), 1, 0, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    series standardised(true);
    const double ssr = handler->Residuals(&standardised, nullptr, 3);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    ExpectClose(ssr, "ols_ssr");
    auto* resid = dynamic_cast<series*>(page->ResidSeries());
    ASSERT_NE(resid, nullptr);
    const double se = Ref("ols_se");
    for (int t = 0; t < kObs; ++t)
        EXPECT_NEAR(standardised.Data()[t], resid->Data()[t] / se, 1e-12) << t;
}

TEST_F(LeastSquaresTest, WeightedResidualsCarryTheSquareRootOfTheWeight)
{
    const std::vector<std::string> options = {"w=w", "wtype=ivar", "wscale=none"};
    ASSERT_EQ(Estimate("y c x1 x2", options), 0) << FormatErrorMessage().optr();
    // After a weighted fit RESID holds the ordinary residuals (the
    // unweighted statistics are computed last).
    auto* resid = dynamic_cast<series*>(page->ResidSeries());
    auto* w = dynamic_cast<series*>(page->FindObject("W", 0, false));
    ASSERT_NE(resid, nullptr);
    ASSERT_NE(w, nullptr);
    std::vector<double> ordinary(resid->Data(), resid->Data() + kObs);
    auto handler = std::make_unique<EqHandler>(equation.get(), 1, 0, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    for (int kind : {1, 3}) {
        series out(true);
        handler->Residuals(&out, nullptr, kind);
        ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        const double divisor = kind == 3 ? Ref("weighted_se") : 1.0;
        for (int t = 0; t < kObs; ++t)
            EXPECT_NEAR(out.Data()[t], std::sqrt(w->Data()[t]) * ordinary[static_cast<size_t>(t)] / divisor, 1e-12)
                << "kind " << kind << " obs " << t;
    }
}

TEST_F(LeastSquaresTest, StandardisedResidualsOfAnUnestimatedEquationAreError53)
{
    Specify(kEqMethodLS, "y c x1 x2");
    auto handler = Build(1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    series standardised(true);
    handler->Residuals(&standardised, nullptr, 3);
    EXPECT_EQ(ErrorCode(), 53);
}

TEST_F(LeastSquaresTest, TheSampleIsHandedOverOnce)
{
    Specify(kEqMethodLS, "y c x1 x2", {}, "1 15 21 40");
    auto handler = Build(1);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    sample* first = nullptr;
    sample* second = nullptr;
    unsigned flags = 99;
    handler->TakeSampleAndWeights(&first, nullptr, nullptr, &flags);
    handler->TakeSampleAndWeights(&second, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->included, 35);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(flags, 0u);
    delete first;
}

TEST_F(LeastSquaresTest, ReestimationOverAnotherSampleReplacesTheEstimates)
{
    ASSERT_EQ(Estimate("y c x1 x2"), 0) << FormatErrorMessage().optr();
    auto handler = std::make_unique<EqHandler>(equation.get(), 1, 0, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(handler->ReestimateOver("1 15 21 40", nullptr), 0) << FormatErrorMessage().optr();
    ExpectClose(Stat(6), "gap_ssr");
    ExpectClose(Stat(11), "gap_dw");
    EXPECT_EQ(handler->ReestimateOver("1 2", nullptr), 1);
    EXPECT_EQ(ErrorCode(), 29);
}

TEST_F(LeastSquaresTest, ResidualsAndDependentForViews)
{
    ASSERT_EQ(Estimate("y c x1 x2", {}, "1 15 21 40"), 0) << FormatErrorMessage().optr();
    auto handler = std::make_unique<EqHandler>(equation.get(), 1, 0, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    sample* range = nullptr;
    series* residuals = nullptr;
    series* dependent = nullptr;
    int kind = 1;
    handler->ResidualsAndDependent(&range, &residuals, &dependent, &kind, nullptr, nullptr, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
    std::unique_ptr<sample> ownedRange(range);
    std::unique_ptr<series> ownedResiduals(residuals), ownedDependent(dependent);
    ASSERT_NE(range, nullptr);
    ASSERT_NE(residuals, nullptr);
    ASSERT_NE(dependent, nullptr);
    // An unweighted fit: the weighted kind comes out as ordinary residuals.
    EXPECT_EQ(kind, 0);
    auto* resid = dynamic_cast<series*>(page->ResidSeries());
    auto* y = dynamic_cast<series*>(page->FindObject("Y", 0, false));
    ASSERT_NE(resid, nullptr);
    ASSERT_NE(y, nullptr);
    for (int t = 0; t < kObs; ++t) {
        EXPECT_EQ(dependent->Data()[t], y->Data()[t]) << t;
        if (range->IsIncluded(t)) {
            EXPECT_NEAR(residuals->Data()[t], resid->Data()[t], 1e-12) << t;
        } else {
            EXPECT_TRUE(ISNA(residuals->Data()[t])) << t;
        }
    }
}

TEST_F(LeastSquaresTest, LinearFormulaReportsItsSettingsWhenAsked)
{
    for (bool show : {true, false}) {
        const std::vector<std::string> options = show ? std::vector<std::string>{"showopts"}
                                                      : std::vector<std::string>{};
        ASSERT_EQ(Estimate("y = c(1) + c(2)*x1 + c(3)*x2", options), 0) << FormatErrorMessage().optr();
        const EqEstimates* estimates = equation->Estimates();
        for (int j = 0; j < 3; ++j)
            ExpectClose(estimates->Coefficient(j), "ols_b" + std::to_string(j + 1));
        // C(1) enters as the intercept: the F-statistic is formed.
        ExpectClose(Stat(10), "ols_f");
        ExpectClose(Stat(0), "ols_r2");
        int settingsLines = 0;
        for (int i = 0; i < estimates->NoteCount(); ++i) {
            const std::string note = estimates->Note(i).optr();
            if (note.rfind("Estimation settings: tol=", 0) == 0) {
                ++settingsLines;
                // A linear formula reports no derivatives.
                EXPECT_EQ(note.find("derivs"), std::string::npos) << note;
            }
            EXPECT_EQ(note.rfind("Initial Values", 0), std::string::npos) << note;
        }
        EXPECT_EQ(settingsLines, show ? 1 : 0) << show;
    }
}

TEST_F(LeastSquaresTest, UnusableWeightsLeaveTheSampleOrFail)
{
    auto* w = dynamic_cast<series*>(page->FindObject("W", 0, false));
    ASSERT_NE(w, nullptr);
    w->Data()[5] = -1.0;
    w->Data()[6] = dNA;
    ASSERT_EQ(Estimate("y c x1 x2", {"w=w", "wtype=ivar", "wscale=none"}), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(Stat(16), kObs - 2);
    EXPECT_NE(Estimate("y c x1 x2", {"w=nosuch", "wtype=ivar"}), 0);
}

TEST_F(LeastSquaresTest, EffectiveObservationsFollowAnotherListAndTheFrequencyWeights)
{
    std::vector<double> f(kObs, 2.0), z(kObs, 1.0);
    z[0] = dNA;
    z[10] = dNA;
    MakeSeries("F", f);
    MakeSeries("Z", z);
    for (bool weighted : {false, true}) {
        Specify(kEqMethodLS, "y c x1 x2", weighted ? std::vector<std::string>{"fwgt=f"} : std::vector<std::string>{});
        auto handler = Build(1);
        ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        series_list extra(2);
        extra.AddMembersFromText(vstring("z"), false, true, 1, false, false);
        ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        handler->CountEffectiveObservations(&extra, nullptr);
        ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        EXPECT_EQ(handler->estSample->included, kObs - 2);
        EXPECT_EQ(handler->effectiveObsCount, weighted ? 2.0 * (kObs - 2) : kObs - 2) << weighted;
    }
}

TEST_F(LeastSquaresTest, LaggedRegressorsTrimTheSample)
{
    ASSERT_EQ(Estimate("y c x1(-1)"), 0) << FormatErrorMessage().optr();
    ExpectClose(equation->Estimates()->Coefficient(0), "lag_b1");
    ExpectClose(equation->Estimates()->Coefficient(1), "lag_b2");
    ExpectClose(Stat(6), "lag_ssr");
    EXPECT_EQ(Stat(16), kObs - 1);
}

TEST_F(LeastSquaresTest, MissingClusterIdentifiersNarrowTheSample)
{
    std::vector<double> firm;
    for (int t = 0; t < kObs; ++t)
        firm.push_back(t / 5 + 1);
    firm[7] = dNA;
    MakeSeries("FIRM", firm);
    ASSERT_EQ(Estimate("y c x1 x2", {"cov=cr", "crname=firm"}), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(Stat(16), kObs - 1);
}

TEST_F(LeastSquaresTest, MissingValuesNarrowTheSample)
{
    auto* x2 = dynamic_cast<series*>(page->FindObject("X2", 0, false));
    ASSERT_NE(x2, nullptr);
    x2->Data()[3] = dNA;
    x2->Data()[39] = dNA;
    ASSERT_EQ(Estimate("y c x1 x2"), 0) << FormatErrorMessage().optr();
    EXPECT_EQ(Stat(16), 38);
    EXPECT_EQ(Stat(124), 38);
    EXPECT_EQ(Stat(18), 1);
    EXPECT_NE(std::string(equation->Estimates()->Note(0).optr()).find("(adjusted)"), std::string::npos)
        << equation->Estimates()->Note(0).optr();
}

// A page large enough for the sums and residuals to run in parts: the
// estimates with four threads agree with those of one thread to the last
// bits that sums in another order may change, and the reported SSR is the
// sum of the residuals left in RESID.
using LargeLeastSquares = EstimationFixture;

TEST_F(LargeLeastSquares, ThreadedPartsAgreeWithOneThread)
{
    const int n = 60000;
    ASSERT_NO_FATAL_FAILURE(MakeEstimationPage(n));
    std::vector<double> y(n), x1(n), x2(n);
    for (size_t t = 0; t < static_cast<size_t>(n); ++t) {
        x1[t] = (static_cast<long long>(t) * 7919 % 1000) / 100.0;
        x2[t] = (static_cast<long long>(t) * 104729 % 997) / 50.0 - 10;
        y[t] = 1 + 2 * x1[t] - 0.5 * x2[t] + ((static_cast<int>(t) * 31) % 17 - 8) / 10.0;
    }
    MakeSeries("Y", y);
    MakeSeries("X1", x1);
    MakeSeries("X2", x2);
    std::vector<double> coefficients[2];
    double ssr[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        StartThreadSettings(run == 0 ? 1 : 4);
        Equation equation;
        equation.method = kEqMethodLS;
        equation.baseMethod = kEqMethodLS;
        equation.specification = "y c x1 x2";
        equation.sampleText = "@ALL";
        {
            EqHandler handler(&equation, 1, 1, 0, 1, nullptr);
            ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
            handler.Estimate(page->ResidSeries());
            ASSERT_EQ(ErrorCode(), 0) << FormatErrorMessage().optr();
        }
        for (int j = 0; j < 3; ++j)
            coefficients[run].push_back(equation.Estimates()->Coefficient(j));
        ssr[run] = equation.Estimates()->Stats().Get(6);
        auto* resid = dynamic_cast<series*>(page->ResidSeries());
        ASSERT_NE(resid, nullptr);
        double sum = 0;
        for (int t = 0; t < n; ++t)
            sum += resid->Data()[t] * resid->Data()[t];
        EXPECT_NEAR(ssr[run], sum, 1e-9 * sum) << run;
    }
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(coefficients[1][static_cast<size_t>(j)], coefficients[0][static_cast<size_t>(j)],
                    1e-12 * std::max(1.0, std::fabs(coefficients[0][static_cast<size_t>(j)])))
            << j;
    EXPECT_NEAR(ssr[1], ssr[0], 1e-10 * ssr[0]);
}

// Missing values scattered over a page of several residual blocks leave a
// sample with gaps of every length: each observation of the sample holds
// y - X b in RESID (subtracted in list order, as the fit's own order), every
// other one NA, and Durbin-Watson sums the adjacent pairs of the sample
// only (scaled by the observations over one more than the pairs).
TEST_F(LargeLeastSquares, ResidualsAndDurbinWatsonOverASampleWithGaps)
{
    const int n = 9000;
    ASSERT_NO_FATAL_FAILURE(MakeEstimationPage(n));
    std::vector<double> y(n), x1(n), x2(n);
    for (size_t t = 0; t < static_cast<size_t>(n); ++t) {
        const long long i = static_cast<long long>(t);
        x1[t] = (i * 7919 % 1000) / 100.0;
        x2[t] = (i * 104729 % 997) / 50.0 - 10;
        y[t] = 1 + 2 * x1[t] - 0.5 * x2[t] + ((i * 31) % 17 - 8) / 10.0;
        // Gaps of one, of a run, and across the block boundaries.
        if (i % 11 == 3 || (i >= 2040 && i < 2060) || (i >= 4095 && i < 4100) || i == 6143)
            x2[t] = dNA;
    }
    MakeSeries("Y", y);
    MakeSeries("X1", x1);
    MakeSeries("X2", x2);
    for (int threads : {1, 4}) {
        StartThreadSettings(threads);
        ASSERT_EQ(Estimate("y c x1 x2(-1)"), 0) << FormatErrorMessage().optr();
        std::vector<double> b;
        for (int j = 0; j < 3; ++j)
            b.push_back(equation->Estimates()->Coefficient(j));
        auto* resid = dynamic_cast<series*>(page->ResidSeries());
        ASSERT_NE(resid, nullptr);
        const double* e = resid->Data();
        double ssr = 0, dw = 0;
        int included = 0, pairs = 0;
        for (int t = 0; t < n; ++t) {
            const bool in = t >= 1 && !ISNA(x2[static_cast<size_t>(t - 1)]);
            if (!in) {
                EXPECT_TRUE(ISNA(e[t])) << t;
                continue;
            }
            double expected = y[static_cast<size_t>(t)];
            expected -= b[0];
            expected -= b[1] * x1[static_cast<size_t>(t)];
            expected -= b[2] * x2[static_cast<size_t>(t - 1)];
            EXPECT_EQ(e[t], expected) << t;
            ++included;
            ssr += e[t] * e[t];
            if (t >= 2 && !ISNA(x2[static_cast<size_t>(t - 2)])) {
                dw += (e[t] - e[t - 1]) * (e[t] - e[t - 1]);
                ++pairs;
            }
        }
        StopThreadSettings();
        const SummaryStatList& stats = equation->Estimates()->Stats();
        EXPECT_EQ(stats.Get(16), included);
        EXPECT_NEAR(stats.Get(6), ssr, 1e-10 * ssr);
        EXPECT_NEAR(stats.Get(11), dw * included / ((1.0 + pairs) * ssr), 1e-10) << threads;
    }
}

// A fit of 10 observations on a constant and one regressor with the
// residual sum of squares and Durbin-Watson numerator given.
RegressionSummary TenObservationsTwoCoefficients(double ssr, double dwSum)
{
    RegressionSummary in{};
    in.n = 10;
    in.k = 2;
    in.dfCoefficients = 2;
    in.ssr = ssr;
    in.p = {10, 5, 2, 36};
    in.q = in.p;
    in.hasConstant = true;
    in.dwSum = dwSum;
    in.dwPairs = 9;
    in.fSsr = ssr;
    in.gaussianLikelihood = true;
    return in;
}

TEST(RegressionStatistics, PerfectFitHasNoFStatisticOrLikelihood)
{
    const RegressionSummary in = TenObservationsTwoCoefficients(0, 0);
    const StandardStatistics a = ComputeStandardStatistics(in);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(a[4], 0);
    for (int code : {5, 7, 8, 9, 10, 11, 12})
        EXPECT_TRUE(ISNA(a[static_cast<size_t>(code)])) << code;
}

TEST(RegressionStatistics, RobustFitsGetNoRSquaredNorF)
{
    RegressionSummary in = TenObservationsTwoCoefficients(4, 8);
    in.robust = true;
    const StandardStatistics a = ComputeStandardStatistics(in);
    for (int code : {0, 2, 10, 11, 12})
        EXPECT_TRUE(ISNA(a[static_cast<size_t>(code)])) << code;
    EXPECT_DOUBLE_EQ(a[4], 1.0 / std::sqrt(2.0));
}

} // namespace
