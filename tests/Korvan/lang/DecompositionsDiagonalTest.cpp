// The decomposition, diagonal and polynomial-root functions run as program
// statements: Cholesky factors, symmetric eigenvalues and eigenvectors,
// inverses, element reciprocals, diagonal matrices on any diagonal, the
// roots of polynomials given as vectors or as text, and the kind, count
// and NA errors of the family.
//
// Expected values are worked out by hand: for example the Cholesky factor
// of [[4 2] [2 3]] is [[2 0] [1 sqrt(2)]], the inverse of [[4 7] [2 6]] is
// [[0.6 -0.7] [-0.2 0.4]], and z^3 - 6z^2 + 11z - 6 = (z-1)(z-2)(z-3).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DataCommandFixture.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "Matrix.h"
#include "ObjectExpressionCommands.h"
#include "SymMatrix.h"
#include "Table.h"
#include "Vector.h"

namespace {

using Grid = std::vector<std::vector<double>>;

class DecompositionsDiagonalTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        // s = [[4 2] [2 3]] (sym), b = [[1 2] [2 1]] (indefinite sym),
        // m = [[4 7] [2 6]], v = (2, 0, NA), w = (1, 2), p = (1, -3, 2).
        RunAll({"wfcreate u 10"});
        for (const char* line :
             {"sym(2) s", "s(1,1) = 4", "s(2,1) = 2", "s(2,2) = 3", "sym(2) b", "b(1,1) = 1", "b(2,1) = 2",
              "b(2,2) = 1", "matrix(2,2) m", "m(1,1) = 4", "m(1,2) = 7", "m(2,1) = 2", "m(2,2) = 6", "vector(3) v",
              "v(1) = 2", "v(2) = 0", "v(3) = na", "vector(2) w", "w(1) = 1", "w(2) = 2", "vector(3) p", "p(1) = 1",
              "p(2) = -3", "p(3) = 2"})
            ASSERT_EQ(Line(line), "") << line;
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

    Grid Rows(const char* name)
    {
        Grid out;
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

    void ExpectNear(const Grid& got, const Grid& expected, double tol)
    {
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), expected[i].size());
            for (size_t j = 0; j < got[i].size(); ++j)
                EXPECT_NEAR(got[i][j], expected[i][j], tol) << "(" << i + 1 << "," << j + 1 << ")";
        }
    }
};

constexpr double kTol = 1e-12;

TEST_F(DecompositionsDiagonalTest, CholeskyFactor)
{
    ASSERT_EQ(Line("matrix l = @cholesky(s)"), "");
    ExpectNear(Rows("L"), {{2, 0}, {1, std::sqrt(2.0)}}, kTol);
    EXPECT_EQ(Line("matrix l2 = @cholesky(b)"), "Near singular matrix");
    // Not a sym: the argument-type error.
    EXPECT_EQ(Line("matrix l3 = @cholesky(m)"), "Matrix M sent to function which operates on a sym.");
}

TEST_F(DecompositionsDiagonalTest, SymmetricEigenvaluesAscending)
{
    ASSERT_EQ(Line("sym(2) dd"), "");
    ASSERT_EQ(Line("dd(1,1) = 2"), "");
    ASSERT_EQ(Line("dd(2,2) = 1"), "");
    ASSERT_EQ(Line("vector e = @eigenvalues(dd)"), "");
    ExpectNear(Rows("E"), {{1}, {2}}, kTol);
    ASSERT_EQ(Line("matrix x = @eigenvectors(dd)"), "");
    const Grid x = Rows("X");
    ASSERT_EQ(x.size(), 2u);
    // Columns (0, 1) and (1, 0) up to sign.
    EXPECT_NEAR(std::fabs(x[1][0]), 1, kTol);
    EXPECT_NEAR(x[0][0], 0, kTol);
    EXPECT_NEAR(std::fabs(x[0][1]), 1, kTol);
    EXPECT_NEAR(x[1][1], 0, kTol);

    // [[4 2] [2 3]]: (7 -+ sqrt(17)) / 2.
    ASSERT_EQ(Line("vector e2 = @eigenvalues(s)"), "");
    ExpectNear(Rows("E2"), {{(7 - std::sqrt(17.0)) / 2}, {(7 + std::sqrt(17.0)) / 2}}, 1e-12);

    EXPECT_EQ(Line("vector e3 = @eigenvalues(m)"), "Eigenvalues and eigenvectors must be taken from a SYM");
    EXPECT_EQ(Line("matrix e4 = @eigenvectors(m)"), "Eigenvalues and eigenvectors must be taken from a SYM");
    ASSERT_EQ(Line("s(2,1) = na"), "");
    EXPECT_EQ(Line("vector e5 = @eigenvalues(s)"), "NA found in matrix");
}

