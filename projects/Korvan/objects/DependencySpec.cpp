#include "DependencySpec.h"

#include <algorithm>

#include "CurrentWorkfile.h"
#include "DeferredUpdates.h"
#include "ErrorState.h"
#include "NamedObject.h"
#include "PageObjectList.h"
#include "PageSwitch.h"
#include "PhantomDep.h"
#include "Series.h"
#include "ViewObject.h"
#include "Workfile.h"

namespace {

const vstring& EmptyText()
{
    static const vstring empty;
    return empty;
}

bool Contains(const std::vector<const nobject*>& list, const nobject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}

bool DependsOnWalk(const nobject& object, const nobject& other, std::vector<const nobject*>& seen)
{
    if (&object == &other)
        return true;
    if (Contains(seen, &object))
        return false;
    seen.push_back(&object);
    const dependencySpec* spec = DependencySpecOf(object);
    if (!spec)
        return false;
    for (const nobject* precedent : spec->Precedents())
        if (DependsOnWalk(*precedent, other, seen))
            return true;
    return false;
}

// The base objects below an object: each precedent with precedents of its
// own is replaced by them.
void CollectBaseObjects(const nobject& object, std::vector<const nobject*>& out, std::vector<const nobject*>& seen)
{
    if (Contains(seen, &object))
        return;
    seen.push_back(&object);
    const dependencySpec* spec = DependencySpecOf(object);
    if (!spec)
        return;
    for (const nobject* precedent : spec->Precedents()) {
        if (HasPrecedents(*precedent))
            CollectBaseObjects(*precedent, out, seen);
        else if (!Contains(out, precedent))
            out.push_back(precedent);
    }
}

} // namespace

void SetCircularReferenceError(const nobject& owner)
{
    vstring suffix("for ");
    suffix += owner.Name() ? owner.Name() : "";
    SetErrorText(kErrCircularReference, "", suffix);
}

// ---- the specification ----

dependencySpec::dependencySpec(nobject& owner, workfile* page)
    : m_owner(&owner), m_ownerPhantomType(PhantomTypeOf(owner)), m_page(page ? page : CurrentActivePage())
{
}

dependencySpec::~dependencySpec()
{
    if (nobHeader* header = m_owner->Header(); header && header->dependency == this)
        header->dependency = nullptr;
    dependencySpec::UnlinkPrecedents(true);
    if (!m_dependents.empty())
        TellDependantsOwnerGoes(vstring(m_owner->Name() ? m_owner->Name() : ""), m_ownerPhantomType);
}

int dependencySpec::RegisterPrecedents()
{
    UnlinkPrecedents(true);
    return 1;
}

void dependencySpec::Update(const ChangeStamp&, bool) {}

int dependencySpec::UpdateObservation(nobject&, int, bool) { return 0; }

int dependencySpec::PrecedentDeleted(nobject& object, const vstring&, int, bool)
{
    RemovePrecedent(object);
    return 1;
}

int dependencySpec::ResolvePhantom(phantomDep& phantom, nobject& object)
{
    RemovePrecedent(phantom);
    AddPrecedent(object);
    return 1;
}

void dependencySpec::UnlinkPrecedents(bool deleteEmpty)
{
    // Taken out first: leaving a phantom or deleting a precedent's
    // specification must not find this list half walked.
    std::vector<nobject*> precedents;
    precedents.swap(m_precedents);
    for (auto it = precedents.rbegin(); it != precedents.rend(); ++it) {
        nobject* precedent = *it;
        if (auto* phantom = dynamic_cast<phantomDep*>(precedent)) {
            LeavePhantom(*phantom, *m_owner);
            continue;
        }
        dependencySpec* spec = DependencySpecOf(*precedent);
        if (!spec)
            continue;
        RemoveDependent(*spec, *m_owner);
        if (deleteEmpty && spec->IsEmpty())
            DeleteDependencySpec(*precedent);
    }
}

void dependencySpec::Clear()
{
    view = nullptr;
    UnlinkPrecedents(true);
    active = 0;
    deferredError = 0;
    compileError = 0;
}

bool dependencySpec::IsEmpty() const { return m_precedents.empty() && m_dependents.empty() && enabled; }

bool dependencySpec::HasPrecedent(const nobject& object) const
{
    return std::binary_search(m_precedents.begin(), m_precedents.end(), const_cast<nobject*>(&object));
}

bool dependencySpec::HasPhantomPrecedent() const
{
    return std::any_of(m_precedents.begin(), m_precedents.end(),
                       [](const nobject* p) { return p->TypeCode() == kTypePhantom; });
}

void dependencySpec::AddPrecedent(nobject& object)
{
    if (&object == m_owner) {
        SetCircularReferenceError(*m_owner);
        return;
    }
    const auto at = std::lower_bound(m_precedents.begin(), m_precedents.end(), &object);
    if (at == m_precedents.end() || *at != &object)
        m_precedents.insert(at, &object);
    if (auto* phantom = dynamic_cast<phantomDep*>(&object)) {
        phantom->AddWaiting(*m_owner);
        return;
    }
    if (dependencySpec* spec = EnsureDependencySpec(object, m_page))
        AddDependent(*spec, *m_owner);
}

