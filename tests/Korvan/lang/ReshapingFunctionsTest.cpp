// @RESHAPE, @UNVEC, @UNVECH and the extraction functions run as program
// statements. Every expected value is an element of the filled matrices
// moved by hand to its stated place.
#include "MatrixStatementFixture.h"

namespace {

class ReshapingFunctionsTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        Fill("matrix(2,3) a", "a", {{1, 3, 5}, {2, 4, 6}});
        Fill("matrix(3,3) b", "b", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        Fill("matrix(4,2) tall", "tall", {{1, 5}, {2, 6}, {3, 7}, {4, 8}});
        Fill("matrix(2,5) wide", "wide", {{1, 3, 5, 7, 9}, {2, 4, 6, 8, 10}});
        Fill("sym(3) sy", "sy", {{1}, {2, 4}, {3, 5, 6}}, true);
        Fill("vector(6) v", "v", {{1}, {2}, {3}, {4}, {5}, {6}});
        Fill("rowvector(6) rv", "rv", {{1, 2, 3, 4, 5, 6}});
        Fill("vector(5) five", "five", {{1}, {2}, {3}, {4}, {5}});
    }

    // The message of a failing line holds `text`.
    void ExpectFailure(const std::string& line, const std::string& text)
    {
        const std::string shown = Line(line);
        EXPECT_NE(shown.find(text), std::string::npos) << line << ": " << shown;
    }

    int Kind(const char* name)
    {
        object* o = FindInPage(name);
        return o ? o->TypeCode() : 0;
    }
};

TEST_F(ReshapingFunctionsTest, ReshapeAndUnvecFollowStorageOrder)
{
    ASSERT_EQ(Line("matrix r = @reshape(a, 3)"), "");
    ExpectValues("R", {{1, 4}, {2, 5}, {3, 6}}, 0.0);
    ASSERT_EQ(Line("matrix r = @reshape(a, 1, 6)"), "");
    ExpectValues("R", {{1, 2, 3, 4, 5, 6}}, 0.0);
    // Row and column vectors with the same elements give the same result.
    for (const char* line : {"matrix r = @reshape(v, 2)", "matrix r = @reshape(rv, 2)", "matrix r = @unvec(v, 2)",
                             "matrix r = @unvec(rv, 2, 3)"}) {
        ASSERT_EQ(Line(line), "") << line;
        ExpectValues("R", {{1, 3, 5}, {2, 4, 6}}, 0.0);
    }
}

TEST_F(ReshapingFunctionsTest, ReshapeFailures)
{
    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"matrix r = @reshape(a, 4)", "Matrix size error"},
        {"matrix r = @reshape(a, 3, 3)", "Matrix size error"},
        {"matrix r = @reshape(a, 2.5)", "Integer argument expected"},
        {"matrix r = @reshape(a, 0)", "Integer argument expected"},
        {"matrix r = @reshape(a, na)", "Integer argument expected"},
        {"matrix r = @reshape(a)", "More arguments required"},
        {"matrix r = @reshape(a, 1, 6, 1)", "Too many arguments"},
        {"matrix r = @reshape(a, \"3\")", "sent to function which operates on a scalar"},
        {"matrix r = @unvec(a, 3)", "sent to function which operates on a vector"},
        {"matrix r = @reshape(sy, 3)", "sent to function which operates on a matrix"},
        {"sym r = @unvech(five)", "Matrix size error"},
        {"sym r = @unvech(v, 1)", "Too many arguments"},
        {"sym r = @unvech(a)", "sent to function which operates on a vector"},
    };
    for (const auto& c : cases)
        ExpectFailure(c.line, c.text);
}

TEST_F(ReshapingFunctionsTest, UnvechInvertsVech)
{
    ASSERT_EQ(Line("sym r = @unvech(v)"), "");
    EXPECT_EQ(Kind("R"), kTypeSym);
    ExpectValues("R", {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}}, 0.0);
    ASSERT_EQ(Line("sym r = @unvech(@vech(sy))"), "");
    ExpectValues("R", {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}}, 0.0);
}

