#include "MatrixProducts.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "MatrixTestSupport.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;

namespace {

class MatrixProductsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// Products of small integer matrices are exact, so these compare exactly.

TEST_F(MatrixProductsTest, QuadraticFormsAgainstHandComputedValues)
{
    TriangularMatrix s(2);
    SetValues(s, {2, 1, 3}); // [[2 1] [1 3]]
    Vector x(2, Vector::kColumn, false);
    SetValues(x, {1, 2});
    EXPECT_EQ(ScalarQuadraticForm(s, x), 18.0);
    Vector row(2, Vector::kRow, false);
    EXPECT_TRUE(ISNA(ScalarQuadraticForm(s, row)));
    EXPECT_EQ(ErrorCode(), 127);
    ClearError();

    // X = [[1 0 1] [2 1 0]]: X'SX = [[18 7 4] [7 3 1] [4 1 2]]; with S = I, XX' = [[2 2] [2 5]].
    Matrix m(3, 2, false);
    SetValues(m, {1, 2, 0, 1, 1, 0});
    TriangularMatrix out3(3);
    QuadraticForm(s, m, out3, false, nullptr);
    EXPECT_EQ(ValuesOf(out3), (std::vector<double>{18, 7, 4, 3, 1, 2}));
    TriangularMatrix s3(3);
    SetValues(s3, {1, 0, 0, 1, 0, 1});
    TriangularMatrix out2(2);
    QuadraticForm(s3, m, out2, true, nullptr);
    EXPECT_EQ(ValuesOf(out2), (std::vector<double>{2, 2, 5}));
    QuadraticForm(s, m, out2, false, nullptr);
    EXPECT_EQ(ErrorCode(), 127);
    EXPECT_STREQ(CurrentError().suffix.optr(), "in quadratic form");
}

TEST_F(MatrixProductsTest, FullQuadraticFormNeedsASquareMiddle)
{
    Matrix a(2, 2, false);
    SetValues(a, {2, 0, 1, 3}); // [[2 1] [0 3]]
    Matrix x(1, 2, false);
    SetValues(x, {1, 1});
    Matrix out(1, 1, true);
    QuadraticFormFull(a, x, out, false, nullptr); // x'Ax = 2 + 1 + 3
    EXPECT_EQ(ValuesOf(out), std::vector<double>{6});
    Matrix wide(3, 2, true);
    QuadraticFormFull(wide, x, out, false, nullptr);
    EXPECT_EQ(ErrorCode(), 622);
}

TEST_F(MatrixProductsTest, ProductsIntoPreparedTargets)
{
    Matrix x(2, 2, false);
    SetValues(x, {1, 3, 2, 4}); // [[1 2] [3 4]]
    TriangularMatrix s(2);
    SetValues(s, {1, 1, 2}); // [[1 1] [1 2]]
    Matrix target(2, 2, true);
    MultiplyInto(x, x, target, true, false); // X'X
    EXPECT_EQ(ValuesOf(target), (std::vector<double>{10, 14, 14, 20}));
    MatrixTimesSym(x, s, target, false); // X S = [[3 5] [7 11]]
    EXPECT_EQ(ValuesOf(target), (std::vector<double>{3, 7, 5, 11}));
    SymTimesMatrix(s, x, target, true); // S X' = [[3 7] [5 11]]
    EXPECT_EQ(ValuesOf(target), (std::vector<double>{3, 5, 7, 11}));
    // The target may be an operand.
    MultiplyInto(x, x, x, false, false);
    EXPECT_EQ(ValuesOf(x), (std::vector<double>{7, 15, 10, 22}));
    Matrix small(1, 1, true);
    MultiplyInto(x, x, small, false, false);
    EXPECT_EQ(ErrorCode(), 127);
    EXPECT_EQ(ValuesOf(small), std::vector<double>{0});
}

TEST_F(MatrixProductsTest, CrossProductsOfMatrixAndSymmetric)
{
    Matrix x(2, 3, false);
    SetValues(x, {1, 1, 1, 1, 2, 3});
    std::unique_ptr<TriangularMatrix> xx(CrossProduct(x, nullptr));
    ASSERT_NE(xx, nullptr);
    EXPECT_EQ(ValuesOf(*xx), (std::vector<double>{3, 6, 14}));
    TriangularMatrix wrong(3);
    EXPECT_EQ(CrossProduct(x, &wrong), nullptr);
    EXPECT_EQ(ErrorCode(), 125);
    ClearError();

    // S S into S itself.
    EXPECT_EQ(CrossProduct(*xx, xx.get()), xx.get());
    EXPECT_EQ(ValuesOf(*xx), (std::vector<double>{45, 102, 232}));
}

TEST_F(MatrixProductsTest, CrossProductOfASeriesOverTheSample)
{
    formulatest::FormulaPage p(kFreqAnnual, "2001", "2005");
    series* x = p.Series("X", {1, 2, 3, 4, 5});
    sample part(p.PageSample());
    part.SetRange(1, 3);

    TriangularMatrix target(1);
    CrossProductOf(target, *x, part);
    EXPECT_EQ(ValuesOf(target), std::vector<double>{29}); // 4 + 9 + 16

    Vector w(5, Vector::kColumn, false);
    SetValues(w, {1, 1, 2, 0, 1});
    WeightedCrossProductOf(target, x, part, &w, 0);
    EXPECT_EQ(ValuesOf(target), std::vector<double>{22}); // 4 + 2 x 9

    part.SetRange(2, 2);
    CrossProductOf(target, *x, part);
    EXPECT_EQ(ValuesOf(target), std::vector<double>{9});

    sample none(p.PageSample());
    none.SetMaskAll(0);
    CrossProductOf(target, *x, none);
    EXPECT_EQ(ValuesOf(target), std::vector<double>{9});
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
