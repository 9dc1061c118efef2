// Whole-object and element assignments, and element references.
#include <string>

#include "EvaluationFixture.h"
#include "FrequencyCodes.h"
#include "PageCreation.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "SeriesList.h"
#include "Table.h"

namespace {

class AssignmentTest : public EvaluationFixture {
protected:
    AssignmentTest()
    {
        // M = [1 2 3; 4 5 6], a row vector R of 5 and a column vector V of 5.
        EXPECT_EQ(Run("matrix(2, 3) m"), 0);
        for (int i = 1; i <= 2; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(Run("m(" + std::to_string(i) + "," + std::to_string(j) + ") = " +
                              std::to_string((i - 1) * 3 + j)),
                          0)
                    << message;
        EXPECT_EQ(Run("rowvector(5) r = 9"), 0);
        EXPECT_EQ(Run("vector(5) v = 8"), 0);
        EXPECT_EQ(Run("scalar sc = 0"), 0);
    }

    double ScalarValue(const char* name) { return static_cast<Scalar*>(page->FindObject(name))->Value(); }
};

TEST_F(AssignmentTest, ElementsAreOneBased)
{
    EXPECT_EQ(Number("m(1, 1)"), 1);
    EXPECT_EQ(Number("m(2, 3)"), 6);
    EXPECT_EQ(MatrixNamed("M")->GetElementValue(2, 1), 6);
    EXPECT_EQ(Number("r(5) + v(1)"), 17);
    ASSERT_EQ(Run("r(2) = m(1, 2) * 10"), 0) << message;
    EXPECT_EQ(Number("r(2)"), 20);
}

TEST_F(AssignmentTest, IndexErrors)
{
    const struct {
        const char* line;
        int error;
        const char* message;
    } cases[] = {
        {"!x = m(0, 1)", 132, "(0,1) is not a valid index for matrix M."},
        {"!x = m(3, 1)", 132, "(3,1) is not a valid index for matrix M."},
        {"m(1, 4) = 1", 132, "(1,4) is not a valid index for matrix M."},
        {"!x = v(NA)", 2102, "NA used as index"},
        {"!x = v(1, 2, 3)", 14, nullptr},
        {"m(NA) = 1", 2028, nullptr},
        {"sc(1) = 2", 138, "Unable to reference individual elements of SC."},
        {"!x = sc(1)", 14, "Syntax error"},
        {"%s = \"ab\"", 0, nullptr},
        {"%s(1) = \"c\"", 137, "Attempt to access individual elements of string %S."},
    };
    for (const auto& c : cases)
        ExpectError(c.line, c.error, c.message);
}

TEST_F(AssignmentTest, WholeObjects)
{
    // A matrix takes the source's shape; a scalar fills every element.
    ASSERT_EQ(Run("matrix m1 = m"), 0) << message;
    BaseMatrix* m1 = MatrixNamed("M1");
    EXPECT_EQ(m1->RowCount(), 2);
    EXPECT_EQ(m1->ColumnCount(), 3);
    EXPECT_EQ(m1->GetElementValue(2, 1), 6);
    ASSERT_EQ(Run("m1 = 4"), 0) << message;
    EXPECT_EQ(m1->GetElementValue(0, 0), 4);
    EXPECT_EQ(m1->GetElementValue(2, 1), 4);
    // x = x changes nothing.
    ASSERT_EQ(Run("m = m"), 0) << message;
    EXPECT_EQ(MatrixNamed("M")->GetElementValue(2, 1), 6);
}

TEST_F(AssignmentTest, ScalarsTakeOnlySingleValues)
{
    ASSERT_EQ(Run("matrix(1, 1) one = 3"), 0);
    EXPECT_EQ(Run("sc = one"), 0) << message;
    EXPECT_EQ(ScalarValue("SC"), 3);
    EXPECT_EQ(Run("sc = r"), 0) << message;
    EXPECT_EQ(ScalarValue("SC"), 9);
    EXPECT_EQ(Run("sc = v"), 174);
    EXPECT_EQ(message, "Vector V assigned to scalar SC.");
    EXPECT_EQ(Run("sc = m"), 174);
    EXPECT_EQ(message, "Matrix M assigned to scalar SC.");
    EXPECT_EQ(Run("sc = \"text\""), 174);
    EXPECT_EQ(Run("%s = 1"), 174);
    EXPECT_EQ(message, "Scalar assigned to string.");
}

TEST_F(AssignmentTest, TablesTakeNumbersAndTexts)
{
    ASSERT_EQ(Run("table t"), 0) << message;
    ASSERT_EQ(Run("t(2, 3) = 5"), 0) << message;
    ASSERT_EQ(Run("t(1, 1) = \"ab\""), 0) << message;
    EXPECT_EQ(Text("t(1, 1)"), "ab");
    EXPECT_EQ(static_cast<Table*>(page->FindObject("T"))->GetCellValue(2, 1), 5);
    // Reading beyond the grid is an error and leaves the table as it is.
    auto* table = static_cast<Table*>(page->FindObject("T"));
    ExpectError("%s = t(9, 9)", 132, nullptr);
    EXPECT_EQ(table->RowCount(), 2);
    EXPECT_EQ(Run("t(1, 1) = m"), 211);
    EXPECT_EQ(Run("t(0, 1) = 1"), 132);
    // A whole table takes a copy of another.
    ASSERT_EQ(Run("table t2 = t"), 0) << message;
    EXPECT_EQ(Text("t2(1, 1)"), "ab");
}

TEST_F(AssignmentTest, MatrixOperators)
{
    // Element by element with a number, in either order for "*" and "+".
    ASSERT_EQ(Run("matrix times3 = 3 * m"), 0) << message;
    ASSERT_EQ(Run("matrix times3r = m * 3"), 0) << message;
    ASSERT_EQ(Run("matrix minus1 = m - 1"), 0) << message;
    ASSERT_EQ(Run("matrix twice = m + m"), 0) << message;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 2; ++row) {
            const double x = MatrixNamed("M")->GetElementValue(col, row);
            EXPECT_EQ(MatrixNamed("TIMES3")->GetElementValue(col, row), 3 * x);
            EXPECT_EQ(MatrixNamed("TIMES3R")->GetElementValue(col, row), 3 * x);
            EXPECT_EQ(MatrixNamed("MINUS1")->GetElementValue(col, row), x - 1);
            EXPECT_EQ(MatrixNamed("TWICE")->GetElementValue(col, row), 2 * x);
        }
    // The product: [1 2 3; 4 5 6] times a column of ones.
    ASSERT_EQ(Run("vector(3) w = 1"), 0) << message;
    ASSERT_EQ(Run("vector p = m * w"), 0) << message;
    EXPECT_EQ(Number("p(1)"), 6);
    EXPECT_EQ(Number("p(2)"), 15);
    ASSERT_EQ(Run("matrix k = @kronecker(m, w)"), 0) << message;
    EXPECT_EQ(MatrixNamed("K")->RowCount(), 6);
    EXPECT_EQ(Number("k(4, 2)"), 5);

