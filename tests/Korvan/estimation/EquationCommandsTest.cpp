// The estimation commands of equations run through the dispatcher:
// declaring and estimating a named equation, the verbs typed alone, the
// estimation procedures of an existing equation, and what a failure leaves
// behind. Coefficients are checked against R (lm), run outside the test by
// tests/data/equation/road_reference.R on the same data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EqEstimates.h"
#include "Equation.h"
#include "EquationVerbs.h"
#include "EstimationFixture.h"
#include "MatrixObject.h"
#include "ObjectExpressionCommands.h"
#include "Sample.h"
#include "Scalar.h"
#include "Series.h"
#include "StringObject.h"
#include "SummaryStat.h"
#include "SymMatrix.h"
#include "Workfile.h"

namespace {

// lm(y ~ x1 + x2) and lm(y ~ x1) of road_reference.R.
constexpr double kCoef[] = {1.0002801142361228, 1.9988520363537501, -0.49907324464871233};
constexpr double kStdErr[] = {0.024205992898538128, 0.027295839341353344, 0.024544445129270901};
constexpr double kRSquared = 0.97993317278934322;
constexpr double kSsr = 5.1999152604120038;
constexpr double kCoefShort[] = {0.70174171248668937, 1.9867039691890065};
// Relative tolerance: the data are well conditioned, so a sound least
// squares fit agrees with R to far more than this.
constexpr double kRelTol = 1e-9;

void ExpectClose(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, kRelTol * std::fabs(expected)) << what;
}

class EquationCommandsTest : public EquationCommandFixture {
protected:
    // The value of element i (from 1) of the page's coefficient vector C.
    double CoefCell(int i) const
    {
        auto* c = dynamic_cast<BaseMatrix*>(FindInPage("C"));
        return c ? *c->ElementAddress(0, i - 1) : dNA;
    }
};

TEST_F(EquationCommandsTest, TheDeclarationEstimatesANamedEquationByLeastSquares)
{
    ASSERT_EQ(Run("equation eq1.ls y c x1 x2"), 0) << Message();
    Equation* eq = Eq("EQ1");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->IsEstimated(), 1);
    EXPECT_EQ(eq->method, kEqMethodLS);
    EXPECT_STREQ(eq->MethodDescription().optr(), "Least Squares");
    EXPECT_STREQ(eq->CommandText().optr(), "LS Y C X1 X2");
    EXPECT_EQ(eq->CurrentView(), 1);
    EXPECT_EQ(CurrentPage()->DefaultEquation(), eq);

    const EqEstimates* estimates = eq->Estimates();
    ASSERT_NE(estimates, nullptr);
    EXPECT_EQ(estimates->owner, eq);
    ASSERT_EQ(estimates->CoefficientCount(), 3);
    for (int i = 0; i < 3; ++i) {
        ExpectClose(estimates->Coefficient(i), kCoef[i], "coefficient");
        const double variance = *estimates->covariance->ElementAddress(i, i);
        ExpectClose(std::sqrt(variance), kStdErr[i], "standard error");
        // The estimates are written into the coefficient cells.
        ExpectClose(CoefCell(i + 1), kCoef[i], "coefficient cell");
    }
    ExpectClose(eq->GetStatistic(kStatRSquared, 0), kRSquared, "R-squared");
    ExpectClose(eq->GetStatistic(kStatSumSquaredResid, 0), kSsr, "SSR");
    EXPECT_EQ(eq->GetStatistic(kStatObservations, 0), 120.0);
}

TEST_F(EquationCommandsTest, AVerbTypedAloneEstimatesAnUntitledEquation)
{
    for (const char* line : {"ls y c x1", "nls y c x1"}) {
        ASSERT_EQ(Run(line), 0) << line << ": " << Message();
        ExpectClose(CoefCell(1), kCoefShort[0], line);
        ExpectClose(CoefCell(2), kCoefShort[1], line);
    }
    // Nothing named was left in the page, and no default equation points
    // at the untitled one (which no window took).
    EXPECT_EQ(CurrentPage()->DefaultEquation(), nullptr);
}

TEST_F(EquationCommandsTest, TheOptionPIsNotAnEstimationOption)
{
    ASSERT_EQ(Run("equation eq1.ls(p, cov=white) y c x1"), 0) << Message();
    Equation* eq = Eq("EQ1");
    ASSERT_NE(eq, nullptr);
    for (const vstring& option : eq->options)
        EXPECT_FALSE(option == "P");
    EXPECT_STREQ(eq->options[0].optr(), "COV=WHITE");
}

