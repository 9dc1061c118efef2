#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BandSym.h"
#include "CholeskySolves.h"
#include "DenseReference.h"
#include "ErrorState.h"
#include "NumericTestData.h"
#include "PackedSymFactor.h"

namespace {

class PackedSymFactorTest : public NumericTest {};

// ||a x - b|| / (||a|| ||x||): a backward-stable solve keeps it near
// n x eps whatever the condition of a.
double RelativeResidual(const Dense& a, const Dense& x, const Dense& b, int n)
{
    const Dense ax = Multiply(a, x, n, n, 1);
    double r = 0.0;
    double xn = 0.0;
    for (int i = 0; i < n; ++i) {
        r = std::fmax(r, std::fabs(ax[i] - b[i]));
        xn = std::fmax(xn, std::fabs(x[i]));
    }
    return r / (NormInf(a, n, n) * xn);
}

Dense Ones(int n) { return Dense(n, 1.0); }

} // namespace

// ---- ill-conditioned matrices: Hilbert of order 8 to 12 ----

class HilbertTest : public PackedSymFactorTest, public ::testing::WithParamInterface<int> {};

TEST_P(HilbertTest, SolvesAndInversesHaveSmallResiduals)
{
    const int n = GetParam();
    const Dense h = Hilbert(n);
    const Dense b = Multiply(h, Ones(n), n, n, 1);
    const double bound = 10.0 * n * kEps;

    // Cholesky, its solve and its inverse; rcond against the exact inverse
    // of the Hilbert matrix (integer entries).
    PackedSym l = ToPacked(h, n);
    double rcond = 0.0;
    ASSERT_EQ(Cholesky(l, &rcond), 0);
    Dense exactInverse(static_cast<size_t>(n) * n);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            auto choose = [](int m, int k) {
                long double c = 1.0L;
                for (int t = 1; t <= k; ++t)
                    c = c * (m - k + t) / t;
                return c;
            };
            const long double c = choose(i + j - 2, i - 1);
            Elem(exactInverse, n, i - 1, j - 1) = static_cast<double>(
                ((i + j) % 2 ? -1.0L : 1.0L) * (i + j - 1) * choose(n + i - 1, n - j) * choose(n + j - 1, n - i) * c * c);
        }
    const double trueRcond = 1.0 / (NormInf(h, n, n) * NormInf(exactInverse, n, n));
    EXPECT_GT(rcond, trueRcond / 10.0);
    EXPECT_LT(rcond, trueRcond * 10.0);

    DblVector x = ToVector(b);
    SolveCholesky(x, l);
    EXPECT_LT(RelativeResidual(h, FromVector(x), b, n), bound);

    PackedSym inverse = l.Clone();
    ASSERT_EQ(InvertFromCholesky(inverse), 0);
    const Dense g = FromPacked(inverse);
    const Dense hg = Multiply(h, g, n, n, n);
    EXPECT_LT(MaxAbsDiff(hg, Identity(n)), bound * NormInf(h, n, n) * NormInf(g, n, n));

    // The tolerance form accepts every pivot up to order 12 (the smallest
    // pivot ratio, 1 / C(22, 11)^2, is 2e-12) and gives the same factor.
    PackedSym tol = ToPacked(h, n);
    ASSERT_EQ(CholeskyTol(tol, 0, false, CholeskyPivotTolerance, nullptr), 0);
    for (int j = 0; j < n; ++j)
        EXPECT_NEAR(tol(j, j), l(j, j), 1e-6 * l(j, j));

    // The indefinite factorisation and its solve and inverse.
    PackedSym f = ToPacked(h, n);
    IntVector pivots;
    ASSERT_EQ(IndefiniteFactor(f, pivots, nullptr), 0);
    DblVector y = ToVector(b);
    ASSERT_EQ(SolveIndefinite(y, f, pivots), 0);
    EXPECT_LT(RelativeResidual(h, FromVector(y), b, n), bound);
    ASSERT_EQ(InvertIndefinite(f, pivots), 0);
    const Dense gi = FromPacked(f);
    EXPECT_LT(MaxAbsDiff(Multiply(h, gi, n, n, n), Identity(n)), bound * NormInf(h, n, n) * NormInf(gi, n, n));

    // The pivoted factorisation reproduces P H P'.
    PackedSym p = ToPacked(h, n);
    IntVector interchanges;
    const int status = CholeskyPivoted(p, interchanges, nullptr);
    const int rank = status == 0 ? n : status - 1;
    ASSERT_GE(rank, 8);
    const IntVector perm = PivotPermutation(interchanges);
    const Dense lp = LowerFromPacked(p);
    const Dense llt = Multiply(lp, Transpose(lp, n, n), n, n, n);
    for (int i = 0; i < rank; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_NEAR(Elem(llt, n, i, j), Elem(h, n, perm[i], perm[j]), bound) << i << "," << j;
    EXPECT_EQ(ErrorCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Orders, HilbertTest, ::testing::Range(8, 13));

// ---- refusals and the pivot rule ----

TEST_F(PackedSymFactorTest, CholeskyRefusesWhatIsNotPositiveDefinite)
{
    struct Case {
        const char* what;
        int n;
        std::vector<double> packed; // lower triangle by columns
        int status;
    };
    const double na = kNaValue;
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"1 x 1", 1, {4}, 0},
        {"indefinite", 2, {1, 2, 1}, 2},
        {"singular", 2, {1, 1, 1}, 2},
        {"negative first", 2, {-1, 0, 1}, 1},
        {"NA diagonal", 2, {na, 0, 1}, 1},
        {"NA off the diagonal", 3, {4, na, 0, 4, 0, 4}, 2},
        {"infinite off the diagonal", 2, {4, inf, 4}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackedSym s(c.n);
        std::copy(c.packed.begin(), c.packed.end(), s.Data());
        double rcond = -1.0;
        EXPECT_EQ(Cholesky(s, &rcond), c.status);
        if (c.status == 0) {
            EXPECT_EQ(s(0, 0), 2.0);
            EXPECT_DOUBLE_EQ(rcond, 1.0);
        } else {
            EXPECT_EQ(rcond, 0.0);
        }
        EXPECT_EQ(ErrorCode(), 0);
    }
}

