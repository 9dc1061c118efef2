// The equation object on its own: what clearing keeps and frees, copies
// and moves with their text aliases, completeness of a specification.
#include <gtest/gtest.h>

#include <vector>

#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "ObjectTypes.h"
#include "SummaryStat.h"

namespace {

// An equation as the driver leaves it after estimating "Y C X" as a list:
// the estimation equation is a text of its own, the substitution text is
// the estimation equation itself.
void MakeEstimated(Equation& equation)
{
    equation.method = equation.baseMethod = kEqMethodLS;
    equation.specification = "Y C X";
    equation.sampleText = "1 30";
    equation.options[0] = "COV=WHITE";
    equation.dependentName = new vstring("Y");
    equation.estimationEquation = new command("Y = C(1) + C(2)*X");
    equation.substitutionText = equation.estimationEquation;
    equation.coefficientList = new command("C(1) C(2)");
    equation.regressorLabels = new command("C X");
    auto* estimates = new EqEstimates(&equation, 2, 2);
    *estimates->ElementAddress(0, 0) = 0.5;
    *estimates->ElementAddress(0, 1) = 2.0;
    estimates->Stats().Set(0.75, kStatRSquared, kStatRSquared, 0);
    equation.SetEstimates(estimates);
    equation.estimated = 1;
}

TEST(EquationObjectTest, ANewEquationIsAnEmptyLeastSquaresEquation)
{
    Equation equation;
    EXPECT_EQ(equation.TypeCode(), kTypeEquation);
    EXPECT_EQ(equation.method, kEqMethodLS);
    EXPECT_EQ(equation.baseMethod, kEqMethodLS);
    EXPECT_EQ(equation.version, kEquationVersion);
    EXPECT_EQ(equation.listFormCache, -1);
    EXPECT_EQ(equation.IsEstimated(), 0);
    EXPECT_EQ(equation.HasSpecification(), 0);
    EXPECT_EQ(equation.Estimates(), nullptr);
    EXPECT_EQ(equation.EstimationTime(), 0);
    EXPECT_STREQ(equation.GetCoefVectorName().optr(), "C");
    equation.options[3] = "coef=beta";
    EXPECT_STREQ(equation.GetCoefVectorName().optr(), "BETA");
}

TEST(EquationObjectTest, CompletenessNeedsTheMethodsSecondText)
{
    const struct {
        int method;
        const char* spec;
        const char* sample;
        const char* instruments;
        const char* selection;
        int complete;
    } cases[] = {
        {1, "Y C X", "1 30", nullptr, nullptr, 1},
        {1, "", "1 30", nullptr, nullptr, 0},
        {1, "Y C X", "", nullptr, nullptr, 0},
        {2, "Y C X", "1 30", nullptr, nullptr, 0},
        {2, "Y C X", "1 30", "", nullptr, 0},
        {2, "Y C X", "1 30", "C Z", nullptr, 1},
        {6, "Y C X", "1 30", nullptr, nullptr, 0},
        {19, "Y C X", "1 30", "C Z", nullptr, 1},
        {24, "Y C X", "1 30", nullptr, "", 0},
        {24, "Y C X", "1 30", nullptr, "S C Z", 1},
    };
    for (const auto& c : cases) {
        Equation equation;
        equation.method = c.method;
        equation.baseMethod = BaseEstimationMethod(c.method);
        equation.specification = c.spec;
        equation.sampleText = c.sample;
        if (c.instruments)
            equation.instruments = new command(c.instruments);
        if (c.selection)
            equation.selectionEquation = new command(c.selection);
        EXPECT_EQ(equation.IsSpecificationComplete(), c.complete) << c.method << " " << c.spec;
        EXPECT_EQ(equation.HasRepresentations(), 0);
        if (!c.complete) {
            ClearError();
            equation.MakeHandler(1, 0, 1, 0, nullptr);
            EXPECT_EQ(ErrorCode(), 37);
            EXPECT_EQ(equation.Handler(), nullptr);
            ClearError();
        }
    }
}

TEST(EquationObjectTest, ClearSpecificationKeepsTheMethodsOwnTexts)
{
    Equation equation;
    MakeEstimated(equation);
    equation.stepwiseText = new command("Y C @ X1 X2");
    equation.instruments = new command("C Z");
    // The estimation equation as the very specification: never freed alone.
    delete equation.estimationEquation;
    equation.estimationEquation = &equation.specification;
    equation.substitutionText = equation.estimationEquation;

    equation.ClearSpecification();
    EXPECT_TRUE(equation.specification.IsEmpty());
    EXPECT_EQ(equation.method, 0);
    EXPECT_EQ(equation.baseMethod, 0);
    EXPECT_EQ(equation.estimationEquation, nullptr);
    EXPECT_EQ(equation.substitutionText, nullptr);
    EXPECT_EQ(equation.coefficientList, nullptr);
    EXPECT_EQ(equation.instruments, nullptr);
    EXPECT_EQ(equation.Estimates(), nullptr);
    EXPECT_EQ(equation.IsEstimated(), 0);
    EXPECT_TRUE(equation.options[0].IsEmpty());
    ASSERT_NE(equation.stepwiseText, nullptr);

    equation.ClearAll();
    EXPECT_EQ(equation.stepwiseText, nullptr);
}

TEST(EquationObjectTest, ACopyIsIndependentAndNamesItselfAsOwner)
{
    auto* source = new Equation();
    MakeEstimated(*source);
    nobject* made = source->CopyTo(nullptr);
    ASSERT_NE(made, nullptr);
    auto* copy = dynamic_cast<Equation*>(made);
    ASSERT_NE(copy, nullptr);
    delete source;

    EXPECT_EQ(copy->IsEstimated(), 1);
    EXPECT_STREQ(copy->specification.optr(), "Y C X");
    EXPECT_STREQ(copy->options[0].optr(), "COV=WHITE");
    ASSERT_NE(copy->estimationEquation, nullptr);
    EXPECT_EQ(copy->substitutionText, copy->estimationEquation);
    EXPECT_STREQ(copy->coefficientList->optr(), "C(1) C(2)");
    ASSERT_NE(copy->Estimates(), nullptr);
    EXPECT_EQ(copy->Estimates()->owner, copy);
    EXPECT_EQ(copy->Estimates()->Coefficient(1), 2.0);
    EXPECT_EQ(copy->GetStatistic(kStatRSquared, 0), 0.75);
    EXPECT_EQ(copy->CurrentView(), 1);
    delete copy;
}

TEST(EquationObjectTest, CopySpecificationKeepsTheAliasToTheSpecification)
{
    Equation source;
    source.specification = "Y = C(1) + C(2)*X";
    source.estimationEquation = &source.specification;
    source.substitutionText = source.estimationEquation;
    Equation target;
    target.CopySpecificationFrom(source);
    EXPECT_EQ(target.estimationEquation, &target.specification);
    EXPECT_EQ(target.substitutionText, &target.specification);
    EXPECT_EQ(target.Estimates(), nullptr);
}

TEST(EquationObjectTest, MovingTheStateLeavesTheSpecificationAndTakesTheResults)
{
    Equation equation;
    MakeEstimated(equation);
    EqEstimates* estimates = equation.Estimates();
    Equation* backup = equation.MoveStateInto(nullptr);
    ASSERT_NE(backup, nullptr);
    EXPECT_STREQ(equation.specification.optr(), "Y C X");
    EXPECT_EQ(equation.IsEstimated(), 0);
    EXPECT_EQ(equation.Estimates(), nullptr);
    EXPECT_EQ(equation.coefficientList, nullptr);
    EXPECT_EQ(backup->Estimates(), estimates);
    EXPECT_EQ(estimates->owner, backup);
    EXPECT_EQ(backup->IsEstimated(), 1);
    EXPECT_EQ(backup->substitutionText, backup->estimationEquation);

    // And back, as a failed re-estimation does.
    equation.specification = "Y C X Z";
    backup->MoveStateInto(&equation);
    EXPECT_STREQ(equation.specification.optr(), "Y C X");
    EXPECT_EQ(equation.Estimates(), estimates);
    EXPECT_EQ(estimates->owner, &equation);
    EXPECT_EQ(equation.IsEstimated(), 1);
    delete backup;
}

TEST(EquationObjectTest, RegressionStandardErrorFallsBackToTheSumOfSquares)
{
    Equation equation;
    EXPECT_TRUE(ISNA(equation.RegressionStdError()));
    MakeEstimated(equation);
    SummaryStatList& stats = equation.Estimates()->Stats();
    stats.Set(8.0, kStatSumSquaredResid, kStatSumSquaredResid, 0);
    stats.Set(32.0, kStatObservations, kStatObservations, 0);
    EXPECT_DOUBLE_EQ(equation.RegressionStdError(), 0.5);
    EXPECT_DOUBLE_EQ(static_cast<nobject&>(equation).StandardError(), 0.5);
    stats.Set(0.625, kStatSERegression, kStatSERegression, 0);
    EXPECT_DOUBLE_EQ(equation.RegressionStdError(), 0.625);
    // The second list, when there is one, speaks first.
    equation.Estimates()->CreateSecondStatistics()->list.Set(0.25, kStatSERegression, kStatSERegression, 0);
    EXPECT_DOUBLE_EQ(equation.RegressionStdError(), 0.25);
}

} // namespace

