#include "SteinEquation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "NumericTestData.h"
#include "PackedSymFactor.h"

namespace {

class SteinEquationTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

// Q = B B' + I, positive definite.
PackedSym RandomCovariance(std::mt19937& rng, int n)
{
    const DblMatrix b = RandomMatrix(rng, n, n);
    PackedSym q(n);
    for (int j = 0; j < n; ++j)
        for (int i = j; i < n; ++i) {
            double sum = i == j ? 1.0 : 0.0;
            for (int k = 0; k < n; ++k)
                sum += b(i, k) * b(j, k);
            q(i, j) = sum;
        }
    return q;
}

// max |X - A X A' - Q|.
double SteinResidual(const PackedSym& x, const DblMatrix& a, const PackedSym& q)
{
    const int n = a.Rows();
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double axa = 0.0;
            for (int k = 0; k < n; ++k)
                for (int l = 0; l < n; ++l)
                    axa += a(i, k) * x(k, l) * a(j, l);
            worst = std::fmax(worst, std::fabs(x(i, j) - axa - q(i, j)));
        }
    return worst;
}

TEST_F(SteinEquationTest, StationaryCovarianceSolvesSteinWithComplexPairs)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (const int n : {1, 2, 5, 8}) {
        // A random matrix scaled to spectral radius below 1 has complex pairs.
        DblMatrix a = RandomMatrix(rng, n, n);
        DblVector wr, wi;
        PackedSym x;
        double norm = 0.0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                norm += std::fabs(a(i, j));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                a(i, j) *= 0.9 / norm * n;
        const PackedSym q = RandomCovariance(rng, n);
        ASSERT_TRUE(StationaryCovariance(x, a, q, wr, wi)) << n;
        EXPECT_LT(SteinResidual(x, a, q), 1e-10 * (1 + q(0, 0))) << n;
    }
}

TEST_F(SteinEquationTest, SmallVarOneAgainstClosedForm)
{
    // VAR(1) with A = [[0.5, 0.2], [0.1, 0.3]] and Q = I: vec(X) solves
    // (I - A (x) A) vec(X) = vec(Q), worked out by hand for the 2 x 2 case.
    DblMatrix a(2, 2);
    a(0, 0) = 0.5, a(0, 1) = 0.2, a(1, 0) = 0.1, a(1, 1) = 0.3;
    PackedSym q = PackedSym::Identity(2), x;
    DblVector wr, wi;
    ASSERT_TRUE(StationaryCovariance(x, a, q, wr, wi));
    // Solve the 3 x 3 system in (x11, x21, x22) directly.
    const double m[3][3] = {{1 - 0.25, -2 * 0.5 * 0.2, -0.04},
                            {-0.5 * 0.1, 1 - (0.5 * 0.3 + 0.2 * 0.1), -0.2 * 0.3},
                            {-0.01, -2 * 0.1 * 0.3, 1 - 0.09}};
    const double rhs[3] = {1, 0, 1};
    // Cramer's rule.
    auto det = [](const double k[3][3]) {
        return k[0][0] * (k[1][1] * k[2][2] - k[1][2] * k[2][1]) - k[0][1] * (k[1][0] * k[2][2] - k[1][2] * k[2][0]) +
               k[0][2] * (k[1][0] * k[2][1] - k[1][1] * k[2][0]);
    };
    double solution[3];
    for (int c = 0; c < 3; ++c) {
        double k[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                k[i][j] = j == c ? rhs[i] : m[i][j];
        solution[c] = det(k) / det(m);
    }
    EXPECT_NEAR(x(0, 0), solution[0], 1e-13);
    EXPECT_NEAR(x(1, 0), solution[1], 1e-13);
    EXPECT_NEAR(x(1, 1), solution[2], 1e-13);
}

TEST_F(SteinEquationTest, DiagonalTriangularAndZeroTransition)
{
    DblMatrix t(3, 3);
    const double d[3] = {0.5, -0.8, 0.2};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            t(i, j) = i == j ? d[i] : 0.0;
    PackedSym c = RandomCovariance(rng, 3);
    const PackedSym original = c.Clone();
    SolveSteinTriangular(c, t);
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i)
            EXPECT_NEAR(c(i, j), original(i, j) / (1 - d[i] * d[j]), 1e-13);

    DblMatrix zero(3, 3);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            zero(i, j) = 0.0;
    PackedSym x;
    DblVector wr, wi;
    ASSERT_TRUE(StationaryCovariance(x, zero, original, wr, wi));
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i)
            EXPECT_NEAR(x(i, j), original(i, j), 1e-13);
}

