#include "MatrixReshape.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ErrorState.h"
#include "MatrixTestSupport.h"
#include "ObjectTypes.h"
#include "Scalar.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;

namespace {

const double NA = dNA;

class MatrixReshapeTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// m in the tests below is [[1 4 7] [2 5 8] [3 NA 9]].

TEST_F(MatrixReshapeTest, SubMatricesByShape)
{
    Matrix m(3, 3, false);
    SetValues(m, {1, 2, 3, 4, 5, NA, 7, 8, 9});
    struct Case {
        int c1, r1, c2, r2;
        int kind, rows, cols;
        std::vector<double> values;
    };
    const Case cases[] = {
        {1, 1, 1, 1, kTypeMatrix, 1, 1, {5}},
        {1, 0, 1, -1, kTypeVector, 3, 1, {4, 5, NA}},
        {0, 2, -1, 2, kTypeVector, 1, 3, {3, NA, 9}},
        {1, 1, 2, 2, kTypeMatrix, 2, 2, {5, NA, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c1 * 1000 + c.r1 * 100 + c.c2 * 10 + c.r2);
        std::unique_ptr<BaseMatrix> block(SubMatrix(m, c.c1, c.r1, c.c2, c.r2));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->TypeCode(), c.kind);
        EXPECT_EQ(block->RowCount(), c.rows);
        EXPECT_EQ(block->ColumnCount(), c.cols);
        EXPECT_TRUE(SameValues(ValuesOf(*block), c.values));
    }
    const int bad[][4] = {{-1, 0, 1, 1}, {2, 0, 1, 1}, {0, 0, 3, 1}, {0, 2, 0, 1}};
    for (const auto& b : bad) {
        EXPECT_EQ(SubMatrix(m, b[0], b[1], b[2], b[3]), nullptr);
        EXPECT_EQ(ErrorCode(), 119);
        ClearError();
    }
}

TEST_F(MatrixReshapeTest, RowsColumnsAndStacking)
{
    Matrix m(3, 3, false);
    SetValues(m, {1, 2, 3, 4, 5, NA, 7, 8, 9});
    std::unique_ptr<Vector> column(GetColumn(m, 1));
    std::unique_ptr<Vector> row(GetRow(m, 2));
    EXPECT_TRUE(SameValues(ValuesOf(*column), {4, 5, NA}));
    EXPECT_TRUE(row->RowCount() == 1 && SameValues(ValuesOf(*row), {3, NA, 9}));
    EXPECT_EQ(GetColumn(m, 3), nullptr);
    EXPECT_EQ(ErrorCode(), 119);
    ClearError();

    TriangularMatrix s(2);
    SetValues(s, {1, 2, 3});
    std::unique_ptr<Vector> symRow(GetRow(s, 0));
    std::unique_ptr<Vector> vec(Vec(s));
    std::unique_ptr<Vector> vech(Vech(s));
    EXPECT_EQ(ValuesOf(*symRow), (std::vector<double>{1, 2}));
    EXPECT_EQ(ValuesOf(*vec), (std::vector<double>{1, 2, 2, 3}));
    EXPECT_EQ(ValuesOf(*vech), (std::vector<double>{1, 2, 3}));

    Matrix tall(2, 3, false);
    SetValues(tall, {1, 2, 3, 4, 5, 6});
    std::unique_ptr<Vector> tallVech(Vech(tall));
    EXPECT_EQ(ValuesOf(*tallVech), (std::vector<double>{1, 2, 3, 5, 6}));

    std::unique_ptr<Vector> diagonal(GetDiagonal(tall, nullptr));
    EXPECT_EQ(ValuesOf(*diagonal), (std::vector<double>{1, 5}));
    EXPECT_EQ(Trace(tall), 6.0);
    EXPECT_EQ(Trace(s), 4.0);
    Vector empty;
    EXPECT_EQ(Trace(empty), 0.0);
    EXPECT_EQ(ErrorCode(), 121);
}

TEST_F(MatrixReshapeTest, SettingAndPlacing)
{
    Matrix m(3, 2, true);
    Vector v(2, Vector::kRow, false);
    SetValues(v, {7, 8});
    SetColumn(m, &v, 2);
    Vector r(3, Vector::kColumn, false);
    SetValues(r, {1, 2, 3});
    SetRow(m, &r, 0);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 0, 2, 0, 3, 8}));

    Scalar scalar(1.0);
    SetColumn(m, &scalar, 0);
    EXPECT_EQ(ErrorCode(), 117);
    ClearError();
    SetColumn(m, &r, 0);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();

    Matrix block(2, 1, false);
    SetValues(block, {5, 6});
    Place(m, &block, 1, 1);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 0, 2, 5, 3, 6}));
    Place(m, &block, 2, 1);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();
    Place(m, &block, 0, 2);
    EXPECT_EQ(ErrorCode(), 119);
}

