// @PINVERSE, @SOLVESYSTEM, @SWEEP and @RSWEEP run as program statements.
//
// Pseudo-inverses and solutions were computed in R 4 (svd with the same
// default tolerance, eigen for the sym with a relative tolerance, solve)
// and pasted with 17 digits; the sweeps are worked out by hand from their
// element rules.
#include "MatrixStatementFixture.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class PseudoInverseSolveTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        Fill("matrix(2,2) g", "g", {{1, -2}, {3, 4}});
        Fill("matrix(3,2) b", "b", {{1, 2}, {3, 4}, {5, 6}});
        // n has rank 2: its second column is twice the first.
        Fill("matrix(3,3) n", "n", {{1, 2, 1}, {2, 4, 0}, {3, 6, 1}});
        Fill("matrix(3,3) a", "a", {{4, 1, 2}, {1, 3, 0}, {2, 0, 5}});
        Fill("sym(3) q", "q", {{4}, {1, 3}, {2, 0, 5}}, true);
        Fill("matrix(2,2) mm", "mm", {{2, 3}, {1, 4}});
        Fill("vector(3) rhs", "rhs", {{1}, {2}, {3}});
        Fill("vector(2) short", "short", {{1}, {2}});
        RunAll({"series x = @trend"});
    }
};

// The inverse of a times 43 (det a = 43), from R's solve(a).
const std::vector<std::vector<double>> kInverseA = {
    {0.34883720930232559, -0.11627906976744187, -0.13953488372093023},
    {-0.11627906976744187, 0.37209302325581400, 0.04651162790697675},
    {-0.13953488372093023, 0.04651162790697675, 0.25581395348837210}};

std::vector<std::vector<double>> Negated(std::vector<std::vector<double>> rows)
{
    for (auto& row : rows)
        for (double& v : row)
            v = -v;
    return rows;
}

TEST_F(PseudoInverseSolveTest, PseudoInverseOfFullMatrices)
{
    // Invertible: the inverse, (1/10) [4 2; -3 1].
    ASSERT_EQ(Line("matrix r = @pinverse(g)"), "");
    ExpectValues("R", {{0.4, 0.2}, {-0.3, 0.1}}, 1e-15);
    // 3 x 2 of full column rank: a 2 x 3 left inverse.
    ASSERT_EQ(Line("matrix r = @pinverse(b)"), "");
    ExpectValues("R",
                 {{-1.3333333333333339, -0.33333333333333293, 0.66666666666666663},
                  {1.0833333333333339, 0.33333333333333309, -0.41666666666666674}},
                 1e-13);
    ASSERT_EQ(Line("matrix r = @pinverse(b) * b"), "");
    ExpectValues("R", {{1, 0}, {0, 1}}, 1e-13);
    // Rank 2: the smallest singular value (5e-16) is below the default
    // tolerance and counts as 0.
    ASSERT_EQ(Line("matrix r = @pinverse(n)"), "");
    ExpectValues("R",
                 {{-0.033333333333333701, 0.066666666666666957, 0.033333333333333250},
                  {-0.066666666666666416, 0.133333333333333137, 0.066666666666666693},
                  {0.833333333333332815, -0.666666666666666186, 0.166666666666666685}},
                 1e-12);
    // A column vector is a 3 x 1 matrix: its pseudo-inverse is v' / (v'v).
    ASSERT_EQ(Line("matrix r = @pinverse(rhs)"), "");
    ExpectValues("R", {{1.0 / 14, 2.0 / 14, 3.0 / 14}}, 1e-15);
    // The arguments are left as they were.
    ExpectValues("G", {{1, -2}, {3, 4}}, 0);
}

TEST_F(PseudoInverseSolveTest, ToleranceOfTheGeneralAndTheSymmetricMethod)
{
    // g's singular values are 5.117 and 1.954: an absolute tolerance
    // above both keeps none, one between them keeps one.
    ASSERT_EQ(Line("matrix r = @pinverse(g, 100)"), "");
    ExpectValues("R", {{0, 0}, {0, 0}}, 0);
    ASSERT_EQ(Line("matrix r = @pinverse(g, 0)"), "");
    ExpectValues("R", {{0.4, 0.2}, {-0.3, 0.1}}, 1e-15);
    ASSERT_EQ(Line("matrix r = @pinverse(g, na)"), "");
    ExpectValues("R", {{0, 0}, {0, 0}}, 0);
    // A sym gives the inverse of its full form.
    ASSERT_EQ(Line("sym sr = @pinverse(q)"), "");
    ExpectValues("SR", kInverseA, 1e-14);
    // For a sym the tolerance is relative: 0.2 x 3 x 6.669 = 4.0 keeps
    // only the largest eigenvalue (6.669; the others 3.476 and 1.855).
    ASSERT_EQ(Line("sym sr = @pinverse(q, 0.2)"), "");
    ExpectValues("SR",
                 {{0.059736417180254908, 0.016281038304960860, 0.071580091799882131},
                  {0.016281038304960860, 0.0044373636853336238, 0.019509007594980147},
                  {0.071580091799882131, 0.019509007594980147, 0.085771959282705812}},
                 1e-14);
}

