#include <gtest/gtest.h>

#include <cmath>

#include "DenseReference.h"
#include "NumericTestData.h"
#include "ToeplitzSolve.h"

namespace {

class ToeplitzSolveTest : public NumericTest {};

// Lower Cholesky factor of the Toeplitz matrix with first row r (n x n,
// row-major), by plain loops in long double.
Dense DenseToeplitzFactor(const std::vector<double>& r, int n)
{
    std::vector<long double> c(static_cast<size_t>(n) * n, 0.0L);
    auto t = [&](int i, int j) { return static_cast<size_t>(std::abs(i - j)) < r.size() ? r[std::abs(i - j)] : 0.0; };
    for (int j = 0; j < n; ++j) {
        long double s = t(j, j);
        for (int k = 0; k < j; ++k)
            s -= c[static_cast<size_t>(j) * n + k] * c[static_cast<size_t>(j) * n + k];
        c[static_cast<size_t>(j) * n + j] = std::sqrt(s);
        for (int i = j + 1; i < n; ++i) {
            long double v = t(i, j);
            for (int k = 0; k < j; ++k)
                v -= c[static_cast<size_t>(i) * n + k] * c[static_cast<size_t>(j) * n + k];
            c[static_cast<size_t>(i) * n + j] = v / c[static_cast<size_t>(j) * n + j];
        }
    }
    return Dense(c.begin(), c.end());
}

} // namespace

TEST_F(ToeplitzSolveTest, InverseFactorAndFactorMatchDenseCholesky)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int n = 9;
    const double phi = 0.6;
    std::vector<double> ar1(n);
    for (int k = 0; k < n; ++k)
        ar1[k] = std::pow(phi, k) / (1 - phi * phi);
    // An MA(1) covariance: band width 2 after the trailing zeros.
    const std::vector<double> ma1 = {1.25, 0.5, 0.0, 0.0};
    for (const auto& r : {ar1, ma1}) {
        SCOPED_TRACE(r.size());
        const Dense c = DenseToeplitzFactor(r, n);
        DblMatrix data(n, 2);
        Dense x(static_cast<size_t>(n) * 2);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 2; ++j)
                data(i, j) = x[static_cast<size_t>(i) * 2 + j] = u(rng);
        const Dense expected = NaiveSolve(c, x, n, 2);
        DblVector pivots;
        ASSERT_EQ(ToeplitzSolve(data, pivots, ToVector(r), 1e-12), 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(pivots[i], Elem(c, n, i, i) * Elem(c, n, i, i), 1e-13);
            for (int j = 0; j < 2; ++j)
                EXPECT_NEAR(data(i, j), expected[static_cast<size_t>(i) * 2 + j], 1e-13);
        }
        // The vector form and the product C x.
        DblVector v(n);
        DblVector w(n);
        Dense column(n);
        for (int i = 0; i < n; ++i)
            v[i] = w[i] = column[i] = x[static_cast<size_t>(i) * 2];
        ASSERT_EQ(ToeplitzSolve(v, pivots, ToVector(r), 1e-12), 0);
        ASSERT_EQ(ToeplitzCholesky(w, ToVector(r)), 0);
        const Dense product = Multiply(c, column, n, n, 1);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(v[i], expected[static_cast<size_t>(i) * 2], 1e-13);
            EXPECT_NEAR(w[i], product[i], 1e-13);
        }
    }
}

TEST_F(ToeplitzSolveTest, FailingPivotsGiveTheirStep)
{
    struct Case {
        const char* what;
        std::vector<double> r;
        double tolerance;
        int status;
    };
    const Case cases[] = {
        {"r0 zero", {0.0, 0.5}, 1e-12, 1},
        {"r0 negative", {-1.0}, 1e-12, 1},
        {"singular", {1.0, 1.0, 1.0}, 1e-12, 2},
        {"pivot 2e-7 of the previous, tolerance 1e-6", {1.0, 0.9999999}, 1e-6, 2},
        {"the same with tolerance 1e-8", {1.0, 0.9999999}, 1e-8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Of the order of r, so that every later pivot exists.
        const int n = std::max(static_cast<int>(c.r.size()), 2);
        DblVector x(n);
        VecFill(n, 1.0, x.Data(), 1);
        DblVector pivots;
        EXPECT_EQ(ToeplitzSolve(x, pivots, ToVector(c.r), c.tolerance), c.status);
        DblVector y(n);
        VecFill(n, 1.0, y.Data(), 1);
        const int cholesky = ToeplitzCholesky(y, ToVector(c.r));
        EXPECT_EQ(cholesky, c.tolerance == 1e-6 ? 0 : c.status);
        if (cholesky != 0) {
            EXPECT_EQ(y[0], 1.0);
        }
    }
}
