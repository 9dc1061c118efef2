// @LU, @QR, @SVD and @SVDFULL run as program statements.
//
// Reference factors were computed in R 4: the LU factors by Doolittle
// elimination with row interchanges on the largest pivot (the same
// pivoting rule as LAPACK's DGETRF), the singular values and the QR
// triangle by svd() and qr(); they are pasted with 17 digits. Where the
// signs of singular vectors or Householder factors are LAPACK's own, the
// tests compare magnitudes and check the reconstruction instead.
#include "MatrixStatementFixture.h"

namespace {

using Rows = std::vector<std::vector<double>>;

Rows Multiply(const Rows& a, const Rows& b)
{
    const size_t inner = b.size();
    const size_t cols = inner ? b[0].size() : 0;
    Rows c(a.size(), std::vector<double>(cols, 0.0));
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].size(), inner);
        for (size_t j = 0; j < cols; ++j)
            for (size_t l = 0; l < inner && l < a[i].size(); ++l)
                c[i][j] += a[i][l] * b[l][j];
    }
    return c;
}

Rows Transposed(const Rows& a)
{
    Rows t(a.empty() ? 0 : a[0].size(), std::vector<double>(a.size()));
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < a[i].size(); ++j)
            t[j][i] = a[i][j];
    return t;
}

Rows Identity(size_t n)
{
    Rows id(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        id[i][i] = 1.0;
    return id;
}

Rows Absolute(Rows a)
{
    for (auto& row : a)
        for (double& v : row)
            v = std::fabs(v);
    return a;
}

void ExpectNear(const Rows& got, const Rows& expected, double tolerance, const char* what)
{
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(got[i].size(), expected[i].size()) << what << " row " << i + 1;
        for (size_t j = 0; j < expected[i].size(); ++j)
            EXPECT_NEAR(got[i][j], expected[i][j], tolerance) << what << "(" << i + 1 << "," << j + 1 << ")";
    }
}

void ExpectShape(const Rows& m, size_t rows, size_t cols, const char* what)
{
    ASSERT_EQ(m.size(), rows) << what;
    for (const auto& row : m)
        ASSERT_EQ(row.size(), cols) << what;
}

// One 1 in every row and column, zeros elsewhere.
void ExpectPermutation(const Rows& p)
{
    const size_t n = p.size();
    std::vector<int> inColumn(n, 0);
    for (const auto& row : p) {
        ASSERT_EQ(row.size(), n);
        int inRow = 0;
        for (size_t j = 0; j < n; ++j) {
            EXPECT_TRUE(row[j] == 0.0 || row[j] == 1.0);
            inRow += row[j] == 1.0;
            inColumn[j] += row[j] == 1.0;
        }
        EXPECT_EQ(inRow, 1);
    }
    for (int c : inColumn)
        EXPECT_EQ(c, 1);
}

class DecompositionFunctionsTest : public MatrixStatementTest {
protected:
    void SetUp() override
    {
        MatrixStatementTest::SetUp();
        Fill("matrix(3,3) a", "a", kA);
        Fill("matrix(3,5) b", "b", kB);
        Fill("matrix(3,2) m32", "m32", kC);
        Fill("matrix(2,2) sq", "sq", {{3, 0}, {4, 5}});
        Fill("matrix(2,2) z", "z", {{1, 2}, {2, 4}});
        Fill("sym(2) q", "q", {{4}, {2, 3}}, true);
        Fill("vector(4) v", "v", {{1}, {2}, {2}, {4}});
        Fill("rowvector(4) rv", "rv", {{1, 2, 2, 4}});
        ASSERT_EQ(Line("matrix(1,1) l"), "");
        ASSERT_EQ(Line("matrix(1,1) u"), "");
        ASSERT_EQ(Line("matrix(1,1) r"), "");
        ASSERT_EQ(Line("matrix(1,1) pm"), "");
        ASSERT_EQ(Line("vector(1) w"), "");
        ASSERT_EQ(Line("matrix(1,1) vm"), "");
    }

    // Reconstructs P L U from the page's P, L and U objects.
    Rows PLU() { return Multiply(Multiply(Values("P"), Values("L")), Values("U")); }

    const Rows kA = {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}};
    const Rows kB = {{2, 1, 0, 3, 1}, {4, 3, 1, 1, 2}, {8, 7, 9, 5, 6}};
    const Rows kC = {{1, 2}, {3, 4}, {5, 6}};
};

