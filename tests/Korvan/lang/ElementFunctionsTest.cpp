// The element-wise mathematical and distribution functions and unary
// minus, run as statement lines: scalars, matrices element by element with
// NA, argument counts, domain errors and the routing of the functions with
// an optional last argument.
#include <cmath>
#include <string>

#include "ConditionEvaluator.h"
#include "DistributionRouting.h"
#include "ElementFunctions.h"
#include "EvaluationFixture.h"

namespace {

const double NA = std::nan("");
using C = ExpressionCase;

class ElementFunctionsTest : public EvaluationFixture, public ::testing::WithParamInterface<ExpressionCase> {
protected:
    void SetUp() override
    {
        InstallElementFunctions();
        InstallDistributionRouting();
    }
};

TEST_P(ElementFunctionsTest, GivesTheValueOrTheError)
{
    ExpectNumber(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Scalars, ElementFunctionsTest,
    ::testing::Values(C{"-1", -1, 0, nullptr}, C{"-(2 - 5)", 3, 0, nullptr}, C{"-NA", NA, 0, nullptr},
                      C{"log(1)", 0, 0, nullptr}, C{"@log(NA)", NA, 0, nullptr},
                      C{"exp(0) + @exp(1)", 1 + std::exp(1.0), 0, nullptr}, C{"sqr(16)", 4, 0, nullptr},
                      C{"@sqrt(2.25)", 1.5, 0, nullptr}, C{"abs(-2.5)", 2.5, 0, nullptr},
                      C{"@log10(10)", 1, 0, nullptr}, C{"@sign(-3)", -1, 0, nullptr},
                      C{"@sign(0)", 0, 0, nullptr}, C{"@asec(2)", std::acos(0.5), 0, nullptr},
                      C{"@pow(2, 10)", 1024, 0, nullptr}, C{"@dnorm(0)", 0.3989422804014327, 0, nullptr},
                      // A number written as text is a number after a scalar first argument.
                      C{"@pow(3, \"2\")", 9, 0, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Errors, ElementFunctionsTest,
    ::testing::Values(C{"log(-1)", 0, 64, "Log of non positive number"}, C{"log(0)", 0, 64, nullptr},
                      C{"@sqrt(-1)", 0, 111, "Log or square root of negative number"},
                      C{"@acos(2)", 0, 110, "Function argument out of range"},
                      C{"@asec(0.5)", 0, 110, nullptr},
                      C{"@log(1, 2)", 0, 216, "Too many arguments"},
                      C{"@pow(2)", 0, 214, "Required argument 2 missing."},
                      C{"@pow(2, 3, 4)", 0, 216, "Too many arguments"},
                      C{"@pow(2, \"a\")", 0, 193, "Non numeric argument"},
                      C{"-\"a\"", 0, 247, nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Routing, ElementFunctionsTest,
    ::testing::Values(C{"@cnorm(0)", 0.5, 0, nullptr}, C{"@round(2.5)", 3, 0, nullptr},
                      C{"@floor(-1.5)", -2, 0, nullptr},
                      C{"@cnorm(1, 2, 3)", 0, 216, "Too many arguments in @CNORM."},
                      C{"@ceil(1, 2, 3)", 0, 216, "Too many arguments in @CEILING."},
                      C{"@logit(1, 2, 3)", 0, 216, "Too many arguments in @CLOGISTIC."},
                      C{"@gammainc(1)", 0, 215, "More arguments required in @GAMMAINC."},
                      C{"@cbeta(0.5, 2)", 0, 215, "More arguments required in @CBETA."},
                      C{"@cbeta(0.5, 2, 3, 0, 1)", 0, 216, "Too many arguments in @CBETA."},
                      C{"@cchisq(1)", 0, 215, "More arguments required in @CCHISQ."}));

using ElementFunctionsFixture = ElementFunctionsTest;

TEST_F(ElementFunctionsFixture, UnaryMinusAndItsPlaceBeforePowers)
{
    ASSERT_EQ(Run("!x = -1"), 0) << message;
    EXPECT_EQ(Number("!x"), -1);
    // After "=" or "(" the statement text setup makes a leading minus
    // apply to the whole power: -(!x^2).
    ASSERT_EQ(Run("!y = -!x^2"), 0) << message;
    EXPECT_EQ(Number("!y"), -1);
    EXPECT_EQ(Number("(-2^2)"), -4);
    // Elsewhere unary minus binds tighter than "^": (-!x)^2.
    EXPECT_EQ(Number("2 * -!x^2"), 2);
    EXPECT_EQ(Number("(-2)^2"), 4);
}

TEST_F(ElementFunctionsFixture, CdfRoutesByCountWithTheSameCode)
{
    // One argument: the standard normal; two: the upper tail flag.
    EXPECT_DOUBLE_EQ(Number("@cnorm(1.96)"), 0.9750021048517795);
    EXPECT_NEAR(Number("@cnorm(1.96, 1)"), 1 - 0.9750021048517795, 1e-15);
    EXPECT_NEAR(Number("@cchisq(3, 3)"), 0.6083748237289110, 1e-15);
    EXPECT_NEAR(Number("@cchisq(3, 3, 1)"), 1 - 0.6083748237289110, 1e-15);
    // Lower and upper tails of the same cdf add to one.
    EXPECT_NEAR(Number("@cbeta(0.3, 2, 3) + @cbetau(0.3, 2, 3)"), 1.0, 1e-15);
    EXPECT_NEAR(Number("@ctukeyu(3.5, 12, 4) + @ctukeyu(3.5, 12, 4, 1) - 2 * @ctukeyu(3.5, 12, 4)"), 0.0, 1e-15);
}

TEST_F(ElementFunctionsFixture, MatricesElementByElementWithNA)
{
    ASSERT_EQ(Run("matrix(2, 2) m"), 0) << message;
    ASSERT_EQ(Run("m(1, 1) = 1"), 0);
    ASSERT_EQ(Run("m(2, 1) = 4"), 0);
    ASSERT_EQ(Run("m(1, 2) = NA"), 0);
    ASSERT_EQ(Run("m(2, 2) = 0.25"), 0);
    struct Case {
        const char* line;
        double e11, e21, e12, e22;
    } cases[] = {
        {"matrix r = log(m)", 0, std::log(4.0), NA, std::log(0.25)},
        {"matrix r = exp(m)", std::exp(1.0), std::exp(4.0), NA, std::exp(0.25)},
        {"matrix r = -m", -1, -4, NA, -0.25},
        {"matrix r = abs(-m)", 1, 4, NA, 0.25},
        // @POW is element by element, not the matrix power.
        {"matrix r = @pow(m, 2)", 1, 16, NA, 0.0625},
        {"matrix r = @pow(m, m)", 1, 256, NA, std::pow(0.25, 0.25)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(c.line), 0) << c.line << ": " << message;
        BaseMatrix* r = MatrixNamed("R");
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(SameNumber(r->GetElementValue(0, 0), c.e11)) << c.line;
        EXPECT_TRUE(SameNumber(r->GetElementValue(0, 1), c.e21)) << c.line;
        EXPECT_TRUE(SameNumber(r->GetElementValue(1, 0), c.e12)) << c.line;
        EXPECT_TRUE(SameNumber(r->GetElementValue(1, 1), c.e22)) << c.line;
    }
    // The argument is left as it was.
    EXPECT_EQ(MatrixNamed("M")->GetElementValue(0, 1), 4);
}

TEST_F(ElementFunctionsFixture, MatrixArgumentErrors)
{
    ASSERT_EQ(Run("matrix(2, 2) m = -1"), 0) << message;
    ASSERT_EQ(Run("vector(2) v = 1"), 0) << message;
    ASSERT_EQ(Run("matrix(3, 3) big = 1"), 0) << message;
    ExpectError("matrix r = @sqrt(m)", 111, "Log or square root of negative number");
    ExpectError("matrix r = log(m)", 64, nullptr);
    EXPECT_EQ(MatrixNamed("R"), nullptr);
    ExpectError("matrix r = @pow(m, v)", 247, nullptr);
    ExpectError("matrix r = @pow(m, big)", 127, nullptr);
    // A scalar first argument reads the others as numbers.
    ExpectError("!r = @pow(2, m)", 193, nullptr);
}

TEST_F(ElementFunctionsFixture, SymComparedWithAFullMatrixIsExpandedFirst)
{
    ASSERT_EQ(Run("sym(2) s = 1"), 0) << message;
    ASSERT_EQ(Run("s(2, 1) = 5"), 0) << message;
    ASSERT_EQ(Run("matrix(2, 2) m = 5"), 0) << message;
    ASSERT_EQ(Run("matrix r = @eeq(s, m)"), 0) << message;
    BaseMatrix* r = MatrixNamed("R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetElementValue(0, 0), 0);
    EXPECT_EQ(r->GetElementValue(0, 1), 1);
    EXPECT_EQ(r->GetElementValue(1, 0), 1);
    EXPECT_EQ(r->GetElementValue(1, 1), 0);
    ExpectError("matrix r = @eeq(s, \"a\")", 601, nullptr);
}

TEST_F(ElementFunctionsFixture, PermissiveMathErrorsKeepTheNA)
{
    ConditionSettings settings = CurrentConditionSettings();
    settings.permissiveMathErrors = true;
    SetConditionSettings(settings);
    const double logValue = Number("log(-1) + 1");
    const int logError = ErrorCode();
    const double rootValue = Number("@sqrt(-4)");
    const int rootError = ErrorCode();
    // 110 is not among the errors the setting silences.
    const int rangeError = Run("!r = @acos(2)");
    settings.permissiveMathErrors = false;
    SetConditionSettings(settings);
    EXPECT_EQ(logError, 0);
    EXPECT_TRUE(ISNA(logValue));
    EXPECT_EQ(rootError, 0);
    EXPECT_TRUE(ISNA(rootValue));
    EXPECT_EQ(rangeError, 110);
}

TEST_F(ElementFunctionsFixture, RgbAdjustLightens)
{
    EXPECT_EQ(Text("@rgbadj(255, 0, 0, 0)"), "@RGB(255, 0, 0)");
    EXPECT_EQ(Text("@rgbadj(255, 0, 0, 1)"), "@RGB(255, 255, 255)");
    EXPECT_EQ(Text("@rgbadj(255, 0, 0, -1)"), "@RGB(0, 0, 0)");
    ExpectError("%s = @rgbadj(1, 2, 3)", 215, nullptr);
}

TEST_F(ElementFunctionsFixture, ReplaceInTextsAndMatrices)
{
    EXPECT_EQ(Text("@replace(\"aaaa\", \"a\", \"b\")"), "bbbb");
    EXPECT_EQ(Text("@replace(\"aaaa\", \"a\", \"b\", 2)"), "bbaa");
    EXPECT_EQ(Text("@replace(\"aAaA\", \"a\", \"b\")"), "bAbA");
    ExpectError("%s = @replace(\"abc\", 1, \"x\")", 857, "Numeric argument passed to string");
    ASSERT_EQ(Run("matrix(2, 1) m = 1"), 0) << message;
    ASSERT_EQ(Run("m(2, 1) = NA"), 0);
    ASSERT_EQ(Run("matrix r = @replace(m, NA, 0)"), 0) << message;
    EXPECT_EQ(MatrixNamed("R")->GetElementValue(0, 0), 1);
    EXPECT_EQ(MatrixNamed("R")->GetElementValue(0, 1), 0);
    EXPECT_TRUE(ISNA(MatrixNamed("M")->GetElementValue(0, 1)));
    ExpectError("matrix r = @replace(m, 1)", 214, nullptr);
    ExpectError("!r = @replace(3, 1, 2)", 247, nullptr);
}

} // namespace
