#include "MomentRegressions.h"

#include <gtest/gtest.h>

#include <random>

#include "ArResidualFilters.h"
#include "GuardedInverse.h"
#include "NumericTestData.h"

namespace {

class MomentRegressionsTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

TEST_F(MomentRegressionsTest, AutoregMomentsOfSmallSeries)
{
    DblVector y(4);
    for (int i = 0; i < 4; ++i)
        y[i] = i + 1;
    PackedSym s(2);
    EXPECT_EQ(AutoregMoments(s, y, nullptr, nullptr, nullptr, false), 3);
    EXPECT_EQ(s(0, 0), 29.0);
    EXPECT_EQ(s(1, 0), 20.0);
    EXPECT_EQ(s(1, 1), 14.0);
    PackedSym c(3);
    EXPECT_EQ(AutoregMoments(c, y, nullptr, nullptr, nullptr, true), 3);
    EXPECT_EQ(c(0, 0), 29.0); // y_t stays first
    EXPECT_EQ(c(1, 0), 9.0);  // sum of y_t
    EXPECT_EQ(c(1, 1), 3.0);  // count
    EXPECT_EQ(c(2, 1), 6.0);  // sum of y_t-1
}

TEST_F(MomentRegressionsTest, VarLeastSquaresMatchesQrOnTheSameData)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 50, g = 2, p = 2;
    const DblMatrix x = RandomMatrix(rng, n, g);
    for (const int flags : {kVarConstant, kVarConstant | kVarTrend, 0}) {
        const int first = (flags & kVarLagZero) ? 0 : 1, span = p - 1 + first;
        const int rows = ((flags & kVarConstant) ? 1 : 0) + ((flags & kVarTrend) ? 1 : 0) + p * g;
        // The regressor matrix written out by hand.
        DblMatrix z(n - span, rows);
        for (int s = span; s < n; ++s) {
            int c = 0;
            if (flags & kVarConstant)
                z(s - span, c++) = 1.0;
            if (flags & kVarTrend)
                z(s - span, c++) = s;
            for (int l = 0; l < p; ++l)
                for (int j = 0; j < g; ++j)
                    z(s - span, c++) = x(s - l - first, j);
        }
        DblMatrix b(rows, g);
        PackedSym sigma;
        ASSERT_EQ(VarLeastSquares(b, &sigma, nullptr, GroupMatrix(x), nullptr, nullptr, nullptr, nullptr, nullptr,
                                  flags),
                  0)
            << flags;
        for (int e = 0; e < g; ++e) {
            DblVector y(n - span), coefficients;
            for (int s = span; s < n; ++s)
                y[s - span] = x(s, e);
            double ssr = 0.0;
            LeastSquaresByQR(coefficients, y, z, &ssr, nullptr, 1e-12);
            for (int i = 0; i < rows; ++i)
                EXPECT_NEAR(b(i, e), coefficients[i], 1e-9) << flags;
            EXPECT_NEAR(sigma(e, e), ssr / (n - span - rows), 1e-9);
        }
    }
}

TEST_F(MomentRegressionsTest, CollinearRegressorsReportTheDependentColumn)
{
    const int n = 20;
    DblMatrix x = RandomMatrix(rng, n, 2);
    for (int t = 0; t < n; ++t)
        x(t, 1) = 2.0 * x(t, 0);
    DblMatrix b(3, 2);
    // Rows: constant, lag 1 of column 0, lag 1 of column 1 (= 2 x the one before).
    EXPECT_EQ(VarLeastSquares(b, nullptr, nullptr, GroupMatrix(x), nullptr, nullptr, nullptr, nullptr, nullptr,
                              kVarConstant),
              3);
    EXPECT_TRUE(ISNA(b(0, 0)));
}

