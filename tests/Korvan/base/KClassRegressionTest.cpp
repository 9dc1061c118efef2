#include "KClassRegression.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "NumericTestData.h"

namespace {

// A simulated instrumental-variables data set: y = 1 + 0.5 x + 2 w + u
// with w endogenous (correlated with u) and instrumented by z1, z2.
struct IvData {
    static constexpr int kObs = 200;
    Dense x1;  // kObs x 2: constant, x
    Dense z;   // kObs x 2
    Dense y;   // kObs x 1
    Dense w;   // kObs x 1
};

IvData Simulate(std::mt19937& rng)
{
    std::normal_distribution<double> normal;
    IvData d;
    for (int t = 0; t < IvData::kObs; ++t) {
        const double x = normal(rng), z1 = normal(rng), z2 = normal(rng), v = normal(rng);
        const double u = 0.6 * v + 0.8 * normal(rng);
        const double w = 0.7 * z1 - 0.4 * z2 + 0.3 * x + v;
        d.x1.insert(d.x1.end(), {1.0, x});
        d.z.insert(d.z.end(), {z1, z2});
        d.w.push_back(w);
        d.y.push_back(1.0 + 0.5 * x + 2.0 * w + u);
    }
    return d;
}

// Row-major columns side by side.
Dense Join(const std::vector<std::pair<const Dense*, int>>& parts, int rows)
{
    Dense out;
    for (int t = 0; t < rows; ++t)
        for (const auto& p : parts)
            for (int j = 0; j < p.second; ++j)
                out.push_back((*p.first)[static_cast<size_t>(t) * p.second + j]);
    return out;
}

// Least squares of y on x by dense normal equations.
Dense NormalEquations(const Dense& x, const Dense& y, int rows, int cols)
{
    const Dense xt = Transpose(x, rows, cols);
    return NaiveSolve(Multiply(xt, x, cols, rows, cols), Multiply(xt, y, cols, rows, 1), cols, 1);
}

class KClassRegressionTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
    const int n = IvData::kObs;

    // S of (X1, Z, y, w): c = 2, m = 2.
    PackedSym Moments(const IvData& d) const
    {
        const Dense all = Join({{&d.x1, 2}, {&d.z, 2}, {&d.y, 1}, {&d.w, 1}}, n);
        return ToPacked(Multiply(Transpose(all, n, 6), all, 6, n, 6), 6);
    }

    Dense KClass(const IvData& d, double& k, int& status) const
    {
        PackedSym s = Moments(d);
        DblVector b;
        status = KClassFromMoments(b, s, 2, 2, k);
        return FromVector(b);
    }
};

TEST_F(KClassRegressionTest, ZeroIsLeastSquaresAndOneIsTwoStage)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const IvData d = Simulate(rng);
    const Dense regressors = Join({{&d.x1, 2}, {&d.w, 1}}, n);
    const Dense ols = NormalEquations(regressors, d.y, n, 3);

    // Two-stage: w replaced by its fit on every instrument.
    const Dense instruments = Join({{&d.x1, 2}, {&d.z, 2}}, n);
    const Dense firstStage = NormalEquations(instruments, d.w, n, 4);
    const Dense fitted = Multiply(instruments, firstStage, n, 4, 1);
    const Dense stageTwo = Join({{&d.x1, 2}, {&fitted, 1}}, n);
    const Dense tsls = NormalEquations(stageTwo, d.y, n, 3);

    int status = -2;
    double k = 0.0;
    EXPECT_LT(RelDiff(KClass(d, k, status), ols), 1e-10);
    EXPECT_EQ(status, 0);
    k = 1.0;
    EXPECT_LT(RelDiff(KClass(d, k, status), tsls), 1e-10);
    EXPECT_EQ(status, 0);
    // The endogenous coefficient is biased by least squares, not by 2SLS.
    EXPECT_GT(std::fabs(ols[2] - 2.0), std::fabs(tsls[2] - 2.0));
}

TEST_F(KClassRegressionTest, LimitedInformationValueIsWrittenBackAndUsed)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const IvData d = Simulate(rng);
    int status = -2;
    double k = kNaValue;
    const Dense liml = KClass(d, k, status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(ISNA(k));
    // Over-identified: the smallest eigenvalue of W0^-1 W1 is at least 1.
    EXPECT_GE(k, 1.0);
    // Just off the eigenvalue the general weights give the same answer.
    double near = k * (1.0 + 1e-12);
    EXPECT_LT(RelDiff(KClass(d, near, status), liml), 1e-6);
    EXPECT_EQ(status, 0);
}

TEST_F(KClassRegressionTest, UnidentifiedOrBadShapeGivesNA)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    IvData d = Simulate(rng);
    // The endogenous regressor lies in the instruments' span: W0 is
    // singular in its w column.
    for (int t = 0; t < n; ++t)
        d.w[t] = d.z[2 * t] - d.x1[2 * t + 1];
    double k = 1.0;
    int status = 0;
    const Dense b = KClass(d, k, status);
    EXPECT_EQ(status, 2);
    for (double v : b)
        EXPECT_TRUE(ISNA(v));

    PackedSym s = Moments(d);
    DblVector out;
    EXPECT_EQ(KClassFromMoments(out, s, 5, 2, k), -1);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

} // namespace