void dependencySpec::AddPrecedentsFromNames(const std::vector<vstring>& names)
{
    for (const vstring& name : names) {
        if (ErrorCode())
            return;
        nobject* object = m_page ? m_page->FindObject(name.optr(), 0, false) : nullptr;
        if (!object) {
            AddPrecedent(PhantomFor(m_page, name, kTypeSeries));
            continue;
        }
        if (object->IsTemporary() && !object->IsUnnamedDerived())
            continue;
        AddPrecedent(*object);
    }
}

void dependencySpec::RemovePrecedent(nobject& object)
{
    const auto at = std::lower_bound(m_precedents.begin(), m_precedents.end(), &object);
    if (at == m_precedents.end() || *at != &object)
        return;
    m_precedents.erase(at);
    if (auto* phantom = dynamic_cast<phantomDep*>(&object)) {
        LeavePhantom(*phantom, *m_owner);
        return;
    }
    dependencySpec* spec = DependencySpecOf(object);
    if (!spec)
        return;
    RemoveDependent(*spec, *m_owner);
    if (spec->IsEmpty())
        DeleteDependencySpec(object);
}

void dependencySpec::ReplaceWithPhantom(nobject& object, const vstring& name, int phantomType)
{
    if (&object == m_owner)
        return;
    RemovePrecedent(object);
    if (!name.IsEmpty())
        AddPrecedent(PhantomForObject(m_page, name, phantomType));
    // While pages are being torn down (no current page) the values are
    // left as they are: nothing may switch pages then.
    if (CurrentWorkfile())
        UpdateNow();
}

void dependencySpec::UpdateNow()
{
    nobHeader* header = m_owner->Header();
    if (!header)
        return;
    ChangeStamp now;
    now.Touch();
    const ChangeStamp saved = header->updateStamp;
    header->updateStamp = now;
    Update(now, true);
    if ((header = m_owner->Header()))
        header->updateStamp = saved;
}

void dependencySpec::RefreshViews(bool refresh)
{
    if (refresh) {
        if (m_owner->Window())
            m_owner->RefreshWindow();
        else if (view)
            view->RefreshWindow();
        return;
    }
    if (m_page && !IsPageRefreshSuspended())
        m_page->MarkWindowForRefresh();
}

bool dependencySpec::AnyPrecedentDependsOnOwner() const
{
    for (const nobject* precedent : m_precedents)
        if (DependsOn(*precedent, *m_owner))
            return true;
    return false;
}

void dependencySpec::AddDependent(dependencySpec& spec, nobject& dependant)
{
    auto& list = spec.m_dependents;
    if (std::find(list.begin(), list.end(), &dependant) == list.end())
        list.push_back(&dependant);
}

void dependencySpec::RemoveDependent(dependencySpec& spec, const nobject& dependant)
{
    auto& list = spec.m_dependents;
    list.erase(std::remove(list.begin(), list.end(), &dependant), list.end());
}

ChangeStamp dependencySpec::OwnerStamp() const { return m_owner->UpdateStamp(); }

void dependencySpec::TellDependantsOwnerGoes(const vstring& name, int phantomType)
{
    std::vector<nobject*> dependents;
    dependents.swap(m_dependents);
    for (auto it = dependents.rbegin(); it != dependents.rend(); ++it)
        if (dependencySpec* spec = DependencySpecOf(**it))
            spec->PrecedentDeleted(*m_owner, name, phantomType, true);
}

// ---- the specification of an object ----

dependencySpec* DependencySpecOf(const nobject& object)
{
    return dynamic_cast<dependencySpec*>(object.Dependency());
}

void AttachDependencySpec(nobject& object, dependencySpec* spec)
{
    nobHeader* header = object.Header();
    if (!header) {
        delete spec;
        return;
    }
    DependencyRecord* old = header->dependency;
    header->dependency = spec;
    if (old != spec)
        delete old;
}

void DeleteDependencySpec(nobject& object)
{
    nobHeader* header = object.Header();
    if (!header || !header->dependency)
        return;
    DependencyRecord* spec = header->dependency;
    header->dependency = nullptr;
    delete spec;
}

dependencySpec* EnsureDependencySpec(nobject& object, workfile* page)
{
    if (object.Dependency())
        return DependencySpecOf(object);
    if (!page)
        page = CurrentActivePage();
    if (auto* owner = dynamic_cast<series*>(&object)) {
        ErrorGuard held;
        owner->SetDependency(vstring(), kSeriesNumeric, page, true);
    }
    if (object.Dependency())
        return DependencySpecOf(object);
    auto* spec = new dependencySpec(object, page);
    AttachDependencySpec(object, spec);
    return spec;
}

