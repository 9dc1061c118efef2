#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "DistributionMembers.h"
#include "ErrorState.h"
#include "StatsSample.h"
#include "LikelihoodMaximizer.h"

namespace {

using Sample = StatsSample;

const std::vector<double> kPositive = {0.82, 1.95, 0.41, 3.10, 1.27, 0.66, 2.48, 1.03, 0.29, 1.71, 4.05, 0.93};

class FitTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(FitTest, NormalClosedForm)
{
    Sample s({1, 2, 3, 4});
    normal_dist both(dNA, dNA, 1);
    estimate(both, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(both.location, 2.5);
    EXPECT_DOUBLE_EQ(both.scale, std::sqrt(5.0 / 3));
    EXPECT_STREQ(both.notes[0], "Method: Maximum Likelihood - d.f. corrected (Exact Solution)");
    EXPECT_EQ(both.fitted, 1);
    EXPECT_EQ(both.valid, 1);
    EXPECT_DOUBLE_EQ(both.std_error(0), std::sqrt(5.0 / 3 / 4));

    normal_dist scaleOnly(0, dNA, 1);
    estimate(scaleOnly, s.Data(), s.List());
    EXPECT_DOUBLE_EQ(scaleOnly.scale, std::sqrt(7.5));
    EXPECT_STREQ(scaleOnly.notes[0], "Method: Maximum Likelihood (Exact Solution)");
    EXPECT_EQ(scaleOnly.std_error(0), 0.0);
    EXPECT_TRUE(std::isnan(scaleOnly.std_error(2)));
}

TEST_F(FitTest, ExponentialParetoUniformClosedForms)
{
    Sample s({1, 2, 3});
    exponential_dist e(dNA, dNA, 1);
    estimate(e, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(e.location, 1);
    EXPECT_DOUBLE_EQ(e.scale, 1);
    EXPECT_DOUBLE_EQ(e.param_cov(0, 0), 1.0 / 9);

    // k estimated: the smallest value contributes ln 1 = 0; a = n / sum ln(x/k).
    Sample p({2, 3, 5, 8, 4});
    pareto_dist par(dNA, dNA, 1);
    estimate(par, p.Data(), p.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(par.k, 2);
    EXPECT_NEAR(par.a, 5 / (std::log(1.5) + std::log(2.5) + std::log(4.0) + std::log(2.0)), 1e-14);

    Sample u({0.5, 2.5, 1.0, 4.5});
    uniform_dist uni(dNA, dNA, 1);
    estimate(uni, u.Data(), u.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(uni.a, 0.5);
    EXPECT_EQ(uni.b, 4.5);
    const double v = 16.0 / (25.0 * 6.0);
    EXPECT_DOUBLE_EQ(uni.param_cov(0, 1), v);
    EXPECT_DOUBLE_EQ(uni.param_cov(1, 1), 4 * v);
}

// Iterative fits against R's optim (tests/data/edf/reference.R).
TEST_F(FitTest, IterativeFitsMatchReference)
{
    const struct {
        std::function<basic_dist*()> make;
        int first, second;
        double firstValue, secondValue;
    } cases[] = {
        {[] { return new gamma_dist(0, dNA, dNA, 1); }, 1, 2, 0.775532732214062, 2.009371453458140},
        {[] { return new weibull_dist(0, dNA, dNA, 1); }, 1, 2, 1.73192540581741, 1.47702007672164},
        {[] { return new logistic_dist(dNA, dNA, 1); }, 0, 1, 1.41877740180935, 0.625748137490884},
        {[] { return new extreme_max_dist(dNA, dNA, 1); }, 0, 1, 1.06344517234646, 0.790897731844833},
        {[] { return new chisq_dist(dNA, 1); }, 0, -1, 2.07323640829769, 0},
    };
    for (const auto& c : cases) {
        Sample s(kPositive);
        std::unique_ptr<basic_dist> d(c.make());
        SCOPED_TRACE(d->name());
        estimate(*d, s.Data(), s.List());
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(d->fit_status, kFitConverged) << d->notes[1];
        EXPECT_NEAR(d->param_value(c.first), c.firstValue, 2e-6 * c.firstValue);
        if (c.second >= 0) {
            EXPECT_NEAR(d->param_value(c.second), c.secondValue, 2e-6 * c.secondValue);
        }
        EXPECT_GT(d->std_error(c.first), 0.0);
        EXPECT_STREQ(d->notes[0], "Method: Maximum Likelihood (Marquardt)");
        EXPECT_STREQ(d->notes[d->note_count - 1], "Covariance matrix computed using second derivatives");
    }
}

TEST_F(FitTest, ShiftedTFitIncreasesLikelihoodFromItsStart)
{
    Sample s({-2.1, 0.3, 0.8, -0.4, 1.9, 0.1, -0.2, 5.5, 0.6, -0.9, 0.2, -3.8, 0.4, 1.1, -0.6});
    shiftedt_dist t(dNA, dNA, dNA, 1);
    estimate(t, s.Data(), s.List());
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(t.fit_status, kFitConverged) << t.notes[1];
    // At the optimum every score sums to about zero.
    for (int j = 0; j < 3; ++j) {
        double g = 0;
        for (double x : s.values)
            g += t.score(j, x);
        EXPECT_NEAR(g, 0.0, 1e-5) << j;
    }
}

// Scores and information terms against numerical derivatives of ln pdf.
TEST_F(FitTest, ScoresAndInformationMatchNumericalDerivatives)
{
    struct Case {
        std::function<basic_dist*()> make;
        std::vector<double> params;
        double x;
    };
    const Case cases[] = {
        {[] { return new gamma_dist(0, dNA, dNA, 1); }, {0, 1.3, 2.2}, 1.7},
        {[] { return new weibull_dist(0, dNA, dNA, 1); }, {0, 1.3, 1.8}, 0.9},
        {[] { return new logistic_dist(dNA, dNA, 1); }, {0.4, 1.5}, 1.2},
        {[] { return new extreme_max_dist(dNA, dNA, 1); }, {0.4, 1.5}, 1.9},
        {[] { return new extreme_min_dist(dNA, dNA, 1); }, {0.4, 1.5}, -0.3},
        {[] { return new shiftedt_dist(dNA, dNA, dNA, 1); }, {0.2, 1.4, 5.0}, 1.6},
        {[] { return new chisq_dist(dNA, 1); }, {3.5}, 2.4},
    };
    for (const Case& c : cases) {
        std::unique_ptr<basic_dist> d(c.make());
        SCOPED_TRACE(d->name());
        std::vector<double> theta;
        for (size_t i = 0; i < c.params.size(); ++i)
            if (d->param_estimated(static_cast<int>(i)))
                theta.push_back(c.params[i]);
        const int k = static_cast<int>(theta.size());
        auto logf = [&](const std::vector<double>& t) {
            d->set_from_coefs(t.data());
            return std::log(d->pdf(c.x));
        };
        const double h = 1e-4;
        for (int a = 0; a < k; ++a) {
            std::vector<double> up = theta, down = theta;
            up[a] += h;
            down[a] -= h;
            const double numericScore = (logf(up) - logf(down)) / (2 * h);
            d->set_from_coefs(theta.data());
            EXPECT_NEAR(d->score(a, c.x), numericScore, 1e-6) << a;
            for (int b = 0; b < k; ++b) {
                std::vector<double> pp = theta, pm = theta, mp = theta, mm = theta;
                pp[a] += h, pp[b] += h;
                pm[a] += h, pm[b] -= h;
                mp[a] -= h, mp[b] += h;
                mm[a] -= h, mm[b] -= h;
                const double second = (logf(pp) - logf(pm) - logf(mp) + logf(mm)) / (4 * h * h);
                d->set_from_coefs(theta.data());
                EXPECT_NEAR(d->info_term(a, b, c.x), -second, 1e-5) << a << "," << b;
            }
        }
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(FitTest, DataAndPatternErrors)
{
    Sample zero({1.5, 0.0, 2.0, 3.1});
    chisq_dist chi(dNA, 1);
    estimate(chi, zero.Data(), zero.List());
    EXPECT_EQ(ErrorCode(), kErrNonPositiveLikelihood);
    EXPECT_STREQ(CurrentError().suffix, "2: data must be positive for Chi-Square distribution");
    EXPECT_EQ(chi.fitted, 0);
    ClearError();

    Sample equal({2, 2, 2, 2});
    weibull_dist w(0, dNA, dNA, 1);
    estimate(w, equal.Data(), equal.List());
    EXPECT_EQ(ErrorCode(), kErrInvalidParam);
    EXPECT_STREQ(CurrentError().prefix, "Weibull distribution. Unable to evaluate likelihood at starting values");
    ClearError();

    Sample s(kPositive);
    gamma_dist g(dNA, dNA, 2, 1);
    estimate(g, s.Data(), s.List());
    EXPECT_NE(ErrorCode(), 0);
    ClearError();

    Sample withNa({1.0, dNA, 2.0});
    normal_dist n(dNA, dNA, 1);
    estimate(n, withNa.Data(), withNa.List());
    EXPECT_EQ(ErrorCode(), kErrMissingData);
}

TEST_F(FitTest, MarkedObjectIsNotReestimated)
{
    normal_dist d(1, 2, 1);
    d.mark_scale_estimated();
    EXPECT_TRUE(d.has_estimated());
    EXPECT_EQ(d.fitted, 1);
    Sample s({5, 6, 9});
    estimate(d, s.Data(), s.List());
    EXPECT_EQ(d.scale, 2);
}

} // namespace