TEST_F(DecompositionFunctionsTest, LUOfSquareAndWideMatricesMatchesPartialPivoting)
{
    ASSERT_EQ(Line("matrix p = @lu(a, l, u)"), "");
    ExpectValues("P", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, 0.0);
    ExpectValues("L", {{1, 0, 0}, {0.14285714285714285, 1, 0}, {0.57142857142857140, 0.50000000000000022, 1}}, 1e-15);
    ExpectValues("U", {{7, 8, 10}, {0, 0.85714285714285721, 1.57142857142857162}, {0, 0, -0.49999999999999967}},
                 1e-14);
    ExpectNear(PLU(), kA, 1e-14, "PLU");

    // 3 x 5: P 3 x 3, L 3 x 3 unit lower, U 3 x 5 upper trapezoidal.
    ASSERT_EQ(Line("matrix p = @lu(b, l, u)"), "");
    ExpectValues("P", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, 0.0);
    ExpectValues("L", {{1, 0, 0}, {0.25, 1, 0}, {0.5, 0.66666666666666663, 1}}, 1e-15);
    ExpectValues("U",
                 {{8, 7, 9, 5, 6},
                  {0, -0.75, -2.25, 1.75, -0.5},
                  {0, 0, -2, -2.6666666666666665, -0.66666666666666674}},
                 1e-14);
    ExpectNear(PLU(), kB, 1e-14, "PLU");
}

TEST_F(DecompositionFunctionsTest, LUShapesOfTallMatricesVectorsAndSyms)
{
    // The transpose of b: 5 x 3 gives P 5 x 5, L 5 x 3, U 3 x 3.
    Fill("matrix(5,3) bt", "bt", Transposed(kB));
    ASSERT_EQ(Line("matrix p = @lu(bt, l, u)"), "");
    ExpectShape(Values("P"), 5, 5, "P");
    ExpectShape(Values("L"), 5, 3, "L");
    ExpectShape(Values("U"), 3, 3, "U");
    ExpectPermutation(Values("P"));
    ExpectNear(PLU(), Transposed(kB), 1e-14, "PLU");

    // A vector, row or column, is one column: P 4 x 4, L 4 x 1, U 1 x 1.
    for (const char* vector : {"v", "rv"}) {
        ASSERT_EQ(Line(std::string("matrix p = @lu(") + vector + ", l, u)"), "") << vector;
        ExpectShape(Values("P"), 4, 4, "P");
        ExpectPermutation(Values("P"));
        ExpectValues("L", {{1}, {0.5}, {0.5}, {0.25}}, 1e-15);
        ExpectValues("U", {{4}}, 0.0);
        ExpectNear(PLU(), {{1}, {2}, {2}, {4}}, 1e-15, "PLU");
    }

    // A sym is factorised in its full form (both triangles).
    ASSERT_EQ(Line("matrix p = @lu(q, l, u)"), "");
    ExpectNear(PLU(), {{4, 2}, {2, 3}}, 1e-15, "PLU");
    ExpectValues("U", {{4, 2}, {0, 2}}, 1e-15);
}

TEST_F(DecompositionFunctionsTest, LUOfSingularMatrixIsNoError)
{
    ASSERT_EQ(Line("matrix p = @lu(z, l, u)"), "");
    ExpectValues("P", {{0, 1}, {1, 0}}, 0.0);
    ExpectValues("L", {{1, 0}, {0.5, 1}}, 0.0);
    ExpectValues("U", {{2, 4}, {0, 0}}, 0.0);
}

TEST_F(DecompositionFunctionsTest, LUArgumentErrors)
{
    struct Case {
        const char* line;
        const char* message;
        const char* after;
    };
    const Case cases[] = {
        {"matrix p = @lu(a, l)", "More arguments required", "in LU decomposition"},
        {"matrix p = @lu(a, l, u, r)", "Too many arguments", "in LU decomposition"},
        {"matrix p = @lu(a, l, w)", "Decomposition of non matrix or bad destination object", ""},
        {"matrix p = @lu(a, w, u)", "Decomposition of non matrix or bad destination object", ""},
        {"matrix p = @lu(3, l, u)", "Decomposition of non matrix or bad destination object", ""},
    };
    for (const Case& c : cases) {
        const std::string shown = Line(c.line);
        EXPECT_NE(shown.find(c.message), std::string::npos) << c.line << ": " << shown;
        EXPECT_NE(shown.find(c.after), std::string::npos) << c.line << ": " << shown;
    }
    // A failed check leaves the outputs as they were.
    ExpectValues("L", {{0}}, 0.0);
    ExpectValues("U", {{0}}, 0.0);
}

