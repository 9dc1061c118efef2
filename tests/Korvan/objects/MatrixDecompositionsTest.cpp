#include "MatrixDecompositions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CoefVector.h"
#include "ErrorState.h"
#include "MatrixTestSupport.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;

namespace {

const double NA = dNA;
const double kEps = 2.220446049250313e-16;

class MatrixDecompositionsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// The second-difference matrix [[2 -1 0] [-1 2 -1] [0 -1 2]] has the
// eigenvalues 2 - sqrt 2, 2 and 2 + sqrt 2 (condition 3 + 2 sqrt 2);
// results are checked to 100 eps times that.
TEST_F(MatrixDecompositionsTest, SymmetricEigenvaluesAscendingWithUnitEigenvectors)
{
    TriangularMatrix s(3);
    SetValues(s, {2, -1, 0, 2, -1, 2});
    const double r2 = std::sqrt(2.0);
    const double tolerance = 100 * kEps * (3 + 2 * r2);
    std::unique_ptr<Vector> values(SymEigenvalues(s));
    ASSERT_NE(values, nullptr);
    const std::vector<double> expected = {2 - r2, 2, 2 + r2};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(values->Values()[k], expected[k], tolerance);

    std::unique_ptr<Matrix> vectors(SymEigenvectors(s));
    ASSERT_NE(vectors, nullptr);
    // S v = lambda v and |v| = 1 for each column.
    const double full[3][3] = {{2, -1, 0}, {-1, 2, -1}, {0, -1, 2}};
    for (int k = 0; k < 3; ++k) {
        const double* v = vectors->Values() + 3 * k;
        double norm = 0;
        for (int i = 0; i < 3; ++i) {
            double sv = 0;
            for (int j = 0; j < 3; ++j)
                sv += full[i][j] * v[j];
            EXPECT_NEAR(sv, expected[k] * v[i], tolerance) << k << " " << i;
            norm += v[i] * v[i];
        }
        EXPECT_NEAR(norm, 1.0, tolerance);
    }

    TriangularMatrix one(1);
    SetValues(one, {5});
    values.reset(SymEigenvalues(one));
    vectors.reset(SymEigenvectors(one));
    EXPECT_EQ(ValuesOf(*values), std::vector<double>{5});
    EXPECT_EQ(std::fabs(vectors->Values()[0]), 1.0);
}

TEST_F(MatrixDecompositionsTest, EigenDecompositionOfAFullMatrixUsesItsLowerTriangle)
{
    Matrix m(2, 2, false);
    SetValues(m, {2, 1, 99, 2}); // lower triangle [[2 .] [1 2]]: eigenvalues 1, 3
    Vector values;
    Matrix vectors;
    EigenDecomposition(m, values, vectors);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_NEAR(values.Values()[0], 1, 10 * kEps);
    EXPECT_NEAR(values.Values()[1], 3, 10 * kEps);
    EXPECT_EQ(vectors.RowCount(), 2);

    // Factor with the square roots: columns v_i sqrt(lambda_i) rebuild S.
    TriangularMatrix s(2);
    SetValues(s, {2, 1, 2});
    Matrix factor;
    EXPECT_EQ(EigenFactor(s, factor, false, 0.0), 2);
    const double* f = factor.Values();
    EXPECT_NEAR(f[0] * f[0] + f[2] * f[2], 2, 10 * kEps);
    EXPECT_NEAR(f[1] * f[0] + f[3] * f[2], 1, 10 * kEps);
    // A threshold above 2 x 3 x 0.2 = 1.2 drops the eigenvalue 1.
    EXPECT_EQ(EigenFactor(s, factor, true, 0.2), 1);
}

TEST_F(MatrixDecompositionsTest, SingularValueDecompositions)
{
    // [[3 0] [4 5]]: A'A = [[25 20] [20 25]], singular values sqrt 45 and sqrt 5.
    Matrix a(2, 2, false);
    SetValues(a, {3, 4, 0, 5});
    Vector s;
    SingularValues(a, s);
    ASSERT_EQ(s.GetElementCount(), 2);
    EXPECT_NEAR(s.Values()[0], std::sqrt(45.0), 10 * kEps * 3);
    EXPECT_NEAR(s.Values()[1], std::sqrt(5.0), 10 * kEps * 3);

    Matrix copy(2, 2, false);
    SetValues(copy, {3, 4, 0, 5});
    Matrix u, v;
    Vector thin;
    SVDThin(copy, u, thin, v);
    ASSERT_EQ(ErrorCode(), 0);
    // U diag(s) V' rebuilds A.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            double x = 0;
            for (int k = 0; k < 2; ++k)
                x += u.Values()[2 * k + i] * thin.Values()[k] * v.Values()[2 * k + j];
            EXPECT_NEAR(x, a.Values()[2 * j + i], 100 * kEps * 3) << i << j;
        }
    }

    Matrix tall(2, 3, false);
    SetValues(tall, {1, 0, 1, 0, 1, 1});
    Matrix sigma;
    SVDFull(tall, u, sigma, v);
    EXPECT_EQ(u.RowCount(), 3);
    EXPECT_EQ(u.ColumnCount(), 3);
    EXPECT_EQ(sigma.RowCount(), 3);
    EXPECT_EQ(sigma.ColumnCount(), 2);
    EXPECT_NEAR(sigma.Values()[0], std::sqrt(3.0), 100 * kEps);
    EXPECT_NEAR(sigma.Values()[4], 1.0, 100 * kEps);
    EXPECT_EQ(sigma.Values()[1], 0.0);

    Matrix wide(3, 2, true);
    SVDInPlace(wide, s, v);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();
    Matrix withNA(2, 2, false);
    SetValues(withNA, {1, NA, 0, 1});
    SingularValues(withNA, s);
    EXPECT_EQ(ErrorCode(), 122);
}

