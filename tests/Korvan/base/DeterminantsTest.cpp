#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "DenseReference.h"
#include "Determinants.h"
#include "ErrorState.h"
#include "NumericTestData.h"

namespace {

class DeterminantsTest : public NumericTest {};

DblMatrix ToMatrix(const Dense& a, int n)
{
    DblMatrix m(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m(i, j) = Elem(a, n, i, j);
    return m;
}

double Value(double mantissa, int exponent) { return std::ldexp(mantissa, exponent); }

// log2 |det| and its sign from mantissa and exponent.
double Log2Abs(double mantissa, int exponent) { return std::log2(std::fabs(mantissa)) + exponent; }

} // namespace

TEST_F(DeterminantsTest, SmallCasesOfEachPath)
{
    double m = 0.0;
    int e = 0;
    struct Case {
        Dense a;
        int n;
        double det;
    } cases[] = {
        {Identity(5), 5, 1.0},
        {{2, 0, 0, -3}, 2, -6.0},           // not positive definite: the indefinite path
        {{0, 1, 1, 0}, 2, -1.0},            // a 2 x 2 pivot block
        {{1, 1, 1, 1}, 2, 0.0},             // singular, zero pivot
        {{0, 0, 0, 0}, 2, 0.0},
    };
    for (const Case& c : cases) {
        Determinant(ToPacked(c.a, c.n), m, e);
        EXPECT_EQ(Value(m, e), c.det);
        if (c.det == 0.0) {
            EXPECT_EQ(e, 0);
        }
        Determinant(ToMatrix(c.a, c.n), m, e);
        EXPECT_EQ(Value(m, e), c.det);
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(DeterminantsTest, FarOutsideTheRangeOfADouble)
{
    const int n = 200;
    PackedSym s(n);
    s.Fill(0.0);
    DblMatrix a(n, n);
    for (int j = 0; j < n; ++j) {
        s(j, j) = 1e5;
        for (int i = 0; i < n; ++i)
            a(i, j) = i == j ? 1e-5 : 0.0;
    }
    double m = 0.0;
    int e = 0;
    Determinant(s, m, e);
    EXPECT_NEAR(Log2Abs(m, e), 1000 * std::log2(10.0), 1e-9);
    EXPECT_GT(m, 0.0);
    Determinant(a, m, e);
    EXPECT_NEAR(Log2Abs(m, e), -1000 * std::log2(10.0), 1e-9);
}

TEST_F(DeterminantsTest, MatchesTheProductOfLUPivotsOnRandomMatrices)
{
    std::mt19937 rng(TestSeed());
    SCOPED_TRACE(SeedText(TestSeed()));
    for (int n : {1, 3, 8, 40}) {
        const Dense general = [&] {
            std::uniform_real_distribution<double> u(-1.0, 1.0);
            Dense a(static_cast<size_t>(n) * n);
            for (double& x : a)
                x = u(rng);
            return a;
        }();
        for (const Dense& a : {general, RandomSymmetric(rng, n), RandomSpd(rng, n)}) {
            int sign = 0;
            const long double expected = NaiveLog2Det(a, n, sign);
            double m = 0.0;
            int e = 0;
            Determinant(ToMatrix(a, n), m, e);
            EXPECT_NEAR(Log2Abs(m, e), static_cast<double>(expected), 1e-9 * n) << n;
            EXPECT_EQ(m > 0 ? 1 : -1, sign) << n;
            if (a == general)
                continue;
            Determinant(ToPacked(a, n), m, e);
            EXPECT_NEAR(Log2Abs(m, e), static_cast<double>(expected), 1e-9 * n) << n;
            EXPECT_EQ(m > 0 ? 1 : -1, sign) << n;
        }
    }
}

TEST_F(DeterminantsTest, HilbertDeterminantsAgreeWithLongDoubleElimination)
{
    for (int n = 8; n <= 12; ++n) {
        const Dense h = Hilbert(n);
        int sign = 0;
        const double expected = static_cast<double>(NaiveLog2Det(h, n, sign));
        double m = 0.0;
        int e = 0;
        Determinant(ToPacked(h, n), m, e);
        // The determinant is about 2^-(n^2); its relative error grows with
        // the condition number, so compare logs loosely.
        EXPECT_NEAR(Log2Abs(m, e), expected, 1e-3 * std::fabs(expected)) << n;
        EXPECT_GT(m, 0.0);
    }
}

TEST_F(DeterminantsTest, CholeskyCheckedReportsNearSingularMatrices)
{
    const PackedSym spd = ToPacked({4, 1, 1, 3}, 2);
    PackedSym target;
    CholeskyChecked(target, spd, 0.0);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_DOUBLE_EQ(target(0, 0), 2.0);
    EXPECT_EQ(spd(0, 0), 4.0);
    CholeskyChecked(target, spd, 1.0);
    EXPECT_EQ(ErrorCode(), 15);
    ClearError();
    CholeskyChecked(target, ToPacked({1, 2, 2, 1}, 2), 0.0);
    EXPECT_EQ(ErrorCode(), 15);
    ClearError();
    for (int n = 8; n <= 12; ++n) {
        const PackedSym h = ToPacked(Hilbert(n), n);
        CholeskyChecked(target, h, 1e-6);
        EXPECT_EQ(ErrorCode(), 15) << n;
        ClearError();
        CholeskyChecked(target, h, 0.0);
        EXPECT_EQ(ErrorCode(), 0) << n;
        const Dense l = LowerFromPacked(target);
        EXPECT_LT(MaxAbsDiff(Multiply(l, Transpose(l, n, n), n, n, n), Hilbert(n)), 10 * n * kEps) << n;
    }
}

TEST_F(DeterminantsTest, EigenvaluesAndConditionNumbers)
{
    const PackedSym s = ToPacked({2, 1, 0, 1, 2, 0, 0, 0, 5}, 3);
    const DblVector values = Eigenvalues(s);
    ASSERT_EQ(values.Length(), 3);
    EXPECT_NEAR(values[0], 1.0, 1e-14);
    EXPECT_NEAR(values[1], 3.0, 1e-14);
    EXPECT_NEAR(values[2], 5.0, 1e-14);
    DblMatrix vectors;
    const DblVector descending = EigenDecompose(s, vectors);
    EXPECT_NEAR(descending[0], 5.0, 1e-14);
    EXPECT_NEAR(std::fabs(vectors(2, 0)), 1.0, 1e-14);
    EXPECT_EQ(s(0, 0), 2.0);

    PackedSym bad = s.Clone();
    bad(1, 0) = kNaValue;
    const DblVector failed = Eigenvalues(bad);
    EXPECT_EQ(ErrorCode(), 122);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(ISNA(failed[i]));
    ClearError();

    // A rotation is orthogonal; a rank-one matrix has a zero singular value.
    DblMatrix rotation(2, 2);
    rotation(0, 0) = rotation(1, 1) = std::cos(0.3);
    rotation(1, 0) = std::sin(0.3);
    rotation(0, 1) = -std::sin(0.3);
    EXPECT_NEAR(Cond2(rotation), 1.0, 1e-14);
    DblMatrix rankOne(2, 2);
    rankOne(0, 0) = rankOne(0, 1) = 1.0;
    rankOne(1, 0) = rankOne(1, 1) = 0.0;
    EXPECT_EQ(Cond2(rankOne), INFINITY);
    EXPECT_EQ(ErrorCode(), 0);
}
