#include "MatrixArithmetic.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DblArray.h"
#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "MatrixTestSupport.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "ScalarFunctionCodes.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;

namespace {

const double NA = dNA;

class MatrixArithmeticTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(MatrixArithmeticTest, ProductsAndSumsAnswerTheKindTheirShapeCalls)
{
    struct Case {
        const char* what;
        BaseMatrix* a;
        BaseMatrix* b;
        char op;
        int kind, rows, cols;
        std::vector<double> values;
    };
    Matrix m23(3, 2, false);
    SetValues(m23, {1, 4, 2, 5, 3, 6}); // [[1 2 3] [4 5 6]]
    Vector v3(3, Vector::kColumn, false);
    SetValues(v3, {1, 0, -1});
    Vector r3(3, Vector::kRow, false);
    SetValues(r3, {1, 1, 1});
    Matrix m32(2, 3, false);
    SetValues(m32, {1, 2, 3, 4, 5, 6}); // [[1 4] [2 5] [3 6]]
    TriangularMatrix s1(2);
    SetValues(s1, {2, 1, 3}); // [[2 1] [1 3]]
    TriangularMatrix s2(2);
    SetValues(s2, {1, 0, 1});
    Matrix f22(2, 2, false);
    SetValues(f22, {1, 2, 3, 4});
    const Case cases[] = {
        {"matrix times column vector", &m23, &v3, '*', kTypeVector, 2, 1, {-2, -2}},
        {"row vector times matrix", &r3, &m32, '*', kTypeVector, 1, 2, {6, 15}},
        {"symmetric plus symmetric", &s1, &s2, '+', kTypeSym, 2, 2, {3, 1, 4}},
        {"symmetric plus full", &s1, &f22, '+', kTypeMatrix, 2, 2, {3, 3, 4, 7}},
        {"symmetric times symmetric", &s1, &s2, '*', kTypeMatrix, 2, 2, {2, 1, 1, 3}},
        {"full minus symmetric", &f22, &s1, '-', kTypeMatrix, 2, 2, {-1, 1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BaseMatrix> result(BinaryOp(*c.a, c.b, nullptr, c.op));
        ASSERT_NE(result, nullptr) << ErrorCode();
        EXPECT_EQ(result->TypeCode(), c.kind);
        EXPECT_EQ(result->RowCount(), c.rows);
        EXPECT_EQ(result->ColumnCount(), c.cols);
        EXPECT_EQ(ValuesOf(*result), c.values);
    }
    EXPECT_EQ(BinaryOp(m23, &m23, nullptr, '*'), nullptr);
    EXPECT_EQ(ErrorCode(), 127);
}

TEST_F(MatrixArithmeticTest, TargetsAreResizedOrAssignedWithoutResizing)
{
    Matrix a(2, 2, false);
    SetValues(a, {1, 2, 3, 4});
    Matrix b(2, 2, false);
    SetValues(b, {1, 0, 0, 1});
    Matrix target(1, 1, true);
    EXPECT_EQ(BinaryOp(a, &b, &target, '*'), &target);
    EXPECT_EQ(ValuesOf(target), (std::vector<double>{1, 2, 3, 4}));

    // A product into one of its operands is formed first, then assigned.
    EXPECT_EQ(BinaryOp(a, &b, &a, '*'), &a);
    EXPECT_EQ(ValuesOf(a), (std::vector<double>{1, 2, 3, 4}));
    Matrix wide(3, 2, false);
    SetValues(wide, {1, 1, 1, 1, 1, 1});
    EXPECT_EQ(BinaryOp(a, &wide, &a, '*'), nullptr);
    EXPECT_EQ(ErrorCode(), 116);
}

TEST_F(MatrixArithmeticTest, ElementOperatorsFollowTheirNaRules)
{
    Matrix x(4, 1, false);
    SetValues(x, {6, 6, NA, 6});
    Matrix y(4, 1, false);
    SetValues(y, {3, 0, 2, NA});
    std::unique_ptr<BaseMatrix> quotient(BinaryOp(x, &y, nullptr, '#'));
    std::unique_ptr<BaseMatrix> product(BinaryOp(x, &y, nullptr, '$'));
    ASSERT_NE(quotient, nullptr);
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(SameValues(ValuesOf(*quotient), {2, NA, NA, NA}));
    EXPECT_TRUE(SameValues(ValuesOf(*product), {18, 0, NA, NA}));
}

TEST_F(MatrixArithmeticTest, AnOperandThatIsNoMatrixGivesTheOperatorTypeError)
{
    Matrix a(1, 1, false);
    SetValues(a, {1});
    Scalar s(2.0);
    struct Case {
        char op;
        int code;
    };
    for (const Case& c : {Case{'*', 172}, Case{'+', 170}, Case{'-', 171}, Case{'#', 0}}) {
        SCOPED_TRACE(c.op);
        ClearError();
        EXPECT_EQ(BinaryOp(a, &s, nullptr, c.op), nullptr);
        EXPECT_EQ(ErrorCode(), c.code);
    }
}

TEST_F(MatrixArithmeticTest, ComparisonsAndExtremesByCode)
{
    Matrix x(4, 1, false);
    SetValues(x, {NA, NA, 2, 1});
    Matrix y(4, 1, false);
    SetValues(y, {NA, 3, 2, 5});
    struct Case {
        int code;
        std::vector<double> values;
    };
    const Case cases[] = {
        {kFnEeq, {NA, NA, 1, 0}},  {kFnEeqna, {1, 0, 1, 0}}, {kFnEneq, {NA, NA, 0, 1}}, {kFnEneqna, {0, 1, 0, 1}},
        {kFnEge, {NA, NA, 1, 0}},  {kFnEgt, {NA, NA, 0, 0}}, {kFnEle, {NA, NA, 1, 1}},  {kFnElt, {NA, NA, 0, 1}},
        {kFnEmin, {NA, NA, 2, 1}}, {kFnEmax, {NA, NA, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<BaseMatrix> result(CompareElements(x, y, c.code, nullptr));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->TypeCode(), kTypeMatrix);
        EXPECT_TRUE(SameValues(ValuesOf(*result), c.values));
    }
    Vector v(4, Vector::kColumn, true);
    Matrix column(1, 4, false);
    SetValues(column, {1, 2, 3, 4});
    EXPECT_EQ(CompareElements(column, v, kFnEeq, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 18);
}

TEST_F(MatrixArithmeticTest, ScalarOperandIsAlwaysOnTheRightAndReciprocalMarksZero)
{
    Matrix m(3, 1, false);
    SetValues(m, {10, NA, 0});
    std::unique_ptr<BaseMatrix> minus(ScalarOp(m, 4, nullptr, '-'));
    std::unique_ptr<BaseMatrix> divided(ScalarOp(m, 4, nullptr, '/'));
    std::unique_ptr<BaseMatrix> inverse(Reciprocal(m, nullptr));
    EXPECT_TRUE(SameValues(ValuesOf(*minus), {6, NA, -4}));
    EXPECT_TRUE(SameValues(ValuesOf(*divided), {2.5, NA, 0}));
    EXPECT_TRUE(SameValues(ValuesOf(*inverse), {0.1, NA, NA}));
    // The object itself was not touched; as its own target it is.
    EXPECT_TRUE(SameValues(ValuesOf(m), {10, NA, 0}));
    EXPECT_EQ(ScalarOp(m, 2, &m, '*'), &m);
    EXPECT_TRUE(SameValues(ValuesOf(m), {20, NA, 0}));
}

TEST_F(MatrixArithmeticTest, OuterAndKroneckerProducts)
{
    Vector x(3, Vector::kColumn, false);
    SetValues(x, {1, 2, 3});
    Vector y(3, Vector::kRow, false);
    SetValues(y, {1, 10, 100});
    std::unique_ptr<Matrix> outer(OuterProduct(x, y));
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(ValuesOf(*outer), (std::vector<double>{1, 2, 3, 10, 20, 30, 100, 200, 300}));
    Vector two(2, Vector::kColumn, true);
    EXPECT_EQ(OuterProduct(x, two), nullptr);
    EXPECT_EQ(ErrorCode(), 127);
    ClearError();

    Matrix a(2, 2, false);
    SetValues(a, {1, 2, 3, 4}); // [[1 3] [2 4]]
    Vector b(3, Vector::kColumn, false);
    SetValues(b, {1, 10, 100});
    std::unique_ptr<BaseMatrix> k(Kronecker(a, b, nullptr));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->RowCount(), 6);
    EXPECT_EQ(k->ColumnCount(), 2);
    EXPECT_EQ(ValuesOf(*k), (std::vector<double>{1, 10, 100, 2, 20, 200, 3, 30, 300, 4, 40, 400}));

    // Into one of its operands: formed whole, then assigned.
    EXPECT_EQ(Kronecker(a, b, &a), &a);
    EXPECT_EQ(ValuesOf(a), ValuesOf(*k));

    Scalar s(1.0);
    EXPECT_EQ(Kronecker(b, s, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 114);
}

TEST_F(MatrixArithmeticTest, UpdatesInPlace)
{
    Matrix m(2, 2, false);
    SetValues(m, {1, 2, 3, 4});
    Matrix b(2, 2, false);
    SetValues(b, {1, 0, 1, 0});
    AddTransposedInPlace(m, b, -1, true); // m - b'
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{0, 1, 3, 4}));
    Vector x(2, Vector::kColumn, false);
    SetValues(x, {1, 2});
    RankOneUpdate(m, x, x, 1);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 3, 5, 8}));
    TriangularMatrix s(2);
    SymRankOneUpdate(s, x, -1);
    EXPECT_EQ(ValuesOf(s), (std::vector<double>{-1, -2, -4}));