TEST_F(EquationCommandsTest, TheNameMayBeTheVerbItself)
{
    ASSERT_EQ(Run("equation ls y c x1"), 0) << Message();
    EXPECT_EQ(FindInPage("LS"), nullptr);
    ExpectClose(CoefCell(2), kCoefShort[1], "slope");
}

TEST_F(EquationCommandsTest, ANameWithoutAVerbOnlyMakesTheEquation)
{
    ASSERT_EQ(Run("equation eq0"), 0) << Message();
    Equation* eq = Eq("EQ0");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->IsEstimated(), 0);
    EXPECT_EQ(eq->HasSpecification(), 0);
}

TEST_F(EquationCommandsTest, FailuresLeaveNoNewEquationBehind)
{
    const struct {
        const char* line;
        int error;
    } cases[] = {
        {"equation bad.ls", 80},
        {"equation bad.ls(prompt) y c x1", 80},
        {"equation bad.ls y c nosuch", 6},
        {"equation bad.stepls y c x1", 461},
        {"equation bad.breakls y c x1", 461},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.line, true), c.error) << c.line << ": " << Message();
        EXPECT_EQ(FindInPage("BAD"), nullptr) << c.line;
    }
    EXPECT_EQ(Run("ls", true), 80);
}

TEST_F(EquationCommandsTest, ANameOfAnotherKindIsRefused)
{
    EXPECT_EQ(Run("equation x1.ls y c x2"), 83);
    EXPECT_NE(Message().find("already exists and is of the wrong type"), std::string::npos) << Message();
    EXPECT_NE(dynamic_cast<series*>(FindInPage("X1")), nullptr);
}

TEST_F(EquationCommandsTest, CollinearRegressorsAreNearSingular)
{
    RunAll({"series x3 = 2 * x1"});
    EXPECT_EQ(Run("equation col.ls y c x1 x3"), 15) << Message();
    EXPECT_EQ(FindInPage("COL"), nullptr);
}

TEST_F(EquationCommandsTest, AFailedReestimationKeepsTheEquationAndItsPreviousEstimates)
{
    ASSERT_EQ(Run("equation eq1.ls y c x1 x2"), 0) << Message();
    Equation* eq = Eq("EQ1");
    ASSERT_NE(eq, nullptr);

    // As a procedure of the equation: the previous state comes back.
    int code = kEstimationProcedureBase + kEqMethodLS;
    ClearError();
    eq->DoCommand(code, nullptr, vstring("Y C NOSUCH"));
    EXPECT_NE(ErrorCode(), 0);
    ClearError();
    EXPECT_EQ(eq->IsEstimated(), 1);
    EXPECT_STREQ(eq->specification.optr(), "Y C X1 X2");
    ASSERT_NE(eq->Estimates(), nullptr);
    ExpectClose(eq->Estimates()->Coefficient(2), kCoef[2], "kept coefficient");

    // A successful procedure replaces the estimates.
    code = kEstimationProcedureBase + kEqMethodLS;
    eq->DoCommand(code, nullptr, vstring("Y C X1"));
    ASSERT_EQ(ErrorCode(), 0) << Message();
    ASSERT_EQ(eq->Estimates()->CoefficientCount(), 2);
    ExpectClose(eq->Estimates()->Coefficient(1), kCoefShort[1], "new slope");

    // Through the declaration the named equation stays in the page.
    EXPECT_NE(Run("equation eq1.ls y c nosuch"), 0);
    EXPECT_EQ(Eq("EQ1"), eq);
}

TEST_F(EquationCommandsTest, TheVerbIsAProcedureOfTheEquation)
{
    RunAll({"equation eq1.ls y c x1 x2"});
    for (const char* line : {"do eq1.ls y c x1", "do eq1.ls(c=1e-6) y c x1"}) {
        ASSERT_EQ(Run(line, true), 0) << line << ": " << Message();
        Equation* eq = Eq("EQ1");
        ASSERT_NE(eq, nullptr);
        ASSERT_NE(eq->Estimates(), nullptr);
        ASSERT_EQ(eq->Estimates()->CoefficientCount(), 2) << line;
        ExpectClose(eq->Estimates()->Coefficient(1), kCoefShort[1], line);
        RunAll({"equation eq1.ls y c x1 x2"});
    }
}

