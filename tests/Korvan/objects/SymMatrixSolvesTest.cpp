#include "SymMatrixSolves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ErrorState.h"
#include "MatrixTestSupport.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;

namespace {

const double NA = dNA;

class SymMatrixSolvesTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

// The cross products of the columns (1, 1, 1), (1, 2, 3) and (2, 3, 4),
// the third the sum of the first two, and of y = 1 + 2 t = (3, 5, 7).
const std::vector<double> kCollinear = {3, 6, 9, 14, 20, 29};
const std::vector<double> kCollinearXy = {15, 34, 49};

TEST_F(SymMatrixSolvesTest, InversesOfSmallMatrices)
{
    // Expected inverses by exact rational arithmetic; the 3 x 3 matrices
    // have one-norm condition numbers below 7, so 1e-14 is ample.
    struct Case {
        const char* what;
        int n;
        std::vector<double> values, inverse;
    };
    const Case cases[] = {
        {"order 2 in closed form", 2, {4, 2, 3}, {3.0 / 8, -2.0 / 8, 4.0 / 8}},
        {"identity through Cholesky", 3, {1, 0, 0, 1, 0, 1}, {1, 0, 0, 1, 0, 1}},
        {"positive definite", 3, {4, 2, 1, 5, 3, 6}, {21.0 / 67, -9.0 / 67, 1.0 / 67, 23.0 / 67, -10.0 / 67, 16.0 / 67}},
        {"indefinite through LU", 3, {0, 1, 0, 0, 0, 1}, {0, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriangularMatrix s(c.n);
    SetValues(s, c.values);
        InvertSymmetric(s);
        EXPECT_EQ(ErrorCode(), 0);
        ExpectNear(ValuesOf(s), c.inverse, 1e-14);
        ClearError();
    }
    const std::vector<std::vector<double>> singular = {{0}, {1, 1, 1}, {1, 0, 0, 0, 0, 1}};
    for (const std::vector<double>& values : singular) {
        const int n = values.size() == 1 ? 1 : values.size() == 3 ? 2 : 3;
        TriangularMatrix s(n);
    SetValues(s, values);
        InvertSymmetric(s);
        EXPECT_EQ(ErrorCode(), 15) << n;
        ClearError();
    }
}

TEST_F(SymMatrixSolvesTest, CholeskyPivotIsRelativeToTheDiagonal)
{
    // The second pivot of [[1 1] [1 1 + d]] is about d against a diagonal
    // of about 1.
    struct Case {
        double d;
        int answer;
        int error;
    };
    for (const Case& c : {Case{1e-12, 1, 15}, Case{1e-10, -1, 0}}) {
        SCOPED_TRACE(c.d);
        TriangularMatrix s(2);
    SetValues(s, {1, 1, 1 + c.d});
        EXPECT_EQ(CholeskyPacked(s, false, kCholeskyTolerance), c.answer);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
    TriangularMatrix l(2);
    SetValues(l, {4, 2, 3});
    std::unique_ptr<Matrix> factor(CholeskyFactorMatrix(l, nullptr));
    ASSERT_NE(factor, nullptr);
    ExpectNear(ValuesOf(*factor), {2, 1, 0, std::sqrt(2.0)}, 1e-15);
}

TEST_F(SymMatrixSolvesTest, DroppingFactorisationRemovesTheCollinearColumn)
{
    TriangularMatrix s(3);
    SetValues(s, kCollinear);
    std::vector<int> marks;
    EXPECT_EQ(CholeskyDropping(s, 0, marks, kCollinearTolerance), 1);
    EXPECT_EQ(marks, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(s.Order(), 2);
    // The factor of [[3 6] [6 14]].
    ExpectNear(ValuesOf(s), {std::sqrt(3.0), 2 * std::sqrt(3.0), std::sqrt(2.0)}, 1e-14);

    TriangularMatrix inverse(3);
    SetValues(inverse, kCollinear);
    EXPECT_EQ(InverseByDropping(inverse, kCollinearTolerance), 2);
    ExpectNear(ValuesOf(inverse), {7.0 / 3, -1, 0, 0.5, 0, 0}, 1e-13);
}

TEST_F(SymMatrixSolvesTest, NormalEquationsWithAndWithoutDropping)
{
    TriangularMatrix a(3);
    SetValues(a, kCollinear);
    Vector xy(3, Vector::kColumn, false);
    SetValues(xy, kCollinearXy);
    Vector coefficients(3, Vector::kColumn, true);
    TriangularMatrix covariance(3);
    std::vector<int> kept;
    EXPECT_EQ(SolveNormalEquations(a, xy, coefficients, covariance, true, &kept), 2);
    EXPECT_EQ(kept, (std::vector<int>{0, 1}));
    ExpectNear(ValuesOf(coefficients), {1, 2, 0}, 1e-13);
    ExpectNear(ValuesOf(covariance), {7.0 / 3, -1, 0, 0.5, 0, 0}, 1e-13);

    // A regular system gives the same answer either way.
    for (bool drop : {false, true}) {
        TriangularMatrix regular(2);
        SetValues(regular, {3, 6, 14});
        Vector rhs(2, Vector::kColumn, false);
        SetValues(rhs, {15, 34});
        Matrix row(2, 1, true);
        TriangularMatrix inverse(2);
        EXPECT_EQ(SolveNormalEquations(regular, rhs, row, inverse, drop, nullptr), 2) << drop;
        ExpectNear(ValuesOf(row), {1, 2}, 1e-13);
        ExpectNear(ValuesOf(inverse), {7.0 / 3, -1, 0.5}, 1e-13);
    }

    // Without dropping the singular system fails.
    TriangularMatrix b(3);
    SetValues(b, kCollinear);
    SetValues(xy, kCollinearXy);
    EXPECT_EQ(SolveNormalEquations(b, xy, coefficients, covariance, false, nullptr), 0);
    EXPECT_EQ(ErrorCode(), 15);
    ClearError();

    // The augmented form: c = y'y first, then X'y beside X'X.
    TriangularMatrix augmented(4);
    SetValues(augmented, {83, 15, 34, 49, 3, 6, 9, 14, 20, 29});
    Vector coefficients3(3, Vector::kColumn, true);
    EXPECT_EQ(SolveAugmentedNormalEquations(augmented, coefficients3, covariance, true, &kept), 2);
    EXPECT_EQ(kept, (std::vector<int>{0, 1, 2}));
    ExpectNear(ValuesOf(coefficients3), {1, 2, 0}, 1e-13);

    TriangularMatrix regular(3);
    SetValues(regular, {83, 15, 34, 3, 6, 14});
    Vector coefficients2(2, Vector::kColumn, true);
    TriangularMatrix covariance2(2);
    EXPECT_EQ(SolveAugmentedNormalEquations(regular, coefficients2, covariance2, false, nullptr), 2);
    ExpectNear(ValuesOf(coefficients2), {1, 2}, 1e-13);
    ExpectNear(ValuesOf(covariance2), {7.0 / 3, -1, 0.5}, 1e-13);
}

TEST_F(SymMatrixSolvesTest, SolutionGoesIntoARowAColumnOrNowhere)
{
    struct Case {
        int cols, rows;
        int error;
        std::vector<double> values;
    };
    const Case cases[] = {
        {3, 1, 0, {1, 2, 3}},
        {1, 3, 0, {1, 2, 3}},
        {2, 2, 125, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cols);
        TriangularMatrix identity(3);
    SetValues(identity, {1, 0, 0, 1, 0, 1});
        Vector b(3, Vector::kColumn, false);
        SetValues(b, {1, 2, 3});
        Matrix target(c.cols, c.rows, true);
        CholeskySolvePacked(identity, target, &b);
        EXPECT_EQ(ErrorCode(), c.error);
        EXPECT_EQ(ValuesOf(target), c.values);
        ClearError();
    }
    TriangularMatrix factor(2);
    SetValues(factor, {1, 0, 1});
    TriangularMatrix tooSmall(1);
    InvertFromCholesky(factor, tooSmall, false);
    EXPECT_EQ(ErrorCode(), 16);
    EXPECT_EQ(tooSmall.Order(), 1);
}

TEST_F(SymMatrixSolvesTest, DiagonalAsVariances)
{
    TriangularMatrix s(3);
    SetValues(s, {4, 0, 0, -0.5, 0, NA});
    Vector v(3, Vector::kColumn, true);
    DiagonalToVector(s, v, true);
    EXPECT_TRUE(SameValues(ValuesOf(v), {4, 0, NA}));
    DiagonalToVector(s, v, false);
    EXPECT_TRUE(SameValues(ValuesOf(v), {4, NA, NA}));
}

TEST_F(SymMatrixSolvesTest, PseudoInverseOfATallMatrix)
{
    // A = [[1 0] [0 1] [1 1]] has full column rank: A+ = (A'A)^-1 A' =
    // [[2 -1 1] [-1 2 1]] / 3; singular values sqrt(3) and 1.
    Matrix a(2, 3, false);
    SetValues(a, {1, 0, 1, 0, 1, 1});
    Matrix target(1, 1, true);
    PseudoInverse(a, target, 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(target.RowCount(), 2);
    EXPECT_EQ(target.ColumnCount(), 3);
    ExpectNear(ValuesOf(target), {2.0 / 3, -1.0 / 3, -1.0 / 3, 2.0 / 3, 1.0 / 3, 1.0 / 3}, 1e-14);

    // A tolerance above the smaller singular value keeps one direction.
    PseudoInverse(a, target, 1.5, false);
    ExpectNear(ValuesOf(target), {1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 6, 1.0 / 3, 1.0 / 3}, 1e-14);

    PseudoInverse(a, target, -1, false);
    EXPECT_EQ(ErrorCode(), 603);
    ClearError();
    Matrix wide(3, 2, true);
    PseudoInverse(wide, target, 0, true);
    EXPECT_EQ(ErrorCode(), 16);
}

} // namespace
