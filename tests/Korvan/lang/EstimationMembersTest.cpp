// Members of an estimated equation in statement lines run as a program
// would run them: "equation eq1.ls y c x" on fixed data, then scalars,
// vectors and matrices assigned from eq1.@r2, eq1.@coefs, eq1.@coefcov,
// coefficients by name (eq1.c(2)) and members written alone, which ask the
// page's default equation. Values are checked against the equation's own
// estimates and against R (lm(y ~ x), summary and vcov, run outside the
// test with the same data; values pasted to 17 digits).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "CompiledConditionEvaluator.h"
#include "DataCommandFixture.h"
#include "EqEstimates.h"
#include "Equation.h"
#include "ExecuteCommandText.h"
#include "ExpressionEvaluation.h"
#include "Matrix.h"
#include "ObjectExpressionCommands.h"
#include "Scalar.h"
#include "Series.h"
#include "SummaryStatList.h"

namespace {

constexpr int kObservations = 10;
constexpr double kY[kObservations] = {3.1, 4.9, 7.2, 8.8, 11.3, 12.9, 15.2, 16.8, 19.4, 20.7};

// R's lm(y ~ x) with x = 1..10.
constexpr double kB1 = 1.0733333333333330;
constexpr double kB2 = 1.9921212121212122;
constexpr double kR2 = 0.99842681991126292;
constexpr double kRbar2 = 0.99823017240017076;
constexpr double kSe = 0.25393867071568355;
constexpr double kSsr = 0.51587878787878694;
constexpr double kDw = 3.4780566473000678;
constexpr double kMeanDep = 12.03;
constexpr double kSdDep = 6.0361963740974049;
constexpr double kLogL = 0.63295737445974387;
constexpr double kCov11 = 0.0300929292929292408;
constexpr double kCov12 = -0.00429898989898989080;
constexpr double kCov22 = 0.00078163452708907108;
constexpr double kSe1 = 0.173473137093122398;
constexpr double kSe2 = 0.027957727502232205;
constexpr double kT1 = 6.1873172487631614;
constexpr double kT2 = 71.2547617456446289;
// Relative tolerance against R: the normal equations of a well-conditioned
// two-column design keep far more digits than this.
constexpr double kTolerance = 1e-10;

class EstimationMembersTest : public DataCommandTest {
protected:
    void SetUp() override
    {
        DataCommandTest::SetUp();
        InstallExpressionEvaluator();
        InstallCompiledConditionEvaluator();
        RegisterObjectCommands();
        RunAll({"wfcreate u 10", "series x = @trend + 1", "series y"});
        auto* y = dynamic_cast<series*>(FindInPage("Y"));
        ASSERT_NE(y, nullptr);
        for (int t = 0; t < kObservations; ++t)
            y->Data()[t] = kY[t];
    }
    void TearDown() override
    {
        InstallConditionEvaluator(nullptr);
        DataCommandTest::TearDown();
    }

    void Estimate() { RunAll({"equation eq1.ls y c x"}); }

    // Runs a statement line through the interpreter as the command window
    // would; the error message it showed, empty when it succeeded.
    std::string Line(const std::string& line)
    {
        ClearError();
        host.shown.clear();
        ExecuteCommandText(vstring(line.c_str()), 0);
        return host.LastText();
    }