TEST_F(PackedSymFactorTest, CholeskyTolRejectsSmallRelativePivots)
{
    struct Case {
        const char* what;
        double pivotRatio; // 1 - c^2 for [1 c; c 1]
        int status;
    };
    const Case cases[] = {
        {"exactly collinear", 0.0, 2},
        {"1e-13 of the diagonal", 1e-13, 2},
        {"2e-12 of the diagonal", 2e-12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double off = std::sqrt(1.0 - c.pivotRatio);
        PackedSym s(2);
        s(0, 0) = 1.0;
        s(1, 0) = off;
        s(1, 1) = 1.0;
        PackedSym dropped = s.Clone();
        EXPECT_EQ(CholeskyTol(s, 0, false, CholeskyPivotTolerance, nullptr), c.status);
        EXPECT_EQ(CholeskyTol(dropped, 0, true, CholeskyPivotTolerance, nullptr), c.status ? 1 : 0);
        if (c.status) {
            EXPECT_EQ(dropped(1, 1), 0.0);
            EXPECT_EQ(dropped(0, 0), 1.0);
        }
    }

    // Hilbert of order 13: the pivot ratio of column 13 is 1 / C(24, 12)^2 =
    // 1.4e-13, below the tolerance.
    const Dense h = Hilbert(13);
    PackedSym stop = ToPacked(h, 13);
    PackedSym drop = ToPacked(h, 13);
    EXPECT_EQ(CholeskyTol(stop, 0, false, CholeskyPivotTolerance, nullptr), 13);
    EXPECT_EQ(CholeskyTol(drop, 0, true, CholeskyPivotTolerance, nullptr), 1);
    EXPECT_EQ(drop(12, 12), 0.0);

    // A reference diagonal replaces the diagonal in the test.
    PackedSym identity(2);
    identity.SetStructured(0, DblVector());
    DblVector reference(2);
    reference[0] = 1.0;
    reference[1] = 1e20;
    EXPECT_EQ(CholeskyTol(identity, 0, false, CholeskyPivotTolerance, &reference), 2);
}

TEST_F(PackedSymFactorTest, CholeskyTolLeavesTheSchurComplementInTrailingColumns)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 6;
    const int m = 2;
    const int k = n - m;
    const Dense a = RandomSpd(rng, n);
    PackedSym s = ToPacked(a, n);
    ASSERT_EQ(CholeskyTol(s, m, false, CholeskyPivotTolerance, nullptr), 0);
    // A22 - A21 A11^-1 A12 by a naive solve.
    Dense a11(static_cast<size_t>(k) * k);
    Dense a12(static_cast<size_t>(k) * m);
    for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j)
            Elem(a11, k, i, j) = Elem(a, n, i, j);
        for (int j = 0; j < m; ++j)
            a12[static_cast<size_t>(i) * m + j] = Elem(a, n, i, k + j);
    }
    const Dense z = NaiveSolve(a11, a12, k, m);
    const Dense correction = Multiply(Transpose(a12, k, m), z, m, k, m);
    for (int i = 0; i < m; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_NEAR(s(k + i, k + j), Elem(a, n, k + i, k + j) - correction[static_cast<size_t>(i) * m + j],
                        1e-12 * n);
}

