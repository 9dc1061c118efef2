// Reading list and formula specifications into the driver's data list,
// coefficient list and counts, and the driver texts written from them.
#include <string>
#include <vector>

#include "ARMAstruct.h"
#include "CoefList.h"
#include "DblVector.h"
#include "EqHandlerFixture.h"
#include "PDL_list.h"
#include "Sample.h"
#include "Vector.h"

namespace {

struct ListCase {
    const char* spec;
    int coefficients;
    const char* estimationEquation;
    const char* coefficientList;
    const char* regressorLabels;
};

class EqHandlerSpecificationTest : public EqHandlerFixture {};

TEST_F(EqHandlerSpecificationTest, ListSpecificationsGiveTheirTexts)
{
    const ListCase cases[] = {
        {"Y C X1 X2", 3, "Y = C(1) + C(2)*X1 + C(3)*X2", "C(1) C(2) C(3) ", "C X1 X2 "},
        {"y c x1 x2", 3, "Y = C(1) + C(2)*X1 + C(3)*X2", "C(1) C(2) C(3) ", "C X1 X2 "},
        {"Y X1 C", 2, "Y = C(1)*X1 + C(2)", "C(1) C(2) ", "X1 C "},
        {"Y C X1(-1) X2(-2)", 3, "Y = C(1) + C(2)*X1(-1) + C(3)*X2(-2)", "C(1) C(2) C(3) ", "C X1(-1) X2(-2) "},
        {"Y C LOG(X1) X2^2", 3, "Y = C(1) + C(2)*LOG(X1) + C(3)*X2^2", "C(1) C(2) C(3) ", "C LOG(X1) X2^2 "},
        {"Y C X1+X2", 2, "Y = C(1) + C(2)*(X1+X2)", "C(1) C(2) ", "C X1+X2 "},
        {"Y C X AR(1) MA(1)", 5, "Y = C(1) + C(2)*X + [AR(1)=C(3),MA(1)=C(4)]", "C(1) C(2) C(3) C(4) C(5) ",
         "C X AR(1) MA(1) SIGMASQ "},
        {"Y C X AR(1) MA(1)|ARMA=CLS", 4, "Y = C(1) + C(2)*X + [AR(1)=C(3),MA(1)=C(4)]", "C(1) C(2) C(3) C(4) ",
         "C X AR(1) MA(1) "},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.spec);
        std::string spec(c.spec);
        std::vector<std::string> options;
        if (const size_t bar = spec.find('|'); bar != std::string::npos) {
            options.push_back(spec.substr(bar + 1));
            spec = spec.substr(0, bar);
        }
        Specify(kEqMethodLS, spec.c_str(), options);
        auto driver = Build();
        ASSERT_EQ(ErrorCode(), 0) << Error();
        EXPECT_EQ(driver->listForm, 1);
        EXPECT_EQ(driver->coefCount, c.coefficients);
        EXPECT_EQ(Text(equation->estimationEquation), c.estimationEquation);
        EXPECT_EQ(Text(equation->coefficientList), c.coefficientList);
        EXPECT_EQ(Text(equation->regressorLabels), c.regressorLabels);
        ASSERT_NE(equation->dependentName, nullptr);
        EXPECT_STREQ(equation->dependentName->optr(), "Y");
        ASSERT_NE(driver->coefList, nullptr);
        EXPECT_EQ(driver->coefList->Count(), c.coefficients);
        equation->ClearRepresentations();
    }
}

