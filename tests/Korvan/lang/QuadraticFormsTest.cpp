// @QFORM and @INNER run as program statements on an annual page
// 1990-1999: the three shapes of a quadratic form, the inner products of
// series over the current or a given sample with NA observations left out,
// of a group's series, a matrix, a sym, vectors and a scalar, and the
// errors of both.
//
// Every expected value is worked out by hand from the data below.
#include <string>
#include <vector>

#include "MatrixStatementFixture.h"
#include "Series.h"

namespace {

const double NA = std::numeric_limits<double>::quiet_NaN();
constexpr double kTolerance = 1e-12;

class QuadraticFormsTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        // a: the sym [[2, 1, 0], [1, 3, 1], [0, 1, 4]]; xv = (1, 2, 3);
        // xm: columns (1, 2, 3) and (1, 0, -1); ds = diag(1, 2, 1).
        Fill("sym(3) a", "A", {{2}, {1, 3}, {0, 1, 4}}, true);
        Fill("vector(3) xv", "XV", {{1}, {2}, {3}});
        Fill("matrix(3,2) xm", "XM", {{1, 1}, {2, 0}, {3, -1}});
        Fill("sym(3) ds", "DS", {{1}, {0, 2}, {0, 0, 1}}, true);
        // x = t over t = 0..9, y the same with 1992 and 1993 NA, w = 2.
        RunAll({"series x = @trend", "series y = @trend", "series w = 2"});
        auto* y = dynamic_cast<series*>(FindInPage("Y"));
        ASSERT_NE(y, nullptr);
        y->Data()[2] = NA;
        y->Data()[3] = NA;
    }
};

TEST_F(QuadraticFormsTest, QuadraticFormOfVectorMatrixAndSym)
{
    // a xv = (4, 10, 14).
    EXPECT_NEAR(Value("@qform(a, xv)"), 66.0, kTolerance);
    Fill("rowvector(3) xr", "XR", {{1, 2, 3}});
    EXPECT_NEAR(Value("@qform(a, xr)"), 66.0, kTolerance);

    // a (1, 0, -1) = (2, 0, -4).
    ASSERT_EQ(Line("sym q = @qform(a, xm)"), "");
    ExpectValues("Q", {{66, -10}, {-10, 6}}, kTolerance);

    // ds a ds: element (i, j) = d_i a_ij d_j.
    ASSERT_EQ(Line("sym q2 = @qform(a, ds)"), "");
    ExpectValues("Q2", {{2, 2, 0}, {2, 12, 2}, {0, 2, 4}}, kTolerance);
}

TEST_F(QuadraticFormsTest, QuadraticFormErrors)
{
    Fill("vector(4) four", "FOUR", {{1}, {2}, {3}, {4}});
    Fill("matrix(3,3) full", "FULL", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}});
    Fill("sym(2) small", "SMALL", {{1}, {0, 1}}, true);
    EXPECT_EQ(Line("scalar s = @qform(a, four)"), "Matrix size mismatch");
    EXPECT_EQ(Line("sym s2 = @qform(a, small)"), "Matrix size mismatch");
    EXPECT_EQ(Line("sym s3 = @qform(full, xv)"), "Matrix sent to function which operates on a sym.");
    EXPECT_NE(Line("scalar s = @qform(a, 3)").find("matrix, vector or sym"), std::string::npos);
    EXPECT_EQ(Line("scalar s = @qform(a, xv, 1)"), "Too many arguments");
}

TEST_F(QuadraticFormsTest, InnerProductsOfSeriesSkipNA)
{
    // Squares of 0..9: 285; without 2 and 3: 272.
    EXPECT_NEAR(Value("@inner(x)"), 285.0, kTolerance);
    EXPECT_NEAR(Value("@inner(y)"), 272.0, kTolerance);
    EXPECT_NEAR(Value("@inner(x, y)"), 272.0, kTolerance);
    EXPECT_NEAR(Value("@inner(x, w)"), 90.0, kTolerance);

    ASSERT_EQ(Line("sample smp 1990 1994"), "");
    EXPECT_NEAR(Value("@inner(x, smp)"), 30.0, kTolerance);
    EXPECT_NEAR(Value("@inner(x, w, smp)"), 20.0, kTolerance);
    RunAll({"smpl 1995 1999"});
    EXPECT_NEAR(Value("@inner(x)"), 255.0, kTolerance);
    RunAll({"smpl @all"});

    EXPECT_EQ(Line("scalar s = @inner(x, xv)"), "Vector XV sent to a function which is expecting a series.");
    EXPECT_EQ(Line("scalar s = @inner(x, w, 3)"), "Scalar sent to a function which is expecting a sample.");
}

TEST_F(QuadraticFormsTest, InnerProductsOfOtherKinds)
{
    EXPECT_NEAR(Value("@inner(3)"), 9.0, kTolerance);

    // Over the eight observations where y is not NA: sum of t^2 is 272,
    // sum of 2t is 80, sum of 4 is 32.
    ASSERT_EQ(Line("group g x y w"), "");
    ASSERT_EQ(Line("sym gg = @inner(g)"), "");
    ExpectValues("GG", {{272, 272, 80}, {272, 272, 80}, {80, 80, 32}}, kTolerance);
    EXPECT_EQ(Line("sym gg2 = @inner(g, 5)"), "Illegal sample specification");

    Fill("matrix(4,2) big", "BIG", {{1, 1}, {2, 1}, {3, 1}, {4, 1}});
    ASSERT_EQ(Line("sym xx = @inner(big)"), "");
    ExpectValues("XX", {{30, 10}, {10, 4}}, kTolerance);
    // The sym ds: ds ds = diag(1, 4, 1).
    ASSERT_EQ(Line("sym dd = @inner(ds)"), "");
    ExpectValues("DD", {{1, 0, 0}, {0, 4, 0}, {0, 0, 1}}, kTolerance);

    Fill("vector(3) other", "OTHER", {{4}, {5}, {6}});
    EXPECT_NEAR(Value("@inner(xv)"), 14.0, kTolerance);
    EXPECT_NEAR(Value("@inner(xv, other)"), 32.0, kTolerance);
    EXPECT_EQ(Line("scalar s = @inner(xv, xm)"), "Matrix XM sent to a function which is expecting a vector.");
    EXPECT_EQ(Line("scalar s = @inner(xv, big(1,1), 1)"), "Too many arguments");
    EXPECT_EQ(Line("scalar s = @inner(\"abc\")"), "Inner product requires vector or matrix");
    EXPECT_EQ(Line("scalar s = @inner(x, x, smp, 1)"), "Too many arguments");
}

TEST_F(QuadraticFormsTest, BothNeedAWorkfile)
{
    RunAll({"wfclose"});
    for (const char* line : {"scalar s = @inner(3)", "scalar s = @qform(a, xv)"}) {
        Line(line);
        EXPECT_NE(host.LastText().find("No workfile exists"), std::string::npos) << line << ": " << host.LastText();
    }
}

} // namespace