    const struct {
        const char* line;
        int error;
        const char* message;
    } cases[] = {
        {"matrix e = 3 - m", 171, "Matrix m subtracted from scalar."},
        {"matrix e = 1 / m", 173, "Scalar divided by matrix M."},
        {"matrix e = m ^ 2", 115, "Matrix M raised to scalar."},
        {"matrix e = m * m", 127, "Sizes do not match in matrix function"},
        {"matrix e = m + \"a\"", 170, "Matrix M added to string."},
    };
    for (const auto& c : cases)
        ExpectError(c.line, c.error, c.message);
}

TEST_F(AssignmentTest, LabelsStandForRowsAndColumns)
{
    MatrixNamed("M")->SetRowLabels(vstring("A B"));
    MatrixNamed("M")->SetColumnLabels(vstring("x y z"));
    EXPECT_EQ(Number("m(\"b\", 1)"), 4);
    EXPECT_EQ(Number("m(\"B\", \"Z\")"), 6);
    EXPECT_EQ(Number("m(\"a\", \"y\")"), 2);
    ASSERT_EQ(Run("m(\"b\", \"y\") = 50"), 0) << message;
    EXPECT_EQ(MatrixNamed("M")->GetElementValue(1, 1), 50);
    EXPECT_EQ(Run("!x = m(\"d\", 1)"), 182);
    EXPECT_EQ(message, "d was not found.");
    EXPECT_EQ(Run("m(1, \"w\") = 1"), 182);
}

TEST_F(AssignmentTest, WholeMatrixComparisons)
{
    ASSERT_EQ(Run("matrix twice = m * 2"), 0) << message;
    ASSERT_EQ(Run("matrix(2, 2) small"), 0) << message;
    const ExpressionCase cases[] = {
        {"m = m", 1, 0, nullptr},
        {"m <> m", 0, 0, nullptr},
        {"m = twice", 0, 0, nullptr},
        {"m <> twice", 1, 0, nullptr},
        {"twice > m", 1, 0, nullptr},
        {"m >= 1", 1, 0, nullptr},
        {"m > 1", 0, 0, nullptr},
        {"m <= \"6\"", 1, 0, nullptr},
        {"@eqna(m, m)", 0, 0, nullptr},
        {"m = small", 0, 127, "Sizes do not match in matrix function"},
        {"not m", 0, 130, "Logical functions are not available for this object"},
        {"@isna(m)", 0, 130, nullptr},
        {"m and 1", 0, 130, nullptr},
        {"m > \"a\"", 0, 217, "Matrix M compared with string."},
    };
    for (const ExpressionCase& c : cases)
        ExpectNumber(c);
    // A matrix holding NA does not compare.
    ASSERT_EQ(Run("twice(1, 1) = NA"), 0) << message;
    EXPECT_TRUE(ISNA(Number("twice = m")));
    EXPECT_EQ(ErrorCode(), 265);
}

TEST_F(AssignmentTest, SeriesTakeElementsAndGiveOneObservation)
{
    auto* dated = new workfile();
    SetCurrentWorkfile(dated);
    ASSERT_EQ(InitNewPage(*dated, kFreqUndated, "1", "5", DayTimeSpan{}, 1, false), 1) << FormatErrorMessage().optr();
    auto* s = new series("S", true, true, kSeriesNumeric);
    ASSERT_EQ(Run("s(2) = 7"), 0) << message;
    EXPECT_EQ(s->Data()[1], 7);
    EXPECT_EQ(Number("s(2) * 2"), 14);
    EXPECT_EQ(Run("matrix(5, 1) col = 1"), 0) << message;
    // Series are assigned by the series commands, never here.
    EXPECT_EQ(Run("s = col"), 128);
    EXPECT_EQ(message, "A group/series may not be set equal to a matrix/vector");
    // A scalar takes a series only over a sample of one observation.
    EXPECT_EQ(Run("scalar one = s"), 174);
    EXPECT_EQ(message, "Series S assigned to scalar ONE.");
    // A group's member by number.
    ClearError();
    auto* t = new series("T", true, true, kSeriesNumeric);
    t->Data()[2] = 4;
    auto* g = new series_list();
    g->AddMembersFromText(vstring("S T"), false, false, 0, false, false);
    ASSERT_EQ(g->RenameIn(dated, "G", true, true), 1);
    EXPECT_EQ(Number("g(2)(3) + g(1)(2)"), 11);
    EXPECT_EQ(Run("!x = g(3)"), 33);
    EXPECT_EQ(message, "Invalid (or out of range) coefficient or matrix index 3.");
    dynamic_cast<sample*>(dated->SampleObject())->SetRange(1, 1);
    EXPECT_EQ(Run("one = s"), 0) << message;
    EXPECT_EQ(static_cast<Scalar*>(dated->FindObject("ONE"))->Value(), 7);
    scope.ForgetWorkbook(*dated);
    SetCurrentWorkfile(page);
    delete dated;
}

} // namespace