TEST_F(PackedSymFactorTest, PivotedFactorOfRankDeficientMatrixGivesGeneralisedInverse)
{
    // [[4, 2, 0], [2, 5, 0], [0, 0, 0]]: pivots 5 then 3.2, then nothing.
    PackedSym s(3);
    s.Fill(0.0);
    s(0, 0) = 4.0;
    s(1, 0) = 2.0;
    s(1, 1) = 5.0;
    const Dense a = FromPacked(s);
    IntVector pivots;
    double rcond = -1.0;
    ASSERT_EQ(CholeskyPivoted(s, pivots, &rcond), 3);
    EXPECT_EQ(rcond, 0.0);
    EXPECT_EQ(pivots[0], 1);
    EXPECT_EQ(pivots[1], 1);
    EXPECT_EQ(pivots[2], 2);
    EXPECT_DOUBLE_EQ(s(0, 0), std::sqrt(5.0));
    EXPECT_DOUBLE_EQ(s(1, 1), std::sqrt(3.2));

    const IntVector permutation = PivotPermutation(pivots);
    ASSERT_EQ(InvertLeading(s, 2, &permutation), 0);
    // The inverse of the leading 2 x 2 block, in place, zeros elsewhere.
    const double expected[3][3] = {{5.0 / 16, -2.0 / 16, 0}, {-2.0 / 16, 4.0 / 16, 0}, {0, 0, 0}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(s(i, j), expected[i][j], 1e-15) << i << "," << j;
    const Dense g = FromPacked(s);
    EXPECT_LT(MaxAbsDiff(Multiply(Multiply(a, g, 3, 3, 3), a, 3, 3, 3), a), 1e-14);
}

TEST_F(PackedSymFactorTest, ModifiedCholeskyAddsOnlyWhatIsNeeded)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 7;
    for (bool definite : {true, false}) {
        SCOPED_TRACE(definite ? "positive definite" : "indefinite");
        const Dense a = definite ? RandomSpd(rng, n) : RandomSymmetric(rng, n);
        PackedSym s = ToPacked(a, n);
        DblVector added;
        IntVector pivots;
        const double last = ModifiedCholesky(s, added, pivots);
        EXPECT_EQ(last, s(n - 1, n - 1));
        const IntVector p = PivotPermutation(pivots);
        const Dense l = LowerFromPacked(s);
        const Dense llt = Multiply(l, Transpose(l, n, n), n, n, n);
        double total = 0.0;
        for (int i = 0; i < n; ++i) {
            EXPECT_GE(added[i], 0.0);
            total += added[i];
            for (int j = 0; j <= i; ++j)
                EXPECT_NEAR(Elem(llt, n, i, j), Elem(a, n, p[i], p[j]) + (i == j ? added[i] : 0.0), 1e-12 * n * n);
        }
        if (definite)
            EXPECT_EQ(total, 0.0);
        else
            EXPECT_GT(total, 0.0);
    }
}

