#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "DenseReference.h"
#include "ErrorState.h"
#include "GuardedInverse.h"
#include "NumericTestData.h"

namespace {

class GuardedInverseTest : public NumericTest {};

DblMatrix ToMatrix(const Dense& a, int r, int c)
{
    DblMatrix m(r, c);
    for (int i = 0; i < r; ++i)
        for (int j = 0; j < c; ++j)
            m(i, j) = a[static_cast<size_t>(i) * c + j];
    return m;
}

Dense FromMatrix(const DblMatrix& m)
{
    Dense a(static_cast<size_t>(m.Rows()) * m.Cols());
    for (int i = 0; i < m.Rows(); ++i)
        for (int j = 0; j < m.Cols(); ++j)
            a[static_cast<size_t>(i) * m.Cols() + j] = m(i, j);
    return a;
}

bool AllNA(const Dense& a)
{
    for (double x : a)
        if (!ISNA(x))
            return false;
    return true;
}

// ||A X - I|| / (||A|| ||X||), near n eps for a backward-stable inverse.
double InverseResidual(const Dense& a, const Dense& x, int n)
{
    const Dense ax = Multiply(a, x, n, n, n);
    return MaxAbsDiff(ax, Identity(n)) / (NormInf(a, n, n) * NormInf(x, n, n));
}

} // namespace

TEST_F(GuardedInverseTest, HilbertInversesHaveSmallResiduals)
{
    for (int n = 8; n <= 12; ++n) {
        const Dense h = Hilbert(n);
        PackedSym sym;
        InvertTol(sym, ToPacked(h, n), 0.0);
        ASSERT_EQ(ErrorCode(), 0) << n;
        EXPECT_LT(InverseResidual(h, FromPacked(sym), n), 100 * n * kEps) << n;
        DblMatrix dense;
        InvertTol(dense, ToMatrix(h, n, n), 0.0);
        ASSERT_EQ(ErrorCode(), 0) << n;
        EXPECT_LT(InverseResidual(h, FromMatrix(dense), n), 100 * n * kEps) << n;

        // A tolerance above the reciprocal condition number (about 1e-10
        // at order 8 and below) refuses them, with NA everywhere.
        InvertTol(sym, ToPacked(h, n), 1e-8);
        EXPECT_EQ(ErrorCode(), 15) << n;
        EXPECT_TRUE(AllNA(FromPacked(sym)));
        ClearError();
        InvertTol(dense, ToMatrix(h, n, n), 1e-8);
        EXPECT_EQ(ErrorCode(), 15) << n;
        EXPECT_TRUE(AllNA(FromMatrix(dense)));
        ClearError();
    }
}

