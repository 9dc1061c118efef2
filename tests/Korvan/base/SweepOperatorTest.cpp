#include "SweepOperator.h"

#include <gtest/gtest.h>

#include "InPlaceReference.h"
#include "NumericTestData.h"

namespace {

class SweepOperatorTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

TEST_F(SweepOperatorTest, SweepingTwiceRestoresTheMatrixAndItsCompanions)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 6;
    const Dense a = RandomSpd(rng, n);
    const Dense y0 = RandomDense(rng, n, 1);
    for (int k : {0, 3, 5}) {
        PackedSym s = ToPacked(a, n);
        DblVector y = ToVector(y0);
        double ssr = 100.0;
        DblVector work(n);
        ASSERT_TRUE(Sweep(s, k, work, false, &y, &ssr));
        EXPECT_DOUBLE_EQ(s(k, k), -1.0 / Elem(a, n, k, k));
        ASSERT_TRUE(Sweep(s, k, work, true, &y, &ssr));
        EXPECT_LT(RelDiff(FromPacked(s), a), 1e-14) << k;
        EXPECT_LT(RelDiff(FromVector(y), y0), 1e-14) << k;
        EXPECT_NEAR(ssr, 100.0, 1e-12) << k;
    }
}

TEST_F(SweepOperatorTest, SweepingEveryPivotSolvesTheRegression)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int obs = 40, k = 4;
    const Dense x = RandomDense(rng, obs, k);
    const Dense yv = RandomDense(rng, obs, 1);
    const Dense xtx = Multiply(Transpose(x, obs, k), x, k, obs, k);
    const Dense xty = Multiply(Transpose(x, obs, k), yv, k, obs, 1);
    double yty = 0.0;
    for (double v : yv)
        yty += v * v;
    PackedSym s = ToPacked(xtx, k);
    DblVector y = ToVector(xty);
    double ssr = yty;
    EXPECT_EQ(SweepRange(s, IndexRange{0, k - 1, 1}, false, &y, &ssr), 0);
    const Dense b = NaiveSolve(xtx, xty, k, 1);
    EXPECT_LT(RelDiff(FromVector(y), b), 1e-12);
    const Dense fitted = Multiply(x, b, obs, k, 1);
    double expectedSsr = 0.0;
    for (int i = 0; i < obs; ++i)
        expectedSsr += (yv[i] - fitted[i]) * (yv[i] - fitted[i]);
    EXPECT_NEAR(ssr, expectedSsr, 1e-12 * yty);
    // The swept matrix is -(X'X)^-1.
    Dense product = Multiply(FromPacked(s), xtx, k, k, k);
    for (double& v : product)
        v = -v;
    EXPECT_LT(RelDiff(product, Identity(k)), 1e-12);
}

TEST_F(SweepOperatorTest, ZeroPivotsStopOrAreDropped)
{
    // After sweeping 0, S(1, 1) = 1 - 1*1/1 = 0.
    const Dense a = {1, 1, 0, 1, 1, 0, 0, 0, 2};
    PackedSym s = ToPacked(a, 3);
    EXPECT_EQ(SweepRange(s, IndexRange{0, 2, 1}, false, nullptr, nullptr), 2);
    EXPECT_EQ(s(1, 1), 0.0);
    EXPECT_EQ(s(2, 2), 2.0); // not reached

    // A failed sweep leaves the matrix whole.
    PackedSym zero = ToPacked(Dense{0, 3, 3, 1}, 2);
    DblVector work(2);
    EXPECT_FALSE(Sweep(zero, 0, work, false, nullptr, nullptr));
    EXPECT_EQ(FromPacked(zero), (Dense{0, 3, 3, 1}));

    PackedSym stop = ToPacked(a, 3);
    EXPECT_EQ(SweepRangeTol(stop, IndexRange{0, 2, 1}, false, 1e-8), 2);
    PackedSym dropped = ToPacked(a, 3);
    EXPECT_EQ(SweepRangeTol(dropped, IndexRange{0, 2, 1}, true, 1e-8), 1);
    EXPECT_EQ(dropped(1, 0), 0.0);
    EXPECT_EQ(dropped(1, 1), 0.0);
    EXPECT_DOUBLE_EQ(dropped(2, 2), -0.5);
}

TEST_F(SweepOperatorTest, PreviewMatchesASweep)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 5;
    const Dense a = RandomSpd(rng, n);
    DblVector diagonal(n), column0(n), work(n);
    ASSERT_TRUE(SweepPreview(diagonal, column0, ToPacked(a, n), 2));
    PackedSym s = ToPacked(a, n);
    ASSERT_TRUE(Sweep(s, 2, work, false, nullptr, nullptr));
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(diagonal[i], s(i, i), 1e-14);
        EXPECT_NEAR(column0[i], s(i, 0), 1e-14);
    }
}

