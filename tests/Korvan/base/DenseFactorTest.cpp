#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "DenseFactor.h"
#include "ErrorState.h"
#include "NumericTestData.h"

namespace {

class DenseFactor : public NumericTest {};

constexpr double kTol = 1e-10;

DblMatrix FromRows(int rows, int cols, std::initializer_list<double> values)
{
    DblMatrix m(rows, cols);
    auto it = values.begin();
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j)
            m(i, j) = *it++;
    return m;
}

TEST_F(DenseFactor, SolveLUReproducesTheRightHandSide)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int n = 7, k = 3;
    const DblMatrix a = RandomMatrix(rng, n, n);
    const DblMatrix b = RandomMatrix(rng, n, k);
    DblMatrix lu = a.Clone();
    IntVector pivots;
    ASSERT_EQ(LUFactor(lu, pivots), 0);
    DblMatrix x = b.Clone();
    ASSERT_EQ(SolveLU(x, lu, pivots), 0);
    // A strided vector: column 1 of b laid out with stride 2.
    DblVector spread(2 * n);
    DblVector v = spread.SubVector(IndexRange{0, 2 * n - 2, 2});
    for (int i = 0; i < n; ++i)
        v[i] = b(i, 1);
    ASSERT_EQ(SolveLU(v, lu, pivots), 0);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < k; ++c) {
            double ax = 0.0;
            for (int j = 0; j < n; ++j)
                ax += a(i, j) * x(j, c);
            EXPECT_NEAR(ax, b(i, c), kTol) << "row " << i << " column " << c;
        }
        EXPECT_NEAR(v[i], x(i, 1), kTol) << "row " << i;
    }
}

TEST_F(DenseFactor, TriangularConditionBoundsTheExactOne)
{
    // R = [[1, -1, -1], [0, 1, -1], [0, 0, 1]]: |R|_1 = 3, R^-1 = [[1, 1, 2],
    // [0, 1, 1], [0, 0, 1]] with |R^-1|_1 = 4, so rcond = 1/12; the
    // estimate may only overstate |R^-1| by a small factor.
    const DblMatrix r = FromRows(3, 3, {1, -1, -1, 0, 1, -1, 0, 0, 1});
    const double rcond = TriangularCondition(r, 0);
    EXPECT_GE(rcond, 1.0 / 12.0 - 1e-15);
    EXPECT_LE(rcond, 3.0 / 12.0);
    EXPECT_GT(TriangularCondition(r, 2), 0.0);
    // Norms DTRCON does not know, and an empty matrix.
    EXPECT_TRUE(ISNA(TriangularCondition(r, 1)));
    EXPECT_TRUE(ISNA(TriangularCondition(r, 3)));
    EXPECT_EQ(TriangularCondition(DblMatrix(0, 0), 0), 1.0);
    EXPECT_EQ(TriangularCondition(FromRows(2, 2, {1, 1, 0, 0}), 0), 0.0);
}

TEST_F(DenseFactor, QRPivotFactorRankCodes)
{
    struct Case {
        const char* name;
        DblMatrix a;
        int code;
    };
    const Case cases[] = {
        {"third column the sum of the first two", FromRows(4, 3, {1, 2, 3, 0, 1, 1, 2, 0, 2, 1, 1, 2}), 3},
        {"full rank", FromRows(4, 3, {1, 2, 0, 0, 1, 1, 2, 0, 5, 1, 1, 2}), 0},
        {"all zero", FromRows(3, 2, {0, 0, 0, 0, 0, 0}), 1},
        {"more columns than rows", FromRows(2, 3, {1, 0, 2, 0, 1, 3}), 3},
    };
    for (const Case& c : cases) {
        DblMatrix a = c.a.Clone();
        DblVector tau;
        IntVector pivots;
        EXPECT_EQ(QRPivotFactor(a, tau, pivots, 1e-10), c.code) << c.name;
    }
}

TEST_F(DenseFactor, ProjectionsSplitIntoFittedAndOrthogonalParts)
{
    const unsigned seed = TestSeed();
    SCOPED_TRACE(SeedText(seed));
    std::mt19937 rng(seed);
    const int m = 9, n = 4, k = 2;
    const DblMatrix a = RandomMatrix(rng, m, n);
    const DblMatrix y = RandomMatrix(rng, m, k);
    DblMatrix factor = a.Clone();
    DblVector tau;
    ASSERT_EQ(QRFactor(factor, tau), 0);
    for (int used : {0, 2, 4}) {
        DblMatrix out = y.Clone(), onto = y.Clone();
        ASSERT_EQ(ProjectOut(out, factor, tau, used), 0);
        ASSERT_EQ(ProjectOnto(onto, factor, tau, used), 0);
        DblVector column = DblVector(m);
        for (int i = 0; i < m; ++i)
            column[i] = y(i, 1);
        ASSERT_EQ(ProjectOnto(column, factor, tau, used), 0);
        for (int c = 0; c < k; ++c) {
            for (int i = 0; i < m; ++i)
                EXPECT_NEAR(out(i, c) + onto(i, c), y(i, c), kTol) << "a " << used;
            // The residuals are orthogonal to the first `used` columns of A,
            // and the fitted part lies in their span: nothing fitted at 0.
            for (int j = 0; j < used; ++j) {
                double dot = 0.0;
                for (int i = 0; i < m; ++i)
                    dot += a(i, j) * out(i, c);
                EXPECT_NEAR(dot, 0.0, 1e-9) << "a " << used << " column " << j;
            }
            for (int i = 0; used == 0 && i < m; ++i)
                EXPECT_NEAR(onto(i, c), 0.0, kTol);
        }
        for (int i = 0; i < m; ++i)
            EXPECT_NEAR(column[i], onto(i, 1), kTol);
    }
}

TEST_F(DenseFactor, CompleteBasisLayoutAndUnpivoting)
{
    // a = 4, b = 2: K rows 2, 3 go left, I(2) right; v = (c, 0, 0).
    const DblMatrix k = FromRows(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    DblVector c(2);
    c[0] = 10;
    c[1] = 20;
    DblMatrix basis(2, 4);
    DblVector v;
    CompleteBasis(basis, v, k, c, nullptr);
    const double expected[2][4] = {{5, 6, 1, 0}, {7, 8, 0, 1}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(basis(i, j), expected[i][j]);
    ASSERT_EQ(v.Length(), 4);
    EXPECT_EQ(v[0], 10);
    EXPECT_EQ(v[2], 0);
    // Interchanges (2, 3, 2, 3) undone from the last: swap 3-3, 2-2, 1-3, 0-2.
    IntVector q(4);
    q[0] = 2;
    q[1] = 3;
    q[2] = 2;
    q[3] = 3;
    CompleteBasis(basis, v, k, c, &q);
    const double swapped[2][4] = {{1, 0, 5, 6}, {0, 1, 7, 8}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(basis(i, j), swapped[i][j]) << i << "," << j;
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[2], 10);
    EXPECT_EQ(v[3], 20);
    // A pending error leaves everything alone; shapes that disagree raise 500.
    SetError(7);
    CompleteBasis(basis, v, k, c, nullptr);
    EXPECT_EQ(basis(0, 0), 1);
    ClearError();
    DblMatrix wrong(3, 4);
    CompleteBasis(wrong, v, k, c, nullptr);
    EXPECT_EQ(ErrorCode(), kErrInternal);
}

} // namespace
