// Sorting, ranking, percentiles, standardising, @LAG, @TRANSPOSE and @NAN
// run as program statements. Expected values are worked out by hand: ranks
// by counting, standardised values from the mean and the standard
// deviation of each set (sqrt(3/2) = 1.2247448713915890 for (1, 2, 3) with
// divisor n; 1/sqrt(2) = 0.70710678118654752).
#include "MatrixStatementFixture.h"

#include <cctype>

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class SortingRankingTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        // m: columns (4, 1) and (3, 2).
        Fill("matrix(2,2) m", "m", {{4, 3}, {1, 2}});
        // cc: one column (3, NA, 1).
        Fill("matrix(3,1) cc", "cc", {{3}, {NA}, {1}});
        Fill("vector(4) v", "v", {{10}, {20}, {20}, {30}});
        Fill("vector(4) p", "p", {{10}, {20}, {30}, {40}});
        Fill("vector(3) w", "w", {{5}, {NA}, {1}});
        // k: 3 x 2 with columns (1, 2, 3) and (2, 4, NA).
        Fill("matrix(3,2) k", "k", {{1, 2}, {2, 4}, {3, NA}});
        // q, the sym [3 1 2; 1 5 0; 2 0 4].
        Fill("sym(3) q", "q", {{3}, {1, 5}, {2, 0, 4}}, true);
    }

    void Expect(const std::string& line, const char* name, const std::vector<std::vector<double>>& expected,
                double tolerance = 0)
    {
        ASSERT_EQ(Line(line), "") << line;
        std::string upper(name);
        for (char& ch : upper)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        ExpectValues(upper.c_str(), expected, tolerance);
    }
};

TEST_F(SortingRankingTest, SortsAllElementsColumnsAndRows)
{
    Expect("matrix r = @sort(m)", "r", {{1, 3}, {2, 4}});
    Expect("matrix r = @sort(m, \"d\")", "r", {{4, 2}, {3, 1}});
    // A tie order changes nothing that sorted values show.
    Expect("matrix r = @sort(m, \"a\", \"r\")", "r", {{1, 3}, {2, 4}});
    Expect("vector rv = @sort(v, \"D\")", "rv", {{30}, {20}, {20}, {10}});
    // NA goes last in both directions.
    Expect("matrix r = @colsort(cc)", "r", {{1}, {3}, {NA}});
    Expect("matrix r = @colsort(cc, \"d\")", "r", {{3}, {1}, {NA}});
    Expect("matrix r = @colsort(m)", "r", {{1, 2}, {4, 3}});
    Expect("matrix r = @rowsort(m)", "r", {{3, 4}, {1, 2}});
    Expect("matrix r = @rowsort(m, \"d\")", "r", {{4, 3}, {2, 1}});
    Expect("matrix r = @rowsort(k, \"d\")", "r", {{2, 1}, {4, 2}, {3, NA}});
    // The argument itself is unchanged.
    ExpectValues("M", {{4, 3}, {1, 2}}, 0);
}

TEST_F(SortingRankingTest, SortsTheStoredColumnsOfASym)
{
    // Stored columns (3, 1, 2), (5, 0) and (4), each sorted in place.
    Expect("sym rs = @colsort(q)", "rs", {{1, 2, 3}, {2, 0, 5}, {3, 5, 4}});
    Expect("sym rs = @rowsort(q, \"d\")", "rs", {{3, 2, 1}, {2, 5, 0}, {1, 0, 4}});
}

