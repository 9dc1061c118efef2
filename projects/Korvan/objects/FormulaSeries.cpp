// Formula series: the series specification that recomputes its owner, and
// the series operations that give, change, recompute and drop a
// definition.
#include <cstring>
#include <memory>

#include "CurrentWorkfile.h"
#include "DeferredUpdates.h"
#include "ErrorState.h"
#include "FormulaEvaluation.h"
#include "FormulaSpec.h"
#include "ObjectNames.h"
#include "PageDependencyLists.h"
#include "PageStructure.h"
#include "PageSwitch.h"
#include "Sample.h"
#include "Series.h"
#include "ThreadedTaskOmp.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kErrDivisionByZero = 66;
constexpr int kErrLogNonPositive = 64;
constexpr const char* kImportPrefix = "***IMPORT";
constexpr const char* kClearWord = "@CLEAR";

bool IsImportText(const vstring& text)
{
    return text.len() > static_cast<int>(std::strlen(kImportPrefix)) &&
           vstring(text.optr(), static_cast<long>(std::strlen(kImportPrefix))).caselessEqual(kImportPrefix);
}

// Whether a definition of the kind is a formula (else a database or import
// link). A strict or lenient request is a link only when its text names an
// object of a database: a valid name before "::" and no path in the
// database part.
bool IsFormulaDefinition(const vstring& text, int kind)
{
    if (kind == kDefinitionCompiled)
        return true;
    if (kind != kDefinitionStrict && kind != kDefinitionLenient)
        return false;
    if (!text.instr("::"))
        return true;
    vstring objectPart, databasePart;
    text.splitObDB(objectPart, databasePart);
    vstring name, folder;
    objectPart.splitObSubdir(name, folder);
    if (CheckObjectName(name, 0))
        return true;
    vstring database(databasePart);
    database.stripPathAndExt(nullptr, 0);
    return database.inchar('/') || database.inchar('\\');
}

// The page's range text that history entries carry.
vstring PageRangeText(const workfile* page)
{
    const WFStructure* structure = page ? page->Structure() : nullptr;
    return structure ? vstring(structure->Describe()) : vstring();
}

// The page sample that tells which lags exist; a page without one gets a
// sample of its own observations for the time of the evaluation.
struct EvaluationRange {
    explicit EvaluationRange(workfile* page)
    {
        range = page ? dynamic_cast<sample*>(page->SampleObject()) : nullptr;
        if (!range) {
            own = std::make_unique<sample>(page, page ? page->ObsCount() : 0, nullptr);
            range = own.get();
        }
    }
    sample* range;
    std::unique_ptr<sample> own;
};

// An unnamed formula keeps its evaluation errors in its values.
bool IsUnnamed(const nobject& object) { return !object.Name() || !*object.Name(); }

} // namespace

// ---- the series specification ----

seriesDepSpec::seriesDepSpec(series& owner, workfile* page) : RpnDepSpec(owner, page) {}

seriesDepSpec::~seriesDepSpec() { RemoveUnnamedFormula(Page(), Owner()); }

series& seriesDepSpec::SeriesOwner() const { return static_cast<series&>(Owner()); }

void seriesDepSpec::SetDefinition(const vstring& text, int kind, bool compute)
{
    if (ErrorCode())
        return;
    specKind = text.IsEmpty() ? kDefinitionNone : kind;
    SetDefinitionTextOf(Owner(), text);
    DeleteExpression();
    if (!compute)
        return;
    if (specKind == kDefinitionNone) {
        UnlinkPrecedents(true);
        return;
    }
    workfile* current = CurrentActivePage();
    if (!current || current->IsLoading() || IsLoadingWorkfile())
        return;
    active = 1;
    if (!IsFormulaDefinition(text, kind)) {
        // Links fetch their values through the database layer, which this
        // program does not have: no source can be found.
        UnlinkPrecedents(false);
        SetErrorText(kErrLinkNotFound, text, "");
        return;
    }
    RpnDepSpec::SetDefinition(text, kind, true);
    if (ErrorCode())
        return;
    UpdateNow();
    if (ErrorCode() == kErrDivisionByZero || ErrorCode() == kErrLogNonPositive)
        ClearError();
    if (IsUnnamed(Owner()))
        AddUnnamedFormula(Page(), Owner());
}

void seriesDepSpec::Clear()
{
    RemoveUnnamedFormula(Page(), Owner());
    RpnDepSpec::Clear();
}