    Vector three(3, Vector::kColumn, true);
    AddInPlace(m, three, 1);
    EXPECT_EQ(ErrorCode(), 127);
}

TEST_F(MatrixArithmeticTest, CorrelationFromCovarianceMarksZeroVariance)
{
    TriangularMatrix s(3);
    SetValues(s, {4, 2, 1, 9, 0, 0}); // variances 4, 9, 0
    std::unique_ptr<TriangularMatrix> r(CovarianceToCorrelation(s));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(SameValues(ValuesOf(*r), {1, 2.0 / 6.0, NA, 1, NA, NA}));
}

TEST_F(MatrixArithmeticTest, ColumnMeansOverTheSampleRows)
{
    formulatest::FormulaPage p(kFreqAnnual, "2001", "2005");
    sample part(p.PageSample());
    part.SetRange(1, 2);
    Matrix m(2, 3, false);
    SetValues(m, {1, 2, 4, 10, 20, 40});
    dblArray means(3);
    means.Fill(-1);
    ColumnMeans(m, means, part);
    EXPECT_EQ(means.Values()[0], 3.0);
    EXPECT_EQ(means.Values()[1], 30.0);
    EXPECT_EQ(means.Values()[2], -1.0);
}

TEST_F(MatrixArithmeticTest, AsMatrixKeepsMatrixKindsAndConvertsSymmetricOnRequest)
{
    Matrix m(2, 2, true);
    TriangularMatrix s(2);
    EXPECT_EQ(AsMatrix(m, true), &m);
    EXPECT_EQ(AsMatrix(s, false), &s);
    std::unique_ptr<BaseMatrix> full(AsMatrix(s, true));
    ASSERT_NE(full.get(), &s);
    EXPECT_EQ(full->TypeCode(), kTypeMatrix);
}

} // namespace
