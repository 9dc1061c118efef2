#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CoefVector.h"
#include "DblArray.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "LabelEditing.h"
#include "MatrixAssignment.h"
#include "ObjectAttributes.h"
#include "ObjectLabels.h"
#include "ObjectTypes.h"
#include "MatrixTestSupport.h"
#include "SampleTestSupport.h"
#include "SymMatrix.h"
#include "Vector.h"

using namespace matrixtest;
using namespace sampletest;

namespace {

const double NA = dNA;

class MatrixAssignmentTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};


// A group: its members' columns, each read at the member's lag.
class GroupLike : public nobject, public vmatrix {
public:
    GroupLike(std::vector<SeriesLike*> members, std::vector<int> lags)
        : nobject(0), m_members(std::move(members)), m_lags(std::move(lags))
    {
        for (SeriesLike* member : m_members)
            m_table.push_back(member->ColumnTable(0)[0]);
    }
    int TypeCode() const override { return 38; }
    double** ColumnTable(int) override { return m_table.data(); }
    double** BuildColumnTable(int) override { return m_table.data(); }
    int ColumnCount() const override { return static_cast<int>(m_members.size()); }
    int RowCount() const override { return m_members.empty() ? 0 : m_members[0]->RowCount(); }
    int ColumnLag(int col) const override { return m_lags[static_cast<size_t>(col)]; }
    double* ElementAddress(int col, int row) override { return m_members[static_cast<size_t>(col)]->ElementAddress(0, row); }

private:
    std::vector<SeriesLike*> m_members;
    std::vector<int> m_lags;
    std::vector<double*> m_table;
};




TEST_F(MatrixAssignmentTest, ShapeRulesBetweenMatrixKinds)
{
    struct Case {
        const char* what;
        int targetKind; // 41 matrix, 42 vector, 43 coefficient, 40 symmetric
        bool allowResize;
        int code;
        int rows, cols;
    };
    // The source is a 3 x 2 matrix.
    const Case cases[] = {
        {"vector target, resizing", 42, true, 134, 0, 0},
        {"matrix of another shape, no resizing", 41, false, 116, 0, 0},
        {"matrix target, resizing", 41, true, 0, 3, 2},
        {"symmetric target from a non-square source", 40, true, 124, 0, 0},
        {"coefficient target is refused by its resize", 43, true, 429, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix source(2, 3, false);
        SetValues(source, {1, 2, 3, 4, 5, 6});
        std::unique_ptr<BaseMatrix> target;
        if (c.targetKind == 41)
            target = std::make_unique<Matrix>(2, 2, true);
        else if (c.targetKind == 40)
            target = std::make_unique<TriangularMatrix>(2);
        else if (c.targetKind == 43)
            target = std::make_unique<coefficient>(2);
        else
            target = std::make_unique<Vector>(2, Vector::kColumn, true);
        AssignFrom(*target, &source, c.allowResize, nullptr, 0, 0, true);
        EXPECT_EQ(ErrorCode(), c.code);
        ClearError();
        if (c.code == 0) {
            EXPECT_EQ(target->RowCount(), c.rows);
            EXPECT_EQ(target->ColumnCount(), c.cols);
            EXPECT_EQ(ValuesOf(*target), (std::vector<double>{1, 2, 3, 4, 5, 6}));
        }
    }
}

TEST_F(MatrixAssignmentTest, FullKindsCopyInStorageOrder)
{
    Vector v(4, Vector::kColumn, false);
    SetValues(v, {1, 2, 3, 4});
    Matrix m(2, 2, true);
    AssignFrom(m, &v, true, nullptr, 0, 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(m.RowCount(), 4);
    EXPECT_EQ(m.ColumnCount(), 1);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 2, 3, 4}));

    Vector row(3, Vector::kRow, false);
    SetValues(row, {7, 8, 9});
    coefficient coef(3);
    AssignFrom(coef, &row, false, nullptr, 0, 0, true);
    EXPECT_EQ(ErrorCode(), 116) << "shapes 1 x 3 and 3 x 1 differ";
    ClearError();
    AssignFrom(coef, &row, true, nullptr, 0, 0, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ValuesOf(coef), (std::vector<double>{7, 8, 9}));
}

TEST_F(MatrixAssignmentTest, SelfAssignmentAndMissingSource)
{
    Matrix m(2, 2, false);
    SetValues(m, {1, 2, 3, 4});
    AssignFrom(m, &m, false, nullptr, 0, 0, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 2, 3, 4}));
    AssignFrom(m, nullptr, false, nullptr, 0, 0, true);
    EXPECT_EQ(ErrorCode(), 158);
}

TEST_F(MatrixAssignmentTest, SymmetricAndFullConvert)
{
    Matrix m(2, 2, false);
    SetValues(m, {1, 2, 3, 4}); // not symmetric: (1,0) = 2, (0,1) = 3
    TriangularMatrix s(2);
    AssignFrom(s, &m, false, nullptr, 0, 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ValuesOf(s), (std::vector<double>{1, 2, 4})) << "the lower triangle";

    EXPECT_EQ(m.ToSymmetric(&s, true), nullptr);
    EXPECT_EQ(ErrorCode(), 124);
    ClearError();

    Matrix full(3, 3, true);
    AssignFrom(full, &s, true, nullptr, 0, 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ValuesOf(full), (std::vector<double>{1, 2, 2, 4}));

    TriangularMatrix copy(static_cast<object&>(s));
    EXPECT_EQ(ValuesOf(copy), (std::vector<double>{1, 2, 4}));
}