TEST_F(EquationCommandsTest, DataMembersReadTheEstimates)
{
    RunAll({"equation eq1.ls y c x1 x2", "equation eq0"});
    Equation* eq = Eq("EQ1");
    ASSERT_NE(eq, nullptr);
    // The member by name, as the expression compiler asks for it.
    auto member = [](Equation& equation, const char* name, ObjectRef& result) {
        ClearError();
        int code = 0;
        equation.LookupMember(vstring(name), code);
        equation.DataMember(result, vstring(name), vstring(), code);
        return ErrorCode();
    };
    auto number = [&](const char* name) {
        ObjectRef result;
        double value = dNA;
        if (member(*eq, name, result) == 0)
            if (auto* s = dynamic_cast<Scalar*>(result.target))
                value = s->Value();
        DropObjectRef(result);
        return value;
    };
    auto element = [&](const char* name, int i, int j) {
        ObjectRef result;
        double value = dNA;
        if (member(*eq, name, result) == 0)
            if (auto* m = dynamic_cast<BaseMatrix*>(result.target))
                value = *m->ElementAddress(j, i);
        DropObjectRef(result);
        return value;
    };
    auto text = [&](const char* name) {
        ObjectRef result;
        std::string value = "<none>";
        if (member(*eq, name, result) == 0)
            if (auto* t = dynamic_cast<vstring_krv*>(result.target))
                value = t->Text().optr();
        DropObjectRef(result);
        return value;
    };

    ExpectClose(number("@R2"), kRSquared, "@r2");
    ExpectClose(number("@SSR"), kSsr, "@ssr");
    EXPECT_EQ(number("@REGOBS"), 120.0);
    EXPECT_EQ(number("@NCOEF"), 3.0);
    EXPECT_EQ(number("@DF"), 117.0);
    ExpectClose(number("@RMSE"), std::sqrt(kSsr / 120.0), "@rmse");
    EXPECT_EQ(number("@NBREAKS"), 0.0);
    for (int i = 0; i < 3; ++i) {
        ExpectClose(element("@COEFS", i, 0), kCoef[i], "@coefs");
        ExpectClose(element("@STDERRS", i, 0), kStdErr[i], "@stderrs");
        ExpectClose(element("@TSTATS", i, 0), kCoef[i] / kStdErr[i], "@tstats");
        ExpectClose(std::sqrt(element("@COEFCOV", i, i)), kStdErr[i], "@coefcov");
        EXPECT_LT(element("@PVALS", i, 0), 1e-12);
    }
    EXPECT_EQ(text("@COMMAND"), "LS Y C X1 X2");
    EXPECT_EQ(text("@METHOD"), "LS");
    EXPECT_EQ(text("@SPEC"), "Y C X1 X2");
    EXPECT_EQ(text("@INSTLIST"), "");
    EXPECT_EQ(text("@NAME"), "EQ1");
    EXPECT_EQ(text("@VARLIST"), "Y C X1 X2");
    // The driver's lists may end in a blank.
    EXPECT_EQ(vstring(text("@COEFLABELS").c_str()).trim(0), "C X1 X2");
    EXPECT_EQ(vstring(text("@COEFLIST").c_str()).trim(0), "C(1) C(2) C(3)");
    EXPECT_EQ(text("@ESTEQ"), "Y = C(1) + C(2)*X1 + C(3)*X2");
    const std::string subst = text("@SUBST");
    // Twelve significant digits of the R values.
    EXPECT_EQ(subst.rfind("Y = 1.00028011424 + 1.99885203635*X1 - 0.499073244649*X2", 0), 0u) << subst;

    // Members that need estimates, asked of an equation without them; the
    // lists need none.
    Equation* empty = Eq("EQ0");
    ASSERT_NE(empty, nullptr);
    for (const char* name : {"@R2", "@COEFS", "@STDERRS", "@COMMAND"}) {
        ObjectRef result;
        EXPECT_EQ(member(*empty, name, result), 186) << name;
        DropObjectRef(result);
    }
    ObjectRef result;
    EXPECT_EQ(member(*empty, "@INSTLIST", result), 0);
    DropObjectRef(result);
    EXPECT_EQ(member(*eq, "@NOSUCH", result), 105);
    DropObjectRef(result);
    ClearError();
}

TEST_F(EquationCommandsTest, TheEstimationSampleFollowsTheEquationNotThePage)
{
    RunAll({"smpl 1991q1 2000q4", "equation eq1.ls y c x1", "smpl @all"});
    Equation* eq = Eq("EQ1");
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->GetStatistic(kStatObservations, 0), 40.0);
    sample* taken = nullptr;
    EXPECT_EQ(eq->TakeEstimationSample(&taken, nullptr, nullptr, nullptr), 40.0);
    ASSERT_NE(taken, nullptr);
    delete taken;

    Equation incomplete;
    EXPECT_TRUE(ISNA(incomplete.TakeEstimationSample(&taken, nullptr, nullptr, nullptr)));
    EXPECT_EQ(ErrorCode(), 37);
    EXPECT_EQ(taken, nullptr);
    ClearError();
}