TEST_F(GuardedInverseTest, SymmetricInverseTakesTheIndefinitePathOrRefuses)
{
    PackedSym target;
    InvertTol(target, ToPacked({0, 1, 1, 0}, 2), 0.0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(FromPacked(target), (Dense{0, 1, 1, 0}));
    for (const Dense& singular : {Dense{1, 1, 1, 1}, Dense{0, 0, 0, 0}}) {
        InvertTol(target, ToPacked(singular, 2), 0.0);
        EXPECT_EQ(ErrorCode(), 15);
        EXPECT_TRUE(AllNA(FromPacked(target)));
        ClearError();
    }
    DblMatrix dense;
    InvertTol(dense, ToMatrix({1, 2, 2, 4}, 2, 2), 0.0);
    EXPECT_EQ(ErrorCode(), 15);
    EXPECT_TRUE(AllNA(FromMatrix(dense)));
}

TEST_F(GuardedInverseTest, InverseQuadFormOnBothPaths)
{
    std::mt19937 rng(TestSeed());
    SCOPED_TRACE(SeedText(TestSeed()));
    for (const Dense& a : {RandomSpd(rng, 6), RandomSymmetric(rng, 6)}) {
        const Dense x = {1, -2, 0.5, 3, -1, 2};
        const Dense z = NaiveSolve(a, x, 6, 1);
        double expected = 0.0;
        for (int i = 0; i < 6; ++i)
            expected += x[i] * z[i];
        EXPECT_NEAR(InverseQuadForm(ToPacked(a, 6), ToVector(x), 0.0), expected, 1e-10 * std::fabs(expected));
    }
    // The identity has rcond exactly 1: refused on the positive definite
    // path (strict test); -I is accepted on the indefinite path.
    const DblVector x = ToVector({1, 2});
    EXPECT_TRUE(ISNA(InverseQuadForm(ToPacked(Identity(2), 2), x, 1.0)));
    EXPECT_EQ(ErrorCode(), 15);
    ClearError();
    EXPECT_DOUBLE_EQ(InverseQuadForm(ToPacked({-1, 0, 0, -1}, 2), x, 1.0), -5.0);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(GuardedInverseTest, ProjectionsSplitBIntoFittedAndResidualParts)
{
    std::mt19937 rng(TestSeed());
    SCOPED_TRACE(SeedText(TestSeed()));
    const DblMatrix a = RandomMatrix(rng, 20, 3);
    const DblMatrix b = RandomMatrix(rng, 20, 2);
    DblMatrix out;
    DblMatrix fit;
    ProjectOut(out, b, a, 1e-12);
    ProjectOnto(fit, b, a, 1e-12);
    ASSERT_EQ(ErrorCode(), 0);
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < 3; ++k) {
            double dot = 0.0;
            for (int i = 0; i < 20; ++i)
                dot += a(i, k) * out(i, c);
            EXPECT_NEAR(dot, 0.0, 1e-11);
        }
        for (int i = 0; i < 20; ++i)
            EXPECT_NEAR(out(i, c) + fit(i, c), b(i, c), 1e-12);
    }
    DblVector fitted;
    const DblVector y = DblVector::View(b.Column(1), 20);
    ProjectOnto(fitted, y, a, 1e-12);
    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR(fitted[i], fit(i, 1), 1e-12);

    // Collinear columns: refused.
    DblMatrix collinear = a.Clone();
    for (int i = 0; i < 20; ++i)
        collinear(i, 2) = 2.0 * collinear(i, 0);
    ProjectOut(out, b, collinear, 1e-10);
    EXPECT_EQ(ErrorCode(), 15);
    EXPECT_TRUE(ISNA(out(0, 0)));
}

TEST_F(GuardedInverseTest, LeastSquaresMatchesTheNormalEquations)
{
    std::mt19937 rng(TestSeed());
    SCOPED_TRACE(SeedText(TestSeed()));
    const int m = 30;
    const int k = 4;
    DblMatrix x = RandomMatrix(rng, m, k);
    for (int i = 0; i < m; ++i)
        x(i, 0) *= 1e6; // badly scaled columns
    const DblVector y = FromValues(RandomValues(rng, m, false));
    DblVector b;
    double ssr = 0.0;
    PackedSym covariance;
    LeastSquaresByQR(b, y, x, &ssr, &covariance, 1e-12);
    ASSERT_EQ(ErrorCode(), 0);
    // X'X b = X'y and the residual sum of squares, in long double.
    Dense xtx(k * k);
    Dense xty(k);
    for (int p = 0; p < k; ++p) {
        for (int q = 0; q < k; ++q) {
            long double s = 0;
            for (int i = 0; i < m; ++i)
                s += static_cast<long double>(x(i, p)) * x(i, q);
            xtx[p * k + q] = static_cast<double>(s);
        }
        long double s = 0;
        for (int i = 0; i < m; ++i)
            s += static_cast<long double>(x(i, p)) * y[i];
        xty[p] = static_cast<double>(s);
    }
    const Dense expected = NaiveSolve(xtx, xty, k, 1);
    long double rss = 0;
    for (int i = 0; i < m; ++i) {
        long double r = y[i];
        for (int p = 0; p < k; ++p)
            r -= static_cast<long double>(x(i, p)) * b[p];
        rss += r * r;
    }
    for (int p = 0; p < k; ++p)
        EXPECT_NEAR(b[p], expected[p], 1e-8 * std::fabs(expected[p])) << p;
    EXPECT_NEAR(ssr, static_cast<double>(rss), 1e-10 * ssr);
    const Dense product = Multiply(FromPacked(covariance), xtx, k, k, k);
    EXPECT_LT(MaxAbsDiff(product, Identity(k)), 1e-8);

    // NA in the data: all NA, no error.
    DblVector withNa = y.Clone();
    withNa[3] = kNaValue;
    LeastSquaresByQR(b, withNa, x, &ssr, nullptr, 1e-12);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(ISNA(b[0]) && ISNA(ssr));
}

