#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "SparseRowMatrix.h"
#include "krvcommon.h"

namespace {

// A 5 x 4 sparse matrix with an empty row, stored by rows, and its dense
// (column-major) twin.
struct SparseFixture {
    int m = 5, k = 4;
    std::vector<double> values{2.0, -1.0, 3.5, 4.0, 0.25, -2.0, 1.5};
    std::vector<int> columns{0, 3, 1, 0, 2, 3, 1};
    std::vector<int> start{0, 2, 3, 3, 6};
    std::vector<int> end{2, 3, 3, 6, 7};

    double Dense(int i, int c) const
    {
        for (int p = start[static_cast<size_t>(i)]; p < end[static_cast<size_t>(i)]; ++p)
            if (columns[static_cast<size_t>(p)] == c)
                return values[static_cast<size_t>(p)];
        return 0.0;
    }
};

std::vector<double> RandomMatrix(std::mt19937& rng, int rows, int ld, int cols)
{
    std::uniform_real_distribution<double> u(-3.0, 3.0);
    std::vector<double> a(static_cast<size_t>(ld) * cols);
    for (double& x : a)
        x = u(rng);
    (void)rows;
    return a;
}

// Every loop order (few and many dense columns, both forms) and the beta
// cases against a dense triple loop.
TEST(SparseRowMatrix, ProductsMatchDense)
{
    SparseFixture a;
    std::mt19937 rng(7);
    for (bool transpose : {false, true}) {
        for (int n : {1, 4, 5, 7}) {
            for (double beta : {0.0, 1.0, -0.5}) {
                const int yRows = transpose ? a.k : a.m;
                const int bRows = transpose ? a.m : a.k;
                const int ldb = bRows + 2, ldy = yRows + 1;
                std::vector<double> b = RandomMatrix(rng, bRows, ldb, n);
                std::vector<double> y = RandomMatrix(rng, yRows, ldy, n);
                std::vector<double> expect = y;
                const double alpha = 1.75;
                for (int r = 0; r < yRows; ++r)
                    for (int j = 0; j < n; ++j) {
                        double sum = 0.0;
                        for (int t = 0; t < bRows; ++t)
                            sum += (transpose ? a.Dense(t, r) : a.Dense(r, t)) * b[static_cast<size_t>(t + j * ldb)];
                        double& e = expect[static_cast<size_t>(r + j * ldy)];
                        e = alpha * sum + beta * e;
                    }
                SparseTimesDense(transpose, a.m, n, a.k, alpha, a.values.data(), a.columns.data(), a.start.data(),
                                 a.end.data(), b.data(), ldb, beta, y.data(), ldy);
                for (int r = 0; r < yRows; ++r)
                    for (int j = 0; j < n; ++j)
                        EXPECT_NEAR(y[static_cast<size_t>(r + j * ldy)], expect[static_cast<size_t>(r + j * ldy)],
                                    1e-13)
                            << "transpose " << transpose << " n " << n << " beta " << beta << " at " << r << "," << j;
            }
        }
    }
}

TEST(SparseRowMatrix, BetaNaMakesTouchedElementsNa)
{
    SparseFixture a;
    std::vector<double> b(static_cast<size_t>(a.k) * 2, 1.0);
    std::vector<double> y(static_cast<size_t>(a.m) * 2, 1.0);
    SparseTimesDense(false, a.m, 2, a.k, 1.0, a.values.data(), a.columns.data(), a.start.data(), a.end.data(),
                     b.data(), a.k, kNaValue, y.data(), a.m);
    for (double e : y)
        EXPECT_TRUE(ISNA(e));
}

TEST(SparseRowMatrix, AddAndWriteTouchOnlyStoredPositions)
{
    SparseFixture a;
    for (bool transpose : {false, true}) {
        const int rows = transpose ? a.k : a.m, cols = transpose ? a.m : a.k;
        std::vector<double> na(static_cast<size_t>(rows * cols), kNaValue);
        SparseToDense(transpose, a.m, a.values.data(), a.columns.data(), a.start.data(), a.end.data(), na.data(),
                      rows);
        for (double alpha : {1.0, -1.0, 3.0}) {
            std::vector<double> y(static_cast<size_t>(rows * cols), 0.1);
            SparseAddToDense(transpose, a.m, alpha, a.values.data(), a.columns.data(), a.start.data(), a.end.data(),
                             y.data(), rows);
            for (int i = 0; i < a.m; ++i)
                for (int c = 0; c < a.k; ++c) {
                    const size_t at = static_cast<size_t>(transpose ? c + i * rows : i + c * rows);
                    bool stored = false;
                    for (int p = a.start[static_cast<size_t>(i)]; p < a.end[static_cast<size_t>(i)]; ++p)
                        stored = stored || a.columns[static_cast<size_t>(p)] == c;
                    const double v = a.Dense(i, c);
                    // alpha -1 subtracts exactly: 0.1 - v, not 0.1 + (-1 * v) rounded otherwise
                    const double expect = !stored ? 0.1 : alpha == 1.0 ? 0.1 + v : alpha == -1.0 ? 0.1 - v : 0.1 + alpha * v;
                    EXPECT_EQ(y[at], expect);
                    if (stored)
                        EXPECT_EQ(na[at], v);
                    else
                        EXPECT_TRUE(ISNA(na[at]));
                }
        }
    }
}

// L = [2 . . . ; 1 4 . . ; . -1 5 . ; 3 . 2 (no diagonal)] and with a
// diagonal 0.5 in the last row; checked by multiplying back.
TEST(SparseRowMatrix, LowerSolveAndMissingDiagonal)
{
    const std::vector<double> values{2.0, 1.0, 4.0, -1.0, 5.0, 3.0, 2.0, 0.5};
    const std::vector<int> columns{0, 0, 1, 1, 2, 0, 2, 3};
    const std::vector<int> start{0, 1, 3, 5};
    for (int r : {1, 6}) {
        const std::vector<int> fullEnd{1, 3, 5, 8};
        std::vector<double> x(static_cast<size_t>(4 * r));
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = 1.0 + static_cast<double>(i % 7);
        const std::vector<double> rhs = x;
        EXPECT_EQ(SparseLowerSolve(4, r, values.data(), columns.data(), start.data(), fullEnd.data(), x.data(), 4), 0);
        for (int j = 0; j < r; ++j)
            for (int i = 0; i < 4; ++i) {
                double sum = 0.0;
                for (int p = start[static_cast<size_t>(i)]; p < fullEnd[static_cast<size_t>(i)]; ++p)
                    sum += values[static_cast<size_t>(p)] * x[static_cast<size_t>(columns[static_cast<size_t>(p)] + 4 * j)];
                EXPECT_NEAR(sum, rhs[static_cast<size_t>(i + 4 * j)], 1e-13);
            }
        const std::vector<int> cutEnd{1, 3, 5, 7};
        std::vector<double> y = rhs;
        EXPECT_EQ(SparseLowerSolve(4, r, values.data(), columns.data(), start.data(), cutEnd.data(), y.data(), 4), 4);
        EXPECT_FALSE(std::isfinite(y[3]));
        EXPECT_DOUBLE_EQ(y[0], x[0]);
    }
}

} // namespace
