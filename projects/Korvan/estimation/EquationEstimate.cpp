// Specifying and estimating an equation: setting the specification, the
// estimation procedures, making and releasing the driver, estimating, and
// cleaning the options after a successful estimate.
#include <cmath>

#include "CommandOptions.h"
#include "CurrentWorkfile.h"
#include "DeferredUpdates.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "Sample.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kErrIncompleteSpec = 37;
constexpr int kErrIncompleteBatch = 80;
constexpr int kErrNotSupported = 461;
constexpr int kErrCancelled = 999;

// The text of the current page's current sample; empty without a page.
vstring CurrentSampleText()
{
    sample* current = CurrentPageSample();
    return current ? vstring(current->SpecText(0)) : vstring();
}

// Methods whose specification is rewritten by a builder of their own
// (stepwise search, breakpoints, ARDL lag selection, thresholds) or split
// into regime parts (cointegrating and switching regressions) before the
// driver can read it; this program has none of those builders, so the
// verb is refused before anything changes.
bool NeedsSpecificationBuilder(int base)
{
    switch (base) {
    case kEqMethodSTEPLS:
    case kEqMethodCOINTREG:
    case kEqMethodBREAKLS:
    case kEqMethodSWITCHREG:
    case kEqMethodARDL:
    case kEqMethodTHRESHOLD: return true;
    default: return false;
    }
}

// Methods whose own preparation has just built texts and results that a
// new specification must not clear.
bool KeepsBuiltTexts(int m)
{
    return m == kEqMethodSTEPLS || m == kEqMethodBREAKLS || m == kEqMethodARDL || m == kEqMethodTHRESHOLD ||
           m == kEqMethodThresholdDiscrete || m == kEqMethodThresholdSmooth;
}

// The second text of a specification goes where the method keeps it: the
// instruments unless the method names another place.
void AssignExtraText(Equation& equation, const vstring* extra)
{
    if (!extra)
        return;
    auto* text = new command(*extra);
    switch (equation.baseMethod) {
    case kEqMethodARCH: equation.varianceSpec = text; break;
    case kEqMethodCOINTREG: equation.cointegrationText = text; break;
    case kEqMethodHECKIT: equation.selectionEquation = text; break;
    case kEqMethodMIDAS: equation.midasText = text; break;
    case kEqMethodFUNCOEF: equation.funcoefText = text; break;
    default: equation.instruments = text; break;
    }
}

// A new specification replaces the old one: the texts built from the old
// one (all of them, unless the method keeps its built texts) are dropped,
// then the method, the specification (trimmed when asked), the extra text,
// the options (when given) and the sample text (the current sample when
// none is given) are taken.
void TakeSpecification(Equation& equation, int m, const vstring& spec, bool trim, const vstring* opts,
                       const vstring* extra, const vstring* sampleTextIn)
{
    if (KeepsBuiltTexts(m))
        equation.ClearSpecification();
    else
        equation.ClearAll();
    equation.method = m;
    equation.baseMethod = BaseEstimationMethod(m);
    equation.specification = spec;
    if (trim)
        equation.specification.itrim();
    AssignExtraText(equation, extra);
    if (opts)
        for (int i = 0; i < kEquationOptionCount; ++i)
            equation.options[i] = opts[i];
    equation.sampleText = sampleTextIn ? *sampleTextIn : CurrentSampleText();
    if (equation.baseMethod == kEqMethodTHRESHOLD)
        equation.method = m;
}

} // namespace

bool EstimationMethodNeedsBuilder(int method) { return NeedsSpecificationBuilder(BaseEstimationMethod(method)); }

void Equation::SetSpecification(int m, const vstring& spec, const vstring* opts, const vstring* extra,
                                const vstring* sampleTextIn, int noPanel)
{
    if (ErrorCode())
        return;
    TakeSpecification(*this, m, spec, false, opts, extra, sampleTextIn);
    // Building the driver once derives the representation texts and checks
    // the specification.
    MakeHandler(0, 1, 1, noPanel, nullptr);
    ReleaseHandler();
}

int Equation::SetSpecificationAndEstimate(int m, const vstring& spec, const vstring* opts, const vstring* extra,
                                          const vstring* sampleTextIn, nobject* residualTarget, sample* smpl)
{
    if (ErrorCode())
        return 1;
    TakeSpecification(*this, m, spec, true, opts, extra, sampleTextIn);
    if (ErrorCode())
        return 1;
    return Estimate(residualTarget, 1, 0, smpl);
}

