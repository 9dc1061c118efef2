// Least squares that is linear in the coefficients: the fit from the
// extended-precision moments of the data list over the estimation sample
// (ExtendedNormalEquations), the coefficients into their cells, the notes
// and statistics, and the covariance hand-over.

#include <memory>
#include <vector>

#include "CoefList.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationColumns.h"
#include "ExtendedNormalEquations.h"
#include "IntVector.h"
#include "Sample.h"
#include "SeriesList.h"
#include "SymMatrix.h"
#include "SymMatrixSolves.h"
#include "ThreadedTaskOmp.h"
#include "krvcommon.h"

namespace {

constexpr int kErrNearSingular = 15;

void ReportCollinear()
{
    SetErrorText(kErrNearSingular, vstring(), vstring("error. Regressors may be perfectly collinear."));
}

// The cross-product weight: the first member of the weights list.
const double* CrossProductWeights(const series_list* weights)
{
    if (!weights || weights->Count() == 0)
        return nullptr;
    const auto* member = dynamic_cast<const BaseMatrix*>(weights->GetMember(0));
    return member && member->Values() ? member->Values() + weights->MemberElementIndex(0) : nullptr;
}

// The fit over the sample; false with the error record set (15 when a
// regressor's pivot fails, unless dropping is asked: then failedColumn
// tells the regressor).
bool FitOverSample(var_list& data, sample& range, const series_list* weights, double tolerance,
                   NormalEquationsFit& fit, bool reportFailure)
{
    const EstimationColumns columns(data, range.obsCount);
    if (ErrorCode() != 0)
        return false;
    const std::shared_ptr<IntVector> rows = range.ObsIndex();
    SampleSpan span;
    span.first = range.first;
    span.last = range.last;
    span.listed = true;
    span.list = rows ? rows->Data() : nullptr;
    span.count = rows ? rows->Length() : 0;
    const int constant = columns.ConstantMember(span.list, span.count);
    if (FitNormalEquations(columns.Columns(), span, CrossProductWeights(weights), constant, tolerance, fit))
        return true;
    if (ErrorCode() == 0 && reportFailure)
        ReportCollinear();
    return false;
}

} // namespace

void EqHandler::EstimateLinearLS()
{
    if (ErrorCode() != 0)
        return;
    // A formula specification (the driver reads a linear one as the columns
    // of its coefficients) reports its settings; its start values play no
    // part in a linear fit.
    if (compiledSpec || !listForm) {
        AddSettingsLine(1, 1);
        ZeroCoefficients(nullptr);
    }
    var_list* data = GetRegressorList(0);
    if (ErrorCode() != 0 || !data || !estSample || !coefList)
        return;
    NormalEquationsFit fit;
    if (!FitOverSample(*data, *estSample, weightsList, kCholeskyTolerance, fit, true))
        return;
    const int k = fit.coefficients.Length();
    for (int j = 0; j < k && j < coefList->Count(); ++j)
        if (double* cell = coefList->ElementAddress(j, 0))
            *cell = fit.coefficients[j];
    RecordSampleInfo();
    if (ErrorCode() != 0)
        return;
    if (methodCode == kEqMethodBREAKLS || methodCode == kEqMethodTHRESHOLD)
        return;

    // The unscaled inverse cross products become the covariance that
    // ComputeCoefficientCovariance scales.
    if (auto* covariance = dynamic_cast<TriangularMatrix*>(coefCovariance)) {
        if (covariance->Order() != k)
            covariance->PackedResize(k, 0.0, false);
        for (int j = 0; j < k && ErrorCode() == 0; ++j)
            for (int i = j; i < k; ++i)
                if (double* cell = covariance->PackedElement(i, j))
                    *cell = fit.inverse(i, j);
    }
    if (ErrorCode() != 0)
        return;
    ComputeCoefficientCovariance(1);
    if (ErrorCode() != 0)
        return;
    const int c = ConstantCoefficientIndex();
    IntVector excluded(c >= 0 ? 1 : 0);
    if (c >= 0)
        excluded[0] = c;
    EqEstimates* estimates = equation ? equation->Estimates() : nullptr;
    if (estimates)
        RobustWaldTest(&estimates->Stats(), excluded);
}

void EqHandler::EstimateLegacyLS()
{
    if (ErrorCode() != 0 || !equation)
        return;
    methodCode = kEqMethodLS;
    refinedMethod = kEqMethodLS;
    equation->baseMethod = kEqMethodLS;
    equation->method = kEqMethodLS;
    if (compiledSpec)
        ZeroCoefficients(nullptr);
    if (!dataList || !estSample || !coefList)
        return;

    // A regressor whose pivot fails leaves the list (with its coefficient)
    // and the fit starts again over the others: the outcome of a
    // factorisation that drops the column and goes on.
    NormalEquationsFit fit;
    while (!FitOverSample(*dataList, *estSample, weightsList, kCollinearTolerance, fit, false)) {
        if (ErrorCode() != 0)
            return;
        const int dropped = fit.failedColumn;
        if (dropped < 1 || dropped >= dataList->Count()) {
            ReportCollinear();
            return;
        }
        dataList->RemoveMember(dropped);
        if (dropped - 1 < coefList->Count())
            coefList->RemoveMember(dropped - 1);
    }
    const int k = fit.coefficients.Length();
    coefCount = k;
    regressionCoefCount = k;
    reportedCoefCount = k;
    vstring labels;
    for (int i = 1; i < dataList->Count(); ++i) {
        labels += dataList->GetMemberText(i);
        labels += " ";
    }
    if (equation->regressorLabels)
        *equation->regressorLabels = labels;
    else
        equation->regressorLabels = new command(labels);
    for (int j = 0; j < k && j < coefList->Count(); ++j)
        if (double* cell = coefList->ElementAddress(j, 0))
            *cell = fit.coefficients[j];
    RecordSampleInfo();
    if (ErrorCode() != 0)
        return;
    if (auto* covariance = dynamic_cast<TriangularMatrix*>(coefCovariance)) {
        covariance->PackedResize(k, 0.0, false);
        for (int j = 0; j < k && ErrorCode() == 0; ++j)
            for (int i = j; i < k; ++i)
                if (double* cell = covariance->PackedElement(i, j))
                    *cell = fit.inverse(i, j);
    }
    if (ErrorCode() == 0)
        ComputeCoefficientCovariance(1);
}
