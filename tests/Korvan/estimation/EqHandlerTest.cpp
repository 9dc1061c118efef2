// The estimation driver: construction, the estimation entry and the method
// switch, the start option and the convergence scale.
//
// Reference values of the regressions come from R 4 (lm) on the fixture's
// data, run outside the tests:
//   t <- 0:19; x1 <- t + 1; x2 <- (t*7) %% 5 + 0.5*(t %% 3)
//   x <- (t*t) %% 11 + 1; y <- 1 + 2*x1 - 0.5*x2 + ((t %% 4) - 1.5)*0.25
//   coef(lm(y ~ x1 + x2)); sqrt(diag(vcov(lm(y ~ x1 + x2))))
// and, for PDL(X,4,2), the regression of y on the three constructed
// regressors Z_k = sum over l = 0..4 of (l - 2)^k x(t - l) with the lag
// weights B b and their standard errors sqrt(diag(B V B')).
#include <cmath>
#include <string>
#include <vector>

#include "CoefList.h"
#include "EqEstimates.h"
#include "EqHandlerFixture.h"
#include "PDL_list.h"
#include "SymMatrix.h"

namespace {

class EqHandlerTest : public EqHandlerFixture {
protected:
    double Coefficient(int i) const { return dynamic_cast<BaseMatrix*>(page->CoefVector())->Values()[i]; }
    void SetCoefficient(int i, double value) const
    {
        dynamic_cast<BaseMatrix*>(page->CoefVector())->Values()[i] = value;
    }
    Matrix* Resid() const { return dynamic_cast<Matrix*>(page->ResidSeries()); }
};

// Coefficients of y on c, x1, x2 and their standard errors (R, lm).
constexpr double kReferenceCoef[] = {0.91328721043825933, 2.00958218471042827, -0.50561622218091318};
constexpr double kReferenceStdErr[] = {0.165883054922459555, 0.011613509950166230, 0.043120314846327959};
// Relative tolerance of the fits: the data are small and well conditioned.
constexpr double kFitTolerance = 1e-10;

TEST_F(EqHandlerTest, StartOptionReadsTheScaleOfStartValues)
{
    struct Case {
        int method;
        const char* option;
        double expected;
    };
    const Case cases[] = {
        {kEqMethodLS, "", 1.0},     {kEqMethodQREG, "", 0.0},     {kEqMethodLS, "S", -1.0},
        {kEqMethodLS, "S=0.5", 0.5}, {kEqMethodLS, "S=1.5", 1.0},  {kEqMethodLS, "S=-1", 1.0},
        {kEqMethodLS, "S=0", 0.0},   {kEqMethodLS, "S=NA", 1.0},   {kEqMethodQREG, "S=0.25", 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        std::vector<std::string> options;
        if (*c.option)
            options.emplace_back(c.option);
        Specify(c.method, "Y C X1", options);
        EqHandler driver(equation.get(), 0, 0, 0, 0, nullptr);
        EXPECT_EQ(driver.GetStartOption(), c.expected);
    }
}

TEST_F(EqHandlerTest, ConvergenceScaleIsOneForTheSpecialCoefficients)
{
    Specify(kEqMethodLS, "Y C X1");
    EqHandler driver(equation.get(), 0, 0, 0, 0, nullptr);
    driver.regressionCoefCount = 2;
    driver.reportedCoefCount = 4;
    EXPECT_EQ(driver.ConvergenceScale(10.0, 30.0, 2), 1.0);
    EXPECT_EQ(driver.ConvergenceScale(10.0, 30.0, 3), 1.0);
    EXPECT_EQ(driver.ConvergenceScale(10.0, 30.0, 1), 20.0);
    EXPECT_EQ(driver.ConvergenceScale(0.1, 0.2, 4), 0.5);
}

TEST_F(EqHandlerTest, CurrentEstimationSampleFollowsTheDriver)
{
    Specify(kEqMethodLS, "Y C X1");
    equation->sampleText = "3 18";
    {
        EqHandler driver(equation.get(), 0, 0, 0, 0, nullptr);
        EXPECT_STREQ(EqHandler::CurrentEstimationSample().optr(), "3 18");
    }
    EXPECT_STREQ(EqHandler::CurrentEstimationSample().optr(), "");
}

TEST_F(EqHandlerTest, ListAndFormulaSpecificationsEstimateTheSameRegression)
{
    const char* specs[] = {"Y C X1 X2", "y c x1 x2", "Y = C(1) + C(2)*X1 + C(3)*X2"};
    for (const char* spec : specs) {
        SCOPED_TRACE(spec);
        Specify(kEqMethodLS, spec);
        for (int i = 0; i < 3; ++i)
            SetCoefficient(i, 0.0);
        ASSERT_EQ(equation->Estimate(Resid(), 1, 0, nullptr), 0) << Error();
        EXPECT_EQ(equation->IsEstimated(), 1);
        EqEstimates* estimates = equation->Estimates();
        ASSERT_NE(estimates, nullptr);
        ASSERT_GE(estimates->RowCount(), 3);
        ASSERT_NE(estimates->covariance, nullptr);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(estimates->Coefficient(i), kReferenceCoef[i], kFitTolerance * std::fabs(kReferenceCoef[i]));
            EXPECT_NEAR(Coefficient(i), kReferenceCoef[i], kFitTolerance * std::fabs(kReferenceCoef[i]));
            const double se = std::sqrt(*estimates->covariance->PackedElement(i, i));
            EXPECT_NEAR(se, kReferenceStdErr[i], 1e-9 * kReferenceStdErr[i]);
        }
        EXPECT_EQ(equation->version, kEquationVersion);
    }
}

TEST_F(EqHandlerTest, FormulaWithAnExpressionOnTheLeftFitsAsItsList)
{
    const char* specs[] = {"LOG(Y) C X1 X2", "LOG(Y) = C(1) + C(2)*X1 + C(3)*X2", "D(Y) = C(1)*X1 + C(2)"};
    std::vector<std::vector<double>> fits;
    for (const char* spec : specs) {
        SCOPED_TRACE(spec);
        Specify(kEqMethodLS, spec);
        ASSERT_EQ(equation->Estimate(Resid(), 1, 0, nullptr), 0) << Error();
        ASSERT_NE(equation->dependentName, nullptr);
        fits.push_back({Coefficient(0), Coefficient(1), Coefficient(2)});
    }
    EXPECT_STREQ(equation->dependentName->optr(), "D(Y)");
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(fits[1][static_cast<size_t>(i)], fits[0][static_cast<size_t>(i)], 1e-12) << i;
    // D(Y) of the fixture's data: 2 dX1 - 0.5 dX2 + noise, dX1 = 1.
    const double* x1 = Find("X1")->Data();
    EXPECT_EQ(x1[1] - x1[0], 1.0);
}

TEST_F(EqHandlerTest, RestoreRequestPutsTheCoefficientCellsBack)
{
    Specify(kEqMethodLS, "Y C X1 X2");
    for (int i = 0; i < 3; ++i)
        SetCoefficient(i, 7.0 + i);
    // Not made the default: the driver restores the cells when it goes,
    // while the estimates keep the fit.
    ASSERT_EQ(equation->Estimate(Resid(), 0, 0, nullptr), 0) << Error();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Coefficient(i), 7.0 + i);
    ASSERT_NE(equation->Estimates(), nullptr);
    EXPECT_NEAR(equation->Estimates()->Coefficient(1), kReferenceCoef[1], kFitTolerance * kReferenceCoef[1]);
}