TEST_F(MatrixDecompositionsTest, RankSingularityAndNorms)
{
    Matrix zero(3, 3, true);
    EXPECT_EQ(Rank(zero, -1), 0);
    EXPECT_EQ(IsSingular(zero), 1);
    Matrix twoRows(2, 2, false);
    SetValues(twoRows, {1, 2, 2, 4});
    EXPECT_EQ(Rank(twoRows, -1), 1);
    Vector zeros(3, Vector::kColumn, true);
    EXPECT_EQ(Rank(zeros, -1), 1);
    Matrix tall(2, 3, true);
    EXPECT_EQ(IsSingular(tall), 0);
    EXPECT_EQ(ErrorCode(), 126);
    ClearError();

    // [[1 -2] [3 4]]: the 2-norm is sqrt(15 + sqrt 125).
    Matrix m(2, 2, false);
    SetValues(m, {1, 3, -2, 4});
    struct Case {
        int type;
        double value;
    };
    for (const Case& c : {Case{0, std::sqrt(30.0)}, Case{1, 6}, Case{-1, 7}, Case{2, 5.116672736016928}}) {
        SCOPED_TRACE(c.type);
        EXPECT_NEAR(Norm(m, c.type), c.value, 100 * kEps * c.value);
    }
    EXPECT_EQ(Norm(m, 3), 0.0);
    EXPECT_EQ(ErrorCode(), 122);
    ClearError();

    Vector v(3, Vector::kColumn, false);
    SetValues(v, {1, -2, 2});
    for (const Case& c : {Case{-1, 2}, Case{0, 3}, Case{2, 3}, Case{1, 5}, Case{3, std::cbrt(17.0)}}) {
        SCOPED_TRACE(c.type);
        EXPECT_NEAR(Norm(v, c.type), c.value, 10 * kEps * c.value);
    }
    EXPECT_EQ(Norm(v, -2), 0.0);
    EXPECT_EQ(ErrorCode(), 122);
    ClearError();

    // A column of NA does not win the largest column sum.
    Matrix withNA(2, 2, false);
    SetValues(withNA, {NA, 1, 1, 2});
    EXPECT_EQ(Norm(withNA, 1), 3.0);
}

