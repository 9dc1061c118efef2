// The cumulative, centring, trend and trimmed-mean functions run as
// program statements: running sums over all elements and within columns,
// NA flowing through the running arithmetic but skipped by the centring
// and trend fits, the trend positions of a series (page observation
// numbers, shifted by x(k), over the whole page or a given sample), the
// trimmed mean's fractional cut, and the family's errors.
//
// Every expected value is worked out by hand from the data below; the
// least-squares lines are those of the closed form b = Stx / Stt,
// a = mean(x) - b mean(t).
#include <string>
#include <vector>

#include "MatrixStatementFixture.h"
#include "Series.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();
constexpr double kTolerance = 1e-12;

class CumulativeTrendTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        // m: columns (1, 2) and (3, 4). q: columns (1, 4, 9, 16) and
        // (2, 4, 6, 8). t: columns (1, 2, 3, 4, 100) and (10 ... 50).
        Fill("matrix(2,2) m", "M", {{1, 3}, {2, 4}});
        Fill("matrix(4,2) q", "Q", {{1, 2}, {4, 4}, {9, 6}, {16, 8}});
        Fill("matrix(5,2) t", "T", {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {100, 50}});
        // w = t^2 and x = t over the page's observations t = 0 ... 9.
        RunAll({"series w = @trend^2", "series x = @trend"});
    }
};

struct ShapeCase {
    const char* expression;
    std::vector<std::vector<double>> expected;
};

TEST_F(CumulativeTrendTest, RunningSumsOverAllElementsAndWithinColumns)
{
    const ShapeCase cases[] = {
        {"@cumsum(m)", {{1, 6}, {3, 10}}},
        {"@colcumsum(m)", {{1, 3}, {3, 7}}},
        {"@cumsumsq(m)", {{1, 14}, {5, 30}}},
        {"@colcumsumsq(m)", {{1, 9}, {5, 25}}},
        {"@cumprod(m)", {{1, 6}, {2, 24}}},
        {"@colcumprod(m)", {{1, 3}, {2, 12}}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Line(std::string("matrix r = ") + c.expression), "") << c.expression;
        ExpectValues("R", c.expected, kTolerance);
    }
}

TEST_F(CumulativeTrendTest, RunningVectorsAreColumnsAndCarryNA)
{
    Fill("vector(3) v", "V", {{2}, {NA}, {3}});
    ASSERT_EQ(Line("vector r = @cumprod(v)"), "");
    ExpectValues("R", {{2}, {NA}, {NA}}, kTolerance);
    ASSERT_EQ(Line("vector r2 = @colcumsum(v)"), "");
    ExpectValues("R2", {{2}, {NA}, {NA}}, kTolerance);

    // A row vector's running sums come back as a column.
    Fill("rowvector(3) h", "H", {{1, 2, 3}});
    ASSERT_EQ(Line("vector r3 = @cumsum(h)"), "");
    ExpectValues("R3", {{1}, {3}, {6}}, kTolerance);
    ASSERT_EQ(Line("vector r4 = @colcumsumsq(h)"), "");
    ExpectValues("R4", {{1}, {5}, {14}}, kTolerance);
}

TEST_F(CumulativeTrendTest, DemeanAndDetrendSkipNA)
{
    Fill("vector(3) v", "V", {{1}, {NA}, {3}});
    ASSERT_EQ(Line("vector dv = @demean(v)"), "");
    ExpectValues("DV", {{-1}, {NA}, {1}}, kTolerance);

    Fill("vector(2) none", "NONE", {{NA}, {NA}});
    ASSERT_EQ(Line("vector d2 = @demean(none)"), "");
    ExpectValues("D2", {{NA}, {NA}}, kTolerance);

    // (1, 4, 9, 16) on positions 0..3: the line 5t, residuals (1, -1, -1, 1).
    Fill("vector(4) sq", "SQ", {{1}, {4}, {9}, {16}});
    ASSERT_EQ(Line("vector d3 = @detrend(sq)"), "");
    ExpectValues("D3", {{1}, {-1}, {-1}, {1}}, kTolerance);

    // The matrix forms run over all elements column after column: m is
    // (1, 2, 3, 4), a straight line, its mean 2.5.
    ASSERT_EQ(Line("matrix d4 = @demean(m)"), "");
    ExpectValues("D4", {{-1.5, 0.5}, {-0.5, 1.5}}, kTolerance);
    ASSERT_EQ(Line("matrix d5 = @detrend(m)"), "");
    ExpectValues("D5", {{0, 0}, {0, 0}}, kTolerance);

    // A single value has no trend: the data are left as they are.
    Fill("vector(3) lone", "LONE", {{NA}, {5}, {NA}});
    ASSERT_EQ(Line("vector d6 = @detrend(lone)"), "");
    ExpectValues("D6", {{NA}, {5}, {NA}}, kTolerance);
}