TEST_F(MomentRegressionsTest, ArFilterEdgeCases)
{
    DblVector x(6), out(6), phi(1);
    for (int i = 0; i < 6; ++i)
        x[i] = (i + 1) * (i + 1);
    phi[0] = 0.5;
    EXPECT_EQ(ArResidualFilter(out, nullptr, x, nullptr, phi, false, nullptr, nullptr, nullptr, -1.0, 1.0, -7.0), 5);
    EXPECT_EQ(out[0], -7.0);
    for (int t = 1; t < 6; ++t)
        EXPECT_DOUBLE_EQ(out[t], x[t] - 0.5 * x[t - 1]);

    // VAR forms over one column: presample, differences and a gappy sample.
    DblMatrix data(6, 1), e(6, 1);
    for (int i = 0; i < 6; ++i)
        data(i, 0) = x[i];
    DblMatrix b(1, 1);
    b(0, 0) = 0.5;
    GroupMatrix xg(data), eg(e);
    IntVector sample(3);
    sample[0] = 1, sample[1] = 2, sample[2] = 3;
    e(1, 0) = 0.0;
    EXPECT_EQ(VarResidualFilter(eg, nullptr, xg, nullptr, b, kVarPresample, nullptr, nullptr, &sample, -1, 1, -7), 3);
    EXPECT_DOUBLE_EQ(e(1, 0), x[1] - 0.5 * x[0]);
    EXPECT_EQ(VarResidualFilter(eg, nullptr, xg, nullptr, b, kVarDifferences, nullptr, nullptr, nullptr, -1, 1, -7), 4);
    EXPECT_EQ(e(0, 0), -7.0);
    EXPECT_EQ(e(1, 0), -7.0);
    EXPECT_DOUBLE_EQ(e(4, 0), x[4] - 0.5 * (x[3] - x[2]));
    IntVector gaps(4);
    gaps[0] = 0, gaps[1] = 1, gaps[2] = 3, gaps[3] = 4;
    EXPECT_EQ(VarResidualFilter(eg, nullptr, xg, nullptr, b, 0, nullptr, nullptr, &gaps, -1, 1, -7), 2);
    EXPECT_EQ(e(3, 0), -7.0);
    EXPECT_DOUBLE_EQ(e(4, 0), x[4] - 0.5 * x[3]);
}

TEST_F(MomentRegressionsTest, PrewhiteningThenRecolouringRestoresInput)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 40, g = 2;
    const DblMatrix x = RandomMatrix(rng, n, g);
    for (const int flags : {kVarConstant, kVarConstant | kVarOwnLags}) {
        DblMatrix b(1 + 2 * g, g), e(n, g);
        GroupMatrix eg(e);
        PackedSym sigma;
        ASSERT_EQ(Prewhiten(b, &sigma, nullptr, eg, nullptr, GroupMatrix(x), nullptr, flags, nullptr, nullptr, nullptr,
                            kNaValue),
                  0);
        // Recolour: x_t = e_t + c + B1' x_(t-1) + B2' x_(t-2) from the first two rows.
        DblMatrix back(n, g);
        for (int t = 0; t < 2; ++t)
            for (int i = 0; i < g; ++i) {
                EXPECT_TRUE(ISNA(e(t, i)));
                back(t, i) = x(t, i);
            }
        for (int t = 2; t < n; ++t)
            for (int i = 0; i < g; ++i) {
                double v = e(t, i) + b(0, i);
                for (int l = 1; l <= 2; ++l)
                    for (int j = 0; j < g; ++j)
                        v += b(1 + (l - 1) * g + j, i) * back(t - l, j);
                back(t, i) = v;
            }
        for (int t = 0; t < n; ++t)
            for (int i = 0; i < g; ++i)
                EXPECT_NEAR(back(t, i), x(t, i), 1e-9) << flags;
        if (flags & kVarOwnLags) {
            EXPECT_EQ(b(1 + 1, 0), 0.0); // lag 1 of column 1 in equation 0
        }
    }
    DblMatrix empty(0, g), e(n, g);
    GroupMatrix eg(e);
    EXPECT_EQ(Prewhiten(empty, nullptr, nullptr, eg, nullptr, GroupMatrix(x), nullptr, 0, nullptr, nullptr, nullptr, 0),
              0);
    EXPECT_EQ(e(7, 1), x(7, 1));
}

} // namespace