TEST_F(PackedSymFactorTest, BandCholeskyMatchesThePackedFactor)
{
    const int n = 9;
    const int kd = 2;
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    BandSym band(n, kd);
    PackedSym packed(n);
    packed.Fill(0.0);
    for (int j = 0; j < n; ++j)
        for (int i = j; i <= std::min(j + kd, n - 1); ++i)
            band(i, j) = packed(i, j) = i == j ? 4.0 + u(rng) : u(rng);
    double bandRcond = 0.0;
    double packedRcond = 0.0;
    ASSERT_EQ(Cholesky(band, &bandRcond), 0);
    ASSERT_EQ(Cholesky(packed, &packedRcond), 0);
    for (int j = 0; j < n; ++j)
        for (int i = j; i <= std::min(j + kd, n - 1); ++i)
            EXPECT_NEAR(band(i, j), packed(i, j), 1e-14);
    EXPECT_NEAR(bandRcond, packedRcond, 1e-12);

    BandSym indefinite(3, 1);
    indefinite(0, 0) = 1.0;
    indefinite(1, 0) = 2.0;
    indefinite(1, 1) = 1.0;
    indefinite(2, 2) = 1.0;
    EXPECT_EQ(Cholesky(indefinite, &bandRcond), 2);
    EXPECT_EQ(bandRcond, 0.0);
}

// ---- determinants ----

TEST_F(PackedSymFactorTest, DeterminantsAgreeWithEliminationAndNeverOverflow)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    auto log2Of = [](double mantissa, int exponent) { return std::log2(std::fabs(mantissa)) + exponent; };

    // From the Cholesky factor: all diagonal elements and a leading count.
    const int n = 40;
    Dense a = RandomSpd(rng, n);
    for (double& x : a)
        x *= 1e6; // det = 1e240 x det(B'B + nI): beyond the double range
    PackedSym l = ToPacked(a, n);
    ASSERT_EQ(Cholesky(l), 0);
    int sign = 0;
    double mantissa = 0.0;
    int exponent = 0;
    DetFromCholesky(l, mantissa, exponent);
    EXPECT_NEAR(log2Of(mantissa, exponent), static_cast<double>(NaiveLog2Det(a, n, sign)), 1e-9 * n);
    EXPECT_EQ(sign, 1);
    const int k = 5;
    Dense leading(static_cast<size_t>(k) * k);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            Elem(leading, k, i, j) = Elem(a, n, i, j);
    DetFromCholesky(l, mantissa, exponent, k);
    EXPECT_NEAR(log2Of(mantissa, exponent), static_cast<double>(NaiveLog2Det(leading, k, sign)), 1e-9);

    // From the indefinite factors, with a zero diagonal forcing 2 x 2 pivots.
    for (bool zeroDiagonal : {false, true}) {
        const int m = 9;
        Dense s = RandomSymmetric(rng, m);
        if (zeroDiagonal)
            for (int i = 0; i < m; ++i)
                Elem(s, m, i, i) = 0.0;
        PackedSym f = ToPacked(s, m);
        IntVector pivots;
        ASSERT_EQ(IndefiniteFactor(f, pivots), 0);
        if (zeroDiagonal) {
            bool twoByTwo = false;
            for (int i = 0; i < m; ++i)
                twoByTwo = twoByTwo || pivots[i] < 0;
            EXPECT_TRUE(twoByTwo);
        }
        DetFromIndefinite(f, pivots, mantissa, exponent);
        const double expected = static_cast<double>(NaiveLog2Det(s, m, sign));
        EXPECT_NEAR(log2Of(mantissa, exponent), expected, 1e-9);
        EXPECT_EQ(mantissa < 0 ? -1 : 1, sign);
        EXPECT_GE(std::fabs(mantissa), 0.5);
        EXPECT_LT(std::fabs(mantissa), 1.0);
    }
}

TEST_F(PackedSymFactorTest, CarefulDeterminantRecoversAnUnderflowedProduct)
{
    const int n = 2000;
    PackedSym l(n);
    l.Fill(0.0);
    for (int j = 0; j < n; ++j)
        l(j, j) = 1e-200;
    double mantissa = -1.0;
    int exponent = 0;
    DetFromCholesky(l, mantissa, exponent, -1, false);
    EXPECT_EQ(mantissa, 0.0);
    DetFromCholesky(l, mantissa, exponent, -1, true);
    // log2 det = 2 x 2000 x log2(1e-200) = -2,657,542.5...
    const double expected = 4000.0 * std::log2(1e-200);
    EXPECT_GE(mantissa, 0.5);
    EXPECT_LT(mantissa, 1.0);
    EXPECT_NEAR(std::log2(mantissa) + exponent, expected, 1e-6 * std::fabs(expected));
}

// ---- solves and transforms with a factor ----

