// The estimation driver proper: construction (options, specification,
// driver texts, data preparation), the estimation entry, the method switch,
// the sample check before estimation, and the release of the work data.
#include "EqHandler.h"

#include <algorithm>
#include <memory>

#include "ARMAstruct.h"
#include "CoefList.h"
#include "CommandOptions.h"
#include "CurrentWorkfile.h"
#include "DependencySpec.h"
#include "EqEstimates.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationOptionWords.h"
#include "LeastSquaresOptions.h"
#include "PDL_list.h"
#include "RPNequation.h"
#include "Sample.h"
#include "Series.h"
#include "SeriesList.h"
#include "StatisticalWeights.h"
#include "SummaryStat.h"
#include "SymMatrix.h"
#include "WeightSpec.h"
#include "Workfile.h"
#include "command.h"

namespace {

// "Regressors specified by list contains coefficients ..."
constexpr int kErrListHasCoefficients = 450;
// "is not a Genr or series expression function"
constexpr int kErrNotSeriesFunction = 452;
constexpr int kErrUndefined = 6;
constexpr int kErrSyntax = 14;
constexpr int kErrNoCoefficients = 24;
constexpr int kErrTooFewObservations = 29;
// "Procedure not supported for this estimation method"
constexpr int kErrUnsupportedMethod = 461;

// The methods whose list reading falls back to a formula reading.
bool RetriesAsFormula(unsigned method)
{
    switch (method) {
    case kEqMethodLS:
    case kEqMethodTSLS:
    case kEqMethodGMM:
    case kEqMethodQREG:
    case kEqMethodGLM:
    case kEqMethodLIML:
    case kEqMethodBREAKLS:
    case kEqMethodSWITCHREG:
    case kEqMethodTHRESHOLD:
        return true;
    default:
        return false;
    }
}

// Methods whose derivative choices come from the optimiser record of the
// LS options.
bool UsesOptimiserDerivatives(unsigned method)
{
    return method == kEqMethodLS || method == kEqMethodARCH ||
           (method >= kEqMethodCensored && method <= kEqMethodBinary) || method == kEqMethodSWITCHREG;
}

// A saved error: code and both texts.
struct SavedError {
    int code = 0;
    vstring prefix;
    vstring suffix;

    void Take()
    {
        ErrorState& record = CurrentError();
        code = record.code;
        prefix = record.prefix;
        suffix = record.suffix;
    }
    void Restore() const { SetErrorText(code, prefix, suffix); }
};

} // namespace

// A word of a list specification that opens an ARMA term or the
// fractional-integration term; the classification the LS options need
// before the specification is read.
SpecificationClass EqHandler::ClassifySpecification(const vstring& text)
{
    SpecificationClass spec;
    spec.listForm = text.instrAssign() == 0 ? 1 : 0;
    command reader(text);
    reader.uprnq();
    for (;;) {
        vstring word(reader.word(0));
        if (word.IsEmpty())
            break;
        vstring head(word);
        head.strip_options();
        if (head == "AR" || head == "SAR")
            spec.terms |= SpecificationClass::kAr;
        else if (head == "MA" || head == "SMA")
            spec.terms |= SpecificationClass::kMa;
        else if (spec.listForm && head == "D")
            spec.terms |= SpecificationClass::kFracDiff;
    }
    return spec;
}

vstring& EqHandler::CurrentEstimationSample()
{
    static vstring text;
    return text;
}

