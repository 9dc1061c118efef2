// Column statistics (@CMEAN ... @CQUANTILE) and matrix scalars (@DET,
// @TRACE, @NORM, @COND, @RANK, @ISSINGULAR) run as program statements.
//
// The column statistics are worked out by hand from m below; the norms,
// determinants and condition numbers of g and a were computed in R 4
// (det, norm(type = "O", "I", "F", "2"), kappa(exact = TRUE), qr()$rank)
// and pasted with 17 digits.
#include "MatrixStatementFixture.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class ColumnStatisticsTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        // m: columns (1, NA, 3) and (2, 1, 1).
        Fill("matrix(3,2) m", "m", {{1, 2}, {NA, 1}, {3, 1}});
        // g = [1 -2; 3 4]: column sums of magnitudes 4, 6; row sums 3, 7.
        Fill("matrix(2,2) g", "g", {{1, -2}, {3, 4}});
        // n has rank 2: its second column is twice the first.
        Fill("matrix(3,3) n", "n", {{1, 2, 1}, {2, 4, 0}, {3, 6, 1}});
        // q, the sym [4 1 2; 1 3 0; 2 0 5].
        Fill("sym(3) q", "q", {{4}, {1, 3}, {2, 0, 5}}, true);
        Fill("vector(2) v", "v", {{3}, {4}});
        RunAll({"series x = @trend"});
    }
};

TEST_F(ColumnStatisticsTest, OneStatisticPerColumnAsARowVector)
{
    // Column 1 holds 1 and 3 (one NA), column 2 holds 2, 1, 1.
    const struct {
        const char* function;
        double first;
        double second;
    } cases[] = {
        {"@csum", 4, 4},
        {"@csums", 4, 4},
        {"@cmean", 2, 4.0 / 3},
        {"@cmeans", 2, 4.0 / 3},
        {"@cobs", 2, 3},
        {"@cnas", 1, 0},
        {"@cmin", 1, 1},
        {"@cmax", 3, 2},
        // The first of the tied minima of column 2 is row 2.
        {"@cimin", 1, 2},
        {"@cimax", 3, 1},
        {"@cfirst", 1, 2},
        {"@clast", 3, 1},
        {"@cifirst", 1, 1},
        {"@cilast", 3, 3},
        {"@cprod", 3, 2},
        {"@cprods", 3, 2},
        // Squared deviations: column 1 2 over 2 values, column 2 2/3 over 3.
        {"@cvar", 1, 2.0 / 9},
        {"@cvarp", 1, 2.0 / 9},
        {"@cvars", 2, 1.0 / 3},
        {"@cstdev", std::sqrt(2.0), std::sqrt(1.0 / 3)},
        {"@cstdevs", std::sqrt(2.0), std::sqrt(1.0 / 3)},
        {"@cstdevp", 1, std::sqrt(2.0 / 9)},
        {"@cmedian", 2, 1},
        {"@csumsq", 10, 6},
    };
    for (const auto& c : cases) {
        const std::string line = std::string("matrix r = ") + c.function + "(m)";
        ASSERT_EQ(Line(line), "") << line;
        ExpectValues("R", {{c.first, c.second}}, 1e-14);
    }
}

TEST_F(ColumnStatisticsTest, QuantileOfEachColumn)
{
    // Column 1 sorted 1, 3 and column 2 sorted 1, 1, 2 at p = 0.5: the
    // positions n p + 0.5 are 1.5 and 2.
    ASSERT_EQ(Line("matrix r = @cquantile(m, 0.5)"), "");
    ExpectValues("R", {{2, 1}}, 1e-14);
    // A third argument is accepted and has no effect.
    ASSERT_EQ(Line("matrix r = @cquantile(m, 0.5, 4)"), "");
    ExpectValues("R", {{2, 1}}, 1e-14);
}

TEST_F(ColumnStatisticsTest, SeriesColumnsRunOverTheCurrentSample)
{
    ASSERT_EQ(Line("matrix r = @cmean(x)"), "");
    ExpectValues("R", {{4.5}}, 1e-14);
    RunAll({"smpl 1995 1999"});
    ASSERT_EQ(Line("matrix r = @csum(x)"), "");
    ExpectValues("R", {{5 + 6 + 7 + 8 + 9}}, 1e-14);
    ASSERT_EQ(Line("matrix r = @cimin(x)"), "");
    ExpectValues("R", {{6}}, 1e-14);
}

