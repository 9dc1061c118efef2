#include "MatrixProcedures.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoefVector.h"
#include "ErrorState.h"
#include "FormulaTestSupport.h"
#include "Matrix.h"
#include "MatrixTestSupport.h"
#include "SymMatrix.h"
#include "Vector.h"

namespace {

using formulatest::FirstValues;
using formulatest::FormulaPage;
using matrixtest::SetValues;
using matrixtest::ValuesOf;

struct ErrorReset {
    ErrorReset() { ClearError(); }
    ~ErrorReset() { ClearError(); }
};

// Runs a procedure word on the object as a command would; answers the
// error code it left (cleared afterwards).
int RunWord(nobject& object, const char* word, const char* text, const char* option = nullptr)
{
    ClearError();
    int code = object.ViewCode(vstring(word));
    if (ErrorCode()) {
        const int error = ErrorCode();
        ClearError();
        return error;
    }
    std::vector<vstring> options(25);
    if (option)
        options[0] = option;
    std::unique_ptr<viewObject> view(object.DoCommand(code, options.data(), vstring(text)));
    const int error = ErrorCode();
    ClearError();
    return error;
}

TEST(MatrixProceduresTest, SpreadsheetFormatArgumentsAreCheckedBeforeAnythingChanges)
{
    ErrorReset reset;
    Matrix m(2, 2, true);
    struct Case {
        const char* word;
        const char* text;
        const char* option;
        int error;
    };
    const Case cases[] = {
        {"SETJUST", "R", nullptr, 0},
        {"SETJUST", "middle", nullptr, kErrInvalidJustification},
        {"SETJUST", "", nullptr, kErrInvalidJustification},
        {"SETJUST", "L", "X", kErrUnnecessaryArguments},
        {"SETINDENT", "201", nullptr, kErrInvalidIndentation},
        {"SETINDENT", "", nullptr, kErrInvalidIndentation},
        {"SETINDENT", "7", nullptr, 0},
        {"SETWIDTH", "250", nullptr, kErrInvalidColumnWidth},
        {"SETWIDTH", "abc", nullptr, kErrInvalidColumnWidth},
        {"SETWIDTH", "12.5", nullptr, 0},
        {"SETFORMAT", "", nullptr, kErrInvalidDisplayFormat},
        {"SETFORMAT", "f.3", nullptr, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunWord(m, c.word, c.text, c.option), c.error) << c.word << " " << c.text;
    const CellDisplayFormat& f = m.DisplayFormat();
    EXPECT_EQ(f.justification, 2);
    EXPECT_EQ(f.options[0], 7);
    EXPECT_EQ(f.width, 125);
}

TEST(MatrixProceduresTest, UnnecessaryArgumentsNameTheOptions)
{
    ErrorReset reset;
    Matrix m(1, 1, true);
    vstring options[25];
    options[0] = "X";
    options[1] = "Y";
    SetJustProc(m, options, vstring("L"));
    EXPECT_EQ(ErrorCode(), kErrUnnecessaryArguments);
    EXPECT_STREQ(CurrentError().suffix.optr(), "X,Y, specified");
}

TEST(MatrixProceduresTest, FillAndLabelProceduresChangeTheObject)
{
    ErrorReset reset;
    Matrix m(2, 2, true);
    EXPECT_EQ(RunWord(m, "FILL", "1, 2, 3, 4"), 0);
    EXPECT_EQ(ValuesOf(m), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(RunWord(m, "SETCOLLABELS", "a b"), 0);
    EXPECT_STREQ(m.ColumnLabel(1, false).optr(), "b");

    TriangularMatrix sym(2);
    EXPECT_EQ(RunWord(sym, "SETROWLABELS", "u v"), 0);
    EXPECT_STREQ(sym.RowLabelText(1).optr(), "v");
    EXPECT_STREQ(sym.ColumnLabel(0, false).optr(), "u");
}

TEST(MatrixProceduresTest, GlobalCoefficientCopiesStopAtTheShorterVector)
{
    FormulaPage p;
    auto* global = dynamic_cast<BaseMatrix*>(p.page->CoefVector());
    ASSERT_NE(global, nullptr);
    const int n = global->GetElementCount();
    global->Values()[0] = 11;
    global->Values()[n - 1] = 99;
    Vector longer(n + 3, Vector::kColumn, true);
    longer.Values()[n] = 5;
    EXPECT_EQ(RunWord(longer, "GETGLOBALC", ""), 0);
    EXPECT_EQ(longer.Values()[0], 11);
    EXPECT_EQ(longer.Values()[n - 1], 99);
    EXPECT_EQ(longer.Values()[n], 5);

    Vector shorter(2, Vector::kColumn, true);
    SetValues(shorter, {7, 8});
    EXPECT_EQ(RunWord(shorter, "SETGLOBALC", ""), 0);
    EXPECT_EQ(global->Values()[1], 8);
    EXPECT_EQ(global->Values()[n - 1], 99);

    Matrix square(2, 2, true);
    EXPECT_EQ(RunWord(square, "GETGLOBALC", ""), kMatErrBadArgument);
}

TEST(MatrixProceduresTest, UnknownAndUnavailableViewsReportTheirErrors)
{
    FormulaPage p;
    Matrix m(2, 2, true);
    coefficient coef(3);
    series* x = p.Series("X", {1, 2, 3});
    EXPECT_EQ(RunWord(m, "EIGEN", ""), kErrNotForThisObject);
    EXPECT_EQ(RunWord(m, "NOSUCHVIEW", ""), kErrNotAView);
    EXPECT_EQ(RunWord(coef, "SETCOLLABELS", "a"), kErrNotAView);
    EXPECT_EQ(RunWord(coef, "IMPORT", ""), kErrNotForThisObject);
    EXPECT_EQ(RunWord(*x, "UNSTACK", ""), 2050);
    EXPECT_EQ(RunWord(*x, "UROOT", ""), kErrNotForThisObject);
    EXPECT_EQ(RunWord(*x, "HTML", ""), 0);
    std::unique_ptr<viewObject> view(m.DoMenuCommand(8, -1, nullptr));
    EXPECT_EQ(view, nullptr);
    EXPECT_EQ(ErrorCode(), kErrNotForThisObject);
}

TEST(MatrixProceduresTest, SeriesFillAndFormatProcedures)
{
    FormulaPage p(kFreqQuarterly, "1990q1", "1990q4");
    series* x = p.Series("X");
    EXPECT_EQ(RunWord(*x, "FILL", "5, 6, 7, 8"), 0);
    EXPECT_EQ(FirstValues(*x, 4), (std::vector<double>{5, 6, 7, 8}));
    EXPECT_EQ(RunWord(*x, "SETWIDTH", "250"), kErrInvalidColumnWidth);
    EXPECT_EQ(RunWord(*x, "SETJUST", "C"), 0);
    EXPECT_EQ(x->DisplayFormat().justification, 4);
}

} // namespace