TEST_F(MatrixAssignmentTest, KindsThatCannotBeAssigned)
{
    TestPage page(Axis(kFreqUndated, "1"), 4);
    SeriesLike series({1, 2, 3, 4});
    coefficient coef(4);
    AssignFrom(coef, &series, true, nullptr, 0, 0, true);
    EXPECT_EQ(ErrorCode(), 174);
    EXPECT_STREQ(FormatErrorMessage().optr(), "SERIES assigned to COEF.");
}

TEST_F(MatrixAssignmentTest, VectorIntoSeriesOverASample)
{
    TestPage page(Axis(kFreqUndated, "1"), 10);
    sample& s = page.PageSample();
    s.SetRange(1, 8); // 8 observations
    SeriesLike series(std::vector<double>(10, -1.0));

    Vector five(5, Vector::kColumn, false);
    SetValues(five, {1, 2, 3, 4, 5});
    AssignFrom(series, &five, true, &s, 0, 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ValuesOf(series), (std::vector<double>{-1, 1, 2, 3, 4, 5, -1, -1, -1, -1}));

    Vector nine(9, Vector::kColumn, true);
    AssignFrom(series, &nine, true, &s, 0, 0, true);
    EXPECT_EQ(ErrorCode(), 129);
    ClearError();

    five.VectorToSeries(s, 1, &series);
    EXPECT_EQ(ErrorCode(), 135);
    ClearError();
    Matrix square(2, 2, true);
    square.VectorToSeries(s, 0, &series);
    EXPECT_EQ(ErrorCode(), 429);
}

TEST_F(MatrixAssignmentTest, ConversionLeavesAHistoryNote)
{
    TestPage page(Axis(kFreqUndated, "1"), 3);
    SetAutoLabelSetting(true);
    auto* series = new SeriesLike({0, 0, 0});
    ASSERT_EQ(series->RenameIn(page.page, "S1", true, true), 1);
    auto* v = new Vector("V1", 3, true, true, Vector::kColumn, true);
    AssignFrom(*series, v, true, nullptr, 0, 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    const nobLabel* labels = LabelRecordOf(*series);
    ASSERT_NE(labels, nullptr);
    ASSERT_FALSE(labels->history.empty());
    EXPECT_NE(std::string(labels->history.back().optr()).find("Converted from the matrix/vector V1"),
              std::string::npos)
        << labels->history.back().optr();
}

TEST_F(MatrixAssignmentTest, SeriesIntoVectorOverTheSample)
{
    TestPage page(Axis(kFreqUndated, "1"), 6);
    sample& s = page.PageSample();
    s.SetRange(1, 4);
    SeriesLike series({10, 11, NA, 13, 14, 15});
    Vector v(1, Vector::kColumn, true);
    AssignFrom(v, &series, true, &s, 0, 0, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ValuesOf(v), (std::vector<double>{11, 13, 14})) << "NA observations are dropped";

    AssignFrom(v, &series, true, &s, -1, 0, false);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(SameValues(ValuesOf(v), {10, 11, NA, 13})) << "read at lag 1, NA kept";
}

TEST_F(MatrixAssignmentTest, GroupIntoMatrixDropsOrKeepsNARows)
{
    TestPage page(Axis(kFreqUndated, "1"), 4);
    sample& s = page.PageSample();
    SeriesLike x({1, 2, 3, 4});
    SeriesLike y({5, NA, 7, 8});
    GroupLike group({&x, &y}, {0, 0});

    Matrix m;
    m.MatrixFromGroup(group, s, false, false);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(m.RowCount(), 3);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 3, 4, 5, 7, 8}));

    m.MatrixFromGroup(group, s, false, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(SameValues(ValuesOf(m), {1, 2, 3, 4, 5, NA, 7, 8}));

    GroupLike lagged({&x}, {-1});
    m.MatrixFromGroup(lagged, s, true, true);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(m.ColumnCount(), 3) << "appended after the existing columns";
    EXPECT_TRUE(SameValues(ValuesOf(m), {1, 2, 3, 4, 5, NA, 7, 8, NA, 1, 2, 3}));

    Matrix other(1, 2, true);
    other.MatrixFromGroup(group, s, true, true);
    EXPECT_EQ(ErrorCode(), 125);
    ClearError();
    s.SetRange(2, 1);
    m.MatrixFromGroup(group, s, false, true);
    EXPECT_EQ(ErrorCode(), 29);
    ClearError();
    s.SetRange(0, 3);
    m.MatrixFromGroup(other, s, false, true);
    EXPECT_EQ(ErrorCode(), 75);
}

