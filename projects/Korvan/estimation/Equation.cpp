// The equation object: construction, clearing, copies and the queries on
// its specification.
#include "Equation.h"

#include "CommandOptions.h"
#include "CurrentWorkfile.h"
#include "EqEstimates.h"
#include "EqHandler.h"
#include "ErrorState.h"
#include "EstimationKeywords.h"
#include "ObjectCopies.h"
#include "ObjectTypes.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

// Frees an owned text and clears the pointer.
void Free(command*& text)
{
    delete text;
    text = nullptr;
}

void Free(vstring*& text)
{
    delete text;
    text = nullptr;
}

// A new owned copy of a text that may be absent.
command* CopyOf(const command* text) { return text ? new command(*text) : nullptr; }
vstring* CopyOf(const vstring* text) { return text ? new vstring(*text) : nullptr; }

// The ten optional texts of an equation, in their order.
command* Equation::* const kOptionalTexts[] = {
    &Equation::instruments,  &Equation::varianceSpec, &Equation::stepwiseText,      &Equation::cointegrationText,
    &Equation::breakText,    &Equation::switchingText, &Equation::selectionEquation, &Equation::ardlText,
    &Equation::midasText,    &Equation::funcoefText,
};

} // namespace

Equation::Equation() : nobject(0) { Init(); }

void Equation::Init()
{
    listFormCache = -1;
    for (command* Equation::*text : kOptionalTexts)
        this->*text = nullptr;
    baseMethod = kEqMethodLS;
    method = kEqMethodLS;
    version = kEquationVersion;
    ForgetDriverTexts();
    estimated = 0;
    handler = nullptr;
    estimates = nullptr;
}

Equation::~Equation()
{
    // Clean-up runs whatever error is pending; the error stays for the
    // caller.
    ErrorSnapshot pending;
    pending.Capture();
    ClearAll();
    workfile* page = CurrentPage();
    // A page that is destroying its objects forgets them itself.
    if (page && !page->IsClearing()) {
        // The page may have forgotten this equation as its default already
        // (deleting an object takes it out first); either way another
        // equation of the page takes its place.
        const bool named = Name() && Name()[0];
        const bool wasDefault = page->DefaultEquation() == this || (named && page->DefaultEquation() == nullptr);
        DetachFromPage();
        if (wasDefault)
            page->SetDefaultEquation(nullptr);
    }
    ClearError();
}

int Equation::TypeCode() const { return kTypeEquation; }

const ClassInfoRecord& Equation::ClassInfo() const
{
    static const ClassInfoRecord record = [] {
        ClassInfoRecord info = CommonClassInfo();
        info.views = EquationViewKeywords;
        return info;
    }();
    return record;
}

// ---- clearing ----

void Equation::ForgetDriverTexts()
{
    dependentName = nullptr;
    dependentAlternate = nullptr;
    estimationEquation = nullptr;
    substitutionText = nullptr;
    alternateSubstitution = nullptr;
    coefficientList = nullptr;
    regressorLabels = nullptr;
    extraLabels = nullptr;
}

void Equation::ClearRepresentations()
{
    if (substitutionText != estimationEquation)
        delete substitutionText;
    substitutionText = nullptr;
    if (estimationEquation != &specification)
        delete estimationEquation;
    estimationEquation = nullptr;
    Free(alternateSubstitution);
    Free(regressorLabels);
    Free(coefficientList);
    Free(dependentName);
    Free(dependentAlternate);
}

void Equation::ClearSpecification()
{
    ReleaseHandler();
    ClearRepresentations();
    Free(extraLabels);
    Free(instruments);
    Free(varianceSpec);
    Free(cointegrationText);
    Free(selectionEquation);
    specification = "";
    sampleText = "";
    baseMethod = 0;
    method = 0;
    for (vstring& option : options)
        option = "";
    SetEstimates(nullptr);
    estimated = 0;
}

void Equation::ClearStepwise() { Free(stepwiseText); }
void Equation::ClearBreaks() { Free(breakText); }
void Equation::ClearSwitching() { Free(switchingText); }
void Equation::ClearArdl() { Free(ardlText); }
void Equation::ClearMidas() { Free(midasText); }
void Equation::ClearFuncoef() { Free(funcoefText); }

void Equation::ClearAll()
{
    ClearSpecification();
    ClearStepwise();
    ClearBreaks();
    ClearSwitching();
    ClearArdl();
    ClearMidas();
    ClearFuncoef();
}

void Equation::SetEstimates(EqEstimates* replacement)
{
    if (replacement == estimates)
        return;
    delete estimates;
    estimates = replacement;
    if (estimates)
        estimates->owner = this;
}

// ---- copies ----

