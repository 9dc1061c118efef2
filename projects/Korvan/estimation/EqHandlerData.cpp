// The data preparation of the estimation driver: the estimation sample,
// the PDL regressors, the NA exclusion of every series the estimation
// reads, the observation counts, the iteration options, the weights by
// method and the ARMA pre-sample.

#include "ARMAstruct.h"
#include "ConditionEvaluator.h"
#include "CurrentWorkfile.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "ObjectTypes.h"
#include "PDL_list.h"
#include "Sample.h"
#include "SeriesList.h"
#include "StatisticalWeights.h"
#include "WeightSpec.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kErrNotAllowed = 706;

// The numeric members of a list as NA-test columns, each at its lag.
// Members that hold no column of values, and the page's constant series
// (1 at every observation), are passed over.
ColumnList ColumnsOf(const var_list& list)
{
    workfile* page = CurrentPage();
    const nobject* constant = page ? page->ConstSeries() : nullptr;
    ColumnList columns;
    for (int i = 0; i < list.Count(); ++i) {
        const nobject* member = list.GetMember(i);
        if (member && member == constant)
            continue;
        if (const auto* column = dynamic_cast<const ValueColumn*>(member))
            columns.push_back(ColumnAtLag{column, list.MemberElementIndex(i)});
    }
    return columns;
}

// The AR lags that widen the exclusion: an AR(p) term reads the residual p
// observations back, so those observations must hold data too.
ArmaTerms ExclusionTerms(const ARMAstruct& arma)
{
    ArmaTerms terms;
    terms.arLags = arma.ArLags();
    terms.maxArLag = arma.ArOrder();
    terms.arCount = arma.ArCount() + arma.SarCount();
    terms.maCount = arma.MaCount() + arma.SmaCount();
    terms.maInitMode = arma.Mode();
    return terms;
}

void ExcludeListNA(sample& range, const var_list* list, const ARMAstruct* arma)
{
    if (!list || list->Count() == 0 || ErrorCode() != 0)
        return;
    if (arma && arma->HasTerms()) {
        const ArmaTerms terms = ExclusionTerms(*arma);
        range.ExcludeNA(ColumnsOf(*list), &terms, terms.maxArLag);
    } else {
        range.ExcludeNA(ColumnsOf(*list), nullptr, 0);
    }
}

bool IsMethod(unsigned code, std::initializer_list<int> codes)
{
    for (int c : codes)
        if (static_cast<int>(code) == c)
            return true;
    return false;
}

} // namespace