TEST_F(MatrixDecompositionsTest, ConditionNumbers)
{
    TriangularMatrix s(3);
    SetValues(s, {2, -1, 0, 2, -1, 2});
    const double r2 = std::sqrt(2.0);
    EXPECT_NEAR(ConditionNumber(s, 2), 3 + 2 * r2, 100 * kEps * 6);
    // One-norm: ||A|| 4 times ||A^-1|| 2 (A^-1 = [[3 2 1] [2 4 2] [1 2 3]] / 4).
    EXPECT_NEAR(ConditionNumber(s, 1), 8, 100 * kEps * 8);

    Matrix singular(2, 2, false);
    SetValues(singular, {1, 2, 2, 4});
    EXPECT_EQ(ConditionNumber(singular, 1), 4503599627370496.0);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(MatrixDecompositionsTest, Determinants)
{
    struct Case {
        const char* what;
        BaseMatrix* m;
        double value;
    };
    Matrix swap(2, 2, false);
    SetValues(swap, {0, 1, 1, 0});
    Matrix equalRows(2, 2, false);
    SetValues(equalRows, {1, 1, 2, 2});
    Matrix full(3, 3, false);
    SetValues(full, {4, 2, 1, 2, 5, 3, 1, 3, 6});
    TriangularMatrix pd(3);
    SetValues(pd, {4, 2, 1, 5, 3, 6});
    TriangularMatrix order2(2);
    SetValues(order2, {1, 2, 1});
    TriangularMatrix indefinite(3);
    SetValues(indefinite, {0, 1, 0, 0, 0, 1});
    const Case cases[] = {
        {"row swap", &swap, -1},
        {"equal rows", &equalRows, 0},
        {"full 3 x 3", &full, 67},
        {"positive definite", &pd, 67},
        {"order 2", &order2, -3},
        {"indefinite", &indefinite, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Determinant(*c.m), c.value, 100 * kEps * 67);
        EXPECT_EQ(ErrorCode(), 0);
    }
    // The positive definite determinant answers 0 for the indefinite one.
    EXPECT_EQ(PackedDeterminant(indefinite, nullptr), 0.0);
    EXPECT_EQ(ErrorCode(), 0);
    Matrix wide(3, 2, true);
    EXPECT_TRUE(ISNA(Determinant(wide)));
    EXPECT_EQ(ErrorCode(), 126);
}

TEST_F(MatrixDecompositionsTest, SolvesAndInverses)
{
    Matrix a(3, 3, false);
    SetValues(a, {4, 2, 1, 2, 5, 3, 1, 3, 6});
    Vector b(3, Vector::kColumn, false);
    SetValues(b, {7, 10, 10}); // A (1, 1, 1)'
    coefficient x(3);
    Solve(a, b, x);
    ASSERT_EQ(ErrorCode(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x.Values()[i], 1.0, 100 * kEps * 7);
    Solve(a, x, b);
    EXPECT_EQ(ErrorCode(), 205);
    ClearError();
    Matrix singular(2, 2, false);
    SetValues(singular, {1, 2, 2, 4});
    Vector b2(2, Vector::kColumn, true);
    Vector x2(2, Vector::kColumn, true);
    Solve(singular, b2, x2);
    EXPECT_EQ(ErrorCode(), 15);
    ClearError();

    Vector y(3, Vector::kColumn, true);
    SolveSymmetric(a, y, b);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(y.Values()[i], 1.0, 100 * kEps * 7);
    EXPECT_EQ(ValuesOf(b), (std::vector<double>{7, 10, 10}));

    Matrix inverse(3, 3, false);
    SetValues(inverse, {4, 2, 1, 2, 5, 3, 1, 3, 6});
    InvertAsSymmetric(inverse);
    const std::vector<double> expected = {21, -9, 1, -9, 23, -10, 1, -10, 16};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(inverse.Values()[i], expected[i] / 67, 100 * kEps);
    InvertLU(singular);
    EXPECT_EQ(ErrorCode(), 15);
}

TEST_F(MatrixDecompositionsTest, LeastSquaresAndGaussJordan)
{
    // y = 1 + 2 t at t = 1, 2, 3 with the columns (1, 1, 1), (1, 2, 3) and
    // (2, 3, 4), the third the sum of the first two: the exact solutions are
    // (1, 2, 0) + c (1, 1, -1), the shortest at c = -1.
    Matrix a(3, 3, false);
    SetValues(a, {1, 1, 1, 1, 2, 3, 2, 3, 4});
    Vector y(3, Vector::kColumn, false);
    SetValues(y, {3, 5, 7});
    Vector x(3, Vector::kColumn, true);
    LeastSquaresSVD(a, y, x);
    ASSERT_EQ(ErrorCode(), 0);
    const std::vector<double> expected = {0, 1, 1};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(x.Values()[i], expected[i], 1e-12);
    Vector shortY(2, Vector::kColumn, true);
    LeastSquaresSVD(a, shortY, x);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();

    Matrix g(3, 2, false);
    SetValues(g, {0, 1, 2, 1, 1, 3}); // [[0 2 1] [1 1 3]]
    Vector rhs(2, Vector::kColumn, false);
    SetValues(rhs, {4, 5});
    std::vector<int> perm;
    EXPECT_EQ(GaussJordanSolve(g, rhs, perm), 1);
    // Pivots: column 1 for row 0, then column 2 for row 1; the reduced
    // rows are the identity on the first two (permuted) columns.
    EXPECT_EQ(perm, (std::vector<int>{1, 2, 0}));
    EXPECT_NEAR(g.Values()[0], 1, 1e-15);
    EXPECT_NEAR(g.Values()[3], 1, 1e-15);
    EXPECT_NEAR(g.Values()[1], 0, 1e-15);
    EXPECT_NEAR(g.Values()[2], 0, 1e-15);
    // With x0 = 0: x1 = 1.4 and x2 = 1.2 solve 2 x1 + x2 = 4, x1 + 3 x2 = 5.
    EXPECT_NEAR(rhs.Values()[0], 1.4, 1e-15);
    EXPECT_NEAR(rhs.Values()[1], 1.2, 1e-15);

    Matrix zeroRow(2, 2, false);
    SetValues(zeroRow, {0, 1, 0, 1});
    EXPECT_EQ(GaussJordanSolve(zeroRow, rhs, perm), 0);
}

TEST_F(MatrixDecompositionsTest, SymmetryWithinTolerance)
{
    struct Case {
        double delta;
        int symmetric;
    };
    // |a| + 1 = 3 here: 3e-10 passes, 4e-10 fails.
    for (const Case& c : {Case{0, 1}, Case{2.9e-10, 1}, Case{4e-10, 0}, Case{NA, 1}}) {
        SCOPED_TRACE(c.delta);
        Matrix m(2, 2, false);
    SetValues(m, {1, 2, 2 + c.delta, 1});
        EXPECT_EQ(IsSymmetric(m), c.symmetric);
    }
    Matrix wide(3, 2, true);
    EXPECT_EQ(IsSymmetric(wide), 0);
}

TEST_F(MatrixDecompositionsTest, SymmetricPseudoInverse)
{
    // [[1 1] [1 1]] has eigenvalues 2 and 0: its pseudo-inverse is S / 4.
    TriangularMatrix s(2);
    SetValues(s, {1, 1, 1});
    TriangularMatrix target(1);
    SymPseudoInverse(s, target, MachineEpsilon(), true);
    ASSERT_EQ(target.Order(), 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(target.Values()[i], 0.25, 10 * kEps);
    TriangularMatrix withNA(2);
    SetValues(withNA, {1, NA, 1});
    SymPseudoInverse(withNA, target, MachineEpsilon(), true);
    EXPECT_TRUE(SameValues(ValuesOf(target), {NA, NA, NA}));
}

} // namespace