TEST_F(SteinEquationTest, ExplosiveOrUnitRootGivesNa)
{
    for (const double root : {1.5, 1.0}) {
        DblMatrix a(2, 2);
        a(0, 0) = root, a(0, 1) = 0.3, a(1, 0) = 0.0, a(1, 1) = 0.2;
        PackedSym x;
        DblVector wr, wi;
        EXPECT_FALSE(StationaryCovariance(x, a, PackedSym::Identity(2), wr, wi)) << root;
        EXPECT_TRUE(ISNA(x(1, 0))) << root;
    }
}

TEST_F(SteinEquationTest, VarLongRunCovarianceSkipsDeterministicRows)
{
    // Constant and trend rows, then one lag block holding A'.
    DblMatrix coefficients(4, 2);
    const double aT[2][2] = {{0.5, 0.1}, {0.2, 0.3}}; // A' by rows
    for (int j = 0; j < 2; ++j) {
        coefficients(0, j) = 7.0;
        coefficients(1, j) = -3.0;
        for (int i = 0; i < 2; ++i)
            coefficients(2 + i, j) = aT[i][j];
    }
    PackedSym sigma = RandomCovariance(rng, 2), out;
    ASSERT_EQ(VarLongRunCovariance(out, sigma, coefficients, kVarConstant | kVarTrend), 0);
    // (I - A)^-1 Sigma (I - A)^-T with A = [[0.5, 0.2], [0.1, 0.3]].
    const double m00 = 0.5, m01 = -0.2, m10 = -0.1, m11 = 0.7, det = m00 * m11 - m01 * m10;
    const double inv[2][2] = {{m11 / det, -m01 / det}, {-m10 / det, m00 / det}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j <= i; ++j) {
            double expected = 0.0;
            for (int k = 0; k < 2; ++k)
                for (int l = 0; l < 2; ++l)
                    expected += inv[i][k] * sigma(k, l) * inv[j][l];
            EXPECT_NEAR(out(i, j), expected, 1e-12);
        }
    DblMatrix unit(2, 2);
    unit(0, 0) = 1, unit(1, 0) = 0, unit(0, 1) = 0, unit(1, 1) = 0.5;
    EXPECT_NE(VarLongRunCovariance(out, sigma, unit, 0), 0);
    EXPECT_TRUE(ISNA(out(0, 0)));
}

TEST_F(SteinEquationTest, MultivariateStatisticsWithoutTestedRegressorsAreNeutral)
{
    // One conditioning regressor, no tested ones, two dependent variables:
    // E + H = E, so every eigenvalue is 1.
    PackedSym s = RandomCovariance(rng, 3);
    double wilks, pillai, hotelling, roy, smallest;
    MultivariateTestStatistics(wilks, pillai, hotelling, roy, smallest, s, 2, 1);
    EXPECT_NEAR(wilks, 1.0, 1e-12);
    EXPECT_NEAR(pillai, 0.0, 1e-12);
    EXPECT_NEAR(hotelling, 0.0, 1e-12);
    EXPECT_NEAR(roy, 0.0, 1e-12);
    EXPECT_NEAR(smallest, 0.0, 1e-12);

    // One tested regressor that explains the single dependent variable
    // partly: wilks = 1 - R^2.
    PackedSym t(2);
    t(0, 0) = 4.0, t(1, 0) = 2.0, t(1, 1) = 5.0; // x'x, x'y, y'y
    MultivariateTestStatistics(wilks, pillai, hotelling, roy, smallest, t, 1, 0);
    EXPECT_NEAR(wilks, 1.0 - 4.0 / 20.0, 1e-12);
    EXPECT_NEAR(pillai, 4.0 / 20.0, 1e-12);
}

} // namespace