TEST_F(EquationCommandsTest, TheSecondTextGoesWhereTheMethodKeepsIt)
{
    const struct {
        int method;
        command* Equation::*place;
    } cases[] = {
        {kEqMethodTSLS, &Equation::instruments},         {kEqMethodGMM, &Equation::instruments},
        {kEqMethodArchNormal, &Equation::varianceSpec},  {kEqMethodHECKIT, &Equation::selectionEquation},
        {kEqMethodMIDAS, &Equation::midasText},          {kEqMethodFUNCOEF, &Equation::funcoefText},
        {kEqMethodLS, &Equation::instruments},
    };
    for (const auto& c : cases) {
        Equation equation;
        const vstring sampleText("1990Q1 2019Q4");
        const vstring extra("C X2");
        ClearError();
        equation.SetSpecification(c.method, vstring("Y C X1"), nullptr, &extra, &sampleText, 1);
        // The driver built to check the specification may refuse a method
        // this program does not estimate; the texts are set all the same.
        ClearError();
        EXPECT_EQ(equation.method, c.method);
        EXPECT_EQ(equation.baseMethod, BaseEstimationMethod(c.method));
        EXPECT_STREQ(equation.specification.optr(), "Y C X1");
        EXPECT_STREQ(equation.sampleText.optr(), "1990Q1 2019Q4");
        ASSERT_NE(equation.*c.place, nullptr) << c.method;
        EXPECT_STREQ((equation.*c.place)->optr(), "C X2");
        EXPECT_EQ(equation.IsEstimated(), 0);
        EXPECT_EQ(equation.Handler(), nullptr);
    }
    // Without a sample text the page's current sample is taken.
    RunAll({"smpl 1995q1 1999q4"});
    Equation equation;
    equation.SetSpecification(kEqMethodLS, vstring("Y C X1"), nullptr, nullptr, nullptr, 1);
    ClearError();
    EXPECT_NE(std::string(equation.sampleText.optr()).find("1995"), std::string::npos) << equation.sampleText.optr();
}

TEST_F(EquationCommandsTest, DeletingTheDefaultEquationMakesAnotherTheDefault)
{
    RunAll({"equation eq1.ls y c x1", "equation eq2.ls y c x1 x2"});
    Equation* eq1 = Eq("EQ1");
    ASSERT_EQ(CurrentPage()->DefaultEquation(), Eq("EQ2"));
    ASSERT_EQ(CurrentPage()->DeleteObject("EQ2", 0, true), 1);
    EXPECT_EQ(CurrentPage()->DefaultEquation(), eq1);
    ASSERT_EQ(CurrentPage()->DeleteObject("EQ1", 0, true), 1);
    EXPECT_EQ(CurrentPage()->DefaultEquation(), nullptr);
}

TEST(SplitSecondSpecificationTest, TheTextAfterTheAtSignIsKeptOnlyForMethodsThatTakeIt)
{
    const struct {
        int base;
        const char* text;
        const char* spec;
        const char* second;
        int kept;
    } cases[] = {
        {kEqMethodTSLS, "Y C X @ C Z W", "Y C X", "C Z W", 1},
        {kEqMethodLS, "Y C X @ C Z", "Y C X", "", 0},
        {kEqMethodARCH, "Y C X @ Z", "Y C X", "Z", 1},
        {kEqMethodHECKIT, "Y C X @ S C Z", "Y C X", "S C Z", 1},
        {kEqMethodGMM, " Y C X ", "Y C X", "", 0},
        {kEqMethodTSLS, "Y C X@TREND", "Y C X@TREND", "", 0},
    };
    for (const auto& c : cases) {
        vstring spec(c.text);
        vstring second;
        EXPECT_EQ(SplitSecondSpecification(c.base, spec, second), c.kept) << c.text;
        EXPECT_STREQ(spec.optr(), c.spec) << c.text;
        EXPECT_STREQ(second.optr(), c.second) << c.text;
    }
}

TEST(ShouldPrintResultTest, TheOptionPIsTakenOnce)
{
    CommandContext& context = TheCommandContext();
    for (vstring& option : context.options)
        option = "";
    context.options[0] = "COV=WHITE";
    context.options[1] = "P";
    EXPECT_EQ(ShouldPrintResult(context, 0), 0);
    EXPECT_EQ(ShouldPrintResult(context, 1), 1);
    EXPECT_TRUE(context.options[1].IsEmpty());
    EXPECT_EQ(ShouldPrintResult(context, 1), 0);
    context.options[0] = "";
}

} // namespace