TEST_F(PackedSymFactorTest, SolvesAndTransformsMatchDenseReferences)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int n = 6;
    const int c = 3;
    const Dense a = RandomSpd(rng, n);
    PackedSym l = ToPacked(a, n);
    ASSERT_EQ(Cholesky(l), 0);
    const double tol = 1e-12;

    // Leading block solve: the first k elements only.
    const int k = 4;
    Dense b(n);
    for (double& x : b)
        x = u(rng);
    DblVector x = ToVector(b);
    SolveCholeskyLeading(x, l, k);
    Dense ak(static_cast<size_t>(k) * k);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < k; ++j)
            Elem(ak, k, i, j) = Elem(a, n, i, j);
    const Dense xk = NaiveSolve(ak, Dense(b.begin(), b.begin() + k), k, 1);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(x[i], i < k ? xk[i] : b[i], tol);

    // A^-1 B and B A^-1 for dense B.
    DblMatrix bm(n, c);
    Dense bd(static_cast<size_t>(n) * c);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < c; ++j)
            bm(i, j) = bd[static_cast<size_t>(i) * c + j] = u(rng);
    const Dense solved = NaiveSolve(a, bd, n, c);
    DblMatrix left = bm.Clone();
    SolveCholesky(left, l);
    DblMatrix right = bm.Transposed();
    DivRightCholesky(right, l);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < c; ++j) {
            EXPECT_NEAR(left(i, j), solved[static_cast<size_t>(i) * c + j], tol);
            EXPECT_NEAR(right(j, i), solved[static_cast<size_t>(i) * c + j], tol);
        }

    // factor x B'A^-1 B and A^-1 S A^-1.
    PackedSym quad;
    InverseQuadForm(quad, l, bm, 2.5);
    const Dense expectedQuad = Multiply(Transpose(bd, n, c), solved, c, n, c);
    for (int i = 0; i < c; ++i)
        for (int j = 0; j <= i; ++j)
            EXPECT_NEAR(quad(i, j), 2.5 * expectedQuad[static_cast<size_t>(i) * c + j], tol);
    const Dense sd = RandomSymmetric(rng, n);
    PackedSym s = ToPacked(sd, n);
    InverseSandwich(s, l);
    const Dense ainv = NaiveSolve(a, Identity(n), n, n);
    const Dense expected = Multiply(Multiply(ainv, sd, n, n, n), ainv, n, n, n);
    EXPECT_LT(MaxAbsDiff(FromPacked(s), expected), tol);

    // Shapes that do not agree raise the internal error and change nothing.
    DblVector wrong(n + 1);
    wrong[0] = 7.0;
    SolveCholesky(wrong, l);
    EXPECT_EQ(wrong[0], 7.0);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