TEST_F(ReshapingFunctionsTest, StackingAndDiagonals)
{
    ASSERT_EQ(Line("vector r = @vec(a)"), "");
    ExpectValues("R", {{1}, {2}, {3}, {4}, {5}, {6}}, 0.0);
    ASSERT_EQ(Line("vector r = @vec(sy)"), "");
    ExpectValues("R", {{1}, {2}, {3}, {2}, {4}, {5}, {3}, {5}, {6}}, 0.0);
    // 4 x 2: 4 + 3 elements; 2 x 5: 2 + 1.
    ASSERT_EQ(Line("vector r = @vech(tall)"), "");
    ExpectValues("R", {{1}, {2}, {3}, {4}, {6}, {7}, {8}}, 0.0);
    ASSERT_EQ(Line("vector r = @vech(wide)"), "");
    ExpectValues("R", {{1}, {2}, {4}}, 0.0);
    ASSERT_EQ(Line("vector r = @getmaindiagonal(wide)"), "");
    ExpectValues("R", {{1}, {4}}, 0.0);
    ASSERT_EQ(Line("vector r = @getmaindiagonal(sy)"), "");
    ExpectValues("R", {{1}, {4}, {6}}, 0.0);
}

TEST_F(ReshapingFunctionsTest, RowsColumnsAndBlocks)
{
    ASSERT_EQ(Line("vector r = @columnextract(b)"), "");
    ExpectValues("R", {{1}, {4}, {7}}, 0.0);
    ASSERT_EQ(Line("vector r = @columnextract(sy, 2)"), "");
    ExpectValues("R", {{2}, {4}, {5}}, 0.0);
    ASSERT_EQ(Line("rowvector rr = @rowextract(b, 3)"), "");
    ExpectValues("RR", {{7, 8, 9}}, 0.0);
    auto* row = dynamic_cast<BaseMatrix*>(FindInPage("RR"));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->IsColumnVector());

    ASSERT_EQ(Line("matrix rm = @subextract(b, 2, 2)"), "");
    ExpectValues("RM", {{5, 6}, {8, 9}}, 0.0);
    ASSERT_EQ(Line("vector r = @subextract(b, 1, 2, 3, 2)"), "");
    ExpectValues("R", {{2}, {5}, {8}}, 0.0);
    ASSERT_EQ(Line("rowvector rr = @subextract(b, 2, 1, 2, 3)"), "");
    ExpectValues("RR", {{4, 5, 6}}, 0.0);
    ASSERT_EQ(Line("matrix rm = @subextract(sy, 1, 2, 2, 3)"), "");
    ExpectValues("RM", {{2, 3}, {4, 5}}, 0.0);
    // One element is a 1 x 1 matrix.
    ASSERT_EQ(Line("matrix one = @subextract(b, 3, 3, 3, 3)"), "");
    EXPECT_EQ(Kind("ONE"), kTypeMatrix);
    ExpectValues("ONE", {{9}}, 0.0);

    const struct {
        const char* line;
        const char* text;
    } cases[] = {
        {"rowvector rr = @rowextract(b, 0)", "Matrix-Vector index is out of range"},
        {"vector r = @columnextract(b, 4)", "Matrix-Vector index is out of range"},
        {"matrix rm = @subextract(b, 3, 1, 2)", "Matrix-Vector index is out of range"},
        {"matrix rm = @subextract(b, 1, 1, 4, 3)", "Matrix-Vector index is out of range"},
        {"matrix rm = @subextract(b, 1, 1, 1, 1, 1)", "Too many arguments"},
        {"vector r = @vec(3)", "sent to function which operates on a matrix"},
    };
    for (const auto& c : cases)
        ExpectFailure(c.line, c.text);
}

} // namespace