TEST_F(EqHandlerSpecificationTest, ListDataListHoldsDependentThenRegressorsWithConstantColumn)
{
    Specify(kEqMethodLS, "Y C X1(-1) LOG(X2)");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    series_list& data = *driver->dataList;
    ASSERT_EQ(data.Count(), 4);
    EXPECT_STREQ(data.GetMemberText(0).optr(), "Y");
    EXPECT_STREQ(data.GetMemberText(1).optr(), "C");
    EXPECT_EQ(data.FindConstantTerm(), 1);
    EXPECT_EQ(data.MemberElementIndex(2), -1);
    // The constant is a column of ones, the expression its values.
    auto* constant = dynamic_cast<const ValueColumn*>(data.GetMember(1));
    auto* logx2 = dynamic_cast<const ValueColumn*>(data.GetMember(3));
    ASSERT_NE(constant, nullptr);
    ASSERT_NE(logx2, nullptr);
    for (int t : {1, 7, 19}) {
        EXPECT_EQ(constant->ValueAt(t), 1.0);
        EXPECT_NEAR(logx2->ValueAt(t), std::log(Find("X2")->Data()[t]), 1e-14);
    }
    // The coefficients are the elements of the page's C.
    EXPECT_EQ(driver->coefList->ElementAddress(2, 0),
              dynamic_cast<BaseMatrix*>(page->CoefVector())->Values() + 2);
}