TEST_F(DecompositionFunctionsTest, QRWithoutPivotingReproducesA)
{
    ASSERT_EQ(Line("matrix qq = @qr(m32, r)"), "");
    const Rows q = Values("QQ");
    const Rows r = Values("R");
    ExpectShape(q, 3, 2, "Q");
    // R's triangle from R's qr(); its signs are LAPACK's, so magnitudes.
    ExpectNear(Absolute(r), {{5.9160797830996161, 7.43735744161094647}, {0, 0.82807867121082479}}, 1e-14, "|R|");
    EXPECT_EQ(r[1][0], 0.0);
    ExpectNear(Multiply(q, r), kC, 1e-14, "QR");
    ExpectNear(Multiply(Transposed(q), q), Identity(2), 1e-14, "Q'Q");
    ExpectNear(Absolute(q),
               Absolute({{-0.16903085094570325, 0.89708522714506078},
                         {-0.50709255283710997, 0.27602622373694119},
                         {-0.84515425472851646, -0.34503277967117696}}),
               1e-14, "|Q|");
}

TEST_F(DecompositionFunctionsTest, QRWithPivotingOrdersTheDiagonal)
{
    // Column 3 has the largest norm and must be taken first.
    Fill("matrix(4,3) dm", "dm", {{1, 0, 10}, {0, 1, 1}, {1, 1, 3}, {0, 2, 4}});
    ASSERT_EQ(Line("matrix qq = @qr(dm, r, pm)"), "");
    const Rows q = Values("QQ");
    const Rows r = Values("R");
    const Rows p = Values("PM");
    ExpectPermutation(p);
    EXPECT_EQ(p[2][0], 1.0);
    for (size_t i = 1; i < r.size(); ++i)
        EXPECT_LE(std::fabs(r[i][i]), std::fabs(r[i - 1][i - 1]) * (1 + 1e-15));
    ExpectNear(Multiply(Values("DM"), p), Multiply(q, r), 1e-13, "AP = QR");
    ExpectNear(Multiply(Transposed(q), q), Identity(3), 1e-14, "Q'Q");

    // A sym is square and decomposed in its full form.
    ASSERT_EQ(Line("matrix qq = @qr(q, r)"), "");
    ExpectNear(Multiply(Values("QQ"), Values("R")), {{4, 2}, {2, 3}}, 1e-14, "QR of sym");
}

TEST_F(DecompositionFunctionsTest, QROfVectorAndErrors)
{
    // A vector gives the unit vector along it (up to sign).
    ASSERT_EQ(Line("vector uq = @qr(v)"), "");
    ExpectNear(Absolute(Values("UQ")), {{0.2}, {0.4}, {0.4}, {0.8}}, 1e-15, "|Q|");

    struct Case {
        const char* line;
        const char* message;
        const char* after;
    };
    const Case cases[] = {
        {"matrix qq = @qr(b)", "Matrix size error", "Number of rows is less than number of columns"},
        {"matrix qq = @qr(rv)", "Matrix size error", "Number of rows is less than number of columns"},
        {"vector uq = @qr(v, r)", "Decomposition of non matrix or bad destination object", ""},
        {"matrix qq = @qr(m32, w)", "Decomposition of non matrix or bad destination object", ""},
        {"matrix qq = @qr(m32, r, w)", "Decomposition of non matrix or bad destination object", ""},
    };
    for (const Case& c : cases) {
        const std::string shown = Line(c.line);
        EXPECT_NE(shown.find(c.message), std::string::npos) << c.line << ": " << shown;
        EXPECT_NE(shown.find(c.after), std::string::npos) << c.line << ": " << shown;
    }
    ExpectValues("R", {{0}}, 0.0);
}

