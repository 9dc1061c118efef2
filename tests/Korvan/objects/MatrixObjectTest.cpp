#include <gtest/gtest.h>

#include <vector>

#include "CoefVector.h"
#include "DblArray.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "ObjectTypes.h"
#include "MatrixTestSupport.h"
#include "SampleTestSupport.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;
using namespace sampletest;

namespace {

const double NA = dNA;

class MatrixObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};




TEST_F(MatrixObjectTest, ConstructionShapesKindsAndRecordTypes)
{
    struct Case {
        const char* what;
        BaseMatrix* object;
        int rows, cols, count, kind, record;
        bool column;
    };
    Matrix m(3, 2, true);
    Vector column(5, Vector::kColumn, true);
    Vector row(5, Vector::kRow, true);
    coefficient coef(4);
    TriangularMatrix sym(3);
    const Case cases[] = {
        {"Matrix (3, 2)", &m, 2, 3, 6, 41, 13, true},
        {"column vector", &column, 5, 1, 5, 42, 14, true},
        {"row vector", &row, 1, 5, 5, 42, 14, false},
        {"coefficient", &coef, 4, 1, 4, 43, 12, true},
        {"symmetric", &sym, 3, 3, 6, 40, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.object->RowCount(), c.rows);
        EXPECT_EQ(c.object->ColumnCount(), c.cols);
        EXPECT_EQ(c.object->GetElementCount(), c.count);
        EXPECT_EQ(c.object->TypeCode(), c.kind);
        EXPECT_EQ(c.object->StorageRecordType(), c.record);
        EXPECT_EQ(c.object->IsColumnVector(), c.column);
        EXPECT_EQ(ValuesOf(*c.object), std::vector<double>(static_cast<size_t>(c.count), 0.0));
    }
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(MatrixObjectTest, OversizedShapesFailTheSizeCheckAndBecomeOneByOne)
{
    Matrix big(100000, 3000, true);
    EXPECT_EQ(ErrorCode(), 1769);
    ClearError();
    EXPECT_EQ(big.RowCount(), 1);
    EXPECT_EQ(big.ColumnCount(), 1);
    // The 1 x 1 object is real: its element and column table can be used.
    *big.ElementAddress(0, 0) = 4.0;
    EXPECT_EQ(big.ColumnTable(0)[0][0], 4.0);

    TriangularMatrix sym(40000);
    EXPECT_EQ(ErrorCode(), 1769);
    ClearError();
    EXPECT_EQ(sym.Order(), 1);
}

TEST_F(MatrixObjectTest, AnErrorPendingOnEntryMakesAnEmptyObject)
{
    SetError(4);
    Matrix m(3, 3, true);
    EXPECT_EQ(m.GetElementCount(), 0);
    EXPECT_EQ(m.Resize(2, 2, 1.0, false), 0);
    EXPECT_EQ(m.RowCount(), 0);
}

TEST_F(MatrixObjectTest, ElementAccessIsColumnMajorAndPackedForSymmetric)
{
    Matrix m(3, 2, false);
    SetValues(m, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(m.GetElementValue(2, 1), 6.0);
    EXPECT_EQ(m.GetElementValue(1, 0), 3.0);
    EXPECT_TRUE(ISNA(m.GetElementValue(3, 0)));

    TriangularMatrix s(3);
    // Lower triangle by columns: (0,0) (1,0) (2,0) (1,1) (2,1) (2,2).
    SetValues(s, {11, 21, 31, 22, 32, 33});
    EXPECT_EQ(*s.PackedElement(2, 1), 32.0);
    EXPECT_EQ(*s.PackedElement(1, 2), 32.0);
    EXPECT_EQ(s.GetElementValue(2, 0), 31.0);
    EXPECT_EQ(s.LinearIndex(1, 2), 4);

    Vector row(4, Vector::kRow, false);
    SetValues(row, {1, 2, 3, 4});
    EXPECT_EQ(*row.ElementAddress(2, 0), 3.0);
    EXPECT_EQ(*row.ElementAddress(0, 3), 4.0);
}

TEST_F(MatrixObjectTest, ColumnAccessOverMatrixVectorAndSymmetric)
{
    Matrix m(2, 3, false);
    SetValues(m, {1, 2, 3, 4, 5, 6});
    vmatrix& access = m;
    double** table = access.ColumnTable(0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[1][2], 6.0);
    EXPECT_EQ(access.ColumnTable(0), table) << "cached for base 0";
    double** shifted = access.BuildColumnTable(1);
    EXPECT_EQ(shifted[0][0], 2.0) << "base 1 reads one row further";
    EXPECT_NE(access.ColumnTable(0)[1], nullptr);
    EXPECT_EQ(access.ColumnTable(0)[1][0], 4.0);
    EXPECT_STREQ(access.ColumnName(1).optr(), "C2");
    EXPECT_EQ(access.MinLag(), 0);

    Vector v(3, Vector::kColumn, false);
    SetValues(v, {7, 8, 9});
    EXPECT_EQ(static_cast<vmatrix&>(v).ColumnTable(0)[0][2], 9.0);

    TriangularMatrix s(2);
    EXPECT_EQ(static_cast<vmatrix&>(s).ColumnTable(0), nullptr);
    EXPECT_EQ(ErrorCode(), 200);
}

TEST_F(MatrixObjectTest, ResizeKeepsTheOverlapOrFills)
{
    Matrix m(2, 2, false);
    SetValues(m, {1, 2, 3, 4});
    ASSERT_EQ(m.Resize(2, 2, 9.0, true), 1);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 2, 3, 4})) << "same shape with keep changes nothing";

    ASSERT_EQ(m.Resize(3, 3, 7.0, true), 1);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 2, 7, 3, 4, 7, 7, 7, 7}));
    EXPECT_EQ(m.ColumnTable(0)[2][2], 7.0);

    ASSERT_EQ(m.Resize(1, 2, 0.0, true), 1);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 2}));

    ASSERT_EQ(m.Resize(1, 2, 5.0, false), 1);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{5, 5})) << "same shape without keep fills";
}