TEST_F(CumulativeTrendTest, ColumnCentringAndTrendCoefficients)
{
    Fill("matrix(3,2) cm", "CM", {{1, 10}, {2, NA}, {3, 30}});
    ASSERT_EQ(Line("matrix dc = @coldemean(cm)"), "");
    ExpectValues("DC", {{-1, -10}, {0, NA}, {1, 10}}, kTolerance);

    ASSERT_EQ(Line("matrix d2 = @coldetrend(q)"), "");
    ExpectValues("D2", {{1, 0}, {-1, 0}, {-1, 0}, {1, 0}}, kTolerance);

    ASSERT_EQ(Line("vector ia = @cintercept(q)"), "");
    ExpectValues("IA", {{0}, {2}}, kTolerance);
    ASSERT_EQ(Line("vector sb = @ctrendcoef(q)"), "");
    ExpectValues("SB", {{5}, {2}}, kTolerance);
}

TEST_F(CumulativeTrendTest, TrimmedMeans)
{
    // p = 20 of five values cuts one from each end; p = 10 cuts half of
    // each end value: (0.5 + 2 + 3 + 4 + 50) / 4.
    ASSERT_EQ(Line("vector tm = @ctrmean(t, 20)"), "");
    ExpectValues("TM", {{3}, {30}}, kTolerance);
    ASSERT_EQ(Line("vector tm2 = @ctrmean(t, 10)"), "");
    ExpectValues("TM2", {{14.875}, {30}}, kTolerance);

    Fill("vector(5) v", "V", {{1}, {2}, {3}, {4}, {100}});
    EXPECT_NEAR(Value("@trmean(v, 20)"), 3.0, kTolerance);
    EXPECT_NEAR(Value("@trmean(v, 10)"), 14.875, kTolerance);
    // All ten elements of t: 10% cuts 1 and 100.
    EXPECT_NEAR(Value("@trmean(t, 10)"), (2 + 3 + 4 + 10 + 20 + 30 + 40 + 50) / 8.0, kTolerance);

    for (const char* expression : {"@trmean(v, 50)", "@trmean(v, 0)", "@trmean(v, -5)", "@trmean(v, na)"}) {
        Value(expression);
        EXPECT_EQ(message, "Trimmed mean percentile must be greater than 0 and less than 50.") << expression;
    }
    EXPECT_EQ(Line("vector tm3 = @ctrmean(t, 50)"),
              "Trimmed mean percentile must be greater than 0 and less than 50.");
}

TEST_F(CumulativeTrendTest, TrimmedMeanOfASeriesUsesTheCurrentSampleAndShift)
{
    RunAll({"smpl 1995 1999"});
    // x over 1995-1999 is (5 ... 9).
    EXPECT_NEAR(Value("@trmean(x, 20)"), 7.0, kTolerance);
    EXPECT_NEAR(Value("@trmean(x, 20, \"1990 1994\")"), 2.0, kTolerance);
    // x(-1) over 1990-1994 reads (NA, 0, 1, 2, 3): symmetric, mean 1.5.
    EXPECT_NEAR(Value("@trmean(x(-1), 20, \"1990 1994\")"), 1.5, kTolerance);
    RunAll({"smpl @all"});
}