TEST_F(SortingRankingTest, RanksWithEachTieRule)
{
    const struct {
        const char* expression;
        std::vector<double> ranks;
    } cases[] = {
        {"@ranks(v)", {1, 2.5, 2.5, 4}},
        {"@ranks(v, \"a\", \"f\")", {1, 2, 2, 4}},
        {"@ranks(v, \"a\", \"L\")", {1, 3, 3, 4}},
        {"@ranks(v, \"a\", \"i\")", {1, 2, 3, 4}},
        {"@ranks(v, \"d\")", {4, 2.5, 2.5, 1}},
        {"@ranks(w)", {2, NA, 1}},
        {"@pctiles(p)", {25, 50, 75, 100}},
        {"@pctiles(v, \"f\")", {25, 50, 50, 100}},
        // n counts the NA element: ranks 2 and 1 times 100/3.
        {"@pctiles(w)", {200.0 / 3, NA, 100.0 / 3}},
    };
    for (const auto& c : cases) {
        std::vector<std::vector<double>> expected;
        for (double r : c.ranks)
            expected.push_back({r});
        Expect(std::string("vector rv = ") + c.expression, "rv", expected, 1e-12);
    }
    // A matrix is ranked as one sequence, column after column.
    Expect("matrix r = @ranks(m)", "r", {{4, 3}, {1, 2}});
}

TEST_F(SortingRankingTest, RanksWithinColumnsAndRows)
{
    Expect("matrix r = @colranks(k)", "r", {{1, 1}, {2, 2}, {3, NA}});
    Expect("matrix r = @colranks(k, \"d\")", "r", {{3, 2}, {2, 1}, {1, NA}});
    Expect("matrix r = @colpctiles(k)", "r", {{100.0 / 3, 100.0 / 3}, {200.0 / 3, 200.0 / 3}, {100, NA}}, 1e-12);
    Expect("matrix r = @rowranks(k)", "r", {{1, 2}, {1, 2}, {1, NA}});
    Expect("matrix r = @rowranks(m, \"d\")", "r", {{1, 2}, {2, 1}});
    Expect("matrix r = @rowpctiles(k)", "r", {{50, 100}, {50, 100}, {50, NA}});
    // Ties within a column take the mean rank.
    Fill("matrix(3,1) t", "t", {{7}, {7}, {1}});
    Expect("matrix r = @colranks(t)", "r", {{2.5}, {2.5}, {1}});
    Expect("matrix r = @colranks(t, \"a\", \"l\")", "r", {{3}, {3}, {1}});
}

TEST_F(SortingRankingTest, Standardises)
{
    const double h = 1.2247448713915890;
    const double r2 = 0.70710678118654752;
    Fill("matrix(3,1) a", "a", {{1}, {2}, {3}});
    Expect("matrix r = @stdize(a)", "r", {{-1}, {0}, {1}}, 1e-15);
    Expect("matrix r = @stdizep(a)", "r", {{-h}, {0}, {h}}, 1e-15);
    Expect("matrix r = @colstdize(k)", "r", {{-1, -r2}, {0, r2}, {1, NA}}, 1e-15);
    Expect("matrix r = @colstdizep(k)", "r", {{-h, -1}, {0, 1}, {h, NA}}, 1e-15);
    // Over all five values of k (1, 2, 3, 2, 4): mean 2.4, SS 5.2.
    const double sd = std::sqrt(5.2 / 4);
    Expect("matrix r = @stdize(k)", "r",
           {{(1 - 2.4) / sd, (2 - 2.4) / sd}, {(2 - 2.4) / sd, (4 - 2.4) / sd}, {(3 - 2.4) / sd, NA}}, 1e-14);
    // No variance: every value becomes NA.
    Fill("matrix(2,2) z", "z", {{5, 5}, {5, 5}});
    Expect("matrix r = @stdize(z)", "r", {{NA, NA}, {NA, NA}});
    Expect("matrix r = @colstdize(cc)", "r", {{r2}, {NA}, {-r2}}, 1e-15);
}

