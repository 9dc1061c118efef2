#include <gtest/gtest.h>

#include <cmath>

#include "DenseReference.h"
#include "ErrorState.h"
#include "NumericTestData.h"
#include "PermuteInPlace.h"
#include "SymmetricEigen.h"

namespace {

class SymmetricEigenTest : public NumericTest {};

} // namespace

TEST_F(SymmetricEigenTest, DiagonalMatrixGivesDescendingValuesAndUnitVectors)
{
    for (bool divide : {true, false}) {
        SCOPED_TRACE(divide ? "DSPEVD" : "DSPEV");
        PackedSym s(3);
        s.Fill(0.0);
        s(0, 0) = 1.0;
        s(1, 1) = 3.0;
        s(2, 2) = 2.0;
        DblVector values;
        DblMatrix vectors;
        ASSERT_EQ(SymEigen(values, vectors, s, divide), 0);
        const double expected[] = {3.0, 2.0, 1.0};
        const int unit[] = {1, 2, 0};
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(values[j], expected[j], 1e-15);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(std::fabs(vectors(i, j)), i == unit[j] ? 1.0 : 0.0, 1e-15);
        }
    }
}

TEST_F(SymmetricEigenTest, DecompositionReproducesRandomMatrices)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 12;
    const Dense a = RandomSymmetric(rng, n);
    for (bool divide : {true, false}) {
        SCOPED_TRACE(divide ? "DSPEVD" : "DSPEV");
        PackedSym s = ToPacked(a, n);
        PackedSym t = ToPacked(a, n);
        DblVector values;
        DblVector valuesOnly;
        DblMatrix v;
        ASSERT_EQ(SymEigen(values, v, s, divide), 0);
        ASSERT_EQ(SymEigenValues(valuesOnly, t, divide), 0);
        const double bound = 20.0 * n * kEps * NormInf(a, n, n);
        for (int j = 0; j < n; ++j) {
            if (j > 0) {
                EXPECT_GE(values[j - 1], values[j]);
            }
            EXPECT_NEAR(valuesOnly[j], values[j], bound);
            // A v_j = lambda_j v_j.
            for (int i = 0; i < n; ++i) {
                double av = 0.0;
                for (int k = 0; k < n; ++k)
                    av += Elem(a, n, i, k) * v(k, j);
                EXPECT_NEAR(av, values[j] * v(i, j), bound);
            }
        }
    }
}

TEST_F(SymmetricEigenTest, NAGivesStatusNAndNAOutputs)
{
    PackedSym s(3);
    s.Fill(1.0);
    s(2, 1) = kNaValue;
    DblVector values;
    DblMatrix vectors;
    EXPECT_EQ(SymEigen(values, vectors, s, true), 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_TRUE(ISNA(values[j]));
        EXPECT_TRUE(ISNA(vectors(0, j)));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(SymmetricEigenTest, PseudoInverseOfSingularMatrix)
{
    // A = v v' + 2 w w' with orthonormal v, w in three dimensions: rank 2.
    const double v[] = {1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
    const double w[] = {0, 0, 1};
    Dense a(9);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Elem(a, 3, i, j) = v[i] * v[j] + 2 * w[i] * w[j];
    PackedSym s = ToPacked(a, 3);
    DblVector values;
    DblMatrix vectors;
    ASSERT_EQ(SymEigen(values, vectors, s, true), 0);
    PackedSym pinv;
    EXPECT_EQ(PseudoInverseFromEigen(pinv, values, vectors, 1e-10), 2);
    // The pseudo-inverse is v v' + w w' / 2.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(pinv(i, j), v[i] * v[j] + w[i] * w[j] / 2, 1e-14);
}

TEST_F(SymmetricEigenTest, GeneralEigenvaluesSortedByModulus)
{
    // A rotation by 90 degrees: +-i, modulus 1.
    DblMatrix rotation(2, 2);
    rotation(0, 0) = 0.0;
    rotation(1, 0) = 1.0;
    rotation(0, 1) = -1.0;
    rotation(1, 1) = 0.0;
    DblVector re;
    DblVector im;
    DblVector moduli;
    ASSERT_EQ(GeneralEigenvalues(re, im, rotation, &moduli), 0);
    EXPECT_NEAR(re[0], 0.0, 1e-15);
    EXPECT_NEAR(re[1], 0.0, 1e-15);
    EXPECT_NEAR(im[0] * im[1], -1.0, 1e-15);
    EXPECT_NEAR(moduli[0], 1.0, 1e-15);
    EXPECT_NEAR(moduli[1], 1.0, 1e-15);

    // The companion matrix of (x - 1)(x + 3)(x^2 + 4): roots 1, -3, +-2i.
    // x^4 + 2x^3 + x^2 + 8x - 12.
    const double coefficients[] = {2, 1, 8, -12};
    DblMatrix companion(4, 4);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            companion(i, j) = i == 0 ? -coefficients[j] : (i == j + 1 ? 1.0 : 0.0);
    ASSERT_EQ(GeneralEigenvalues(re, im, companion, nullptr), 0);
    const double expectedModuli[] = {3, 2, 2, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(std::hypot(re[i], im[i]), expectedModuli[i], 1e-12) << i;
    EXPECT_NEAR(re[0], -3.0, 1e-12);
    EXPECT_NEAR(re[3], 1.0, 1e-12);

    DblMatrix missing = rotation.Clone();
    missing(1, 1) = kNaValue;
    EXPECT_EQ(GeneralEigenvalues(re, im, missing, &moduli), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(ISNA(re[i]) && ISNA(im[i]) && ISNA(moduli[i]));

    DblMatrix empty;
    EXPECT_EQ(GeneralEigenvalues(re, im, empty, nullptr), 0);
    EXPECT_EQ(re.Length(), 0);
}

TEST_F(SymmetricEigenTest, TwoByTwoClosedForm)
{
    struct Case {
        double a, b, c;
        double larger, smaller;
        double v0, v1; // eigenvector of the larger, up to sign
    };
    const double r = 1 / std::sqrt(2.0);
    const Case cases[] = {
        {2, 0, 1, 2, 1, 1, 0},              // larger differs from c: (l - c, b)
        {1, 0, 2, 2, 1, 0, 1},              // larger equals c: (b, l - a)
        {1, 0, 1, 1, 1, 1, 0},              // equals both: (1, 0)
        {2, 1, 2, 3, 1, r, r},
        {0, 1e200, 0, 1e200, -1e200, r, r}, // 4b^2 would overflow
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        double v[2] = {0, 0};
        const auto [larger, smaller] = SymEigen2x2(c.a, c.b, c.c, v);
        EXPECT_DOUBLE_EQ(larger, c.larger);
        EXPECT_DOUBLE_EQ(smaller, c.smaller);
        EXPECT_NEAR(std::fabs(v[0]), c.v0, 1e-15);
        EXPECT_NEAR(std::fabs(v[1]), c.v1, 1e-15);
    }
}

TEST_F(SymmetricEigenTest, PermuteInPlaceFollowsCycles)
{
    // Element i receives the former element p[i]; strided, p restored.
    int p[] = {2, 0, 1, 4, 3, 5};
    double data[12] = {10, -1, 11, -1, 12, -1, 13, -1, 14, -1, 15, -1};
    PermuteInPlace(6, data, 2, p);
    const double expected[] = {12, 10, 11, 14, 13, 15};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(data[2 * i], expected[i]);
        EXPECT_EQ(data[2 * i + 1], -1);
    }
    const int original[] = {2, 0, 1, 4, 3, 5};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p[i], original[i]);
}