void Equation::EstimateByVerb(int m, const vstring& spec, const vstring* opts, const vstring* extra,
                              const vstring* sampleTextIn, nobject* residualTarget)
{
    if (ErrorCode())
        return;
    Equation* backup = estimated ? MoveStateInto(nullptr) : nullptr;
    if (HasOption("PROMPT", opts, kEquationOptionCount)) {
        // The estimation dialog belongs to the desktop host; a command
        // that asks for it cannot be completed here.
        method = m;
        baseMethod = BaseEstimationMethod(m);
        for (int i = 0; i < kEquationOptionCount; ++i)
            options[i] = opts[i];
        SetError(kErrIncompleteBatch);
    } else if (NeedsSpecificationBuilder(BaseEstimationMethod(m))) {
        SetError(kErrNotSupported);
    } else {
        SetSpecificationAndEstimate(m, spec, opts, extra, sampleTextIn, residualTarget, nullptr);
    }
    if (ErrorCode() && backup) {
        ErrorSnapshot pending;
        pending.Capture();
        backup->MoveStateInto(this);
        pending.Restore();
    }
    if (ErrorCode() == kErrCancelled)
        ClearError();
    delete backup;
}

void Equation::MakeHandler(int prepare, int rebuild, int restore, int noPanel, sample* smpl)
{
    ReleaseHandler();
    if (!IsSpecificationComplete()) {
        SetError(kErrIncompleteSpec);
        return;
    }
    if (UsesPanelEstimates() && !noPanel) {
        // Panel estimation has a driver of its own, which this program
        // does not have yet.
        SetError(kErrNotSupported);
        return;
    }
    handler = new EqHandler(this, prepare, rebuild, restore, 1, smpl);
}

void Equation::ReleaseHandler()
{
    delete handler;
    handler = nullptr;
    if (!estimated)
        SetEstimates(nullptr);
}

int Equation::Estimate(nobject* residualTarget, int makeDefault, int noPanel, sample* smpl)
{
    if (ErrorCode())
        return 1;
    MakeHandler(1, 0, makeDefault ? 0 : 1, noPanel, smpl);
    int result = 1;
    if (handler && ErrorCode() == 0)
        result = handler->Estimate(residualTarget);
    ReleaseHandler();
    workfile* page = CurrentPage();
    if (page && Name() && Name()[0]) {
        if (!(IsCollectingDeferredUpdates() && !IsBatchUpdate()))
            page->SetModified(true);
    }
    if (ErrorCode() == 0 && makeDefault) {
        if (page)
            page->SetDefaultEquation(this);
        MakeCoefficientList(0, nullptr);
    }
    return ErrorCode() ? 1 : result;
}

double Equation::TakeEstimationSample(sample** out, series_list* frequencyWeights, series_list* weights,
                                      unsigned* weightFlags)
{
    if (out)
        *out = nullptr;
    if (ErrorCode())
        return dNA;
    MakeHandler(1, 0, 1, 0, nullptr);
    double total = dNA;
    if (handler && ErrorCode() == 0) {
        handler->TakeSampleAndWeights(out, frequencyWeights, weights, weightFlags);
        total = handler->obsCount;
        if (out && *out && ErrorCode() == 0)
            (*out)->Describe(nullptr, 0);
    }
    ReleaseHandler();
    if (ErrorCode()) {
        if (out) {
            delete *out;
            *out = nullptr;
        }
        return dNA;
    }
    return total;
}

int Equation::IsListSpecification()
{
    if (!estimated)
        return 0;
    if (version >= 8000 && listFormCache != -1)
        return listFormCache;
    if (TypeCode() == kTypePool)
        return 1;
    if (baseMethod == kEqMethodQREG || baseMethod == kEqMethodSTEPLS || baseMethod == kEqMethodCOINTREG)
        return 1;
    if (baseMethod == kEqMethodLIML && !GetOptionValue("KCLASS", options, kEquationOptionCount, true).IsEmpty())
        return 1;
    MakeHandler(1, 0, 1, 0, nullptr);
    const int answer = handler ? handler->listForm : 0;
    ReleaseHandler();
    return answer;
}

void Equation::CleanOptions()
{
    if (ErrorCode())
        return;
    vstring kept[kEquationOptionCount];
    int count = 0;
    int listForm = -1;
    for (const vstring& option : options) {
        if (option.IsEmpty())
            continue;
        const int equals = option.instr('=');
        vstring key(equals > 0 ? option.left_of_equal() : option.trim(0));
        vstring value(equals > 0 ? option.right_of_equal() : vstring());
        bool keep;
        if (key.caselessEqual("COEF")) {
            if (listForm < 0)
                listForm = IsListSpecification();
            keep = listForm != 0;
        } else if (key.IsEmpty()) {
            keep = true;
        } else if (key.caselessEqual("C")) {
            const double v = value.number();
            keep = !ISNA(v) && v > 0;
        } else if (key.caselessEqual("M")) {
            const double v = value.number();
            keep = !ISNA(v) && std::floor(v) > 0;
        } else if (!value.IsEmpty()) {
            keep = true;
        } else {
            keep = key.caselessEqual("ARCHM");
        }
        if (keep)
            kept[count++] = option;
    }
    for (int i = 0; i < kEquationOptionCount; ++i)
        options[i] = i < count ? kept[i] : vstring();
}
