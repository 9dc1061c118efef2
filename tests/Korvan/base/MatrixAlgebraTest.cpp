#include "MatrixAlgebra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "NumericTestData.h"

namespace {

class MatrixAlgebraTest : public NumericTest {
protected:
    std::mt19937 rng{TestSeed()};
};

DblVector Vec(const DblMatrix& a)
{
    DblVector v(a.Rows() * a.Cols());
    for (int j = 0; j < a.Cols(); ++j)
        for (int i = 0; i < a.Rows(); ++i)
            v[i + j * a.Rows()] = a(i, j);
    return v;
}

TEST_F(MatrixAlgebraTest, CommutationMapsVecToVecOfTranspose)
{
    SCOPED_TRACE(SeedText(TestSeed()));
    for (auto [m, n] : {std::pair{2, 3}, std::pair{3, 2}, std::pair{1, 4}}) {
        DblMatrix k(m * n, m * n);
        SetCommutation(k, m, n);
        const DblMatrix a = RandomMatrix(rng, m, n);
        const DblVector image = DblMatrix::TimesVector(k, Vec(a));
        const DblVector expected = Vec(a.Transposed());
        for (int i = 0; i < m * n; ++i)
            EXPECT_EQ(image[i], expected[i]) << m << "x" << n << " at " << i;
    }
}

TEST_F(MatrixAlgebraTest, DuplicationEliminationAndInverse)
{
    const int n = 3, h = n * (n + 1) / 2;
    DblMatrix b = RandomMatrix(rng, n, n);
    DblMatrix a(n, n); // symmetric
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            a(i, j) = b(i, j) + b(j, i);
    DblVector vech(h);
    for (int j = 0, p = 0; j < n; ++j)
        for (int i = j; i < n; ++i)
            vech[p++] = a(i, j);
    DblMatrix d(n * n, h), dPlus(h, n * n), l(h, n * n);
    SetDuplication(d);
    SetDuplicationInverse(dPlus);
    SetElimination(l);
    const DblVector vec = Vec(a), dv = DblMatrix::TimesVector(d, vech), lv = DblMatrix::TimesVector(l, vec);
    for (int i = 0; i < n * n; ++i)
        EXPECT_EQ(dv[i], vec[i]);
    for (int i = 0; i < h; ++i)
        EXPECT_EQ(lv[i], vech[i]);
    const DblMatrix identity = DblMatrix::Multiply(dPlus, d);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < h; ++i)
            EXPECT_EQ(identity(i, j), i == j ? 1.0 : 0.0);
    DblMatrix wrong(5, 3);
    SetDuplication(wrong);
    EXPECT_EQ(ErrorCode(), 500);
}

TEST_F(MatrixAlgebraTest, KroneckerBlocksWithAndWithoutBeta)
{
    const DblMatrix a = RandomMatrix(rng, 2, 3), b = RandomMatrix(rng, 3, 2);
    DblMatrix r(6, 6), old(6, 6);
    for (const double beta : {0.0, 1.0, -0.5}) {
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 6; ++i)
                r(i, j) = old(i, j) = i - 2.0 * j;
        AddKronecker(r, a, b, 2.0, beta);
        for (int ja = 0; ja < 3; ++ja)
            for (int ia = 0; ia < 2; ++ia)
                for (int jb = 0; jb < 2; ++jb)
                    for (int ib = 0; ib < 3; ++ib) {
                        const int i = ia * 3 + ib, j = ja * 2 + jb;
                        EXPECT_NEAR(r(i, j), beta * old(i, j) + 2.0 * a(ia, ja) * b(ib, jb), 1e-12) << beta;
                    }
    }
}

TEST_F(MatrixAlgebraTest, DirectedRoundingAndRotations)
{
    struct Case {
        double x;
        int d;
        double up, down;
    };
    const Case cases[] = {{1.234, 2, 1.24, 1.23}, {1234, -2, 1300, 1200}, {-1.5, 0, -1, -2}, {-0.125, 1, -0.1, -0.2}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundUpDigits(c.x, c.d), c.up) << c.x << " " << c.d;
        EXPECT_DOUBLE_EQ(RoundDownDigits(c.x, c.d), c.down) << c.x << " " << c.d;
    }
    EXPECT_TRUE(ISNA(RoundDownDigitsNA(1.0, kNaValue)));
    EXPECT_DOUBLE_EQ(RoundDownDigitsNA(1.27, 1.9), 1.2);
    double c = 0, s = 0;
    EXPECT_DOUBLE_EQ(GivensRotation(-3, -4, c, s), 5.0);
    EXPECT_NEAR(c * -3 + s * -4, 5.0, 1e-14);
    EXPECT_NEAR(-s * -3 + c * -4, 0.0, 1e-14);
    HyperbolicRotation(1, 2, c, s);
    EXPECT_NEAR(c * c - s * s, 1.0, 1e-14);
    EXPECT_NEAR(s * 2 - c * 1, 0.0, 1e-14); // annihilates a in (b, a)
    HyperbolicRotation(2, -2, c, s);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(s, 0.0);
}

} // namespace