void EqHandler::PrepareData()
{
    if (ErrorCode() != 0 || !equation)
        return;
    SetSample(equation->sampleText.optr());
    if (pdl && dataList && ErrorCode() == 0)
        pdl->MakeRegressors(*dataList, 0);
    if (ErrorCode() != 0)
        return;

    // The page's RESID is overwritten by the estimation itself.
    if ((dataList && dataList->ContainsResid(true)) || (instrumentList && instrumentList->ContainsResid(true)))
        return;

    ExcludeMissing();
    if (ErrorCode() != 0 || !estSample)
        return;
    obsCount = estSample->included;
    effectiveObsCount = estSample->included;

    ReadIterationOptions(equation->Options());
    if (ErrorCode() != 0)
        return;

    StatWeightTransfer weights;
    weights.ReadOptions(equation->Options());
    if (ErrorCode() != 0)
        return;
    const char* weightText = weights.weightSeries.optr();
    const char* frequencyText = weights.freqWeightSeries.optr();
    const char* scaleText = weights.scaleText.optr();
    if (IsMethod(methodCode, {kEqMethodLS, kEqMethodTSLS, kEqMethodGMM, kEqMethodLegacyLS, kEqMethodSTEPLS,
                              kEqMethodLIML})) {
        SetWeights(weightText, frequencyText, scaleText, weights.WeightCode(), WeightSpec::kFrequencyCombined,
                   nullptr, 0);
    } else if (methodCode == kEqMethodQREG) {
        SetWeights(nullptr, frequencyText, scaleText, 0, 0, nullptr, 0);
    } else if (IsMethod(methodCode, {kEqMethodBREAKLS, kEqMethodTHRESHOLD})) {
        SetWeights(weightText, frequencyText, scaleText, weights.WeightCode(), 0, nullptr, 0);
    } else if (IsMethod(methodCode, {kEqMethodARCH, kEqMethodROBUSTLS, kEqMethodHECKIT, kEqMethodARDL,
                                     kEqMethodMIDAS, kEqMethodENET, kEqMethodFUNCOEF, kEqMethodCensored,
                                     kEqMethodOrdered, kEqMethodCount, kEqMethodBinary, kEqMethodGLM,
                                     kEqMethodCOINTREG, kEqMethodSWITCHREG})) {
        // These estimators read their weights (if any) in their own set-up.
    } else {
        SetError(kErrInternal);
        return;
    }
    if (ErrorCode() != 0)
        return;

    const bool armaTerms = arma && arma->HasTerms();
    if (freqWeightList && armaTerms) {
        SetErrorText(kErrNotAllowed, vstring("Frequency weights are"), vstring("in ARMA specifications"));
        return;
    }
    if ((presampleCount > 0 || armaTerms) && ErrorCode() == 0) {
        if (!presample)
            presample = new sample(*estSample);
        else
            presample->Assign(*estSample);
        if (presampleCount > 0 && dataList) {
            const ColumnList columns = ColumnsOf(*dataList);
            presample->AddPresample(static_cast<int>(presampleCount), &columns, nullptr);
        }
    }
}

void EqHandler::ExcludeMissing()
{
    if (!estSample || ErrorCode() != 0)
        return;
    ExcludeListNA(*estSample, dataList, arma);
    ExcludeListNA(*estSample, weightsList, nullptr);
    ExcludeListNA(*estSample, instrumentList, nullptr);
    if (methodCode == kEqMethodBinary && dataList && dataList->Count() > 0 && ErrorCode() == 0)
        if (const auto* dependent = dynamic_cast<const ValueColumn*>(dataList->GetMember(0)))
            estSample->ExcludeNonBinary(*dependent);
    if (methodCode == kEqMethodARCH && equation && equation->varianceSpec && ErrorCode() == 0) {
        // The variance regressors: "@ " opens the variance part of the
        // text; the regressors that follow must hold data too.
        vstring text(equation->varianceSpec->optr());
        const int at = text.instr("@ ");
        if (at > 0)
            text[at - 1] = ' ';
        series_list variance(30);
        variance.AddMembersFromText(text, false, true, 1, false, false);
        ExcludeListNA(*estSample, &variance, nullptr);
    }
    ExcludeListNA(*estSample, clusterList, nullptr);
    ExcludeListNA(*estSample, robustWeightList, nullptr);
}

void EqHandler::CountEffectiveObservations(var_list* list, const ArmaTerms* armaTerms)
{
    if (!estSample || ErrorCode() != 0)
        return;
    if (list && list->Count() > 0)
        estSample->ExcludeNA(ColumnsOf(*list), armaTerms, armaTerms ? armaTerms->maxArLag : 0);
    if (ErrorCode() != 0)
        return;
    if (!freqWeightList || freqWeightList->Count() == 0) {
        effectiveObsCount = estSample->included;
        return;
    }
    const auto* frequency = dynamic_cast<const ValueColumn*>(freqWeightList->GetMember(0));
    const int lag = freqWeightList->MemberElementIndex(0);
    double sum = 0;
    for (int t = estSample->first; t <= estSample->last && frequency; ++t) {
        if (!estSample->IsIncluded(t))
            continue;
        const double f = frequency->ValueAt(t + lag);
        if (!ISNA(f))
            sum += f;
    }
    effectiveObsCount = sum;
}
