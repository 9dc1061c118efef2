// The word-list functions over objects run as program statements on an
// annual page 1990-1994: the word search of @WFIND and @WFINDNC, and the
// distinct value combinations that @WEXPAND lists, with its errors.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "ObjectExpressionCommands.h"
#include "StatementFixture.h"
#include "Scalar.h"
#include "Series.h"
#include "StringObj.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();

class WordListObjectsTest : public StatementTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        RegisterObjectCommands();
        RunAll({"wfcreate a 1990 1994", "series g = 0", "series h = 0", "series f = 0"});
        // g = 1, 2, 1, 2, 1; h = 5, 5, 6, 5, NA; f = 1, 1.5, 1, 1, 1.
        Fill("G", {1, 2, 1, 2, 1});
        Fill("H", {5, 5, 6, 5, NA});
        Fill("F", {1, 1.5, 1, 1, 1});
    }

    void Fill(const char* name, std::initializer_list<double> values)
    {
        auto* x = dynamic_cast<series*>(FindInPage(name));
        ASSERT_NE(x, nullptr) << name;
        int t = 0;
        for (double v : values)
            x->Data()[t++] = v;
    }

};

TEST_F(WordListObjectsTest, FindComparesWholeWordsExactlyOrCaseless)
{
    const struct {
        const char* expression;
        double expected;
    } cases[] = {
        {"@wfind(\"A B C\", \"c\")", 0},
        {"@wfindnc(\"A B C\", \"c\")", 3},
        {"@wfind(\"A B C\", \"B\")", 2},
        {"@wfind(\"AB B\", \"B\")", 2},
        {"@wfind(\"x \"\"a b\"\" y\", \"y\")", 3},
        {"@wfind(\"\", \"a\")", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Value(c.expression), c.expected) << c.expression << ": " << message;
}

TEST_F(WordListObjectsTest, FindCountsItsArguments)
{
    EXPECT_NE(Line("scalar s = @wfind(\"a\", \"b\", \"c\")").find("Too many arguments"), std::string::npos);
    EXPECT_NE(Line("scalar s = @wfind(\"a\")").find("missing"), std::string::npos);
}

TEST_F(WordListObjectsTest, ExpandListsDistinctCombinationsInOrder)
{
    EXPECT_EQ(Text("@wexpand(g)"), "G=1 G=2") << message;
    // Over the whole page the pairs are (1,5) (2,5) (1,6) (2,5) (1,NA).
    EXPECT_EQ(Text("@wexpand(g, h)"), "\"G=1 AND H=5\" \"G=1 AND H=6\" \"G=1 AND H=NA\" \"G=2 AND H=5\"")
        << message;
    EXPECT_EQ(Text("@wexpand(h, g)"), "\"H=5 AND G=1\" \"H=5 AND G=2\" \"H=6 AND G=1\" \"H=NA AND G=1\"")
        << message;
}

TEST_F(WordListObjectsTest, ExpandReadsOverTheSampleGiven)
{
    EXPECT_EQ(Text("@wexpand(g, h, \"1990 1991\")"), "\"G=1 AND H=5\" \"G=2 AND H=5\"") << message;
    EXPECT_EQ(Text("@wexpand(h, \"1992 1992\")"), "H=6") << message;
    ASSERT_EQ(Line("sample early 1990 1991"), "");
    EXPECT_EQ(Text("@wexpand(g, h, early)"), "\"G=1 AND H=5\" \"G=2 AND H=5\"") << message;
    ASSERT_EQ(Line("smpl 1993 1994"), "");
    EXPECT_EQ(Text("@wexpand(g)"), "G=1 G=2") << message;
    EXPECT_EQ(Text("@wexpand(h)"), "H=5 H=NA") << message;
}

TEST_F(WordListObjectsTest, ExpandRefusesWhatItCannotList)
{
    EXPECT_EQ(Line("string t = @wexpand(f)"), "Attempt to @EXPAND a series with non-integer values");
    // Outside the sample the fraction does not count.
    Text("@wexpand(f, \"1990 1990\")");
    EXPECT_EQ(message, "");

    ASSERT_EQ(Line("matrix(2,2) m"), "");
    const char* refused[] = {"string t = @wexpand(m)", "string t = @wexpand(g, m)",
                             "string t = @wexpand(\"1990 1991\", g)", "string t = @wexpand(g(-1))"};
    for (const char* line : refused)
        EXPECT_NE(Line(line).find("Illegal argument list for @WEXPAND."), std::string::npos) << line;
    // Any other failure of an argument stands as it is.
    EXPECT_NE(Line("string t = @wexpand(g, nothere)").find("NOTHERE"), std::string::npos) << message;
}

TEST_F(WordListObjectsTest, ExpandAllowsAtMostTwentySeries)
{
    std::string twenty = "g";
    std::string ones = "G=1";
    std::string twos = "G=2";
    for (int i = 1; i < 20; ++i) {
        twenty += ", g";
        ones += " AND G=1";
        twos += " AND G=2";
    }
    EXPECT_EQ(Text("@wexpand(" + twenty + ")"), "\"" + ones + "\" \"" + twos + "\"") << message;
    EXPECT_EQ(Line("string t = @wexpand(" + twenty + ", g)"), "Too many index series in @WEXPAND.");
}

} // namespace