    double ScalarNamed(const char* name)
    {
        auto* value = dynamic_cast<Scalar*>(FindInPage(name));
        return value ? value->Value() : std::nan("");
    }
    BaseMatrix* MatrixNamed(const char* name) { return dynamic_cast<BaseMatrix*>(FindInPage(name)); }
    double Statistic(int code)
    {
        auto* eq = dynamic_cast<Equation*>(FindInPage("EQ1"));
        return eq && eq->Estimates() ? eq->Estimates()->Stats().Get(code) : std::nan("");
    }
};

void ExpectNear(double actual, double expected, const std::string& what)
{
    EXPECT_NEAR(actual, expected, kTolerance * std::max(1.0, std::fabs(expected))) << what;
}

struct ScalarMember {
    const char* member;
    int statistic; // the code in the equation's statistics list
    double expected;
};

TEST_F(EstimationMembersTest, ScalarStatisticsMatchTheEstimatesAndR)
{
    Estimate();
    const ScalarMember members[] = {
        {"@r2", 0, kR2},         {"@rbar2", 2, kRbar2},    {"@se", 4, kSe},     {"@ssr", 6, kSsr},
        {"@dw", 11, kDw},        {"@meandep", 1, kMeanDep}, {"@sddep", 3, kSdDep}, {"@logl", 8, kLogL},
        {"@ncoef", 15, 2.0},     {"@regobs", 16, 10.0},
    };
    for (const ScalarMember& m : members) {
        const std::string line = std::string("scalar r = eq1.") + m.member;
        ASSERT_EQ(Line(line), "") << line;
        const double value = ScalarNamed("R");
        EXPECT_EQ(value, Statistic(m.statistic)) << m.member;
        ExpectNear(value, m.expected, m.member);
    }
}

TEST_F(EstimationMembersTest, VectorAndMatrixMembersMatchR)
{
    Estimate();
    ASSERT_EQ(Line("vector b = eq1.@coefs"), "");
    ASSERT_EQ(Line("matrix v = eq1.@coefcov"), "");
    ASSERT_EQ(Line("vector s = eq1.@stderrs"), "");
    ASSERT_EQ(Line("vector t = eq1.@tstats"), "");
    BaseMatrix* b = MatrixNamed("B");
    BaseMatrix* v = MatrixNamed("V");
    BaseMatrix* s = MatrixNamed("S");
    BaseMatrix* t = MatrixNamed("T");
    ASSERT_TRUE(b && v && s && t);
    ASSERT_EQ(b->RowCount(), 2);
    ASSERT_EQ(v->RowCount(), 2);
    ASSERT_EQ(v->ColumnCount(), 2);
    ExpectNear(*b->ElementAddress(0, 0), kB1, "b(1)");
    ExpectNear(*b->ElementAddress(0, 1), kB2, "b(2)");
    ExpectNear(*v->ElementAddress(0, 0), kCov11, "v(1,1)");
    ExpectNear(*v->ElementAddress(1, 0), kCov12, "v(2,1)");
    ExpectNear(*v->ElementAddress(0, 1), kCov12, "v(1,2)");
    ExpectNear(*v->ElementAddress(1, 1), kCov22, "v(2,2)");
    ExpectNear(*s->ElementAddress(0, 0), kSe1, "se(1)");
    ExpectNear(*s->ElementAddress(0, 1), kSe2, "se(2)");
    ExpectNear(*t->ElementAddress(0, 0), kT1, "t(1)");
    ExpectNear(*t->ElementAddress(0, 1), kT2, "t(2)");
    // The members are copies: changing one leaves the equation as it was.
    ASSERT_EQ(Line("b(1) = 99"), "");
    ASSERT_EQ(Line("scalar c1 = eq1.@coefs(1)"), "");
    ExpectNear(ScalarNamed("C1"), kB1, "@coefs(1) after b changed");
}

struct CoefficientCase {
    const char* expression;
    double expected;
};

TEST_F(EstimationMembersTest, CoefficientsByNameAndByPosition)
{
    Estimate();
    const CoefficientCase cases[] = {
        {"eq1.c(2)", kB2},   {"eq1.c(1)", kB1},      {"eq1.@coefs(2)", kB2}, {"eq1.@coef(1)", kB1},
        // An index is truncated to an integer, a text index is taken as written.
        {"eq1.c(2.7)", kB2}, {"eq1.c(1 + 1)", kB2}, {"eq1.c(\"2\")", kB2},
        {"eq1.@stderrs(2)", kSe2}, {"eq1.@tstats(1)", kT1},
        {"eq1.@coefcov(1, 2)", kCov12},
    };
    for (const CoefficientCase& c : cases) {
        const std::string line = std::string("scalar k = ") + c.expression;
        ASSERT_EQ(Line(line), "") << line;
        ExpectNear(ScalarNamed("K"), c.expected, c.expression);
    }
    // The estimated value, not the coefficient cell that a later command
    // may change.
    ASSERT_EQ(Line("c(2) = 5"), "");
    ASSERT_EQ(Line("scalar k = eq1.c(2)"), "");
    ExpectNear(ScalarNamed("K"), kB2, "eq1.c(2) after C(2) changed");
}

TEST_F(EstimationMembersTest, MembersAloneAskTheDefaultEquation)
{
    EXPECT_EQ(Line("scalar r = @r2"), "No equation in memory");
    EXPECT_EQ(FindInPage("R"), nullptr);
    Estimate();
    ASSERT_EQ(Line("scalar r = @r2"), "");
    ExpectNear(ScalarNamed("R"), kR2, "@r2");
    ASSERT_EQ(Line("scalar k = @coefs(2) * 2"), "");
    ExpectNear(ScalarNamed("K"), 2 * kB2, "@coefs(2) * 2");
    ASSERT_EQ(Line("scalar n = @ncoef + @regobs"), "");
    EXPECT_EQ(ScalarNamed("N"), 12.0);
    // A second estimation becomes the default.
    RunAll({"equation eq2.ls y c"});
    ASSERT_EQ(Line("scalar r = @r2"), "");
    EXPECT_NEAR(ScalarNamed("R"), 0.0, 1e-12);
    ASSERT_EQ(Line("scalar r = eq1.@r2"), "");
    ExpectNear(ScalarNamed("R"), kR2, "eq1.@r2 after eq2");
}

struct ErrorCase {
    const char* line;
    const char* message;
};

TEST_F(EstimationMembersTest, ErrorsStopTheStatement)
{
    RunAll({"equation eq0", "matrix(2, 2) m"});
    Estimate();
    const ErrorCase cases[] = {
        // A name the coefficient list does not hold (error 105).
        {"scalar k = eq1.c(3)", "C is not a member or procedure of EQ1."},
        {"scalar k = eq1.d(1)", "D is not a member or procedure of EQ1."},
        // An index that is neither a number nor a text (error 193).
        {"scalar k = eq1.c(m)", "Non numeric argument M."},
        // An equation without estimates (errors 186 and 105).
        {"scalar k = eq0.@r2", "Equation estimates are invalid or nonexistent"},
        {"scalar k = eq0.c(1)", "C is not a member or procedure of EQ0."},
        {"scalar k = eq9.@r2", "EQ9 is not defined."},
    };
    for (const ErrorCase& c : cases)
        EXPECT_EQ(Line(c.line), c.message) << c.line;
    // A failed statement leaves no object behind.
    EXPECT_EQ(FindInPage("K"), nullptr);
}

TEST_F(EstimationMembersTest, MatrixMembersWithArgumentsAnswerThemselves)
{
    RunAll({"matrix(2, 3) m"});
    auto* m = dynamic_cast<BaseMatrix*>(FindInPage("M"));
    ASSERT_NE(m, nullptr);
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 2; ++row)
            *m->ElementAddress(col, row) = 10 * (row + 1) + col + 1;
    ASSERT_EQ(Line("vector r = m.@row(2)"), "");
    ASSERT_EQ(Line("scalar n = m.@cols"), "");
    ASSERT_EQ(Line("matrix s = m.@sub(2, 3)"), "");
    BaseMatrix* r = MatrixNamed("R");
    BaseMatrix* s = MatrixNamed("S");
    ASSERT_TRUE(r && s);
    ASSERT_EQ(r->RowCount() * r->ColumnCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(r->ColumnCount() == 3 ? *r->ElementAddress(i, 0) : *r->ElementAddress(0, i), 21.0 + i) << i;
    EXPECT_EQ(ScalarNamed("N"), 3.0);
    EXPECT_EQ(s->RowCount() * s->ColumnCount(), 1);
    EXPECT_EQ(*s->ElementAddress(0, 0), 23.0);
}

} // namespace