TEST_F(DecompositionsDiagonalTest, Inverse)
{
    ASSERT_EQ(Line("matrix i = @inverse(m)"), "");
    ExpectNear(Rows("I"), {{0.6, -0.7}, {-0.2, 0.4}}, kTol);
    // A sym gives a sym: inverse of [[4 2] [2 3]] is [[3 -2] [-2 4]] / 8.
    ASSERT_EQ(Line("sym j = @inverse(s)"), "");
    EXPECT_NE(dynamic_cast<TriangularMatrix*>(FindInPage("J")), nullptr);
    ExpectNear(Rows("J"), {{0.375, -0.25}, {-0.25, 0.5}}, kTol);

    ASSERT_EQ(Line("matrix(2,3) r"), "");
    EXPECT_EQ(Line("matrix k = @inverse(r)"), "Attempt to invert or decompose non square matrix.");
    ASSERT_EQ(Line("matrix(2,2) z"), "");
    EXPECT_EQ(Line("matrix k = @inverse(z)"), "Near singular matrix");
    EXPECT_EQ(Line("scalar q = 3"), "");
    EXPECT_EQ(Line("matrix k = @inverse(q)"), "Inverse requires matrix");
    ASSERT_EQ(Line("m(1,2) = na"), "");
    EXPECT_EQ(Line("matrix k = @inverse(m)"), "NA found in matrix");
}

TEST_F(DecompositionsDiagonalTest, ElementReciprocal)
{
    ASSERT_EQ(Line("vector r = @einv(v)"), "");
    const Grid r = Rows("R");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0][0], 0.5);
    EXPECT_TRUE(std::isnan(r[1][0]));
    EXPECT_TRUE(std::isnan(r[2][0]));
    ASSERT_EQ(Line("matrix q = @einv(m)"), "");
    ExpectNear(Rows("Q"), {{0.25, 1.0 / 7}, {0.5, 1.0 / 6}}, kTol);
    EXPECT_EQ(Line("sym q2 = @einv(s)"), "Operation requires a matrix or vector");
    EXPECT_EQ(Line("matrix q3 = @einv(m, m)"), "Too many arguments");
}

TEST_F(DecompositionsDiagonalTest, MakeDiagonalOnAnyDiagonal)
{
    ASSERT_EQ(Line("sym dg = @makediagonal(w)"), "");
    EXPECT_NE(dynamic_cast<TriangularMatrix*>(FindInPage("DG")), nullptr);
    EXPECT_EQ(Rows("DG"), (Grid{{1, 0}, {0, 2}}));
    ASSERT_EQ(Line("matrix a = @makediagonal(w, 1)"), "");
    EXPECT_EQ(Rows("A"), (Grid{{0, 1, 0}, {0, 0, 2}, {0, 0, 0}}));
    ASSERT_EQ(Line("matrix b2 = @makediagonal(w, -1)"), "");
    EXPECT_EQ(Rows("B2"), (Grid{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}));
    // A one-column matrix is read down its column.
    ASSERT_EQ(Line("matrix(2,1) cc"), "");
    ASSERT_EQ(Line("cc(1,1) = 5"), "");
    ASSERT_EQ(Line("cc(2,1) = 6"), "");
    ASSERT_EQ(Line("matrix e = @makediagonal(cc, 1.7)"), "");
    EXPECT_EQ(Rows("E"), (Grid{{0, 5, 0}, {0, 0, 6}, {0, 0, 0}}));

    EXPECT_EQ(Line("matrix f = @makediagonal(m)"), "Dot, diagonal, and solve require a vector argument");
    EXPECT_EQ(Line("matrix f = @makediagonal(w, 1, 2)"), "Too many arguments");
}

