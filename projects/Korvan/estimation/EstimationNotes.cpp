// The notes an estimation writes under the header of its output: the
// settings line with the tolerance and the kind of derivatives, the
// MA-derivative note, the initial values, and the sample lines; the sample
// lines also start the standard regression statistics.

#include "ARMAstruct.h"
#include "CoefList.h"
#include "DependencySpec.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "LeastSquaresOptions.h"
#include "Sample.h"
#include "SeriesList.h"
#include "TextFormatting.h"
#include "krvcommon.h"

namespace {

constexpr int kCasesCode = 124;
constexpr int kWeightScaleCode = 123;
constexpr int kAdjustedMarkCode = 18;
constexpr int kFirstSampleNote = 0;

// A number of the settings line: places code -8, leading blanks removed.
vstring SettingsNumber(double x)
{
    vstring text;
    text.format(x, -8.0f, 0u);
    return vstring(text.ltrim());
}

} // namespace

void EqHandler::AddSettingsLine(int withInitialValues, int withSettingsLine)
{
    if (ErrorCode() != 0 || !equation)
        return;
    SpecificationClass spec;
    spec.listForm = listForm;
    spec.linear = linear;
    if (arma && arma->HasTerms())
        spec.terms = (arma->ArCount() + arma->SarCount() > 0 ? SpecificationClass::kAr : 0) |
                     (arma->MaCount() + arma->SmaCount() > 0 ? SpecificationClass::kMa : 0) |
                     (arma->IsFractional() ? SpecificationClass::kFracDiff : 0);
    const LsOptEstTransfer options(spec, equation->Options(), equation->version);
    if (ErrorCode() != 0 || !options.opt.iteration.showSettings)
        return;

    vstring line("Estimation settings: tol=");
    line += SettingsNumber(options.opt.iteration.EvalDoubleText());
    const bool legacy = options.opt.method == OptiTransfer::kLegacyMethod;
    const char* prefix = legacy ? (fastNumericDerivatives ? "fast " : "accurate ") : "";
    const bool numeric = analyticDerivatives == 0;
    const bool maTerms = arma && (arma->MaCount() + arma->SmaCount()) > 0;
    const bool reported = maTerms || (!listForm && !linear) || methodCode == kEqMethodSWITCHREG ||
                          methodCode == kEqMethodHECKIT || (methodCode == kEqMethodARCH && numeric);
    if (reported) {
        line += ", derivs=";
        if (numeric) {
            line += prefix;
            line += "numeric";
        } else if (methodCode == kEqMethodHECKIT) {
            line += prefix;
            line += "analytic";
        } else {
            line += "analytic";
        }
        if (linear)
            line += " (linear)";
    }
    if (withSettingsLine)
        AddNote(line);
    if (maTerms)
        AddNote(vstring("MA derivatives use ") + prefix + "numeric methods");
    const bool plainLinear = linear && !(arma && arma->HasTerms()) &&
                             (methodCode == kEqMethodLS || methodCode == kEqMethodTSLS || methodCode == kEqMethodGMM ||
                              methodCode == kEqMethodLIML || methodCode == kEqMethodCOINTREG);
    if (withInitialValues && !plainLinear && coefList) {
        vstring values("Initial Values: ");
        for (int i = 0; i < coefCount && i < coefList->Count(); ++i) {
            if (i > 0)
                values += ", ";
            values += coefList->GetMemberText(i);
            values += "=";
            const double* cell = coefList->ElementAddress(i, 0);
            values += SettingsNumber(cell ? *cell : dNA);
        }
        AddNote(values);
    }
}

void EqHandler::RecordSampleInfo()
{
    if (ErrorCode() != 0 || !estSample || !equation)
        return;
    EqEstimates* estimates = equation->Estimates();
    if (!estimates)
        return;
    vstring lines[2];
    const int adjusted = estSample->Describe(lines, freqWeightList ? 1 : 0);
    if (ErrorCode() != 0)
        return;
    estimates->SetNote(kFirstSampleNote, lines[0]);
    estimates->SetNote(kFirstSampleNote + 1, lines[1]);
    if (freqWeightList)
        estimates->SetNote(kFirstSampleNote + 2,
                           vstring("Total observations: ") + FormatNumberText(effectiveObsCount, "g.12"));
    estimates->sampleText = estSample->SpecText(1);
    equation->sampleText = estSample->SpecText(0);

    ComputeRegressionStatistics(&estimates->Stats(), residualTarget, weightsList, 0);
    if (residualTarget)
        PropagateChange(*residualTarget, true, true);
    if (ErrorCode() != 0)
        return;
    if (weightsList && (weightFlags & 5) != 0 && (weightFlags & 4) == 0) {
        estimates->CreateSecondStatistics();
        if (SummaryStatList* unweighted = estimates->SecondStats())
            ComputeRegressionStatistics(unweighted, residualTarget, nullptr, 0);
    }
    if (ErrorCode() != 0)
        return;
    SummaryStatList& stats = estimates->Stats();
    stats.Set(obsCount, kCasesCode, kCasesCode, 0);
    stats.Set(weightScale, kWeightScaleCode, kWeightScaleCode, 0);
    stats.Set(adjusted, kAdjustedMarkCode, kAdjustedMarkCode, 0);
}
