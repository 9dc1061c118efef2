// Declarations of matrices, vectors, symmetric matrices and coefficient
// vectors run through the dispatcher.
#include <gtest/gtest.h>

#include "DataCommandFixture.h"
#include "MatrixObject.h"
#include "ObjectTypes.h"

namespace {

class DeclarationCommandsTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        RunAll({"wfcreate a 1990 2000"});
    }
    BaseMatrix* Find(const char* name) const { return dynamic_cast<BaseMatrix*>(FindInPage(name)); }
};

TEST_F(DeclarationCommandsTest, DeclaresObjectsOfTheirSizes)
{
    const struct {
        const char* line;
        const char* name;
        int type;
        int rows;
        int cols;
    } cases[] = {
        {"matrix(3,2) m", "M", kTypeMatrix, 3, 2},
        {"matrix m2(2, 4)", "M2", kTypeMatrix, 2, 4},
        {"vector(5) v", "V", kTypeVector, 5, 1},
        {"rowvector(3) r", "R", kTypeVector, 1, 3},
        // A vector wider than tall lies as a row.
        {"vector(2,6) w", "W", kTypeVector, 1, 6},
        {"sym(3) s", "S", kTypeSym, 3, 3},
        {"symmetricmatrix s2(4)", "S2", kTypeSym, 4, 4},
        {"coef(10) b", "B", kTypeCoef, 10, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Run(c.line, true), 0) << Message();
        BaseMatrix* made = Find(c.name);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->TypeCode(), c.type);
        EXPECT_EQ(made->RowCount(), c.rows);
        EXPECT_EQ(made->ColumnCount(), c.cols);
        EXPECT_EQ(*made->ElementAddress(c.cols - 1, c.rows - 1), 0.0);
    }
}

TEST_F(DeclarationCommandsTest, ADeclarationReplacesAnObjectOfItsKind)
{
    RunAll({"matrix(3,2) m", "matrix(4,4) m"});
    EXPECT_EQ(Find("M")->RowCount(), 4);
    // Inside a program an object of another kind is not replaced.
    EXPECT_EQ(Run("vector(3) m", true), 72);
    ASSERT_NE(Find("M"), nullptr);
    EXPECT_EQ(Find("M")->TypeCode(), kTypeMatrix);
}

TEST_F(DeclarationCommandsTest, RefusedDeclarations)
{
    const struct {
        const char* line;
        int code;
    } cases[] = {
        // Missing sizes or name: there is no dialog to ask for them.
        {"matrix(3) m", 80},
        {"matrix m", 80},
        {"vector v", 80},
        {"matrix(,2) m", 80},
        {"matrix(3,2)", 80},
        {"matrix(0,2) m", 113},
        {"sym(-1) s", 113},
        {"matrix(2,2) 1bad", 17},
        {"matrix(2,2) m extra", 14},
        {"matrix(100000000,100000000) m", 1769},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line, true), c.code) << c.line;
        EXPECT_EQ(FindInPage("M"), nullptr) << c.line;
    }
}

TEST_F(DeclarationCommandsTest, NeedsAWorkfile)
{
    CloseAllWorkfiles();
    EXPECT_EQ(Run("matrix(2,2) m", true), 20);
}

} // namespace
