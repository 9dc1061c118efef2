// The matrix construction functions run as program statements on an
// undated page: shapes and fills of the filled family, the structured
// matrices of matrix calculus checked element by element against their
// defining identities, @FILL, @SEQ and @SEQM, the random matrices, and the
// errors of the family.
//
// Expected values are worked out by hand from the definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DataCommandFixture.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "Matrix.h"
#include "ObjectExpressionCommands.h"
#include "SymMatrix.h"
#include "Vector.h"

namespace {

class MatrixConstructionTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        RunAll({"wfcreate u 10"});
    }

    // Runs a statement line as the command window would; the error
    // message it showed, empty when it succeeded.
    std::string Line(const std::string& line)
    {
        ClearError();
        host.shown.clear();
        ExecuteCommandText(vstring(line.c_str()), 0);
        return host.LastText();
    }

    // The rows x cols values of a dense object by rows; empty when absent.
    std::vector<std::vector<double>> Rows(const char* name)
    {
        std::vector<std::vector<double>> out;
        auto* m = dynamic_cast<BaseMatrix*>(FindInPage(name));
        if (!m)
            return out;
        for (int i = 0; i < m->RowCount(); ++i) {
            out.emplace_back();
            for (int j = 0; j < m->ColumnCount(); ++j)
                out.back().push_back(m->GetElementValue(j, i));
        }
        return out;
    }

    using Grid = std::vector<std::vector<double>>;
};

TEST_F(MatrixConstructionTest, FilledShapesAndValues)
{
    ASSERT_EQ(Line("matrix a = @filledmatrix(2, 3, 7)"), "");
    EXPECT_EQ(Rows("A"), (Grid{{7, 7, 7}, {7, 7, 7}}));

    ASSERT_EQ(Line("vector b = @ones(3)"), "");
    EXPECT_EQ(Rows("B"), (Grid{{1}, {1}, {1}}));
    ASSERT_EQ(Line("matrix c2 = @ones(3, 2)"), "");
    EXPECT_EQ(Rows("C2"), (Grid{{1, 1}, {1, 1}, {1, 1}}));
    // A second size of 0 is no size: a column again.
    ASSERT_EQ(Line("vector d0 = @ones(3, 0)"), "");
    EXPECT_EQ(Rows("D0"), (Grid{{1}, {1}, {1}}));
    ASSERT_EQ(Line("matrix e = @zeros(2, 2)"), "");
    EXPECT_EQ(Rows("E"), (Grid{{0, 0}, {0, 0}}));

    ASSERT_EQ(Line("rowvector f = @filledrowvector(3, 2.5)"), "");
    EXPECT_EQ(Rows("F"), (Grid{{2.5, 2.5, 2.5}}));
    ASSERT_EQ(Line("vector g = @filledvector(2, -1)"), "");
    EXPECT_EQ(Rows("G"), (Grid{{-1}, {-1}}));

    ASSERT_EQ(Line("sym h = @filledsym(2, 4)"), "");
    EXPECT_NE(dynamic_cast<TriangularMatrix*>(FindInPage("H")), nullptr);
    EXPECT_EQ(Rows("H"), (Grid{{4, 4}, {4, 4}}));
    // Sizes are truncated toward zero.
    ASSERT_EQ(Line("sym i = @identity(3.9)"), "");
    EXPECT_EQ(Rows("I"), (Grid{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));

    ASSERT_EQ(Line("vector u = @unitvector(4, 2)"), "");
    EXPECT_EQ(Rows("U"), (Grid{{0}, {1}, {0}, {0}}));
}

TEST_F(MatrixConstructionTest, DuplicationEliminationAndTheirInverse)
{
    ASSERT_EQ(Line("matrix d2 = @duplic(2)"), "");
    EXPECT_EQ(Rows("D2"), (Grid{{1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 1}}));
    ASSERT_EQ(Line("matrix p = @duplicinv(2)"), "");
    EXPECT_EQ(Rows("P"), (Grid{{1, 0, 0, 0}, {0, 0.5, 0.5, 0}, {0, 0, 0, 1}}));
    ASSERT_EQ(Line("matrix l = @elimin(2)"), "");
    EXPECT_EQ(Rows("L"), (Grid{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}));

    // Order 3: D vech(A) = vec(A) for the symmetric A with vech (1..6),
    // and D+ D = I, L D = I.
    ASSERT_EQ(Line("matrix d3 = @duplic(3)"), "");
    ASSERT_EQ(Line("matrix p3 = @duplicinv(3)"), "");
    ASSERT_EQ(Line("matrix l3 = @elimin(3)"), "");
    const Grid d3 = Rows("D3");
    const Grid p3 = Rows("P3");
    const Grid l3 = Rows("L3");
    ASSERT_EQ(d3.size(), 9u);
    ASSERT_EQ(d3[0].size(), 6u);
    ASSERT_EQ(p3.size(), 6u);
    ASSERT_EQ(l3.size(), 6u);
    const double vech[6] = {1, 2, 3, 4, 5, 6};
    // A = [[1 2 3] [2 4 5] [3 5 6]], vec by columns.
    const double vec[9] = {1, 2, 3, 2, 4, 5, 3, 5, 6};
    for (int r = 0; r < 9; ++r) {
        double sum = 0;
        for (int c = 0; c < 6; ++c)
            sum += d3[r][c] * vech[c];
        EXPECT_EQ(sum, vec[r]) << "row " << r;
    }
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) {
            double pd = 0;
            double ld = 0;
            for (int k = 0; k < 9; ++k) {
                pd += p3[i][k] * d3[k][j];
                ld += l3[i][k] * d3[k][j];
            }
            EXPECT_EQ(pd, i == j ? 1.0 : 0.0) << i << "," << j;
            EXPECT_EQ(ld, i == j ? 1.0 : 0.0) << i << "," << j;
        }
    }
}

