// @MAXES, @MINS and @UNIQUEVALS run as program statements; the expected
// vectors are read off the small inputs by hand.
#include "MatrixStatementFixture.h"

#include "StringObj.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class ExtremesTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        Fill("vector(3) v", "v", {{3}, {1}, {2}});
        Fill("vector(5) u", "u", {{2}, {NA}, {2}, {1}, {NA}});
        // m: columns (5, -1) and (7, 0).
        Fill("matrix(2,2) m", "m", {{5, 7}, {-1, 0}});
    }

    void Expect(const std::string& expression, const std::vector<double>& expected)
    {
        const std::string line = "vector r = " + expression;
        ASSERT_EQ(Line(line), "") << line;
        std::vector<std::vector<double>> rows;
        for (double x : expected)
            rows.push_back({x});
        ExpectValues("R", rows, 0);
    }

    // The text "string t = expression" stores; the message when it fails.
    std::string Text(const std::string& expression)
    {
        const std::string shown = Line("string t = " + expression);
        if (!shown.empty())
            return shown;
        auto* t = dynamic_cast<StringObj*>(FindInPage("T"));
        return t ? t->Text().optr() : "<no object>";
    }
};

TEST_F(ExtremesTest, LargestAndSmallestValues)
{
    Expect("@maxes(v, 2)", {3, 2});
    Expect("@mins(v, 2)", {1, 2});
    // A fractional count is taken down to a whole number.
    Expect("@maxes(m, 3.9)", {7, 5, 0});
    Expect("@mins(m, 1)", {-1});
    // NA values are the last to be taken.
    Expect("@maxes(u, 3)", {2, 2, 1});
    Expect("@mins(u, 4)", {1, 2, 2, NA});
}

TEST_F(ExtremesTest, DistinctValuesInOrderOfFirstAppearance)
{
    Expect("@uniquevals(u)", {2, NA, 1});
    Expect("@uniquevals(v)", {3, 1, 2});
    Fill("matrix(2,2) z", "z", {{0, 4}, {-0.0, 4}});
    // -0 and +0 are one value.
    Expect("@uniquevals(z)", {0, 4});
}

TEST_F(ExtremesTest, SeriesOverTheCurrentSample)
{
    ASSERT_EQ(Line("series x = @trend - 2 * (@trend > 4)"), "");
    // x over 1990-1999: 0 1 2 3 4 3 4 5 6 7.
    Expect("@maxes(x, 2)", {7, 6});
    ASSERT_EQ(Line("smpl 1994 1997"), "");
    Expect("@uniquevals(x)", {4, 3, 5});
    // @MAXES reads every observation of the page whatever the sample.
    Expect("@maxes(x, 1)", {7});
}

TEST_F(ExtremesTest, Errors)
{
    ASSERT_EQ(Line("scalar sc = 1"), "");
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"vector e = @mins(v, 3)", "Invalid (or out of range) coefficient or matrix index"},
        {"vector e = @maxes(v, -1)", "Invalid (or out of range) coefficient or matrix index"},
        {"vector e = @maxes(v, 1, 2)", "Too many arguments"},
        {"vector e = @uniquevals(v, 1)", "Too many arguments"},
        {"vector e = @maxes(sc, 1)", "Scalar SC sent to function which operates on a series."},
        {"vector e = @uniquevals(sc)", "Scalar sent to function which operates on a series."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.line), c.message) << c.line;
    EXPECT_NE(Line("vector e = @maxes(v)"), "");
    EXPECT_EQ(FindInPage("E"), nullptr);
    // Vectors of no elements do not exist.
    EXPECT_EQ(Line("vector e = @mins(v, 0)"), "Matrix or vector given non positive dimension");
}

// Pairs a1/b1 ... a4/b4 over 1990-1999: equal everywhere; b zero at one
// observation; a 10 % above b at one observation; both NA at one
// observation and equal elsewhere.
TEST_F(ExtremesTest, WordsWhosePairsDiffer)
{
    ASSERT_EQ(Line("series a1 = @trend + 1"), "");
    ASSERT_EQ(Line("series b1 = @trend + 1"), "");
    ASSERT_EQ(Line("series a2 = 2"), "");
    ASSERT_EQ(Line("series b2 = 2 - 2 * (@trend = 3)"), "");
    ASSERT_EQ(Line("series a3 = 10 + (@trend = 6)"), "");
    ASSERT_EQ(Line("series b3 = 10"), "");
    ASSERT_EQ(Line("series a4 = 5"), "");
    ASSERT_EQ(Line("series b4 = 5"), "");
    ASSERT_EQ(Line("smpl 1992 1992"), "");
    ASSERT_EQ(Line("a4 = na"), "");
    ASSERT_EQ(Line("b4 = na"), "");
    ASSERT_EQ(Line("smpl @all"), "");
    EXPECT_EQ(Text("@mindif(\"1 2 3 4\", \"a*\", \"b*\", 5)"), "2 3");
    EXPECT_EQ(Text("@mindif(\"1 2 3 4\", \"A*\", \"B*\", 20)"), "2");
    // A threshold of 0 takes every pair that has a value.
    EXPECT_EQ(Text("@mindif(\"4 1\", \"a*\", \"b*\", 0)"), "4 1");
    // The 10 % difference lies outside the sample.
    ASSERT_EQ(Line("smpl 1990 1994"), "");
    EXPECT_EQ(Text("@mindif(\"1 2 3\", \"a*\", \"b*\", 5)"), "2");
    ASSERT_EQ(Line("smpl @all"), "");

    EXPECT_EQ(Text("@mindif(\"1 2\", \"a\", \"b*\", 5)"), "A is not a valid name pattern.");
    EXPECT_EQ(Text("@mindif(\"1 2\", \"a*\", \"b*\", -1)"), "Bad threshold parameter");
    EXPECT_EQ(Text("@mindif(\"1 2\", \"a*\", \"b*\")"), "Incorrect number of arguments");
    // A word naming no series fails the function.
    EXPECT_NE(Text("@mindif(\"1 9\", \"a*\", \"b*\", 5)"), "1");
}

} // namespace