EqHandler::EqHandler(Equation* eq, int prepareData, int rebuildSpecification, int restoreRequest, int analyse,
                     sample* given)
    : equation(eq), givenSample(given)
{
    if (!equation)
        return;
    methodCode = static_cast<unsigned>(equation->baseMethod);
    refinedMethod = static_cast<unsigned>(equation->method);
    if (workfile* page = CurrentPage())
        residualTarget = page->ResidSeries();
    CurrentEstimationSample() = equation->sampleText;
    if (EqEstimates* estimates = equation->Estimates())
        coefCovariance = estimates->covariance;
    if (ErrorCode())
        return;

    // The LS options are read and validated for every method: their
    // optimiser record decides the derivatives of several estimators.
    const SpecificationClass spec = ClassifySpecification(equation->specification);
    LsOptEstTransfer lsOptions(spec, equation->Options(), equation->version);
    if (!lsOptions.Validate(true))
        return;

    if (UsesOptimiserDerivatives(methodCode)) {
        const OptiTransfer& opt = lsOptions.opt;
        const bool legacy = opt.method == OptiTransfer::kLegacyMethod;
        const int offered = legacy ? OptiTransfer::kLegacyDerivOffered : OptiTransfer::kNumericDerivOffered;
        const bool numeric = opt.numericOnly && (opt.recordFlags & offered) != 0;
        analyticDerivatives = numeric ? 0 : 1;
        fastNumericDerivatives = legacy && opt.favourSpeed ? 1 : 0;
    } else {
        const EstimationDefaults defaults = EstimationDefaults::FromSettings();
        analyticDerivatives = defaults.NumericOnly() ? 0 : 1;
        fastNumericDerivatives = defaults.FavourSpeed() ? 1 : 0;
    }
    switch (methodCode) {
    case kEqMethodQREG:
    case kEqMethodSTEPLS:
    case kEqMethodGLM:
    case kEqMethodCOINTREG:
    case kEqMethodBREAKLS:
    case kEqMethodTHRESHOLD:
        analyticDerivatives = 1;
        fastNumericDerivatives = 0;
        break;
    case kEqMethodSWITCHREG:
        analyticDerivatives = 0;
        break;
    default:
        break;
    }

    // ARCH keeps the unconditional variance of its last estimates for the
    // variance backcast of the next.
    if (methodCode == kEqMethodARCH && equation->IsEstimated()) {
        if (EqEstimates* estimates = equation->Estimates(); estimates && estimates->statistics)
            carriedUnconditionalVar = estimates->Stats().Get(kStatUnconditionalVar);
    }

    if (!analyse)
        return;
    const bool complete = equation->HasRepresentations() != 0;
    if (rebuildSpecification || !complete || prepareData) {
        if (methodCode == kEqMethodLS && lsOptions.HasArmaTerms() &&
            (lsOptions.armaMethod == LsOptEstTransfer::kArmaMl || lsOptions.armaMethod == LsOptEstTransfer::kArmaGls))
            maInitialisation = -1;
        else
            maInitialisation = lsOptions.backcast ? 1 : 0;

        if (equation->specification.instrAssign() > 0) {
            SetupFormulaSpecification();
        } else {
            SetupListSpecification();
            const bool hasSpecialTerms = arma != nullptr || pdl != nullptr;
            if (!ErrorCode() && dataList && dataList->Count() == 1 && !hasSpecialTerms &&
                methodCode != kEqMethodARCH && methodCode != kEqMethodOrdered && methodCode != kEqMethodCOINTREG &&
                methodCode != kEqMethodSWITCHREG) {
                // The message ends "correct error in ": the specification
                // completes it.
                vstring text(equation->specification);
                text.itrim();
                SetErrorText(kErrListHasCoefficients, "", text);
            }
            const int code = ErrorCode();
            const bool retry = code == kErrListHasCoefficients ||
                               ((code == kErrUndefined || code == kErrSyntax) && dataList && dataList->Count() <= 1);
            if (retry && RetriesAsFormula(methodCode)) {
                SavedError saved;
                saved.Take();
                ClearError();
                SetupFormulaSpecification();
                const ErrorState& after = CurrentError();
                if (after.code == kErrSyntax || after.code == kErrNotSeriesFunction ||
                    (after.code == kErrUndefined && (after.prefix == "MA" || after.prefix == "AR"))) {
                    ClearError();
                    saved.Restore();
                }
            } else if (code == kErrListHasCoefficients && methodCode == kEqMethodHECKIT) {
                ClearError();
                SetErrorText(kErrNoCoefficients, "", "in response equation");
            }
        }
        if (!ErrorCode())
            ReadClusterAndRobustWeightSeries();
        if (ErrorCode())
            return;
        if (arma)
            presampleCount = arma->MaBackcastLength() >= 0 ? static_cast<unsigned>(arma->MaBackcastLength()) : 0;
    }

    if (restoreRequest && coefList) {
        // The coefficient cells are put back when the driver goes, so
        // that an estimation that is not to be kept leaves them as found.
        savedCoefList = new coef_list(std::max(coefList->Count(), 1));
        savedCoefList->CopyFrom(*coefList);
        savedCoefValues.resize(static_cast<size_t>(coefList->Count()));
        for (int i = 0; i < coefList->Count(); ++i) {
            const double* cell = coefList->ElementAddress(i, 0);
            savedCoefValues[static_cast<size_t>(i)] = cell ? *cell : kNaValue;
        }
    }

    if (ErrorCode())
        return;
    if (rebuildSpecification || !complete)
        FinishSpecification();
    if (prepareData && !ErrorCode())
        PrepareData();
}

EqHandler::~EqHandler()
{
    // The clean-up runs whatever error is pending and leaves it in place.
    ErrorGuard keep;
    ReleaseWorkData();
    CurrentEstimationSample().clear();
    if (savedCoefList) {
        const int n = std::min(savedCoefList->Count(), static_cast<int>(savedCoefValues.size()));
        for (int i = 0; i < n; ++i) {
            if (double* cell = savedCoefList->ElementAddress(i, 0))
                *cell = savedCoefValues[static_cast<size_t>(i)];
        }
        delete savedCoefList;
        savedCoefList = nullptr;
    }
    delete coefList;
    coefList = nullptr;
    delete dataList;
    dataList = nullptr;
}