TEST_F(DecompositionFunctionsTest, ThinSVD)
{
    ASSERT_EQ(Line("matrix uu = @svd(sq, w, vm)"), "");
    ExpectValues("W", {{6.7082039324993703}, {2.2360679774997894}}, 1e-14);
    ExpectNear(Absolute(Values("UU")),
               {{0.31622776601683800, 0.94868329805051355}, {0.94868329805051355, 0.31622776601683789}}, 1e-14,
               "|U|");
    ExpectNear(Absolute(Values("VM")), {{0.70710678118654746, 0.70710678118654746},
                                        {0.70710678118654746, 0.70710678118654746}},
               1e-14, "|V|");
    const Rows w = Values("W");
    const Rows diag = {{w[0][0], 0}, {0, w[1][0]}};
    ExpectNear(Multiply(Multiply(Values("UU"), diag), Transposed(Values("VM"))), {{3, 0}, {4, 5}}, 1e-14, "UWV'");

    // 3 x 2: U 3 x 2, w of 2, V 2 x 2; a fourth argument changes nothing.
    ASSERT_EQ(Line("matrix uu = @svd(m32, w, vm, r)"), "");
    ExpectShape(Values("UU"), 3, 2, "U");
    ExpectValues("W", {{9.52551809156510920}, {0.51430058065864415}}, 1e-14);
    ExpectShape(Values("VM"), 2, 2, "V");
    ASSERT_EQ(Line("matrix uu = @svd(m32)"), "");
    ExpectNear(Absolute(Values("UU")),
               {{0.22984769640007141, 0.88346101769852536},
                {0.52474481876029366, 0.24078249213254635},
                {0.81964194112051580, 0.40189603343343178}},
               1e-14, "|U|");

    // A row vector of 4: U 1 x 1, w 1 x 1, V 4 x 1 (a vector output allowed).
    ASSERT_EQ(Line("vector vv"), "");
    ASSERT_EQ(Line("vector uv = @svd(rv, w, vv)"), "");
    ExpectNear(Absolute(Values("UV")), {{1}}, 1e-15, "|U|");
    ExpectValues("W", {{5}}, 1e-14);
    ExpectNear(Absolute(Values("VV")), {{0.2}, {0.4}, {0.4}, {0.8}}, 1e-15, "|V|");
}

TEST_F(DecompositionFunctionsTest, FullSVD)
{
    ASSERT_EQ(Line("matrix uu = @svdfull(m32, pm, vm)"), "");
    const Rows u = Values("UU");
    const Rows sigma = Values("PM");
    const Rows v = Values("VM");
    ExpectShape(u, 3, 3, "U");
    ExpectNear(sigma, {{9.52551809156510920, 0}, {0, 0.51430058065864415}, {0, 0}}, 1e-14, "W");
    ExpectShape(v, 2, 2, "V");
    ExpectNear(Multiply(Transposed(u), u), Identity(3), 1e-14, "U'U");
    ExpectNear(Multiply(Multiply(u, sigma), Transposed(v)), kC, 1e-14, "UWV'");
    ExpectNear(Absolute({u[0]}), {{0.22984769640007141, 0.88346101769852536, 0.40824829046386274}}, 1e-14,
               "|U| row 1");

    const std::string shown = Line("matrix uu = @svdfull(m32, w)");
    EXPECT_NE(shown.find("Decomposition of non matrix or bad destination object"), std::string::npos) << shown;
    EXPECT_NE(shown.find("- Matrix object required for singular values output"), std::string::npos) << shown;
    // A vector V is taken only when A has one column.
    EXPECT_EQ(Line("matrix uu = @svdfull(m32, pm, w)"), "Decomposition of non matrix or bad destination object");
    ASSERT_EQ(Line("matrix uu = @svdfull(v, pm, w)"), "");
    ExpectValues("PM", {{5}, {0}, {0}, {0}}, 1e-14);
    ExpectNear(Absolute(Values("W")), {{1}}, 1e-15, "|V|");
    ExpectShape(Values("UU"), 4, 4, "U");
}

TEST_F(DecompositionFunctionsTest, NAInTheMatrixLeavesOutputsUnchanged)
{
    Fill("matrix(2,2) hasna", "hasna", {{1, std::numeric_limits<double>::quiet_NaN()}, {3, 4}});
    for (const char* line : {"matrix p = @lu(hasna, l, u)", "matrix p = @qr(hasna, r, pm)", "matrix p = @svd(hasna, w, vm)",
                             "matrix p = @svdfull(hasna, pm, vm)"}) {
        const std::string shown = Line(line);
        EXPECT_NE(shown.find("NA found in matrix"), std::string::npos) << line << ": " << shown;
    }
    for (const char* name : {"L", "U", "R", "PM", "VM"})
        ExpectValues(name, {{0}}, 0.0);
    ExpectValues("W", {{0}}, 0.0);
}

} // namespace
