// The expression specification: compiling a definition, registering the
// names it reads, and the answers to precedents that change, go or come.
#include "FormulaSpec.h"

#include <algorithm>
#include <cstring>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "PageSwitch.h"
#include "PhantomDep.h"
#include "Workfile.h"

namespace {

// The distinct names of a reference list, in the order they first appear.
std::vector<vstring> DistinctNames(const ReferenceList& references)
{
    std::vector<vstring> names;
    for (const ExpressionReference& reference : references) {
        const bool seen = std::any_of(names.begin(), names.end(), [&](const vstring& name) {
            return std::strcmp(name.optr(), reference.name.optr()) == 0;
        });
        if (!seen)
            names.push_back(reference.name);
    }
    return names;
}

bool ListsName(const std::vector<vstring>& names, const char* name)
{
    return std::any_of(names.begin(), names.end(),
                       [&](const vstring& entry) { return std::strcmp(entry.optr(), name) == 0; });
}

// The compiled text, or null with the error pending. Undefined names are
// kept as names that read NA (the evaluator's lenient mode) for kind 4.
std::unique_ptr<CompiledCondition> Compile(const vstring& text, int kind, workfile* page)
{
    ConditionEvaluator* evaluator = CurrentConditionEvaluator();
    if (!evaluator) {
        vstring suffix("for \"");
        suffix += text;
        suffix += "\": expressions need the program interpreter";
        SetErrorText(kErrNoEvaluator, "", suffix);
        return nullptr;
    }
    std::unique_ptr<CompiledCondition> compiled =
        evaluator->Compile(text, vstring(), page, kind == kDefinitionLenient ? 1 : 0);
    if (!compiled && !ErrorCode())
        SetErrorText(kErrNameNotDefined, text, "");
    return compiled;
}

} // namespace

RpnDepSpec::RpnDepSpec(nobject& owner, workfile* page) : dependencySpec(owner, page) {}

RpnDepSpec::~RpnDepSpec() = default;

void RpnDepSpec::DeleteExpression()
{
    if (m_clearing)
        return;
    m_clearing = true;
    m_expression.reset();
    m_lagNames.clear();
    m_clearing = false;
}

int RpnDepSpec::RegisterPrecedents()
{
    UnlinkPrecedents(true);
    if (enabled && m_expression)
        AddPrecedentsFromNames(DistinctNames(m_expression->References()));
    return ErrorCode() ? 0 : 1;
}

void RpnDepSpec::SetDefinition(const vstring& text, int kind, bool)
{
    if (ErrorCode())
        return;
    active = 1;
    specKind = text.IsEmpty() ? kDefinitionNone : kind;
    DeleteExpression();
    if (specKind == kDefinitionNone) {
        UnlinkPrecedents(true);
        return;
    }
    UnlinkPrecedents(false);
    workfile* current = CurrentActivePage();
    if (!current || current->IsLoading() || IsLoadingWorkfile())
        return;

    specKind = kDefinitionCompiled;
    CurrentPageSwitch pageSwitch(Page());
    enabled = 1;
    inCycle = 1;
    m_expression = Compile(text, kind, Page());
    if (m_expression) {
        SetDefinitionTextOf(Owner(), m_expression->Text());
        const int ownerKind = Owner().ValueKind();
        const int resultKind = m_expression->ResultKind();
        if (ownerKind == kColumnAlpha && resultKind != kColumnAlpha)
            SetError(kErrNumericToText);
        else if (ownerKind != kColumnAlpha && resultKind == kColumnAlpha)
            SetError(kErrTextToNumeric);
    }
    compileError = ErrorCode();
    if (compileError) {
        enabled = 0;
        inCycle = 0;
        return;
    }

    for (const ExpressionReference& reference : m_expression->References())
        if (reference.varyingLag && !ListsName(m_lagNames, reference.name.optr()))
            m_lagNames.push_back(reference.name);
    inCycle = 0;
    RegisterPrecedents();
    firstObs = 0;
    lastObs = Page() ? Page()->ObsCount() - 1 : -1;
    // A reference to the owner itself was refused while registering.
    const bool selfReference = ErrorCode() == kErrCircularReference;
    inCycle = selfReference || AnyPrecedentDependsOnOwner() ? 1 : 0;
    // A cyclic definition is refused before anything is computed, so the
    // owner keeps its values.
    if (inCycle && !ErrorCode())
        SetCircularReferenceError(Owner());
}

int RpnDepSpec::UpdateObservation(nobject& precedent, int obs, bool refresh)
{
    if (precedent.UpdateStamp() < OwnerStamp() || !m_expression || !enabled || inCycle || m_updating)
        return 0;
    const char* name = precedent.Name() ? precedent.Name() : "";
    if (ListsName(m_lagNames, name)) {
        UpdateNow();
        return 1;
    }
    m_updating = true;
    bool computed = false;
    for (const ExpressionReference& reference : m_expression->References()) {
        if (std::strcmp(reference.name.optr(), name) != 0)
            continue;
        const int target = obs - reference.lag;
        if (target < firstObs || target > lastObs)
            continue;
        ComputeObservation(target);
        ClearErrorUnlessBreak();
        Owner().Touch();
        RefreshViews(refresh);
        PropagateObservationChange(Owner(), target, refresh);
        computed = true;
    }
    m_updating = false;
    return computed ? 1 : 0;
}

int RpnDepSpec::PrecedentDeleted(nobject& object, const vstring& name, int phantomType, bool fill)
{
    enabled = 0;
    fillWhenDisabled = fill ? 1 : 0;
    DeleteExpression();
    ReplaceWithPhantom(object, name, phantomType);
    return 1;
}

int RpnDepSpec::ResolvePhantom(phantomDep& phantom, nobject& object)
{
    RemovePrecedent(phantom);
    AddPrecedent(object);
    if (HasPhantomPrecedent())
        return 0;
    enabled = 1;
    const vstring text(DefinitionTextOf(Owner()));
    SetDefinition(text, specKind, true);
    if (ErrorCode()) {
        enabled = 0;
        ClearErrorUnlessBreak();
        return 0;
    }
    return 1;
}

void RpnDepSpec::Clear()
{
    DeleteExpression();
    specKind = kDefinitionNone;
    dependencySpec::Clear();
}

bool RpnDepSpec::IsEmpty() const
{
    return specKind == kDefinitionNone && Precedents().empty() && Dependents().empty();
}