void Equation::CopySpecificationFrom(const Equation& source)
{
    ClearAll();
    baseMethod = source.baseMethod;
    method = source.method;
    specification = source.specification;
    sampleText = source.sampleText;
    for (command* Equation::*text : kOptionalTexts)
        this->*text = CopyOf(source.*text);
    for (int i = 0; i < kEquationOptionCount; ++i)
        options[i] = source.options[i];
    dependentName = CopyOf(source.dependentName);
    dependentAlternate = CopyOf(source.dependentAlternate);
    // The aliases of the source become aliases to this equation's fields.
    if (source.estimationEquation == &source.specification)
        estimationEquation = &specification;
    else
        estimationEquation = CopyOf(source.estimationEquation);
    if (source.substitutionText && source.substitutionText == source.estimationEquation)
        substitutionText = estimationEquation;
    else
        substitutionText = CopyOf(source.substitutionText);
    alternateSubstitution = CopyOf(source.alternateSubstitution);
    coefficientList = CopyOf(source.coefficientList);
    regressorLabels = CopyOf(source.regressorLabels);
    extraLabels = CopyOf(source.extraLabels);
    listFormCache = source.listFormCache;
}

nobject* Equation::CopyInto(Equation* target, const char* name)
{
    if (!target)
        return nullptr;
    if (ErrorCode() == 0) {
        target->CopySpecificationFrom(*this);
        target->estimated = estimated;
        target->version = version;
        if (estimates)
            target->SetEstimates(new EqEstimates(*estimates));
        if (estimated && estimates && target->Header())
            target->Header()->currentView = 1;
    }
    return PlaceCopy(target, name);
}

nobject* Equation::CopyTo(const char* name)
{
    if (ErrorCode())
        return nullptr;
    return CopyInto(new Equation(), name);
}

Equation* Equation::MoveStateInto(Equation* target)
{
    if (!target)
        target = new Equation();
    target->ClearAll();
    ReleaseHandler();
    target->baseMethod = baseMethod;
    target->method = method;
    target->specification = specification;
    target->sampleText = sampleText;
    for (command* Equation::*text : kOptionalTexts)
        target->*text = CopyOf(this->*text);
    for (int i = 0; i < kEquationOptionCount; ++i)
        target->options[i] = options[i];
    // The driver texts move; an alias to the specification becomes an
    // alias to the target's own specification.
    target->dependentName = dependentName;
    target->dependentAlternate = dependentAlternate;
    const bool equationIsSpec = estimationEquation == &specification;
    const bool substitutionIsEquation = substitutionText && substitutionText == estimationEquation;
    target->estimationEquation = equationIsSpec ? &target->specification : estimationEquation;
    target->substitutionText = substitutionIsEquation ? target->estimationEquation : substitutionText;
    target->alternateSubstitution = alternateSubstitution;
    target->coefficientList = coefficientList;
    target->regressorLabels = regressorLabels;
    target->extraLabels = extraLabels;
    target->listFormCache = listFormCache;
    ForgetDriverTexts();
    target->SetEstimates(estimates);
    estimates = nullptr;
    target->estimated = estimated;
    estimated = 0;
    target->version = version;
    return target;
}

// ---- queries ----

int Equation::IsSpecificationComplete() const
{
    if (specification.IsEmpty() || sampleText.IsEmpty())
        return 0;
    if ((baseMethod == kEqMethodTSLS || baseMethod == kEqMethodGMM || baseMethod == kEqMethodLIML) &&
        (!instruments || instruments->IsEmpty()))
        return 0;
    if (baseMethod == kEqMethodHECKIT && (!selectionEquation || selectionEquation->IsEmpty()))
        return 0;
    return 1;
}

int Equation::HasRepresentations() const
{
    return IsSpecificationComplete() && coefficientList && substitutionText && estimationEquation ? 1 : 0;
}

int Equation::UsesPanelEstimates() const
{
    // Panel estimates belong to the panel driver, which this program does
    // not have: only a panel page can ask for it.
    if (baseMethod != kEqMethodLS && baseMethod != kEqMethodTSLS && baseMethod != kEqMethodARCH &&
        baseMethod != kEqMethodGMM)
        return 0;
    workfile* page = CurrentPage();
    return page && page->IsPanel() ? 1 : 0;
}

int Equation::IsPanelMethodOnPanelPage() const
{
    switch (baseMethod) {
    case kEqMethodLS:
    case kEqMethodTSLS:
    case kEqMethodARCH:
    case kEqMethodGMM:
    case kEqMethodCOINTREG:
    case kEqMethodSWITCHREG:
    case kEqMethodARDL: break;
    default: return 0;
    }
    workfile* page = CurrentPage();
    return page && page->IsPanel() ? 1 : 0;
}

int Equation::HasFrequencyWeights() const
{
    return baseMethod == kEqMethodGLM && !GetOptionValue("freqwgt", options, kEquationOptionCount, true).IsEmpty()
               ? 1
               : 0;
}

vstring& Equation::GetCoefVectorName() const
{
    vstring& name = GetOptionValue("COEF", options, kEquationOptionCount, true);
    if (name.IsEmpty())
        name = "C";
    else
        name.upr();
    return name;
}

int32_t Equation::EstimationTime() const { return estimates ? static_cast<int32_t>(estimates->estimationTime) : 0; }

double Equation::ObservationCount()
{
    if (!estimates)
        return dNA;
    return estimates->Stats().Get(kStatObservations);
}

int Equation::CoefficientCount() { return estimates ? estimates->CoefficientCount() : 0; }