TEST_F(ColumnStatisticsTest, MatrixScalars)
{
    const struct {
        const char* expression;
        double expected;
        double tolerance;
    } cases[] = {
        {"@det(g)", 10, 1e-13},
        {"@determinant(g)", 10, 1e-13},
        {"@trace(g)", 5, 0},
        // The default norm type -1 is the largest absolute row sum.
        {"@norm(g)", 7, 1e-14},
        {"@norm(g, -1)", 7, 1e-14},
        {"@norm(g, 1)", 6, 1e-14},
        {"@norm(g, 0)", 5.4772255750516612, 1e-14},
        {"@norm(g, 2)", 5.1166727360169268, 1e-13},
        // A fractional type is truncated.
        {"@norm(g, 1.7)", 6, 1e-14},
        {"@cond(g)", 4.2000000000000002, 1e-13},
        {"@condition(g, 1)", 4.2000000000000002, 1e-13},
        {"@cond(g, 0)", 3.0000000000000004, 1e-13},
        {"@cond(g, 2)", 2.6180339887498936, 1e-13},
        {"@rank(g)", 2, 0},
        {"@issingular(g)", 0, 0},
        {"@rank(n)", 2, 0},
        // Singular values of n: 8.435, 0.918 and about 5e-16.
        {"@rank(n, 1)", 1, 0},
        {"@rank(n, 0.5)", 2, 0},
        {"@issingular(n)", 1, 0},
        {"@det(n)", 0, 1e-12},
        // Too near singular to invert: the largest condition number, 2^52.
        {"@cond(n)", 4503599627370496.0, 0},
        // A sym is read in its full form.
        {"@det(q)", 43.000000000000014, 1e-12},
        {"@trace(q)", 12, 0},
        {"@norm(q, 1)", 7, 1e-14},
        // Vectors: the largest magnitude, the Euclidean and the 1-norm.
        {"@norm(v)", 4, 0},
        {"@norm(v, 2)", 5, 1e-14},
        {"@norm(v, 1)", 7, 1e-14},
    };
    for (const auto& c : cases) {
        const double got = Value(c.expression);
        EXPECT_EQ(message, "") << c.expression;
        EXPECT_NEAR(got, c.expected, c.tolerance) << c.expression;
    }
}

// The messages the user reads.
TEST_F(ColumnStatisticsTest, Errors)
{
    ASSERT_EQ(Line("table(2,2) t"), "");
    ASSERT_EQ(Line("group gr x"), "");
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"matrix r = @cquantile(m)", "More arguments required"},
        {"matrix r = @cquantile(m, 0.5, 1, 2)", "Too many arguments"},
        {"matrix r = @cmean(m, 1)", "Too many arguments"},
        // A sym has no columns to summarise, though its determinant is
        // formed above.
        {"matrix r = @csum(q)", "Sym sent to function which operates on a matrix."},
        {"matrix r = @cmean(3)", "Scalar sent to function which operates on a matrix."},
        {"matrix r = @cmean(t)", "Table sent to function which operates on a matrix."},
        {"scalar s = @trace(\"abc\")", "String sent to function which operates on a matrix."},
        {"scalar s = @det(m)", "NA found in matrix"},
        {"scalar s = @norm(m, 1)", "NA found in matrix"},
        {"scalar s = @trace(g, 1, 2)", "Too many arguments"},
        {"scalar s = @det(m, 1, 2)", "Too many arguments"},
        {"scalar s = @det(3)", "Scalar sent to function which operates on a matrix."},
        {"scalar s = @det(t)", "Table sent to function which operates on a matrix."},
        {"scalar s = @det(n(1,1))", "Scalar sent to function which operates on a matrix."},
        // A group has no matrix operations of its own.
        {"scalar s = @det(gr)", "Group sent to function which operates on a matrix."},
        {"matrix r = @cmean(gr)", "Group sent to function which operates on a matrix."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Line(c.line), c.message) << c.line;
    }
    // A non-square matrix is the determinant's own error.
    ASSERT_EQ(Line("matrix(2,3) w"), "");
    EXPECT_NE(Line("scalar s = @det(w)"), "");
    // The failing lines left no result behind.
    EXPECT_EQ(FindInPage("R"), nullptr);
}

} // namespace