void EqHandler::AddNote(const vstring& text)
{
    if (equation && equation->Estimates())
        equation->Estimates()->AddNote(text);
}

double EqHandler::ConvergenceScale(double a, double b, int index) const
{
    if (index >= regressionCoefCount && index < reportedCoefCount)
        return 1.0;
    return BaseHandler::ConvergenceScale(a, b, index);
}

void EqHandler::ReleaseWorkData()
{
    delete estSample;
    estSample = nullptr;
    delete presample;
    presample = nullptr;
    delete instrumentList;
    instrumentList = nullptr;
    // The weight lists belong to the weight specification.
    delete weightSpec;
    weightSpec = nullptr;
    weightsList = nullptr;
    freqWeightList = nullptr;
    delete pdl;
    pdl = nullptr;
    delete clusterList;
    clusterList = nullptr;
    delete robustWeightList;
    robustWeightList = nullptr;
    delete arma;
    arma = nullptr;
    delete leftLimit;
    leftLimit = nullptr;
    delete rightLimit;
    rightLimit = nullptr;
    delete compiled;
    compiled = nullptr;
    compiledSpec = 0;
    workfile* page = CurrentPage();
    residualTarget = page ? page->ResidSeries() : nullptr;
}

int EqHandler::Estimate(nobject* target)
{
    if (ErrorCode())
        return 1;
    residualTarget = target;
    PrepareSample();
    if (ErrorCode())
        return 1;
    const int result = EstimateByMethod();
    if (ErrorCode())
        return 1;
    RecordArmaArchNotes();
    if (coefList && !ErrorCode()) {
        for (int i = 0; i < coefList->Count(); ++i)
            coefList->MarkMemberChanged(i, 1);
        if (residualTarget)
            PropagateChange(*residualTarget, true, true);
    }
    if (EqEstimates* estimates = equation->Estimates())
        estimates->estimationTime = EstimationClockNow();
    if (!ErrorCode())
        equation->CleanOptions();
    return ErrorCode() ? 1 : result;
}

void EqHandler::PrepareSample()
{
    if (ErrorCode() || !equation)
        return;
    if (methodCode != kEqMethodENET && obsCount < coefCount) {
        SetError(kErrTooFewObservations);
        if (methodCode == kEqMethodHECKIT)
            AppendErrorContextText("after excluding missing and non-(0-1) observations");
        return;
    }
    if (coefCount == 0) {
        SetError(kErrNoCoefficients);
        return;
    }
    const int listSize = coefList ? coefList->Count() : 0;
    // The estimates hold the coefficients and, after them, the lag weights
    // of PDL terms.
    auto* estimates = new EqEstimates(equation, coefCount, std::max(coefCount + pdlLagCount, listSize));
    if (ErrorCode()) {
        delete estimates;
        return;
    }
    equation->SetEstimates(estimates);
    coefCovariance = estimates->covariance;
    if (reestimating)
        return;

    if (methodCode == kEqMethodLS || methodCode == kEqMethodLegacyLS) {
        const SpecificationClass spec = ClassifySpecification(equation->specification);
        LsOptEstTransfer lsOptions(spec, equation->Options(), equation->version);
        if (!lsOptions.Validate(true))
            return;
    }

    if (methodCode != kEqMethodGLM) {
        if (freqWeightList && freqWeightList->Count() > 0)
            AddNote(vstring("Frequency weight series: ") + freqWeightList->GetMemberText(0));
        if (weightsList && weightsList->Count() > 0 && weightSpec &&
            (weightSpec->flags & WeightSpec::kVarianceWeights) != 0 &&
            (weightSpec->flags & WeightSpec::kSecondSeries) == 0) {
            StatWeightTransfer weights;
            weights.Reset();
            weights.ReadOptions(equation->Options());
            AddNote(vstring("Weighting series: ") + weightsList->GetMemberText(weightsList->Count() - 1));
            vstring type("Weight type: ");
            type += StatWeightTransfer::TypeName(weights.weightType, false);
            type += weights.DescribeScaling();
            AddNote(type);
        }
    }
    equation->version = kEquationVersion;
    equation->SetEstimated(0);
}