void seriesDepSpec::Update(const ChangeStamp& stamp, bool refresh)
{
    if (ErrorCode() || m_updating || stamp < OwnerStamp())
        return;
    if ((Page() && Page()->IsLoading()) || IsLoadingWorkfile())
        return;
    m_updating = true;
    CurrentPageSwitch pageSwitch(Page());
    series& owner = SeriesOwner();
    deferredError = 0;
    owner.Touch();
    if (inCycle)
        inCycle = AnyPrecedentDependsOnOwner() ? 1 : 0;
    if (!enabled || inCycle) {
        if (fillWhenDisabled && !m_clearing)
            owner.FillNA();
    } else if (m_expression) {
        ComputeAll();
    }
    owner.Touch();
    RefreshViews(refresh);
    const ChangeStamp ownerStamp = OwnerStamp();
    const std::vector<nobject*> dependents = Dependents();
    for (nobject* dependant : dependents) {
        if (dependencySpec* spec = DependencySpecOf(*dependant))
            spec->Update(ownerStamp, refresh);
        ClearErrorUnlessBreak();
    }
    m_updating = false;
}

series* seriesDepSpec::PlainCopySource() const
{
    const ReferenceList& references = m_expression->References();
    if (references.size() != 1 || references[0].lag != 0 || references[0].varyingLag)
        return nullptr;
    vstring text(m_expression->Text());
    text.itrim();
    if (std::strcmp(text.optr(), references[0].name.optr()) != 0 || !Page())
        return nullptr;
    auto* source = dynamic_cast<series*>(Page()->FindObject(references[0].name.optr(), 0, false));
    if (!source || source == &SeriesOwner() || source->ObservationCount() != SeriesOwner().ObservationCount())
        return nullptr;
    return source;
}

void seriesDepSpec::ComputeAll()
{
    series& owner = SeriesOwner();
    const int n = owner.ObservationCount();
    double* out = owner.Data();
    firstObs = 0;
    lastObs = n - 1;
    if (n <= 0 || !out)
        return;
    ErrorSnapshot errors;
    if (const series* source = PlainCopySource()) {
        std::memcpy(out + firstObs, source->Data() + firstObs, sizeof(double) * static_cast<size_t>(n));
    } else {
        CompiledCondition& expression = *m_expression;
        const EvaluationRange range(Page());
        const bool keepCodes = IsUnnamed(owner);
        expression.BeginEvaluation();
        const int threads = GetThreadCount();
        if (FormulaRunsInParts(threads, lastObs, expression.Size())) {
            ThreadedSerDepUpdate task(expression, *range.range, out, keepCodes);
            task.Run(PlanFormulaParts(n, expression.Size(), threads));
            errors.Merge();
        } else {
            EvaluateObservations(expression, *range.range, out, firstObs, lastObs, keepCodes, errors);
        }
        expression.EndEvaluation();
    }
    errors.Restore();
    deferredError = ErrorCode();
    ClearError();
}

void seriesDepSpec::ComputeObservation(int obs)
{
    series& owner = SeriesOwner();
    if (obs < 0 || obs >= owner.ObservationCount() || !owner.Data())
        return;
    const EvaluationRange range(Page());
    ErrorSnapshot errors;
    m_expression->BeginEvaluation();
    EvaluateObservations(*m_expression, *range.range, owner.Data(), obs, obs, IsUnnamed(owner), errors);
    m_expression->EndEvaluation();
    errors.Restore();
}

// ---- the series operations ----

void series::SetDependency(const vstring& text, int kind, workfile* page, bool compute)
{
    if (ErrorCode() == kErrOutOfMemory)
        return;
    vstring definition(text);
    if (!IsImportText(definition))
        definition.itrim();
    auto* spec = dynamic_cast<seriesDepSpec*>(DependencySpecOf(*this));
    if (spec) {
        spec->UnlinkPrecedents(true);
    } else {
        if (definition.IsEmpty() && kind != kSeriesNumeric)
            return;
        spec = new seriesDepSpec(*this, page ? page : CurrentActivePage());
        AttachDependencySpec(*this, spec);
        if (ErrorCode()) {
            DeleteDependencySpec(*this);
            return;
        }
    }
    if (kind == kDefinitionNone)
        return;
    spec->SetDefinition(definition, kind, compute);
    if (spec->specKind == kDefinitionNone)
        return;
    const bool keepsLinkKind =
        (spec->specKind == kDefinitionLink && (this->kind == kSeriesDatabaseLink || this->kind == kSeriesImportLink)) ||
        this->kind == kSeriesImportLink;
    if (!keepsLinkKind) {
        this->kind = kSeriesFormula;
        if (lastKind == kSeriesNumeric)
            lastKind = kSeriesFormula;
    }
    if (ErrorCode())
        return;
    ClearRemarks();
    AddRemark(DefinitionRemarkText());
}

