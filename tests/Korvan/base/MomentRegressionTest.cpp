#include <gtest/gtest.h>

#include "DenseReference.h"
#include "MomentRegression.h"
#include "NumericTestData.h"

namespace {

class MomentRegressionTest : public NumericTest {};

// Column-major rows x cols data with values in [-1, 1].
DblMatrix RandomData(std::mt19937& rng, int rows, int cols)
{
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    DblMatrix x(rows, cols);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < rows; ++i)
            x(i, j) = u(rng);
    return x;
}

// X(:, first..first+count)' X(:, other..other+countOther), row-major.
Dense Cross(const DblMatrix& x, int first, int count, int other, int countOther)
{
    Dense out(static_cast<size_t>(count) * countOther, 0.0);
    for (int i = 0; i < count; ++i)
        for (int j = 0; j < countOther; ++j)
            for (int t = 0; t < x.Rows(); ++t)
                out[static_cast<size_t>(i) * countOther + j] += x(t, first + i) * x(t, other + j);
    return out;
}

} // namespace

TEST_F(MomentRegressionTest, LeastSquaresFromTheAugmentedMoments)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int obs = 50;
    const int k = 3;
    // Column 0 is y, the others the regressors.
    DblMatrix data = RandomData(rng, obs, k + 1);
    const Dense moments = Cross(data, 0, k + 1, 0, k + 1);
    const Dense xx = Cross(data, 1, k, 1, k);
    const Dense xy = Cross(data, 1, k, 0, 1);
    const Dense b = NaiveSolve(xx, xy, k, 1);
    double ssr = 0.0;
    for (int t = 0; t < obs; ++t) {
        double e = data(t, 0);
        for (int j = 0; j < k; ++j)
            e -= b[j] * data(t, j + 1);
        ssr += e * e;
    }
    for (bool countOut : {false, true}) {
        PackedSym augmented = ToPacked(moments, k + 1);
        DblVector coefficients;
        double value = 0.0;
        int count = 0;
        ASSERT_EQ(LeastSquaresFromMomentMatrix(coefficients, augmented, obs, value, countOut ? &count : nullptr), 0);
        for (int j = 0; j < k; ++j)
            EXPECT_NEAR(coefficients[j], b[j], 1e-13);
        EXPECT_NEAR(value, countOut ? ssr : ssr / (obs - k), 1e-12);
        if (countOut) {
            EXPECT_EQ(count, obs);
        }
    }

    // Collinear regressors: status, and NA everywhere.
    for (int t = 0; t < obs; ++t)
        data(t, 3) = data(t, 1);
    PackedSym collinear = ToPacked(Cross(data, 0, k + 1, 0, k + 1), k + 1);
    DblVector coefficients;
    double value = 0.0;
    EXPECT_EQ(LeastSquaresFromMomentMatrix(coefficients, collinear, obs, value, nullptr), 3);
    EXPECT_TRUE(ISNA(value));
    for (int j = 0; j < k; ++j)
        EXPECT_TRUE(ISNA(coefficients[j]));
}

TEST_F(MomentRegressionTest, PartialRegressionSweepsTheProjectedMoments)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int rows = 40;
    const int e = 3; // instruments
    const int l = 4; // projected columns
    const int u = 1; // columns left out of the sweep
    const int n = e + l;
    for (bool deficient : {false, true}) {
        SCOPED_TRACE(deficient ? "deficient" : "full rank");
        DblMatrix x = RandomData(rng, rows, n);
        if (deficient) {
            for (int t = 0; t < rows; ++t)
                x(t, n - 1) = x(t, n - 2); // the last two columns collinear
        }
        // M = X2' Z (Z'Z)^-1 Z' X2 by a naive solve.
        const Dense zz = Cross(x, 0, e, 0, e);
        const Dense zx = Cross(x, 0, e, e, l);
        const Dense m = Multiply(Transpose(zx, e, l), NaiveSolve(zz, zx, e, l), l, e, l);
        // The sweep over the columns kept: all of M22, or its first column
        // when the last one is dropped.
        const int kept = deficient ? l - u - 1 : l - u;
        Dense m22(static_cast<size_t>(kept) * kept);
        Dense m21(static_cast<size_t>(kept) * u);
        for (int i = 0; i < kept; ++i) {
            for (int j = 0; j < kept; ++j)
                Elem(m22, kept, i, j) = Elem(m, l, u + i, u + j);
            for (int j = 0; j < u; ++j)
                m21[static_cast<size_t>(i) * u + j] = Elem(m, l, u + i, j);
        }
        const Dense inv22 = NaiveSolve(m22, Identity(kept), kept, kept);
        const Dense t = Multiply(inv22, m21, kept, kept, u);
        const Dense schur = Multiply(Transpose(m21, kept, u), t, u, kept, u);

        for (bool drop : {true, false}) {
            SCOPED_TRACE(drop ? "drop" : "no drop");
            PackedSym s;
            int dropped = -1;
            const int status = CholeskyPartialRegression(s, GroupMatrix(x), nullptr, nullptr, nullptr, 1.0, u, e, drop,
                                                         &dropped);
            EXPECT_EQ(dropped, 0);
            auto at = [&](int i, int j) { return s(e + i, e + j); };
            if (deficient && !drop) {
                EXPECT_EQ(status, l - u);
                for (int i = 0; i < l; ++i)
                    for (int j = 0; j <= i; ++j)
                        EXPECT_TRUE(ISNA(at(i, j)));
                continue;
            }
            EXPECT_EQ(status, deficient ? 1 : 0);
            const double tol = 1e-10;
            for (int i = 0; i < u; ++i)
                for (int j = 0; j <= i; ++j)
                    EXPECT_NEAR(at(i, j), Elem(m, l, i, j) - schur[static_cast<size_t>(i) * u + j], tol);
            for (int i = 0; i < kept; ++i) {
                for (int j = 0; j < u; ++j)
                    EXPECT_NEAR(at(u + i, j), t[static_cast<size_t>(i) * u + j], tol);
                for (int j = 0; j <= i; ++j)
                    EXPECT_NEAR(at(u + i, u + j), Elem(inv22, kept, i, j), tol * 100);
            }
            for (int i = u + kept; i < l; ++i)
                for (int j = 0; j <= i; ++j)
                    EXPECT_EQ(at(i, j), 0.0) << i << "," << j;
        }
    }
}