TEST_F(SweepOperatorTest, LeadingColumnsAgainstASweptTrailingBlock)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    // Sweeping the trailing block and then updating every leading column
    // leaves the Schur complement in the leading block and -T^-1 u_j in
    // place of u_j, exactly as sweeping the trailing pivots does.
    const int n = 6, a = 2, lead = n - a;
    const Dense m = RandomSpd(rng, n);
    PackedSym reference = ToPacked(m, n);
    EXPECT_EQ(SweepRange(reference, IndexRange{lead, n - 1, 1}, false, nullptr, nullptr), 0);
    PackedSym s = ToPacked(m, n);
    PackedSym trailing = ToPacked(Dense{Elem(m, n, 4, 4), Elem(m, n, 4, 5), Elem(m, n, 5, 4), Elem(m, n, 5, 5)}, 2);
    EXPECT_EQ(SweepRange(trailing, IndexRange{0, 1, 1}, false, nullptr, nullptr), 0);
    for (int j = 0; j < a; ++j)
        for (int i = j; i < a; ++i)
            s(lead + i, lead + j) = trailing(i, j);
    SweepLeadingColumns(s, lead, a);
    for (int j = 0; j < lead; ++j)
        for (int i = j; i < n; ++i)
            EXPECT_NEAR(s(i, j), reference(i, j), 1e-12) << i << "," << j;
}

TEST_F(SweepOperatorTest, GaussJordanStepsInvertAMatrix)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int n = 5;
    for (int rows : {n, 25}) {
        Dense a = RandomDense(rng, rows, rows);
        for (int i = 0; i < rows; ++i)
            Elem(a, rows, i, i) += rows;
        DblMatrix m = FromDense(a, rows, rows);
        for (int k = 0; k < rows; ++k)
            ASSERT_TRUE(PivotStep(m, k, k, false, nullptr, nullptr, nullptr));
        const Dense inverse = NaiveSolve(a, Identity(rows), rows, rows);
        EXPECT_LT(RelDiff(ToDense(m), inverse), 1e-12) << rows;
    }
    DblMatrix singular = FromDense(Dense{0, 1, 1, 0}, 2, 2);
    EXPECT_FALSE(PivotStep(singular, 0, 0, false, nullptr, nullptr, nullptr));
}

TEST_F(SweepOperatorTest, GaussJordanCompanionsGiveTheRegression)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    const int k = 3;
    const Dense a = RandomSpd(rng, k);
    const Dense c = RandomDense(rng, k, 1);
    DblMatrix m = FromDense(a, k, k);
    DblVector row = ToVector(c), column = ToVector(c);
    double ssr = 10.0;
    for (int p = 0; p < k; ++p)
        ASSERT_TRUE(PivotStep(m, p, p, false, &row, &column, &ssr));
    const Dense b = NaiveSolve(a, c, k, 1);
    double quad = 0.0;
    for (int i = 0; i < k; ++i)
        quad += c[i] * b[i];
    EXPECT_NEAR(ssr, 10.0 - quad, 1e-12);
    EXPECT_LT(RelDiff(FromVector(row), b), 1e-12);
}

TEST_F(SweepOperatorTest, CheckedStepsEnterRefuseAndRemove)
{
    // Columns x0, x1 and x2 = x0 + 1e-4 (nearly collinear with x0).
    const int obs = 30, k = 3;
    Dense x(static_cast<size_t>(obs) * k);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int t = 0; t < obs; ++t) {
        Elem(x, k, t, 0) = u(rng);
        Elem(x, k, t, 1) = u(rng);
        Elem(x, k, t, 2) = Elem(x, k, t, 0) + 1e-4 * u(rng);
    }
    const Dense xtx = Multiply(Transpose(x, obs, k), x, k, obs, k);
    const DblVector tolerances = FromValues({xtx[0], xtx[4], xtx[8]});
    PackedSym s = ToPacked(xtx, k);
    const Dense start = FromPacked(s);

    EXPECT_TRUE(SweepChecked(s, 0, nullptr, tolerances, 1e-6, false, nullptr, false));
    EXPECT_FALSE(SweepChecked(s, 0, nullptr, tolerances, 1e-6, false, nullptr, false)); // already in
    EXPECT_TRUE(SweepChecked(s, 1, nullptr, tolerances, 1e-6, false, nullptr, false));
    // x2 adds almost nothing beyond x0: refused, matrix unchanged ...
    const Dense twoIn = FromPacked(s);
    EXPECT_FALSE(SweepChecked(s, 2, nullptr, tolerances, 1e-6, false, nullptr, false));
    EXPECT_EQ(FromPacked(s), twoIn);
    // ... or with its row and column zeroed.
    PackedSym zeroed = s.Clone();
    EXPECT_FALSE(SweepChecked(zeroed, 2, nullptr, tolerances, 1e-6, false, nullptr, true));
    for (int i = 0; i < k; ++i)
        EXPECT_EQ(zeroed(i, 2), 0.0);
    EXPECT_EQ(ErrorCode(), 0);

    // Removing both brings the start back; removing one not in is error 1348.
    EXPECT_TRUE(SweepChecked(s, 1, nullptr, tolerances, 1e-6, true, nullptr, false));
    EXPECT_TRUE(SweepChecked(s, 0, nullptr, tolerances, 1e-6, true, nullptr, false));
    EXPECT_LT(RelDiff(FromPacked(s), start), 1e-12);
    EXPECT_FALSE(SweepChecked(s, 2, nullptr, tolerances, 1e-6, true, nullptr, false));
    EXPECT_EQ(ErrorCode(), kErrSweepNotInModel);
    // With the error pending nothing happens.
    EXPECT_FALSE(SweepChecked(s, 0, nullptr, tolerances, 1e-6, false, nullptr, false));
    EXPECT_LT(RelDiff(FromPacked(s), start), 1e-12);
}

} // namespace