TEST_F(EqHandlerSpecificationTest, ArmaLagsAreReadInOrderOfAppearance)
{
    Specify(kEqMethodLS, "Y C X AR(1 TO 3) MA(2) SAR(4) SMA(12)");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    ASSERT_NE(driver->arma, nullptr);
    EXPECT_EQ(driver->arma->ArLags(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(driver->arma->MaLags(), (std::vector<int>{2}));
    EXPECT_EQ(driver->arma->SarLags(), (std::vector<int>{4}));
    EXPECT_EQ(driver->arma->SmaLags(), (std::vector<int>{12}));
    // Six ARMA coefficients and the innovation variance of maximum
    // likelihood follow the two regression coefficients.
    EXPECT_EQ(driver->armaTermCount, 7);
    EXPECT_EQ(driver->coefCount, 9);
    EXPECT_EQ(driver->regressionCoefCount, 2);
    EXPECT_EQ(driver->arma->FirstCoefficient(), 2);
}

struct ErrorCase {
    int method;
    const char* spec;
    const char* option;
    int code;
    const char* suffix;
};

TEST_F(EqHandlerSpecificationTest, BadSpecificationsGiveTheirErrors)
{
    const ErrorCase cases[] = {
        // No regressors: the formula retry fails to compile, so the list
        // reading's error stands.
        {kEqMethodLS, "Y", "", 450, "Y"},
        {kEqMethodLS, "Y C C(2)*X", "", 450, "C(2)*X"},
        {kEqMethodHECKIT, "Y", "", 24, "in response equation"},
        {kEqMethodLS, "Y C X AR(0)", "", 430, ""},
        {kEqMethodLS, "Y C X MA(-1)", "", 430, ""},
        {kEqMethodLS, "Y C X AR(TO 3)", "", 430, ""},
        {kEqMethodLS, "Y C X AR(0 TO 3)", "", 430, ""},
        {kEqMethodLS, "Y C X AR(1 TO 25)", "", 30, ""},
        {kEqMethodQREG, "Y C X AR(1)", "", 31, ""},
        {kEqMethodTSLS, "Y C X D", "", 1961, "equations estimated using the LS method"},
        {kEqMethodLS, "Y C PDL(X,0,2)", "", 71, ""},
        {kEqMethodLS, "Y C PDL(X,4,0)", "", 71, ""},
        {kEqMethodLS, "Y C NOSUCH", "", 6, ""},
        {kEqMethodSWITCHREG, "Y = C(1) + C(2)*X", "", 449, ""},
        {kEqMethodLS, "Y = C(1) + C(2)*X + NRND", "", 707, "in equation specification"},
        {kEqMethodLS, "LOG(Y) = ", "", 14, ""},
        {kEqMethodLS, "= C(1)", "", 14, ""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.spec);
        ClearError();
        std::vector<std::string> options;
        if (*c.option)
            options.emplace_back(c.option);
        Specify(c.method, c.spec, options);
        auto driver = Build();
        EXPECT_EQ(ErrorCode(), c.code) << Error();
        EXPECT_STREQ(CurrentError().suffix.optr(), c.suffix);
        driver.reset();
        ClearError();
    }
}

TEST_F(EqHandlerSpecificationTest, OrderedModelsIgnoreTheConstant)
{
    Specify(kEqMethodOrdered, "Y C X1");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(driver->dataList->Count(), 2);
    EXPECT_EQ(driver->coefCount, 1);
}

TEST_F(EqHandlerSpecificationTest, FractionalIntegrationIsAnArmaTermOfMaximumLikelihood)
{
    Specify(kEqMethodLS, "Y C X D AR(1)");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    ASSERT_NE(driver->arma, nullptr);
    EXPECT_TRUE(driver->arma->IsFractional());
    // D, AR(1) and the variance.
    EXPECT_EQ(driver->armaTermCount, 3);
    EXPECT_EQ(Text(equation->estimationEquation), "Y = C(1) + C(2)*X + [D=C(3),AR(1)=C(4)]");
    EXPECT_EQ(Text(equation->regressorLabels), "C X D AR(1) SIGMASQ ");
}

TEST_F(EqHandlerSpecificationTest, LinearFormulaBecomesDerivativeColumns)
{
    Specify(kEqMethodLS, "Y = C(1) + C(2)*X1 + C(3)*(X2 - 1)");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(driver->listForm, 0);
    EXPECT_EQ(driver->linear, 1);
    EXPECT_EQ(driver->coefCount, 3);
    EXPECT_EQ(Text(equation->coefficientList), "C(1) C(2) C(3) ");
    EXPECT_EQ(equation->estimationEquation, &equation->specification);
    ASSERT_NE(equation->dependentName, nullptr);
    EXPECT_STREQ(equation->dependentName->optr(), "Y");
    series_list& data = *driver->dataList;
    ASSERT_EQ(data.Count(), 4);
    const double* y = Find("Y")->Data();
    const double* x1 = Find("X1")->Data();
    const double* x2 = Find("X2")->Data();
    auto column = [&](int c, int t) { return dynamic_cast<const ValueColumn*>(data.GetMember(c))->ValueAt(t); };
    for (int t = 0; t < kObs; ++t) {
        // The offset of the formula at zero coefficients is 0.
        EXPECT_DOUBLE_EQ(column(0, t), y[t]);
        EXPECT_DOUBLE_EQ(column(1, t), 1.0);
        EXPECT_DOUBLE_EQ(column(2, t), x1[t]);
        EXPECT_DOUBLE_EQ(column(3, t), x2[t] - 1.0);
    }
    EXPECT_STREQ(data.GetMemberText(2).optr(), "C(2)");
    // C(1) multiplies the number 1: the formula's constant.
    EXPECT_EQ(data.FindConstantTerm(), 1);
}

TEST_F(EqHandlerSpecificationTest, FormulaWithoutUnitCoefficientHasNoConstant)
{
    Specify(kEqMethodLS, "Y = C(1)*X1 + C(2)*X2");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(driver->dataList->FindConstantTerm(), 0);
}

TEST_F(EqHandlerSpecificationTest, FormulaWithFixedTermsMovesThemToTheDependentSide)
{
    Specify(kEqMethodLS, "Y = 3 + X2 + C(1)*X1");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    const double* y = Find("Y")->Data();
    const double* x2 = Find("X2")->Data();
    auto* dependent = dynamic_cast<const ValueColumn*>(driver->dataList->GetMember(0));
    for (int t : {0, 5, 19})
        EXPECT_NEAR(dependent->ValueAt(t), y[t] - 3.0 - x2[t], 1e-13);
}

TEST_F(EqHandlerSpecificationTest, NonlinearFormulaIsMarkedNonlinear)
{
    Specify(kEqMethodLS, "Y = C(1)*EXP(C(2)*X1)");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(driver->listForm, 0);
    EXPECT_EQ(driver->linear, 0);
    EXPECT_EQ(driver->coefCount, 2);
}

TEST_F(EqHandlerSpecificationTest, QuantileRegressionAcceptsAFormula)
{
    Specify(kEqMethodQREG, "Y = C(1) + C(2)*X");
    auto driver = Build();
    EXPECT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(driver->listForm, 0);
}

TEST_F(EqHandlerSpecificationTest, DependentExpressionWithEqualsIsWrapped)
{
    Specify(kEqMethodLS, "(X1=X2) C X");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(Text(equation->estimationEquation), "(X1=X2) = C(1) + C(2)*X");
}

TEST_F(EqHandlerSpecificationTest, PdlTermsAddConstructedRegressorsToTheTexts)
{
    Specify(kEqMethodLS, "Y C PDL(X,4,2)");
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    ASSERT_NE(driver->pdl, nullptr);
    // The constant and three polynomial coefficients; five lag weights
    // follow them in the coefficient list.
    EXPECT_EQ(driver->coefCount, 4);
    EXPECT_EQ(driver->pdlExtraCount, 3);
    EXPECT_EQ(driver->pdlLagCount, 5);
    EXPECT_EQ(Text(equation->estimationEquation), "Y = C(1) + C(2)*PDL01 + C(3)*PDL02 + C(4)*PDL03");
    EXPECT_EQ(Text(equation->coefficientList), "C(1) C(2) C(3) C(4) C(5) C(6) C(7) C(8) C(9) ");
    EXPECT_EQ(Text(equation->regressorLabels), "C PDL01 PDL02 PDL03 @ X(-4) X(-3) X(-2) X(-1) X ");
    EXPECT_EQ(Text(equation->substitutionText),
              "Y = C(1) + C(2)*PDL01 + C(3)*PDL02 + C(4)*PDL03 + C(9)*X(-4) + C(8)*X(-3) + C(7)*X(-2) + "
              "C(6)*X(-1) + C(5)*X");
}

} // namespace

namespace {

class EqHandlerListWordsTest : public EqHandlerFixture {};

TEST_F(EqHandlerListWordsTest, LagRangesFunctionsAndTrendsAreRegressors)
{
    struct Case {
        const char* spec;
        std::vector<const char*> members;
    };
    const Case cases[] = {
        {"Y C X1(0 TO -2)", {"Y", "C", "X1", "X1(-1)", "X1(-2)"}},
        {"Y C @TREND", {"Y", "C", "@TREND"}},
        {"Y C D(X1) DLOG(X2)", {"Y", "C", "D(X1)", "DLOG(X2)"}},
        {"LOG(Y) C X1", {"LOG(Y)", "C", "X1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        ClearError();
        Specify(kEqMethodLS, c.spec);
        auto driver = Build();
        ASSERT_EQ(ErrorCode(), 0) << Error();
        ASSERT_EQ(driver->dataList->Count(), static_cast<int>(c.members.size()));
        for (size_t i = 0; i < c.members.size(); ++i)
            EXPECT_STREQ(driver->dataList->GetMemberText(static_cast<int>(i)).optr(), c.members[i]);
        EXPECT_EQ(driver->coefCount, static_cast<int>(c.members.size()) - 1);
        equation->ClearRepresentations();
    }
}

} // namespace

namespace {

class EqHandlerCoefficientTest : public EqHandlerFixture {
protected:
    double* Cells() const { return dynamic_cast<BaseMatrix*>(page->CoefVector())->Values(); }
};

TEST_F(EqHandlerCoefficientTest, CensoredModelsTakeAScaleCoefficient)
{
    struct Case {
        const char* spec;
        int coefficients;
        const char* coefficientList;
        const char* extraLabels;
    };
    const Case cases[] = {
        {"Y C X1", 3, "C(1) C(2) C(3) ", "SCALE:C(3)"},
        // A formula's scale takes the first element of C it leaves free.
        {"Y = C(1) + C(2)*X1 + C(3)*X2", 4, "C(1) C(2) C(3) C(4) ", "SCALE:C(4)"},
        {"Y = C(2) + C(3)*X1", 3, "C(2) C(3) C(1) ", "SCALE:C(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        Specify(27, c.spec);
        auto driver = Build();
        ASSERT_EQ(ErrorCode(), 0) << Error();
        EXPECT_EQ(driver->coefCount, c.coefficients);
        EXPECT_EQ(Text(equation->coefficientList), c.coefficientList);
        EXPECT_EQ(Text(equation->extraLabels), c.extraLabels);
        equation->ClearRepresentations();
    }
}

TEST_F(EqHandlerCoefficientTest, StartValuesShrinkTowardsTheDependentMean)
{
    Specify(kEqMethodLS, "Y X1 C");
    auto driver = Build(1);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    double mean = 0;
    for (int t = 0; t < kObs; ++t)
        mean += Find("Y")->Data()[t] / kObs;
    Cells()[0] = 4.0;
    Cells()[1] = 2.0;
    driver->ShrinkStartValues(driver->dataList, 0.25, 2);
    EXPECT_DOUBLE_EQ(Cells()[0], 1.0);
    EXPECT_NEAR(Cells()[1], 0.5 + 0.75 * mean, 1e-12);
    // Outside [0, 1) nothing changes.
    driver->ShrinkStartValues(driver->dataList, 1.0, 2);
    EXPECT_DOUBLE_EQ(Cells()[0], 1.0);
    driver->ZeroCoefficients(nullptr);
    EXPECT_EQ(Cells()[0], 0.0);
    EXPECT_EQ(Cells()[1], 0.0);
}

} // namespace

namespace {

class EqHandlerCoefVectorTest : public EqHandlerFixture {};

TEST_F(EqHandlerCoefVectorTest, CoefOptionNamesTheVectorOfTheCoefficients)
{
    Specify(kEqMethodLS, "Y C X1 PDL(X,2,1)", {"COEF=B"});
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(Text(equation->estimationEquation), "Y = B(1) + B(2)*X1 + B(3)*PDL01 + B(4)*PDL02");
    auto* vector = dynamic_cast<BaseMatrix*>(page->FindObject("B", 0, false));
    ASSERT_NE(vector, nullptr);
    // Four coefficients and three lag weights.
    EXPECT_EQ(vector->GetElementCount(), 7);
    EXPECT_EQ(driver->coefList->ElementAddress(3, 0), vector->Values() + 3);
}

TEST_F(EqHandlerCoefVectorTest, ArchAcceptsADependentVariableAlone)
{
    Specify(kEqMethodArchNormal, "Y");
    auto driver = Build();
    EXPECT_EQ(ErrorCode(), 0) << Error();
    EXPECT_EQ(driver->listForm, 1);
    EXPECT_EQ(driver->coefCount, 0);
    EXPECT_EQ(Text(equation->estimationEquation), "Y = 0");
}

} // namespace

namespace {

class EqHandlerListParseTest : public EqHandlerFixture {};

TEST_F(EqHandlerListParseTest, ProceduresWithoutArmaRefuseArmaWords)
{
    Specify(kEqMethodLS, "Y C X AR(1)");
    EqHandler driver(equation.get(), 0, 0, 0, 0, nullptr);
    driver.ParseListSpecification(0, nullptr, nullptr);
    EXPECT_EQ(ErrorCode(), 474) << Error();
    EXPECT_STREQ(CurrentError().suffix.optr(), "in procedure");
    ClearError();
}

TEST_F(EqHandlerListParseTest, ANamedSeriesCanStandInForAnother)
{
    // Forecasting with a substituted series reads the specification with
    // the substitute in every place of the original, lags kept.
    Specify(kEqMethodLS, "Y C X1 X1(-1) X2");
    EqHandler driver(equation.get(), 0, 0, 0, 0, nullptr);
    driver.ParseListSpecification(1, Find("X1"), Find("X"));
    ASSERT_EQ(ErrorCode(), 0) << Error();
    ASSERT_EQ(driver.dataList->Count(), 5);
    EXPECT_STREQ(driver.dataList->GetMemberText(2).optr(), "X");
    EXPECT_STREQ(driver.dataList->GetMemberText(3).optr(), "X(-1)");
    EXPECT_STREQ(driver.dataList->GetMemberText(4).optr(), "X2");
    EXPECT_EQ(driver.dataList->GetMember(3), Find("X"));
}

} // namespace

namespace {

class WeightedCrossProductTest : public EqHandlerFixture {};

TEST_F(WeightedCrossProductTest, GroupsReadByObservationAndMatricesInSampleOrder)
{
    Specify(kEqMethodLS, "Y C X1 X2");
    auto driver = Build(1);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    series_list& data = *driver->dataList;
    sample& range = *driver->estSample;
    // The same column of Y as a group member and packed in a vector.
    Vector packed(range.included, Vector::kColumn, true);
    const double* y = Find("Y")->Data();
    int k = 0;
    for (int t = range.first; t <= range.last; ++t) {
        if (range.IsIncluded(t))
            packed.Values()[k++] = y[t];
    }
    auto weights = std::make_unique<series_list>(30);
    weights->AddMembersFromText("X1", false, true, 1, false, false);
    DblVector byGroup(4);
    DblVector byPacked(4);
    EqHandler::WeightedCrossProduct(byGroup, data, 0, data, range, weights.get());
    EqHandler::WeightedCrossProduct(byPacked, packed, 0, data, range, weights.get());
    ASSERT_EQ(ErrorCode(), 0) << Error();
    const double* x1 = Find("X1")->Data();
    double constantTerm = 0;
    for (int t = 0; t < kObs; ++t)
        constantTerm += y[t] * x1[t] * x1[t];
    EXPECT_NEAR(byGroup[1], constantTerm, 1e-9 * constantTerm);
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(byGroup[j], byPacked[j]) << j;
    DblVector small(2);
    EqHandler::WeightedCrossProduct(small, data, 0, data, range, nullptr);
    EXPECT_EQ(ErrorCode(), 16);
    ClearError();
}

} // namespace

namespace {

class CensoringLimitsTest : public EqHandlerFixture {};

TEST_F(CensoringLimitsTest, LimitsAreCopiedFromTheOptions)
{
    const double* x1 = Find("X1")->Data();
    struct Case {
        std::vector<std::string> options;
        // Expected left and right limit at observation t; NA-valued
        // functions mark a missing limit series.
        double (*left)(const double*, int);
        double (*right)(const double*, int);
    };
    auto zero = [](const double*, int) { return 0.0; };
    auto none = [](const double*, int) { return kNaValue; };
    auto same = [](const double* x, int t) { return x[t]; };
    auto lagged = [](const double* x, int t) { return t > 0 ? x[t - 1] : kNaValue; };
    auto three = [](const double*, int) { return 3.0; };
    const Case cases[] = {
        {{}, +zero, +none},
        {{"L=0", "R=X1"}, +zero, +same},
        {{"R=X1(-1)"}, +none, +lagged},
        {{"L=3", "I"}, +three, +none},
        {{"T", "L=X1"}, +same, +none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.empty() ? std::string("none") : c.options[0]);
        ClearError();
        Specify(27, "Y C X1", c.options);
        EqHandler driver(equation.get(), 0, 0, 0, 0, nullptr);
        driver.ReadCensoringLimits();
        ASSERT_EQ(ErrorCode(), 0) << Error();
        for (series* limit : {driver.leftLimit, driver.rightLimit}) {
            const bool isLeft = limit == driver.leftLimit;
            auto expected = isLeft ? c.left : c.right;
            if (ISNA(expected(x1, 5))) {
                EXPECT_EQ(limit, nullptr);
                continue;
            }
            ASSERT_NE(limit, nullptr);
            for (int t = 0; t < kObs; ++t) {
                const double want = expected(x1, t);
                if (ISNA(want))
                    EXPECT_TRUE(ISNA(limit->Data()[t])) << t;
                else
                    EXPECT_EQ(limit->Data()[t], want) << t;
            }
        }
    }
}

TEST_F(CensoringLimitsTest, IndexAndTruncationTogetherAreRefused)
{
    Specify(27, "Y C X1", {"I", "T"});
    EqHandler driver(equation.get(), 0, 0, 0, 0, nullptr);
    driver.ReadCensoringLimits();
    EXPECT_EQ(ErrorCode(), 615);
    ClearError();
}

} // namespace