TEST_F(MatrixReshapeTest, AppendingCumulatingAndScaling)
{
    Matrix m(1, 2, false);
    SetValues(m, {1, 2});
    Matrix extra(1, 3, false);
    SetValues(extra, {7, 8, 9});
    AppendColumns(m, extra, false, NA);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();
    AppendColumns(m, extra, true, NA);
    EXPECT_TRUE(SameValues(ValuesOf(m), {1, 2, NA, 7, 8, 9}));

    Matrix rows7(1, 7, true);
    CumulateBlocks(rows7, 3);
    EXPECT_EQ(ErrorCode(), 19);
    ClearError();
    Matrix blocks(1, 6, false);
    SetValues(blocks, {1, 2, 3, 4, 5, 6});
    CumulateBlocks(blocks, 2);
    EXPECT_EQ(ValuesOf(blocks), (std::vector<double>{1, 2, 4, 6, 9, 12}));

    Matrix a(2, 2, false);
    SetValues(a, {1, 1, 1, 1});
    Vector w(2, Vector::kColumn, false);
    SetValues(w, {2, 3});
    std::unique_ptr<BaseMatrix> rows(ScaleByVector(a, w, 2, nullptr));
    EXPECT_EQ(ValuesOf(*rows), (std::vector<double>{4, 9, 4, 9}));
    Vector wr(2, Vector::kRow, false);
    SetValues(wr, {2, 3});
    EXPECT_EQ(ScaleByVector(a, wr, -1, &a), &a);
    EXPECT_EQ(ValuesOf(a), (std::vector<double>{0.5, 0.5, 1.0 / 3, 1.0 / 3}));
    TriangularMatrix s(2);
    SetValues(s, {1, 1, 1});
    std::unique_ptr<BaseMatrix> dsd(ScaleByVector(s, wr, 1, nullptr));
    EXPECT_EQ(ValuesOf(*dsd), (std::vector<double>{4, 6, 9}));

    TriangularMatrix lower(2);
    SetValues(lower, {1, 2, 3});
    Matrix full;
    LowerTriangleToFull(lower, full);
    EXPECT_EQ(ValuesOf(full), (std::vector<double>{1, 2, 0, 3}));
}

TEST_F(MatrixReshapeTest, LabelLookups)
{
    Matrix m(3, 1, true);
    EXPECT_EQ(FindColumnLabel(m, "GDP"), -1);
    EXPECT_EQ(ErrorCode(), 0);
    m.SetColumnLabels("gdp \"real rate\" cpi");
    EXPECT_EQ(FindColumnLabel(m, "CPI"), 2);
    EXPECT_EQ(FindColumnLabel(m, "Real Rate"), 1);
    EXPECT_EQ(FindColumnLabel(m, "M2"), -1);
    EXPECT_EQ(ErrorCode(), 182);
    EXPECT_STREQ(CurrentError().prefix.optr(), "M2");
    ClearError();
    EXPECT_EQ(FindRowLabel(m, "R1"), -1);
    EXPECT_EQ(ErrorCode(), 0);
}

} // namespace