TEST_F(SortingRankingTest, LagsRows)
{
    Expect("matrix r = @lag(k, 1)", "r", {{NA, NA}, {1, 2}, {2, 4}});
    Expect("matrix r = @lag(k, -1)", "r", {{2, 4}, {3, NA}, {NA, NA}});
    // The largest whole number not above 1.5 is 1; not above -0.5 is -1.
    Expect("matrix r = @lag(k, 1.5)", "r", {{NA, NA}, {1, 2}, {2, 4}});
    Expect("matrix r = @lag(k, -0.5)", "r", {{2, 4}, {3, NA}, {NA, NA}});
    Expect("matrix r = @lag(k, 0)", "r", {{1, 2}, {2, 4}, {3, NA}});
    Expect("matrix r = @lag(k, 5)", "r", {{NA, NA}, {NA, NA}, {NA, NA}});
    Expect("matrix r = @lag(k, -3)", "r", {{NA, NA}, {NA, NA}, {NA, NA}});
    Expect("vector rv = @lag(p, 2)", "rv", {{NA}, {NA}, {10}, {20}});
}

TEST_F(SortingRankingTest, TransposesAndReplacesNA)
{
    Fill("matrix(2,3) b", "b", {{1, 2, 3}, {4, 5, 6}});
    Expect("matrix r = @transpose(b)", "r", {{1, 4}, {2, 5}, {3, 6}});
    Expect("matrix r = @t(b)", "r", {{1, 4}, {2, 5}, {3, 6}});
    // A temporary result is transposed where it stands.
    Expect("matrix r = @transpose(@transpose(b))", "r", {{1, 2, 3}, {4, 5, 6}});
    Expect("rowvector rr = @transpose(p)", "rr", {{10, 20, 30, 40}});
    ExpectValues("B", {{1, 2, 3}, {4, 5, 6}}, 0);
    Expect("matrix r = @nan(k, 0)", "r", {{1, 2}, {2, 4}, {3, 0}});
    Expect("vector rv = @nan(w, -9)", "rv", {{5}, {-9}, {1}});
    ExpectValues("K", {{1, 2}, {2, 4}, {3, NA}}, 0);
}

// The messages the user reads; a failing line leaves no result behind.
TEST_F(SortingRankingTest, Errors)
{
    ASSERT_EQ(Line("scalar sc = 1"), "");
    Fill("sym(2) qn", "qn", {{1}, {NA, 2}}, true);
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"matrix e = @colranks(v)", "Operation requires a matrix"},
        {"matrix e = @colpctiles(q)", "Operation requires a matrix"},
        {"matrix e = @rowranks(v)", "Operation requires a matrix"},
        {"matrix e = @stdize(v)", "Operation requires a matrix"},
        {"matrix e = @colstdizep(sc)", "Operation requires a matrix"},
        {"matrix e = @sort(q)", "Operation requires a matrix or vector"},
        {"matrix e = @ranks(q)", "Operation requires a matrix or vector"},
        {"matrix e = @pctiles(sc)", "Operation requires a matrix or vector"},
        {"matrix e = @transpose(q)", "Operation requires a matrix or vector"},
        {"matrix e = @lag(q, 1)", "Operation requires a matrix or vector"},
        {"matrix e = @colsort(v)", "Operation requires a matrix or vector"},
        {"matrix e = @rowsort(sc)", "Operation requires a matrix or vector"},
        {"sym e = @rowsort(qn)", "NA found in matrix"},
        {"matrix e = @sort(m, \"a\", \"i\", 1)", "Too many arguments"},
        {"matrix e = @colsort(m, \"a\", 1)", "Too many arguments"},
        {"matrix e = @pctiles(v, \"a\", 1)", "Too many arguments"},
        {"matrix e = @lag(k, 1, 2)", "Too many arguments"},
        {"matrix e = @nan(k, 0, 1)", "Too many arguments"},
        {"matrix e = @nan(sc, 0)", "Scalar sent to function which operates on a matrix."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.line), c.message) << c.line;
    EXPECT_EQ(FindInPage("E"), nullptr);
    // The argument of @LAG and @NAN is required.
    EXPECT_NE(Line("matrix e = @lag(k)"), "");
    EXPECT_NE(Line("matrix e = @nan(k)"), "");
    EXPECT_EQ(FindInPage("E"), nullptr);
}

} // namespace