TEST_F(MatrixObjectTest, ResizeErrors)
{
    struct Case {
        const char* what;
        int cols, rows, code;
    };
    const Case cases[] = {
        {"zero columns", 0, 3, 113},
        {"negative rows", 2, -1, 113},
        {"too large", 100000, 3000, 1769},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix m(2, 2, true);
        EXPECT_EQ(m.Resize(c.cols, c.rows, 1.0, false), 0);
        EXPECT_EQ(ErrorCode(), c.code);
        ClearError();
        EXPECT_EQ(m.RowCount(), 2);
        EXPECT_EQ(m.ColumnCount(), 2);
    }

    Vector v(3, Vector::kColumn, true);
    EXPECT_EQ(v.Resize(3, 2, 0.0, false), 0);
    EXPECT_EQ(ErrorCode(), 429);
    ClearError();
    EXPECT_EQ(v.RowCount(), 3);

    SeriesLike series({0, 0, 0, 0});
    EXPECT_EQ(series.Resize(1, 6, 0.0, false), 0);
    EXPECT_EQ(ErrorCode(), 11);
    ClearError();
    EXPECT_EQ(series.RowCount(), 4);

    TriangularMatrix s(2);
    EXPECT_EQ(s.Resize(2, 3, 0.0, false), 0);
    EXPECT_EQ(ErrorCode(), 124);
}

TEST_F(MatrixObjectTest, VectorOrientationFollowsTheNewShape)
{
    Vector v(3, Vector::kColumn, true);
    ASSERT_EQ(v.Resize(4, 1, 0.0, false), 1);
    EXPECT_FALSE(v.IsColumnVector());
    ASSERT_EQ(v.Resize(1, 1, 0.0, false), 1);
    EXPECT_FALSE(v.IsColumnVector()) << "a 1 x 1 result keeps its orientation";
    ASSERT_EQ(v.Resize(1, 2, 0.0, false), 1);
    EXPECT_TRUE(v.IsColumnVector());
}

TEST_F(MatrixObjectTest, SymmetricResizeKeepsTheOldTriangleAndItsBlock)
{
    TriangularMatrix s(2);
    SetValues(s, {1, 2, 3});
    ASSERT_EQ(s.PackedResize(3, 9.0, true), 1);
    EXPECT_EQ(ValuesOf(s), (std::vector<double>{1, 2, 9, 3, 9, 9}));
    const int capacity = s.Capacity();
    ASSERT_EQ(s.PackedResize(2, 0.0, true), 1);
    EXPECT_EQ(ValuesOf(s), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(s.Capacity(), capacity) << "shrinking keeps the block";

    s.PackedIdentity(3);
    EXPECT_EQ(ValuesOf(s), (std::vector<double>{1, 0, 0, 1, 0, 1}));
}

TEST_F(MatrixObjectTest, IdentityAndUnitVectors)
{
    Matrix m;
    m.MakeIdentity(2);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 0, 0, 1}));

    Vector v(2, Vector::kRow, false);
    v.MakeUnitVector(3, 2);
    EXPECT_EQ(ValuesOf(v), (std::vector<double>{0, 1, 0}));
    EXPECT_TRUE(v.IsColumnVector());
    v.MakeUnitVector(3, 4);
    EXPECT_EQ(ErrorCode(), 119);
}