TEST_F(PackedSymFactorTest, SolveAndInvertEquilibratesAndFailsToNA)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 5;
    // A = D C D with C positive definite and D from 1e-8 to 1e8, and
    // b = D C 1, so that x = D^-1 1 whatever the scaling.
    const Dense c = RandomSpd(rng, n);
    Dense a = c;
    Dense b(n, 0.0);
    auto d = [](int i) { return std::pow(10.0, 4.0 * (i - 2)); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            Elem(a, n, i, j) *= d(i) * d(j);
            b[i] += d(i) * Elem(c, n, i, j);
        }
    PackedSym s = ToPacked(a, n);
    DblVector x = ToVector(b);
    DblVector scale;
    ASSERT_TRUE(SolveAndInvert(x, s, &scale, 1e-20));
    const Dense g = FromPacked(s);
    // (D C D)^-1 = D^-1 C^-1 D^-1.
    const Dense cinv = NaiveSolve(c, Identity(n), n, n);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(x[i] * d(i), 1.0, 1e-12);
        for (int j = 0; j < n; ++j) {
            EXPECT_NEAR(Elem(g, n, i, j) * d(i) * d(j), Elem(cinv, n, i, j), 1e-12);
        }
    }
    // Without the scaling the same matrix fails the condition test.
    PackedSym unscaled = ToPacked(a, n);
    DblVector y = ToVector(b);
    EXPECT_FALSE(SolveAndInvert(y, unscaled, nullptr, 1e-20));

    struct Failure {
        const char* what;
        bool scaled;
        double minRcond;
        double diagonal; // written into S(1, 1)
    };
    const Failure failures[] = {
        {"NA without scaling", false, 0.0, kNaValue},
        {"NA with scaling", true, 0.0, kNaValue},
        {"infinite diagonal with scaling", true, 0.0, std::numeric_limits<double>::infinity()},
        {"not positive definite", false, 0.0, -1.0},
        {"condition below the minimum", false, 0.5, 1.0},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        PackedSym s(2);
        s(0, 0) = 1.0;
        s(1, 0) = 0.9;
        s(1, 1) = f.diagonal;
        DblVector x(2);
        x[0] = x[1] = 1.0;
        DblVector scale;
        EXPECT_FALSE(SolveAndInvert(x, s, f.scaled ? &scale : nullptr, f.minRcond));
        EXPECT_TRUE(ISNA(x[0]) && ISNA(x[1]));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(PackedSymFactorTest, ConditionEstimateFindsTheSmallestEigenvalue)
{
    // The second-difference matrix tridiag(-1, 2, -1) of order n has the
    // smallest eigenvalue 2 - 2 cos(pi / (n + 1)).
    const int n = 12;
    PackedSym l(n);
    l.Fill(0.0);
    for (int i = 0; i < n; ++i) {
        l(i, i) = 2.0;
        if (i + 1 < n)
            l(i + 1, i) = -1.0;
    }
    ASSERT_EQ(Cholesky(l), 0);
    DblVector work;
    int iterations = -1;
    const double estimate = CholeskyConditionEstimate(l, work, 1e-12, 200, &iterations);
    const double smallest = 2.0 - 2.0 * std::cos(M_PI / (n + 1));
    EXPECT_NEAR(estimate, smallest, 1e-8 * smallest);
    EXPECT_GE(iterations, 0);
    // The iterate is the matching eigenvector, sin(pi i / (n + 1)) normed,
    // its largest element positive.
    double norm = 0.0;
    for (int i = 1; i <= n; ++i)
        norm += std::pow(std::sin(M_PI * i / (n + 1)), 2);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(work[i], std::sin(M_PI * (i + 1) / (n + 1)) / std::sqrt(norm), 1e-5);
    EXPECT_EQ(ErrorCode(), 0);

    l(3, 3) = 0.0;
    EXPECT_TRUE(ISNA(CholeskyConditionEstimate(l, work, 1e-12, 200, &iterations)));
    EXPECT_EQ(ErrorCode(), 15);
}

TEST_F(PackedSymFactorTest, EquilibrationScaleSkipsZeroAndNonFiniteDiagonals)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double diagonal[] = {4.0, 0.0, kNaValue, -inf, -9.0};
    const double expected[] = {0.5, 1.0, 1.0, 1.0, 1.0 / 3.0};
    PackedSym s(5);
    s.Fill(1.0);
    for (int i = 0; i < 5; ++i)
        s(i, i) = diagonal[i];
    double smallest = 0.0;
    double largest = 0.0;
    DblVector scale;
    EquilibrationScale(s, smallest, largest, scale);
    for (int i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(scale[i], expected[i]) << i;
    EXPECT_EQ(smallest, 0.0);
    EXPECT_EQ(largest, inf);
}

TEST_F(PackedSymFactorTest, TransposeTimesSelfAndScaledPivot)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 7;
    const Dense a = RandomSpd(rng, n);
    PackedSym l = ToPacked(a, n);
    ASSERT_EQ(Cholesky(l), 0);
    const Dense ld = LowerFromPacked(l);

    // L_a' z = e_a over the leading block with its last diagonal 1.
    for (int k : {1, 4, n}) {
        Dense block(static_cast<size_t>(k) * k);
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j)
                Elem(block, k, i, j) = i == k - 1 && j == k - 1 ? 1.0 : Elem(ld, n, j, i);
        Dense e(k, 0.0);
        e[k - 1] = 1.0;
        const Dense z = NaiveSolve(block, e, k, 1);
        double zz = 0.0;
        for (double v : z)
            zz += v * v;
        EXPECT_NEAR(ScaledPivot(l, k), Elem(ld, n, k - 1, k - 1) / zz, 1e-13) << k;
    }
    EXPECT_TRUE(ISNA(ScaledPivot(l, 0)));

    TransposeTimesSelf(l);
    EXPECT_LT(MaxAbsDiff(FromPacked(l), Multiply(Transpose(ld, n, n), ld, n, n, n)), 1e-12);
}