TEST_F(PseudoInverseSolveTest, SolveSystem)
{
    const std::vector<std::vector<double>> x = {
        {-0.30232558139534887}, {0.76744186046511631}, {0.72093023255813959}};
    ASSERT_EQ(Line("vector r = @solvesystem(a, rhs)"), "");
    ExpectValues("R", x, 1e-14);
    // The sym of the same values gives the same solution.
    ASSERT_EQ(Line("vector r = @solvesystem(q, rhs)"), "");
    ExpectValues("R", x, 1e-14);
    // A coefficient vector is a right-hand side too.
    Fill("coef(3) cb", "cb", {{1}, {2}, {3}});
    ASSERT_EQ(Line("vector r = @solvesystem(a, cb)"), "");
    ExpectValues("R", x, 1e-14);
    ASSERT_EQ(Line("vector r = @solvesystem(g, short)"), "");
    // g x = (1, 2): x = (1/10) [4 2; -3 1] (1, 2) = (0.8, -0.1).
    ExpectValues("R", {{0.8}, {-0.1}}, 1e-15);
}

TEST_F(PseudoInverseSolveTest, SweepOfAMatrix)
{
    // mm = [2 3; 1 4] on (1, 1): 1/2 at the pivot, the column divided by
    // the pivot, the row divided and negated, 4 - 1 x 3 / 2 elsewhere.
    ASSERT_EQ(Line("matrix r = @sweep(mm, 1, 1)"), "");
    ExpectValues("R", {{0.5, -1.5}, {0.5, 2.5}}, 1e-15);
    ASSERT_EQ(Line("matrix r = @rsweep(mm, 1, 1)"), "");
    ExpectValues("R", {{0.5, 1.5}, {-0.5, 2.5}}, 1e-15);
    // Twice on one pivot gives mm back, forward as reverse.
    ASSERT_EQ(Line("matrix r = @sweep(@sweep(mm, 2, 1), 2, 1)"), "");
    ExpectValues("R", {{2, 3}, {1, 4}}, 1e-15);
    ASSERT_EQ(Line("matrix r = @rsweep(@rsweep(mm, 1, 2), 1, 2)"), "");
    ExpectValues("R", {{2, 3}, {1, 4}}, 1e-15);
    // Forward then reverse negates the pivot row and column, the pivot
    // itself restored.
    // An index may be written as a text holding the number.
    ASSERT_EQ(Line("matrix r = @sweep(mm, \"1\", \"1\")"), "");
    ExpectValues("R", {{0.5, -1.5}, {0.5, 2.5}}, 1e-15);
    ASSERT_EQ(Line("matrix r = @rsweep(@sweep(mm, 1, 1), 1, 1)"), "");
    ExpectValues("R", {{2, -3}, {-1, 4}}, 1e-15);
    ExpectValues("MM", {{2, 3}, {1, 4}}, 0);
}

TEST_F(PseudoInverseSolveTest, SweepOfASym)
{
    // Pivot 2 of q (a = 3): -1/3 at the pivot, row and column 2 divided by
    // 3, q(1,1) = 4 - 1 x 1 / 3, the rest unchanged (column 2 of q is 0
    // below).
    const std::vector<std::vector<double>> pivot2 = {
        {11.0 / 3, 1.0 / 3, 2}, {1.0 / 3, -1.0 / 3, 0}, {2, 0, 5}};
    ASSERT_EQ(Line("sym sr = @sweep(q, 2)"), "");
    ExpectValues("SR", pivot2, 1e-15);
    ASSERT_EQ(Line("sym sr = @sweep(q, 2, 2)"), "");
    ExpectValues("SR", pivot2, 1e-15);
    // The reverse function sweeps a sym forward too.
    ASSERT_EQ(Line("sym sr = @rsweep(q, 2)"), "");
    ExpectValues("SR", pivot2, 1e-15);
    // Twice on one pivot negates its row and column, the pivot restored.
    ASSERT_EQ(Line("sym sr = @sweep(@sweep(q, 2), 2)"), "");
    ExpectValues("SR", {{4, -1, 2}, {-1, 3, 0}, {2, 0, 5}}, 1e-14);
    // Every pivot swept, in either order of the bounds: minus the inverse.
    ASSERT_EQ(Line("sym sr = @sweep(q, 1, 3)"), "");
    ExpectValues("SR", Negated(kInverseA), 1e-14);
    ASSERT_EQ(Line("sym sr = @sweep(q, 3, 1)"), "");
    ExpectValues("SR", Negated(kInverseA), 1e-14);
}