void series::SetDefinitionText(const vstring& text)
{
    if (ErrorCode())
        return;
    const vstring old(DefinitionTextOf(*this));
    const int oldKind = kind;
    const int oldLastKind = lastKind;
    vstring typed(text);
    typed.itrim();
    workfile* page = CurrentActivePage();
    if (!typed.IsEmpty() && !typed.caselessEqual(kClearWord)) {
        vstring upper(typed);
        upper.uprnq();
        SetDependency(upper, kDefinitionStrict, page, true);
        const dependencySpec* spec = DependencySpecOf(*this);
        if (ErrorCode() == kErrNameNotDefined) {
            // Undefined names are kept as phantoms; the error still says
            // which name was missing.
            const vstring prefix(CurrentError().prefix);
            ClearError();
            UpdateDependency(false);
            SetDependency(upper, kDefinitionLenient, page, true);
            if (!ErrorCode())
                SetErrorText(kErrNameNotDefined, prefix, "");
        } else if (ErrorCode() && ((spec && spec->compileError) || ErrorCode() == kErrCircularReference)) {
            // The series goes back to what it was; a text kept from a
            // dropped definition stays a text.
            ErrorGuard keep;
            if (oldKind != kSeriesFormula || old.IsEmpty()) {
                UpdateDependency(true);
                SetDefinitionTextOf(*this, old);
                kind = oldKind;
                lastKind = oldLastKind;
            } else {
                SetDependency(old, kDefinitionStrict, page, true);
                if (ErrorCode() == kErrNameNotDefined) {
                    ClearError();
                    SetDependency(old, kDefinitionLenient, page, true);
                }
                ClearErrorUnlessBreak();
            }
        } else if (!ErrorCode()) {
            ClearRemarks();
            AddRemark(DefinitionRemarkText());
        }
    } else if (!old.IsEmpty()) {
        ClearRemarks();
        vstring entry(old);
        entry.lwrnq();
        AddHistoryEntry(entry, PageRangeText(page));
        UpdateDependency(false);
    }
    Touch();
    auto* spec = dynamic_cast<RpnDepSpec*>(DependencySpecOf(*this));
    if (!ErrorCode() && spec && spec->deferredError) {
        ProgramRunState* run = CurrentProgramRunState();
        if (!run || !run->IsFromProgram()) {
            SetError(spec->deferredError);
            ReportError(nullptr);
        }
        spec->deferredError = 0;
    }
}

void series::UpdateDependency(bool dropText)
{
    ClearDependency(*this);
    lastKind = kind;
    kind = kSeriesNumeric;
    if (dropText) {
        lastKind = kSeriesNumeric;
        SetDefinitionTextOf(*this, vstring());
    }
}

void series::Recompute(bool force)
{
    const auto* spec = dynamic_cast<const RpnDepSpec*>(DependencySpecOf(*this));
    if (kind < kSeriesFormula || !spec || spec->specKind == kDefinitionNone)
        return;
    if (!force && (kind == kSeriesDatabaseLink || kind == kSeriesImportLink))
        return;
    const vstring text(DefinitionTextOf(*this));
    const int requested = spec->specKind == kDefinitionCompiled ? kDefinitionLenient : spec->specKind;
    SetDependency(text, requested, spec->Page(), true);
}

void series::AddPrecedentAndUpdate(nobject& object, bool update)
{
    dependencySpec* spec = EnsureDependencySpec(*this, CurrentActivePage());
    if (!spec)
        return;
    spec->AddPrecedent(object);
    if (update)
        spec->Update(UpdateStamp(), true);
}

void series::RemovePrecedentAndUpdate(nobject& object, bool update)
{
    dependencySpec* spec = DependencySpecOf(*this);
    if (!spec)
        return;
    spec->RemovePrecedent(object);
    if (update)
        spec->Update(UpdateStamp(), true);
}

void series::RefreshDerivedRemark()
{
    if (kind < kSeriesFormula)
        return;
    ClearRemarks();
    const vstring text(DefinitionTextOf(*this));
    if (!text.IsEmpty()) {
        vstring entry(text);
        entry.lwrnq();
        AddHistoryEntry(entry, PageRangeText(CurrentActivePage()));
    }
    UpdateDependency(false);
}

vstring series::DefinitionRemarkText() const
{
    vstring definition(DefinitionTextOf(*this));
    definition.lwrnq();
    vstring text;
    if (kind == kSeriesFormula)
        text = "Formula: ";
    else if (kind == kSeriesDatabaseLink)
        text = "DB Link: ";
    else
        return text;
    text += definition;
    return text;
}
