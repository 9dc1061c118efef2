#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "DistributionMembers.h"
#include "ErrorState.h"

namespace {

struct ErrorGuard {
    ErrorGuard() { ClearError(); }
    ~ErrorGuard() { ClearError(); }
};

TEST(DistributionMembers, AllNaParametersAreEstimatedAndInvalid)
{
    ErrorGuard guard;
    std::unique_ptr<basic_dist> members[] = {
        std::make_unique<normal_dist>(dNA, dNA, 1),     std::make_unique<gamma_dist>(dNA, dNA, dNA, 1),
        std::make_unique<chisq_dist>(dNA, 1),           std::make_unique<pareto_dist>(dNA, dNA, 1),
        std::make_unique<uniform_dist>(dNA, dNA, 1),    std::make_unique<extreme_max_dist>(dNA, dNA, 1),
        std::make_unique<shiftedt_dist>(dNA, dNA, dNA, 1),
    };
    for (auto& d : members) {
        SCOPED_TRACE(d->name());
        EXPECT_EQ(d->valid, 0);
        EXPECT_TRUE(d->has_estimated());
        EXPECT_EQ(d->num_estimated(), d->num_params());
        EXPECT_STREQ(d->param_name(5, true), "<bad param>");
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST(DistributionMembers, NamesMarksAndTexts)
{
    ErrorGuard guard;
    normal_dist fixed(1.5, 2, 1);
    EXPECT_STREQ(fixed.param_name(0, true), "mu*");
    EXPECT_STREQ(fixed.param_name(1, false), "sigma");
    EXPECT_STREQ(fixed.param_name(2, false), "<bad param>");
    normal_dist locEst(dNA, 2, 1);
    EXPECT_STREQ(locEst.param_name(0, true), "mu");
    const vstring text = locEst.param_text();
    EXPECT_EQ(std::string(text).find('*'), std::string(text).rfind('*')) << text;
    EXPECT_NE(std::string(text).find("*,"), std::string::npos) << text;
}

TEST(DistributionMembers, MomentsAndFunctions)
{
    ErrorGuard guard;
    extreme_max_dist emax(1, 2, 1);
    EXPECT_NEAR(emax.cdf(1), std::exp(-1.0), 1e-15);
    extreme_min_dist emin(1, 2, 1);
    EXPECT_NEAR(emin.cdf(1), 1 - std::exp(-1.0), 1e-15);
    exponential_dist e(1, 2, 1);
    EXPECT_NEAR(e.median(), 1 + 2 * std::numbers::ln2, 1e-15);
    pareto_dist p(2, 3, 1);
    EXPECT_NEAR(p.mean(), 3, 1e-14);
    EXPECT_NEAR(p.variance(), 3, 1e-14);
    EXPECT_FALSE(std::isfinite(pareto_dist(2, 1, 1).mean()));
    EXPECT_FALSE(std::isfinite(pareto_dist(2, 2, 1).variance()));
    gamma_dist g(0, 2, 3, 1);
    EXPECT_NEAR(g.mean(), 6, 1e-14);
    EXPECT_NEAR(g.variance(), 12, 1e-14);
    weibull_dist w(0, 2, 1, 1);
    EXPECT_NEAR(w.variance(), 4, 1e-12);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST(DistributionMembers, ValidityTexts)
{
    ErrorGuard guard;
    normal_dist badScale(0, -1, 1);
    EXPECT_EQ(badScale.params_valid(), 0);
    EXPECT_STREQ(badScale.bad_param_text(), "()");
    uniform_dist same(1, 1, 1);
    EXPECT_EQ(same.params_valid(), 0);
    EXPECT_STREQ(same.bad_param_text(), "(a = 1)");
    EXPECT_EQ(ErrorCode(), 0);
    normal_dist naLoc(dNA, 1, 1);
    EXPECT_FALSE(naLoc.check_valid());
    EXPECT_EQ(ErrorCode(), kErrInvalidParam);
    EXPECT_STREQ(CurrentError().suffix, "Normal Distribution: (mu = NA)");
}

} // namespace