TEST_F(GuardedInverseTest, NullSpaceIsAnOrthonormalComplement)
{
    DblMatrix a(1, 3);
    a(0, 0) = 1.0;
    a(0, 1) = a(0, 2) = 0.0;
    DblMatrix basis;
    NullSpace(basis, a, 1e-12);
    ASSERT_EQ(basis.Rows(), 3);
    ASSERT_EQ(basis.Cols(), 2);
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(basis(0, j), 0.0, 1e-15);
        EXPECT_NEAR(basis(1, j) * basis(1, j) + basis(2, j) * basis(2, j), 1.0, 1e-14);
    }
    EXPECT_NEAR(basis(1, 0) * basis(1, 1) + basis(2, 0) * basis(2, 1), 0.0, 1e-15);

    // Rank 2 in 4 columns.
    std::mt19937 rng(TestSeed());
    DblMatrix b = RandomMatrix(rng, 3, 4);
    for (int j = 0; j < 4; ++j)
        b(2, j) = b(0, j) + b(1, j);
    NullSpace(basis, b, 1e-10);
    ASSERT_EQ(basis.Cols(), 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            double dot = 0.0;
            for (int p = 0; p < 4; ++p)
                dot += b(i, p) * basis(p, j);
            EXPECT_NEAR(dot, 0.0, 1e-12);
        }
}

TEST_F(GuardedInverseTest, SpectralFunctionsRankAndPseudoInverse)
{
    const PackedSym s = ToPacked({2, 1, 1, 2}, 2); // eigenvalues 3 and 1
    PackedSym root;
    Power(root, s, 0.5);
    const Dense r = FromPacked(root);
    EXPECT_LT(MaxAbsDiff(Multiply(r, r, 2, 2, 2), FromPacked(s)), 1e-14);
    PackedSym logarithm;
    ApplyFunction(logarithm, s, [](double l) { return std::log(l); });
    EXPECT_NEAR(logarithm(0, 0), 0.5 * std::log(3.0), 1e-14);
    EXPECT_EQ(ErrorCode(), 0);

    ApplyFunction(logarithm, ToPacked({1, 2, 2, 1}, 2), [](double l) { return std::log(l); });
    EXPECT_EQ(ErrorCode(), 15);
    EXPECT_TRUE(AllNA(FromPacked(logarithm)));
    ClearError();

    struct RankCase {
        Dense a;
        int n;
        int rank;
    } cases[] = {{{4, 0, 0, 0, 2, 0, 0, 0, 1e-20}, 3, 2}, {{0, 0, 0, 0}, 2, 0}, {Identity(4), 4, 4}};
    for (const RankCase& c : cases)
        EXPECT_EQ(Rank(ToPacked(c.a, c.n), 1e-10), c.rank);

    {
        const PackedSym pinv = PseudoInverse(ToPacked({2, 0, 0, 0}, 2), 1e-10);
        EXPECT_EQ(FromPacked(pinv), (Dense{0.5, 0, 0, 0}));
    }
    PackedSym bad = s.Clone();
    bad(0, 0) = kNaValue;
    EXPECT_EQ(Rank(bad, 1e-10), 0);
    EXPECT_EQ(ErrorCode(), 122);
}

TEST_F(GuardedInverseTest, RandomOrthogonalIsOrthogonal)
{
    DblMatrix q(5, 5);
    RandomOrthogonal(q, CurrentRndGen());
    ASSERT_EQ(ErrorCode(), 0);
    const Dense d = FromMatrix(q);
    EXPECT_LT(MaxAbsDiff(Multiply(Transpose(d, 5, 5), d, 5, 5, 5), Identity(5)), 1e-14);
}