TEST_F(EqHandlerTest, UnknownMethodFailsAfterTheSampleWasPrepared)
{
    Specify(kEqMethodLS, "Y C X1 X2");
    equation->method = 7;
    equation->baseMethod = 7;
    // Data preparation has no weight rule for the code, so the sample
    // count is given by hand.
    EqHandler driver(equation.get(), 0, 1, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    driver.obsCount = kObs;
    EXPECT_EQ(driver.Estimate(Resid()), 1);
    EXPECT_EQ(ErrorCode(), 461);
    // The estimates were replaced before the switch refused the method.
    EXPECT_NE(equation->Estimates(), nullptr);
    EXPECT_EQ(equation->IsEstimated(), 0);
}

TEST_F(EqHandlerTest, FewerObservationsThanCoefficientsIsAnError)
{
    Specify(kEqMethodLS, "Y C X1 X2");
    equation->sampleText = "1 2";
    EXPECT_EQ(equation->Estimate(Resid(), 1, 0, nullptr), 1);
    EXPECT_EQ(ErrorCode(), 29) << Error();
    EXPECT_EQ(equation->IsEstimated(), 0);
}

TEST_F(EqHandlerTest, WeightedEstimationNotesTheWeightSeriesAndType)
{
    Specify(kEqMethodLS, "Y C X1 X2", {"W=X1"});
    ASSERT_EQ(equation->Estimate(Resid(), 1, 0, nullptr), 0) << Error();
    EqEstimates* estimates = equation->Estimates();
    ASSERT_NE(estimates, nullptr);
    ASSERT_GE(estimates->NoteCount(), EqEstimates::kFirstFreeNote + 2);
    EXPECT_STREQ(estimates->Note(EqEstimates::kFirstFreeNote).optr(), "Weighting series: X1");
    EXPECT_STREQ(estimates->Note(EqEstimates::kFirstFreeNote + 1).optr(),
                 "Weight type: Inverse std. dev. (Korvan default scaling)");
}

TEST_F(EqHandlerTest, UnweightedEstimationHasNoWeightNotes)
{
    Specify(kEqMethodLS, "Y C X1 X2");
    ASSERT_EQ(equation->Estimate(Resid(), 1, 0, nullptr), 0) << Error();
    EqEstimates* estimates = equation->Estimates();
    ASSERT_NE(estimates, nullptr);
    for (int i = EqEstimates::kFirstFreeNote; i < estimates->NoteCount(); ++i)
        EXPECT_EQ(std::string(estimates->Note(i).optr()).find("Weight"), std::string::npos);
}

TEST_F(EqHandlerTest, LegacyLabelsRenameTheRegressorsInTurn)
{
    Specify(kEqMethodLegacyLS42, "Y C X1 X2", {"VLABELS=CONST SLOPE"});
    EqHandler driver(equation.get(), 1, 1, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    driver.Estimate(Resid());
    ASSERT_EQ(ErrorCode(), 0) << Error();
    EXPECT_STREQ(driver.dataList->GetMemberText(1).optr(), "CONST");
    EXPECT_STREQ(driver.dataList->GetMemberText(2).optr(), "SLOPE");
    EXPECT_STREQ(driver.dataList->GetMemberText(3).optr(), "X2");
    ASSERT_NE(equation->Estimates(), nullptr);
    EXPECT_NEAR(equation->Estimates()->Coefficient(2), kReferenceCoef[2], kFitTolerance * -kReferenceCoef[2]);
}

TEST_F(EqHandlerTest, ClusterSeriesAreReadFromTheCovarianceOptions)
{
    struct Case {
        const char* names;
        int code;
        int members;
    };
    const Case cases[] = {
        {"X1", 0, 1},
        {"\"X1 X2\"", 0, 2},
        {"\"X1 X2 X\"", 1912, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        ClearError();
        Specify(kEqMethodLS, "Y C X1", {"COV=CR", std::string("CRNAME=") + c.names});
        auto driver = Build();
        EXPECT_EQ(ErrorCode(), c.code) << Error();
        if (c.code) {
            EXPECT_STREQ(CurrentError().suffix.optr(), "for cluster identifier series");
            continue;
        }
        ASSERT_NE(driver->clusterList, nullptr);
        EXPECT_EQ(driver->clusterList->Count(), c.members);
        EXPECT_EQ(driver->robustWeightList, nullptr);
        equation->ClearRepresentations();
    }
    ClearError();
}

TEST_F(EqHandlerTest, ArmaTermsAndNonlinearFormulasNeedTheirEstimators)
{
    const char* specs[] = {"Y C X1 AR(1)", "Y = C(1)*EXP(C(2)*X1)"};
    for (const char* spec : specs) {
        SCOPED_TRACE(spec);
        ClearError();
        Specify(kEqMethodLS, spec);
        EXPECT_EQ(equation->Estimate(Resid(), 1, 0, nullptr), 1);
        EXPECT_EQ(ErrorCode(), 461) << Error();
        EXPECT_EQ(equation->IsEstimated(), 0);
    }
}

TEST_F(EqHandlerTest, DerivativeOptionIsDroppedWhereNoDerivativesAreUsed)
{
    Specify(kEqMethodLS, "Y C X1", {"DERIV=AA", "COEF=C"});
    auto driver = Build();
    ASSERT_EQ(ErrorCode(), 0) << Error();
    for (const vstring& option : equation->options)
        EXPECT_EQ(std::string(option.optr()).find("DERIV"), std::string::npos) << option.optr();
}

TEST_F(EqHandlerTest, PdlEstimationRecoversLagWeightsAndTheirStandardErrors)
{
    // R: the lag weights of lags 0..4, their standard errors, the sum of
    // the weights and its standard error.
    const double weights[] = {0.38114829461074939, -0.14938218437744052, -0.32560303956391279,
                              -0.14751427094866740, 0.38488412146829565};
    const double errors[] = {0.93809457752612346, 0.65285898090102856, 0.66185632672554251, 0.63169630674252153,
                             0.86390518379895076};
    const double sum = 0.14353292118902433;
    const double sumError = 3.06965017711813903;

    Specify(kEqMethodLS, "Y C PDL(X,4,2)");
    equation->sampleText = "5 20";
    ASSERT_EQ(equation->Estimate(Resid(), 1, 0, nullptr), 0) << Error();
    EXPECT_NEAR(Coefficient(0), 24.05255378595829895971, 1e-9);
    for (int lag = 0; lag < 5; ++lag)
        EXPECT_NEAR(Coefficient(4 + lag), weights[lag], 1e-9) << "lag " << lag;
    // The constructed regressors exist in the page.
    ASSERT_NE(Find("PDL01"), nullptr);
    ASSERT_NE(Find("PDL03"), nullptr);
    EXPECT_EQ(Find("PDL04"), nullptr);

    // The lag distribution through a driver of the estimated equation.
    auto driver = std::make_unique<EqHandler>(equation.get(), 1, 0, 0, 1, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    ASSERT_NE(driver->pdl, nullptr);
    driver->coefCovariance = equation->Estimates()->covariance;
    driver->pdl->LagDistribution(*driver);
    ASSERT_EQ(ErrorCode(), 0) << Error();
    const std::vector<double>& distribution = driver->pdl->lagDistribution;
    ASSERT_EQ(distribution.size(), 5u + 2u + 1u);
    for (int lag = 0; lag < 5; ++lag)
        EXPECT_NEAR(distribution[static_cast<size_t>(1 + lag)], errors[lag], 1e-8 * errors[lag]) << "lag " << lag;
    EXPECT_NEAR(distribution[6], sum, 1e-9);
    EXPECT_NEAR(distribution[7], sumError, 1e-8 * sumError);
}

} // namespace