int EqHandler::EstimateByMethod()
{
    if (ErrorCode())
        return 1;
    switch (methodCode) {
    case kEqMethodLS:
        if (arma && arma->HasTerms()) {
            // Maximum likelihood, GLS and conditional least squares of
            // ARMA errors are estimators this program does not have yet.
            SetErrorText(kErrUnsupportedMethod, "ARMA terms:", "");
        } else if (linear) {
            EstimateLinearLS();
        } else {
            SetErrorText(kErrUnsupportedMethod, "Nonlinear least squares:", "");
        }
        break;
    case kEqMethodLegacyLS:
        if (refinedMethod == kEqMethodLegacyLS42 && dataList) {
            command labels(OptionValue("VLABELS", equation->Options()));
            for (int i = 1; i < dataList->Count(); ++i) {
                vstring word(labels.word(0));
                if (word.IsEmpty())
                    break;
                dataList->SetMemberText(i, word);
            }
        }
        EstimateLegacyLS();
        break;
    default:
        SetErrorText(kErrUnsupportedMethod, "", "");
        break;
    }
    if (pdl && !ErrorCode())
        pdl->LagDistribution(*this);
    if (ErrorCode())
        return 1;
    equation->SetEstimated(1);
    if (EqEstimates* estimates = equation->Estimates(); estimates && coefList) {
        const int n = std::min(coefList->Count(), estimates->RowCount());
        double* values = estimates->Values();
        for (int i = 0; i < n; ++i) {
            const double* cell = coefList->ElementAddress(i, 0);
            values[i] = cell ? *cell : kNaValue;
        }
        if (pdl) {
            const int weights = static_cast<int>(pdl->lagWeights.size());
            for (int j = 0; j < weights && coefCount + j < estimates->RowCount(); ++j)
                values[coefCount + j] = pdl->lagWeights[static_cast<size_t>(j)];
            // The standard errors and sums outlive the PDL list, which goes
            // with the driver's work data.
            estimates->SetLagDistribution(pdl->lagDistribution);
        }
    }
    equation->version = kEquationVersion;
    return resultCode;
}

void EqHandler::FinishSpecification()
{
    if (ErrorCode() || !equation)
        return;
    equation->ClearRepresentations();
    if (listForm)
        BuildListSpecification();
    else
        NameFormulaCoefficients();
    if (ErrorCode())
        return;
    if (dataList && dataList->Count() > 0) {
        delete equation->dependentName;
        equation->dependentName = new vstring(dataList->GetMemberText(0));
    }
    equation->listFormCache = listForm;

    // Derivatives are used for nonlinear formulas, MA terms, ARCH and
    // HECKIT (and GMM by continuously updated weights); otherwise a DERIV=
    // option has nothing to act on.
    bool derivatives = (!listForm && !linear) || (arma && (arma->MaCount() + arma->SmaCount()) > 0) ||
                       methodCode == kEqMethodARCH || methodCode == kEqMethodHECKIT;
    if (methodCode == kEqMethodGMM && OptionValue("method", equation->Options()).caselessEqual("cue"))
        derivatives = true;
    if (!derivatives)
        RemoveOption("DERIV=", equation->Options(), kEquationOptionCount);
}

var_list* EqHandler::GetRegressorList(int /*plain*/)
{
    // Formula specifications are estimated by least squares only when
    // linear, where the regressors are the data of the compiled formula;
    // first-stage projections belong to the instrumental estimators.
    return dataList;
}

double EqHandler::GetStartOption() const
{
    if (!equation)
        return 1.0;
    const vstring* options = equation->Options();
    vstring value(GetOptionValue("S", options, kEquationOptionCount, true));
    if (!value.IsEmpty()) {
        const double x = value.number();
        if (ISNA(x) || x < 0.0 || x > 1.0)
            return 1.0;
        return x;
    }
    if (HasOption("S", options, kEquationOptionCount))
        return -1.0;
    return methodCode == kEqMethodQREG ? 0.0 : 1.0;
}

void EqHandler::ReadClusterAndRobustWeightSeries()
{
    if (ErrorCode() || !equation)
        return;
    if (methodCode != kEqMethodLS && methodCode != kEqMethodLegacyLS)
        return;
    const SpecificationClass spec = ClassifySpecification(equation->specification);
    LsOptEstTransfer lsOptions(spec, equation->Options(), equation->version);
    if (!lsOptions.Validate(true))
        return;
    const vstring clusterText(lsOptions.cov.ClusterSeriesName());
    const vstring weightText(lsOptions.cov.UserWeightSeriesName());
    auto readList = [](const vstring& text, int most, const char* what) -> series_list* {
        auto list = std::make_unique<series_list>(30);
        list->AddMembersFromText(text, false, true, 1, false, false);
        if (ErrorCode())
            return nullptr;
        if (list->Count() < 1 || list->Count() > most) {
            SetErrorText(1912, "", what);
            return nullptr;
        }
        return list.release();
    };
    if (!clusterText.IsEmpty())
        clusterList = readList(clusterText, 2, "for cluster identifier series");
    if (!ErrorCode() && !weightText.IsEmpty())
        robustWeightList = readList(weightText, 1, "for robust variance weighting series");
}