TEST_F(MatrixAssignmentTest, FillByColumnRowLoopAndStart)
{
    struct Case {
        const char* what;
        const char* list;
        std::vector<const char*> options;
        int code;
        std::vector<double> values; // storage order of a 2 x 3 matrix
    };
    const Case cases[] = {
        {"column by column", "1, 2, 3, 4, 5, 6", {}, 0, {1, 2, 3, 4, 5, 6}},
        {"row by row", "1, 2, 3, 4, 5, 6", {"B=R"}, 0, {1, 4, 2, 5, 3, 6}},
        {"short list ends the fill", "1, 2", {}, 0, {1, 2, 0, 0, 0, 0}},
        {"loop", "1, 2", {"L"}, 0, {1, 2, 1, 2, 1, 2}},
        {"start at 5", "8, 9", {"O=5"}, 0, {0, 0, 0, 0, 8, 9}},
        {"items left over", "1,2,3,4,5,6,7", {}, 282, {1, 2, 3, 4, 5, 6}},
        {"empty list", "", {}, 282, {0, 0, 0, 0, 0, 0}},
        {"bad order", "1", {"B=X"}, 285, {0, 0, 0, 0, 0, 0}},
        {"S option", "1", {"S"}, 285, {0, 0, 0, 0, 0, 0}},
        {"start not an integer", "1", {"O=x"}, 286, {0, 0, 0, 0, 0, 0}},
        {"start beyond", "1", {"O=7"}, 33, {0, 0, 0, 0, 0, 0}},
        {"NA item", "NA, 2", {}, 0, {NA, 2, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Matrix m(3, 2, true);
        std::vector<vstring> options(c.options.begin(), c.options.end());
        options.resize(25);
        m.FillFromText(c.list, options.data(), 25);
        EXPECT_EQ(ErrorCode(), c.code);
        ClearError();
        EXPECT_TRUE(SameValues(ValuesOf(m), c.values));
    }
}

TEST_F(MatrixAssignmentTest, FillEvaluatesExpressionsAndStopsAtAnError)
{
    Matrix m(2, 1, true);
    vstring options[25];
    // The program's host cannot evaluate expressions without the
    // interpreter: the failing item ends the fill with its error.
    TestPage page(Axis(kFreqUndated, "1"), 2);
    m.FillFromText("5, x+1", options, 25);
    EXPECT_NE(ErrorCode(), 0);
    ClearError();
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{5, 0}));

    TriangularMatrix s(2);
    options[0] = "B=C";
    s.FillFromText("1, 2, 3", options, 25);
    EXPECT_EQ(ErrorCode(), 285);
    ClearError();
    options[0] = "L";
    s.FillFromText("1, 2", options, 25);
    EXPECT_EQ(ValuesOf(s), (std::vector<double>{1, 2, 1}));
}

TEST_F(MatrixAssignmentTest, TransposeAndToVector)
{
    Matrix m(2, 3, false);
    SetValues(m, {1, 2, 3, 4, 5, 6});
    m.TransposeInPlace();
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(m.RowCount(), 2);
    EXPECT_EQ(m.ColumnCount(), 3);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    EXPECT_EQ(m.ColumnTable(0)[2][1], 6.0);

    EXPECT_EQ(m.ToVector(), nullptr);
    EXPECT_EQ(ErrorCode(), 134);
    ClearError();
    Matrix row(3, 1, false);
    SetValues(row, {7, 8, 9});
    std::unique_ptr<Vector> v(row.ToVector());
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->IsColumnVector());
    EXPECT_EQ(ValuesOf(*v), (std::vector<double>{7, 8, 9}));
}

TEST_F(MatrixAssignmentTest, ValueArraysAndBlockCopies)
{
    Vector v(3, Vector::kColumn, false);
    SetValues(v, {1, 2, 3});
    dblArray array(3);
    v.CopyToValueArray(array, true);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(array.Values()[2], 3.0);
    dblArray shorter(2);
    v.CopyToValueArray(shorter, true);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();
    Matrix square(2, 2, true);
    square.CopyToValueArray(array, true);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();
    Matrix one(1, 1, false);
    SetValues(one, {NA});
    one.CopyToValueArray(array, false);
    EXPECT_EQ(ErrorCode(), 704);
    ClearError();
    EXPECT_TRUE(ISNA(array.Values()[1]));

    TriangularMatrix big(3);
    SetValues(big, {11, 21, 31, 22, 32, 33});
    TriangularMatrix small(2);
    small.CopyPackedBlock(big, 1);
    EXPECT_EQ(ValuesOf(small), (std::vector<double>{22, 32, 33}));
    small.CopyPackedBlock(big, 2);
    EXPECT_EQ(ErrorCode(), 19);
    ClearError();

    Matrix block(2, 2, true);
    block.CopyBlockFromPacked(big, 0, 1, false);
    EXPECT_EQ(ValuesOf(block), (std::vector<double>{21, 31, 22, 32}));
    TriangularMatrix target(3);
    target.PutBlock(block, 0, 1, false);
    EXPECT_EQ(ValuesOf(target), (std::vector<double>{0, 21, 31, 22, 32, 0}));
}

} // namespace