// The messages the user reads.
TEST_F(PseudoInverseSolveTest, Errors)
{
    ASSERT_EQ(Line("table(2,2) t"), "");
    Fill("matrix(2,3) w", "w", {{1, 2, 3}, {4, 5, 6}});
    Fill("rowvector(3) rv", "rv", {{1, 2, 3}});
    Fill("matrix(2,2) withna", "withna", {{1, NA}, {3, 4}});
    Fill("matrix(2,2) zero", "zero", {{0, 1}, {1, 1}});
    Fill("sym(2) szero", "szero", {{1}, {1, 1}}, true);
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"matrix r = @pinverse(w)", "Matrix size mismatch - number of columns cannot exceed number of rows."},
        {"matrix r = @pinverse(rv)", "Matrix size mismatch - number of columns cannot exceed number of rows."},
        {"matrix r = @pinverse(g, -1)", "Positive or non-negative argument to function expected"},
        {"matrix r = @pinverse(g, \"x\")", "String sent to a function which is expecting a scalar."},
        {"matrix r = @pinverse(g, b)", "Matrix \"B\" sent to a function which is expecting a scalar."},
        {"matrix r = @pinverse(t)", "\"T\" is not a valid object for computing a Moore-Penrose inverse."},
        {"matrix r = @pinverse(withna)", "NA found in matrix"},
        {"matrix r = @pinverse(g, 1, 2)", "Too many arguments in Moore-Penrose inverse."},
        {"vector r = @solvesystem(n, rhs)", "Near singular matrix"},
        {"vector r = @solvesystem(w, short)", "Attempt to invert or decompose non square matrix."},
        {"vector r = @solvesystem(a, short)", "Sizes do not match in matrix function"},
        {"vector r = @solvesystem(g, x)", "Dot, diagonal, and solve require a vector argument"},
        {"vector r = @solvesystem(rhs, rhs)", "Solve requires a matrix"},
        {"vector r = @solvesystem(g, t)", "Solve requires a matrix"},
        {"vector r = @solvesystem(withna, short)", "NA found in matrix"},
        {"vector r = @solvesystem(g, short, 1)", "Too many arguments"},
        {"matrix r = @sweep(mm, 0, 1)", "Matrix-Vector index is out of range"},
        {"matrix r = @sweep(mm, 1, 3)", "Matrix-Vector index is out of range"},
        {"matrix r = @sweep(mm, 3, 1)", "Matrix-Vector index is out of range"},
        {"sym sr = @sweep(q, 0)", "Matrix-Vector index is out of range"},
        {"sym sr = @sweep(q, 1, 4)", "Matrix-Vector index is out of range"},
        {"matrix r = @sweep(zero, 1, 1)", "Division by zero"},
        {"matrix r = @rsweep(zero, 1, 1)", "Division by zero"},
        // Pivot 1 leaves szero(2,2) = 1 - 1 x 1 / 1 = 0 for pivot 2.
        {"sym sr = @sweep(szero, 1, 2)", "Division by zero"},
        {"matrix r = @sweep(x, 1, 1)", "Unexpected argument type."},
        {"matrix r = @sweep(t, 1, 1)", "Unexpected argument type."},
        {"matrix r = @sweep(mm, 1.5, 1)",
         "1.5 supplied where an integer is needed.  Consider using @ceiling, @floor, or @round."},
        {"matrix r = @sweep(mm, 1, na)",
         "NA supplied where an integer is needed.  Consider using @ceiling, @floor, or @round."},
        {"matrix r = @sweep(mm, \"a\", 1)", "Non numeric argument"},
        {"matrix r = @sweep(mm, g, 1)", "Matrix sent to function which operates on a scalar."},
        {"matrix r = @sweep(mm, 1)", "Required argument 3 missing."},
        {"matrix r = @sweep(mm, 1, 1, 1)", "Too many arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Line(c.line), c.message) << c.line;
    }
    // The failing lines left no result behind.
    EXPECT_EQ(FindInPage("R"), nullptr);
    EXPECT_EQ(FindInPage("SR"), nullptr);
}

} // namespace