TEST_F(CumulativeTrendTest, TrendOfVectorsAndMatrices)
{
    Fill("vector(4) v", "V", {{1}, {3}, {5}, {7}});
    EXPECT_NEAR(Value("@trendcoef(v)"), 2.0, kTolerance);
    EXPECT_NEAR(Value("@intercept(v)"), 1.0, kTolerance);
    // q read as one sequence (1, 4, 9, 16, 2, 4, 6, 8) on positions 0..7:
    // mean t 3.5, mean 6.25, Stt 42, Stx 15.
    EXPECT_NEAR(Value("@trendcoef(q)"), 15.0 / 42.0, kTolerance);
    EXPECT_NEAR(Value("@intercept(q)"), 6.25 - 3.5 * 15.0 / 42.0, kTolerance);

    Fill("vector(3) lone", "LONE", {{NA}, {5}, {NA}});
    for (const char* expression : {"@trendcoef(lone)", "@intercept(lone)"}) {
        ASSERT_EQ(Line(std::string("scalar s = ") + expression), "") << expression;
        auto* s = dynamic_cast<Scalar*>(FindInPage("S"));
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(std::isnan(s->Value())) << expression;
    }
}

TEST_F(CumulativeTrendTest, TrendOfASeriesUsesPagePositions)
{
    // w = t^2. Over the whole page: mean t 4.5, mean w 28.5, Stt 82.5,
    // Stw 742.5: slope 9, intercept -12. Over 1995-1999 (t = 5..9): slope
    // 14, intercept -47. The one-argument form ignores the current sample.
    RunAll({"smpl 1995 1999"});
    EXPECT_NEAR(Value("@trendcoef(w)"), 9.0, 1e-10);
    EXPECT_NEAR(Value("@intercept(w)"), -12.0, 1e-10);
    EXPECT_NEAR(Value("@trendcoef(w, \"1995 1999\")"), 14.0, 1e-10);
    EXPECT_NEAR(Value("@intercept(w, \"1995 1999\")"), -47.0, 1e-10);
    RunAll({"smpl @all"});
    // w(1) reads (t + 1)^2 at position t for t = 0..8: Stt 60, Stw 600.
    EXPECT_NEAR(Value("@trendcoef(w(1))"), 10.0, 1e-10);
    EXPECT_NEAR(Value("@intercept(w(1))"), 285.0 / 9.0 - 40.0, 1e-10);
}

TEST_F(CumulativeTrendTest, PanelPagesRefuseTheSeriesTrend)
{
    RunAll({"wfcreate(page=pnl) a 2001 2004 3", "series p = @trend"});
    Value("@intercept(p)");
    EXPECT_NE(message.find("Scalar @slope not appropriate for a"), std::string::npos) << message;
    EXPECT_NE(message.find("workfile with a panel structure"), std::string::npos) << message;
    Fill("vector(3) v", "V", {{1}, {3}, {5}});
    EXPECT_NEAR(Value("@intercept(v)"), 1.0, kTolerance);
}

struct ErrorCase {
    const char* line;
    const char* message;
};

TEST_F(CumulativeTrendTest, ArgumentErrors)
{
    const ErrorCase cases[] = {
        {"matrix r = @cumsum(x)", "Series sent to function which operates on a matrix or vector."},
        {"matrix r = @cumsum(m, 2)", "Too many arguments"},
        {"matrix r = @demean(m, 2)", "Too many arguments"},
        {"matrix r = @coldemean(x)", "Series sent to function which operates on a matrix."},
        {"vector r = @ctrmean(t)", "More arguments required"},
        {"vector r = @ctrmean(t, 20, 3)", "Too many arguments"},
        {"scalar r = @trmean(t)", "More arguments required"},
        {"scalar r = @trmean(t, 20, \"1990 1991\")", "Too many arguments"},
        {"scalar r = @trmean(x, 20, \"1990 1991\", 1)", "Too many arguments"},
        {"scalar r = @trendcoef(m, \"1990 1991\")", "Too many arguments"},
        {"scalar r = @trendcoef(x, \"1990 1991\", 1)", "Too many arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Line(c.line), c.message) << c.line;
    }
    // A fractional shift names no observation.
    Value("@trendcoef(x(0.5))");
    EXPECT_EQ(message, "0.5 supplied where an integer is needed.  Consider using @ceiling, @floor, or @round.");
}

} // namespace
