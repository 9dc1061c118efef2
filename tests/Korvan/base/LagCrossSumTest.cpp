#include <gtest/gtest.h>

#include <cmath>

#include "DblMatrix.h"
#include "ErrorState.h"
#include "SteinEquation.h"

namespace {

DblMatrix Filled(int rows, int cols, double seed)
{
    DblMatrix m(rows, cols);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i)
            m(i, j) = std::sin(seed + 1.7 * i + 0.9 * j);
    return m;
}

// sum_i (a O_(p-1-i)' C_i + b C_i) by plain loops.
DblMatrix DenseCrossSum(const DblMatrix& other, const DblMatrix& coef, double a, double b)
{
    const int k = coef.Cols();
    const int p = coef.Rows() / k;
    DblMatrix out(k, k);
    for (int r = 0; r < k; ++r)
        for (int c = 0; c < k; ++c) {
            double s = 0;
            for (int i = 0; i < p; ++i) {
                for (int t = 0; t < k; ++t)
                    s += a * other((p - 1 - i) * k + t, r) * coef(i * k + t, c);
                s += b * coef(i * k + r, c);
            }
            out(r, c) = s;
        }
    return out;
}

class LagCrossSumTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(LagCrossSumTest, MatchesDenseSumForEachShape)
{
    struct Case {
        int k, p, q; // order, coefficient blocks, blocks of other
        double a, b;
    };
    const Case cases[] = {{2, 2, 2, 0.7, -1.3}, {3, 2, 4, 1.0, 0.0}, {2, 3, 3, -0.4, 2.0}, {1, 1, 1, 2.0, 1.0}};
    for (const Case& c : cases) {
        const DblMatrix coef = Filled(c.k * c.p, c.k, 0.3);
        const DblMatrix other = Filled(c.k * c.q, c.k, 1.1);
        DblMatrix out;
        LagCrossSum(out, other, coef, c.a, c.b);
        const DblMatrix expected = DenseCrossSum(other, coef, c.a, c.b);
        ASSERT_EQ(out.Rows(), c.k);
        for (int i = 0; i < c.k; ++i)
            for (int j = 0; j < c.k; ++j)
                EXPECT_NEAR(out(i, j), expected(i, j), 1e-13) << "k " << c.k << " p " << c.p << " at " << i << "," << j;
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(LagCrossSumTest, InverseAppliesTransposedLagSum)
{
    const double a = -0.5, b = 1.0;
    const DblMatrix coef = Filled(4, 2, 0.2);
    const DblMatrix other = Filled(4, 2, 2.5);
    DblMatrix out, work;
    ASSERT_TRUE(LagSumInverse(out, work, other, coef, a, b));
    // W = b I + a (C_0 + C_1); the result is W'^-1 times the cross sum.
    double w[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            w[i][j] = (i == j ? b : 0.0) + a * (coef(i, j) + coef(2 + i, j));
    const double det = w[0][0] * w[1][1] - w[0][1] * w[1][0];
    // Inverse of W' = (W^-1)'.
    const double inv[2][2] = {{w[1][1] / det, -w[1][0] / det}, {-w[0][1] / det, w[0][0] / det}};
    const DblMatrix cross = DenseCrossSum(other, coef, a, b);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const double expected = inv[i][0] * cross(0, j) + inv[i][1] * cross(1, j);
            EXPECT_NEAR(out(i, j), expected, 1e-12) << i << "," << j;
        }
}

TEST_F(LagCrossSumTest, SingularLagSumGivesInfinity)
{
    // C_0 + C_1 = I, so I - (C_0 + C_1) = 0.
    DblMatrix coef(4, 2);
    const double values[4][2] = {{0.25, 0.5}, {0.0, 0.75}, {0.75, -0.5}, {0.0, 0.25}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            coef(i, j) = values[i][j];
    DblMatrix out, work;
    EXPECT_FALSE(LagSumInverse(out, work, Filled(4, 2, 0.0), coef, -1.0, 1.0));
    ASSERT_EQ(out.Rows(), 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_TRUE(std::isinf(out(i, j)) && out(i, j) > 0);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(LagCrossSumTest, OtherWithTooFewBlocksIsRefused)
{
    DblMatrix out, work;
    LagCrossSum(out, Filled(2, 2, 0.0), Filled(4, 2, 0.0), 1.0, 0.0);
    EXPECT_EQ(ErrorCode(), kErrInternal);
    ClearError();
    EXPECT_FALSE(LagSumInverse(out, work, Filled(2, 2, 0.0), Filled(4, 2, 0.0), 1.0, 1.0));
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

} // namespace