TEST_F(DecompositionsDiagonalTest, PolynomialRoots)
{
    ASSERT_EQ(Line("matrix r = @polyroots(p)"), "");
    ExpectNear(Rows("R"), {{2, 0, 2}, {1, 0, 1}}, 1e-12);

    // The same coefficients as text.
    ASSERT_EQ(Line("matrix r2 = @polyroots(\"1, -3, 2\")"), "");
    ExpectNear(Rows("R2"), {{2, 0, 2}, {1, 0, 1}}, 1e-12);

    // z^3 - 6z^2 + 11z - 6: roots 3, 2, 1 largest first.
    ASSERT_EQ(Line("matrix r3 = @polyroots(\"1 -6 11 -6\")"), "");
    ExpectNear(Rows("R3"), {{3, 0, 3}, {2, 0, 2}, {1, 0, 1}}, 1e-9);

    // z^2 + 1: +-i, in either order.
    ASSERT_EQ(Line("matrix r4 = @polyroots(\"1 0 1\")"), "");
    const Grid r4 = Rows("R4");
    ASSERT_EQ(r4.size(), 2u);
    for (const auto& row : r4) {
        EXPECT_NEAR(row[0], 0, kTol);
        EXPECT_NEAR(std::fabs(row[1]), 1, kTol);
        EXPECT_NEAR(row[2], 1, kTol);
    }
    EXPECT_NEAR(r4[0][1] + r4[1][1], 0, kTol);

    // Degree 1: 2z - 4.
    ASSERT_EQ(Line("matrix r5 = @polyroots(\"2 -4\")"), "");
    EXPECT_EQ(Rows("R5"), (Grid{{2, 0, 2}}));

    EXPECT_EQ(Line("matrix r6 = @polyroots(\"1 na 2\")"), "NA found in matrix");
    EXPECT_EQ(Line("matrix r6 = @polyroots(m)"), "Invalid argument");
    // A leading 0 divides by nothing: the roots are NA.
    ASSERT_EQ(Line("matrix r7 = @polyroots(\"0 1 2\")"), "");
    const Grid r7 = Rows("R7");
    ASSERT_EQ(r7.size(), 2u);
    EXPECT_TRUE(std::isnan(r7[0][0]));
}

TEST_F(DecompositionsDiagonalTest, TableLineRowsAndColumnWidths)
{
    ASSERT_EQ(Line("table(4,3) t"), "");
    auto* t = dynamic_cast<Table*>(FindInPage("T"));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(Line("setline(t, 2)"), "");
    EXPECT_EQ(t->GetRowFlags(1), 4);
    EXPECT_EQ(t->GetRowFlags(0), 0);
    // Widths are kept in tenths of a character, the whole part of the width.
    ASSERT_EQ(Line("setcolwidth(t, 2, 15.7)"), "");
    EXPECT_EQ(t->GetColumnWidth(1), 150);
    const uint16_t before = t->GetColumnWidth(2);
    ASSERT_EQ(Line("setcolwidth(t, 99, 5)"), "");
    EXPECT_EQ(t->GetColumnWidth(2), before);

    const char* positive = "Table function requires positive index or value";
    EXPECT_EQ(Line("setline(t, 0)"), positive);
    EXPECT_EQ(Line("setcolwidth(t, 0, 5)"), positive);
    EXPECT_EQ(Line("setcolwidth(t, 1, -1)"), positive);
    EXPECT_EQ(Line("setline(t, 1, 2)"), "Too many arguments");
    EXPECT_EQ(Line("setline(m, 1)"), "Matrix M sent to function which operates on a table.");
}

} // namespace