TEST_F(MatrixConstructionTest, CommutationTurnsVecIntoVecOfTheTranspose)
{
    ASSERT_EQ(Line("matrix k = @commute(2, 3)"), "");
    const Grid k = Rows("K");
    ASSERT_EQ(k.size(), 6u);
    ASSERT_EQ(k[0].size(), 6u);
    // A = [[1 3 5] [2 4 6]]: vec(A) = 1..6, vec(A') = (1 3 5 2 4 6).
    const double vecA[6] = {1, 2, 3, 4, 5, 6};
    const double vecAt[6] = {1, 3, 5, 2, 4, 6};
    for (int r = 0; r < 6; ++r) {
        double sum = 0;
        for (int c = 0; c < 6; ++c)
            sum += k[r][c] * vecA[c];
        EXPECT_EQ(sum, vecAt[r]) << "row " << r;
    }
}

TEST_F(MatrixConstructionTest, FillListsTheValues)
{
    ASSERT_EQ(Line("vector v = @fill(1, 2.5, -3)"), "");
    EXPECT_EQ(Rows("V"), (Grid{{1}, {2.5}, {-3}}));

    std::string many = "vector w = @fill(1";
    for (int i = 1; i < 97; ++i)
        many += ", 1";
    EXPECT_EQ(Line(many + ")"), "Too many arguments");
    EXPECT_EQ(Line("vector w = @fill(1, \"abc\")"), "Non numeric argument");
}

TEST_F(MatrixConstructionTest, Sequences)
{
    ASSERT_EQ(Line("vector s = @seq(1, 0.1, 11)"), "");
    const Grid s = Rows("S");
    ASSERT_EQ(s.size(), 11u);
    // Each term from its index: the last is 10 * 0.1 + 1, not a running sum.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(s[size_t(i)][0], i * 0.1 + 1) << i;
    ASSERT_EQ(Line("vector g = @seqm(3, 2, 4)"), "");
    EXPECT_EQ(Rows("G"), (Grid{{3}, {6}, {12}, {24}}));

    EXPECT_EQ(Line("vector t = @seq(1, 2)"), "More arguments required");
    EXPECT_EQ(Line("vector t = @seq(1, 2, 3, 4)"), "Too many arguments");
    EXPECT_EQ(Line("vector t = @seq(1, 2, 0)"), "Vector length must be positive.");
}

TEST_F(MatrixConstructionTest, RandomMatricesHaveTheirShapeAndRange)
{
    ASSERT_EQ(Line("matrix r = @mrnd(4, 3)"), "");
    const Grid r = Rows("R");
    ASSERT_EQ(r.size(), 4u);
    ASSERT_EQ(r[0].size(), 3u);
    for (const auto& row : r)
        for (double x : row)
            EXPECT_TRUE(x >= 0 && x < 1) << x;
    ASSERT_EQ(Line("vector n = @mnrnd(5)"), "");
    const Grid n = Rows("N");
    ASSERT_EQ(n.size(), 5u);
    for (const auto& row : n)
        EXPECT_TRUE(std::isfinite(row[0]));
    EXPECT_EQ(Line("matrix q = @mrnd(1, 2, 3)"), "Too many arguments");
}

struct ErrorCase {
    const char* line;
    const char* message;
};

TEST_F(MatrixConstructionTest, Errors)
{
    const ErrorCase cases[] = {
        {"matrix x = @commute(2, 0)", "Matrix size error"},
        {"matrix x = @duplic(0)", "Matrix size error"},
        {"matrix x = @duplicinv(-1)", "Matrix size error"},
        {"matrix x = @elimin(0)", "Matrix size error"},
        {"matrix x = @filledmatrix(1, 2, 3, 4)", "Too many arguments"},
        {"vector x = @ones(1, 2, 3)", "Too many arguments"},
        {"sym x = @identity(2, 1, 1)", "Too many arguments"},
        // A unit vector never writes outside itself.
        {"vector x = @unitvector(3, 4)", "Matrix-Vector index is out of range"},
        {"vector x = @unitvector(3, 0)", "Matrix-Vector index is out of range"},
        {"vector x = @unitvector(0, 1)", "Matrix or vector given non positive dimension"},
        {"matrix x = @filledmatrix(-2, 2, 1)", "Matrix dimensions too large"},
        {"matrix x = @filledmatrix(na, 2, 1)", "Matrix size error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.line), c.message) << c.line;
}

// No page is created here.
class MatrixConstructionNoWorkfileTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
    }
};

TEST_F(MatrixConstructionNoWorkfileTest, EveryFunctionGivesError20)
{
    for (const char* line : {"matrix x = @identity(2)", "vector x = @fill(1)", "vector x = @seq(1, 1, 2)",
                             "matrix x = @mrnd(2, 2)", "matrix x = @commute(2, 2)"})
    {
        ClearError();
        host.shown.clear();
        ExecuteCommandText(vstring(line), 0);
        EXPECT_EQ(host.LastText(), "No workfile exists - Use NEW or OPEN to create or load a workfile.") << line;
    }
}

} // namespace