namespace {

TEST(EquationTextsTest, CoefficientValuesAreWrittenIntoTheFormula)
{
    const struct {
        const char* text;
        const char* list;
        std::vector<double> values;
        int reference;
        const char* expected;
    } cases[] = {
        {"Y = C(1) + C(2)*X", "C(1) C(2)", {1.5, 2}, 0, "Y = 1.5 + 2*X"},
        {"Y = C(1) + C(2)*X", "C(1) C(2)", {1.5, -2}, 0, "Y = 1.5 - 2*X"},
        {"Y = C(1)-C(2)*X", "C(1) C(2)", {1.5, -2}, 0, "Y = 1.5+2*X"},
        {"Y = C(1)+C(2)*X", "C(1) C(2)", {1.5, -2}, 0, "Y = 1.5-2*X"},
        {"Y = C(1) + C(2)*X", "C(1) C(2)", {1.5, -2}, 1, "Y = @COEF(1) + @COEF(2)*X"},
        // A name ending in a coefficient reference is a name of its own.
        {"Y = C(1) + XC(1)*C(2)", "C(1) C(2)", {3, 4}, 0, "Y = 3 + XC(1)*4"},
        {"Y = C (1) + C(1)^2", "C(1)", {3}, 0, "Y = 3 + 3^2"},
        {"Y = C(1) + C(2)*X @ C(3)*Z", "C(1) C(2) @ C(3)", {1, 2, 0.25}, 0, "Y = 1 + 2*X @ 0.25*Z"},
        {"Y = B(1) + B(2)*X", "B(1) B(2)", {1, 2}, 1, "Y = @COEF(1) + @COEF(2)*X"},
    };
    for (const auto& c : cases) {
        const vstring out = SubstituteCoefficientValues(vstring(c.text), vstring(c.list), c.values, c.reference);
        EXPECT_STREQ(out.optr(), c.expected) << c.text;
    }
    int matched = 0;
    EXPECT_EQ(FindCoefficientReference(vstring("A + C  (2)"), vstring("C(2)"), matched), 5);
    EXPECT_EQ(matched, 6);
    EXPECT_EQ(FindCoefficientReference(vstring("A + C(3)"), vstring("C(2)"), matched), 0);
    EXPECT_EQ(matched, 0);
}

TEST(EquationTextsTest, VariableListAndCoefficientLabels)
{
    Equation equation;
    EXPECT_STREQ(equation.VariableListText().optr(), "");
    equation.dependentName = new vstring("Y");
    equation.regressorLabels = new command("C X1 AR(1) X2");
    EXPECT_STREQ(equation.VariableListText().optr(), "Y C X1");
    equation.coefficientList = new command("C(1) C(2) C(3) C(4)");
    EXPECT_STREQ(equation.CoefficientLabels(" ", 0).optr(), "C X1 AR(1) X2");
    EXPECT_STREQ(equation.CoefficientLabels(" ", 1).optr(), "C(1) C(2) C(3) C(4)");
    equation.extraLabels = new command("W");
    EXPECT_STREQ(equation.CoefficientLabels("|", 0).optr(), "C X1 AR(1) X2|W");
    *equation.regressorLabels = "C X @ Z";
    EXPECT_STREQ(equation.CoefficientLabels("|", 0).optr(), "C X |W @ Z");
    delete equation.regressorLabels;
    equation.regressorLabels = nullptr;
    EXPECT_STREQ(equation.CoefficientLabels("|", 0).optr(), "C(1) C(2) C(3) |W");
}

TEST(EquationTextsTest, SubstitutedTextUsesTheEstimates)
{
    Equation equation;
    equation.method = equation.baseMethod = kEqMethodLS;
    equation.estimationEquation = new command("Y = C(1) + C(2)*X");
    equation.substitutionText = equation.estimationEquation;
    equation.coefficientList = new command("C(1) C(2)");
    EXPECT_STREQ(equation.SubstitutedText(0, 0).optr(), "");
    auto* estimates = new EqEstimates(&equation, 2, 2);
    *estimates->ElementAddress(0, 0) = 0.5;
    *estimates->ElementAddress(0, 1) = -0.25;
    equation.SetEstimates(estimates);
    equation.SetEstimated(1);
    EXPECT_STREQ(equation.SubstitutedText(0, 0).optr(), "Y = 0.5 - 0.25*X");
    EXPECT_STREQ(equation.SubstitutedMemberText().optr(), "Y = 0.5 - 0.25*X");
    EXPECT_STREQ(equation.EstimationEquationText().optr(), "Y = C(1) + C(2)*X");
    equation.baseMethod = kEqMethodBinary;
    equation.dependentName = new vstring("EMPLOYED_FULLTIME");
    EXPECT_STREQ(equation.EstimationEquationText().optr(), "I_EMPLOYED_FUL = C(1) + C(2)*X");
}

} // namespace