void ClearDependency(nobject& object)
{
    dependencySpec* spec = DependencySpecOf(object);
    if (!spec)
        return;
    spec->Clear();
    if ((spec = DependencySpecOf(object)) && spec->Dependents().empty())
        DeleteDependencySpec(object);
}

const vstring& DefinitionTextOf(const nobject& object)
{
    const vstring* text = object.DependencyText();
    return text ? *text : EmptyText();
}

void SetDefinitionTextOf(nobject& object, const vstring& text)
{
    nobHeader* header = object.Header();
    if (!header)
        return;
    if (header->dependencyText && text.optr() == header->dependencyText->optr())
        return;
    delete header->dependencyText;
    header->dependencyText = text.IsEmpty() ? nullptr : new vstring(text);
}

// ---- questions over the chains ----

int DependsOn(const nobject& object, const nobject& other)
{
    std::vector<const nobject*> seen;
    return DependsOnWalk(object, other, seen) ? 1 : 0;
}

int ChainContains(const dependencySpec& spec, const nobject& object)
{
    for (const nobject* precedent : spec.Precedents())
        if (DependsOn(*precedent, object))
            return 1;
    return 0;
}

int HasPrecedents(const nobject& object) { return PrecedentCount(object) > 0 ? 1 : 0; }

int PrecedentCount(const nobject& object)
{
    const dependencySpec* spec = DependencySpecOf(object);
    return spec ? static_cast<int>(spec->Precedents().size()) : 0;
}

int DependentCount(const nobject& object)
{
    const dependencySpec* spec = DependencySpecOf(object);
    return spec ? static_cast<int>(spec->Dependents().size()) : 0;
}

vstring DependsText(const nobject& object)
{
    std::vector<const nobject*> found, seen;
    CollectBaseObjects(object, found, seen);
    std::vector<const char*> names;
    for (const nobject* precedent : found)
        if (precedent->Name() && *precedent->Name())
            names.push_back(precedent->Name());
    std::sort(names.begin(), names.end(),
              [](const char* a, const char* b) { return CompareObjectNames(a, b) < 0; });
    vstring text;
    for (const char* name : names) {
        if (!text.IsEmpty())
            text += " ";
        text += name;
    }
    return text;
}

// ---- change propagation ----

int PhantomTypeOf(const nobject& object) { return object.IsSeriesLike() ? object.ValueKind() : object.TypeCode(); }

void PropagateChange(nobject& object, bool refresh, bool touch)
{
    if (touch)
        object.Touch();
    dependencySpec* spec = DependencySpecOf(object);
    if (!spec || spec->Dependents().empty() || DeferUpdate(object))
        return;
    CurrentPageSwitch pageSwitch(spec->Page());
    ErrorGuard setAside;
    ChangeStamp stamp;
    stamp.Touch();
    // The list is read afresh at each step: an update may change it, or
    // take the specification away.
    for (size_t i = 0;; ++i) {
        spec = DependencySpecOf(object);
        if (!spec || i >= spec->Dependents().size())
            break;
        if (dependencySpec* dependant = DependencySpecOf(*spec->Dependents()[i]))
            dependant->Update(stamp, refresh);
        ClearError();
    }
}

void PropagateObservationChange(nobject& object, int obs, bool refresh)
{
    dependencySpec* spec = DependencySpecOf(object);
    if (!spec)
        return;
    {
        ErrorGuard setAside;
        const std::vector<nobject*> dependents = spec->Dependents();
        for (nobject* dependant : dependents) {
            if (dependencySpec* other = DependencySpecOf(*dependant))
                other->UpdateObservation(object, obs, refresh);
            ClearError();
        }
    }
    if ((spec = DependencySpecOf(object)))
        spec->RefreshViews(refresh);
}

void NotifyDependents(nobject& object, const vstring& name)
{
    const dependencySpec* spec = DependencySpecOf(object);
    if (!spec)
        return;
    const int phantomType = PhantomTypeOf(object);
    const std::vector<nobject*> dependents = spec->Dependents();
    for (auto it = dependents.rbegin(); it != dependents.rend(); ++it) {
        // A dependant told earlier may have taken another one with it.
        spec = DependencySpecOf(object);
        if (!spec || std::find(spec->Dependents().begin(), spec->Dependents().end(), *it) == spec->Dependents().end())
            continue;
        if (dependencySpec* other = DependencySpecOf(**it))
            other->PrecedentDeleted(object, name, phantomType, true);
    }
}

void DetachDependencies(nobject& object)
{
    dependencySpec* spec = DependencySpecOf(object);
    if (!spec)
        return;
    object.Header()->dependency = nullptr;
    spec->UnlinkPrecedents(true);
    spec->TellDependantsOwnerGoes(vstring(object.Name() ? object.Name() : ""), PhantomTypeOf(object));
    delete spec;
}