TEST_F(MatrixObjectTest, CheckIndexNamesThePositionAndTheObject)
{
    TestPage page(Axis(kFreqUndated, "1"), 4);
    auto* m = new Matrix("M1", 3, 2, true, true, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(m->CheckIndex(2, 1, true), 1);
    EXPECT_EQ(m->CheckIndex(3, 2, true), 0);
    EXPECT_EQ(ErrorCode(), 132);
    EXPECT_STREQ(FormatErrorMessage().optr(), "(3,4) is not a valid index for matrix M1.");
    ClearError();

    auto* v = new Vector("V1", 3, true, true, Vector::kColumn, true);
    EXPECT_EQ(v->CheckIndex(0, 3, true), 0);
    EXPECT_STREQ(FormatErrorMessage().optr(), "(4) is not a valid index for vector-series-coefficient V1.");
    ClearError();
    EXPECT_EQ(m->CheckRow(2, true), 0);
    EXPECT_STREQ(FormatErrorMessage().optr(), "Row 3 is not a valid index for matrix M1.");
}

TEST_F(MatrixObjectTest, ValuesNAAndFileValues)
{
    Matrix m(2, 2, false);
    m.FillNA();
    EXPECT_EQ(m.HasValue(), 0);
    EXPECT_EQ(m.CheckNoNA(), 1);
    EXPECT_EQ(ErrorCode(), 265);
    ClearError();
    m.ReplaceNA(0.0);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(m.HasValue(), 1);

    SetValues(m, {NA, 1e-37, 2, NA});
    m.NAToFileValue();
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1e-37, 1e-37, 2, 1e-37}));
    m.FileValueToNA();
    const std::vector<double> back = ValuesOf(m);
    EXPECT_TRUE(ISNA(back[0]) && ISNA(back[1]) && ISNA(back[3])) << "a genuine 1e-37 reads back as NA";
    EXPECT_EQ(back[2], 2.0);
}

TEST_F(MatrixObjectTest, LabelsAndDot)
{
    Matrix m(3, 2, true);
    m.SetColumnLabels("a \"b c\"");
    EXPECT_STREQ(m.ColumnLabel(1, false).optr(), "b c");
    EXPECT_STREQ(m.ColumnLabel(2, false).optr(), "C3");
    EXPECT_STREQ(m.RowLabel(1), "R2");

    Vector a(3, Vector::kColumn, false);
    Vector b(3, Vector::kRow, false);
    SetValues(a, {1, 2, 3});
    SetValues(b, {4, 5, 6});
    EXPECT_EQ(a.Dot(b), 32.0);
    Vector c(2, Vector::kColumn, true);
    EXPECT_EQ(a.Dot(c), 0.0);
    EXPECT_EQ(ErrorCode(), 127);
}

TEST_F(MatrixObjectTest, CopiesKeepTheClassAndOptionallyTheLabels)
{
    TestPage page(Axis(kFreqUndated, "1"), 4);
    coefficient coef(3);
    SetValues(coef, {1, 2, 3});
    coef.SetRowLabels("x y z");
    nobject* copy = coef.CopyToForward("COPY1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TypeCode(), kTypeCoef);
    EXPECT_STREQ(copy->Name(), "COPY1");
    auto* copied = dynamic_cast<coefficient*>(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(ValuesOf(*copied), (std::vector<double>{1, 2, 3}));
    ASSERT_NE(copied->RowLabels(), nullptr);
    EXPECT_STREQ(copied->RowLabels()->optr(), "x y z");

    nobject* plain = coef.CopyTo(nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Name()[0], '\0');
    delete plain;
}

TEST_F(MatrixObjectTest, DefaultCoefficientVectorHas751Zeros)
{
    TestPage page(Axis(kFreqUndated, "1"), 4);
    coefficient* c = MakeDefaultCoefficientVector(page.page);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->RowCount(), 751);
    EXPECT_EQ(page.page->FindObject("C"), c);
    EXPECT_EQ(c->HasValue(), 1);
}

TEST_F(MatrixObjectTest, DoubleArrayIsOneColumn)
{
    dblArray array(3);
    array.Fill(2.0);
    EXPECT_EQ(array.Count(), 3);
    EXPECT_EQ(array.ColumnTable(0)[0][2], 2.0);
    EXPECT_EQ(array.CheckIndex(0, 3, true), 0);
    EXPECT_EQ(ErrorCode(), 119);
    ClearError();
    dblArray* clone = array.Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Values()[1], 2.0);
    delete clone;
    array.RowCount();
    EXPECT_EQ(ErrorCode(), 200);
}

} // namespace
