#include "Workfile.h"

#include <cstring>

#include "CurrentWorkfile.h"
#include "ErrorState.h"
#include "ObjectTypes.h"
#include "PageStructure.h"
#include "UiHost.h"

namespace {

constexpr int kErrNotDefined = 6;
constexpr int kErrNoDataPages = 868;

constexpr const char* kThisName = "_THIS";
constexpr const char* kUntitled = "UNTITLED";

// View ids of the statistics, comparison, snapshot and label views, which
// take the page's second View menu.
constexpr int kListViewIds[] = {15, 28, 30, 199};
constexpr int kPageViewMenu = 13;
constexpr int kPageListViewMenu = 47;

// User objects take the first characters of their type name as prefix.
constexpr int kTypeUserObject = 20;
constexpr int kUserObjectPrefixLength = 8;

bool IsTypedCommand()
{
    ProgramRunState* run = CurrentProgramRunState();
    return !(run && run->IsFromProgram());
}

// The in-use question of a rename; true when the answer is Yes. Without a
// host the question counts as answered Yes.
bool ConfirmRenameInUse(const char* oldName)
{
    UiHost* host = CurrentUiHost();
    if (!host)
        return true;
    vstring text(oldName);
    text += " is in use by one or more objects.\r\n\r\nAre you sure you wish to rename it?";
    return host->Ask(nullptr, "Korvan", text.optr(), UiButtons::YesNo, UiAnswer::Yes) == UiAnswer::Yes;
}

nobject** FindIn(objectList* list, const nobject& object, bool report)
{
    if (list)
        return list->FindPointer(object, report);
    if (report)
        SetErrorText(kErrNotDefined, "Object", "");
    return nullptr;
}

} // namespace

workfile::workfile(workfile* owner) : obHolder(0), m_workfileName(kUntitled), m_owner(owner) { Touch(); }

workfile::~workfile()
{
    if (nobHeader* header = Header())
        header->window = nullptr;
    CurrentWorkfileSetAside setAside;
    setAside.DropIf(this);
    if (ThisPage() == this)
        ::SetThisObject(nullptr, nullptr);

    if (m_objects) {
        // Models go first, so that no model outlives the series it uses.
        for (int i = m_objects->Count() - 1; i >= 0; --i) {
            nobject* item = m_objects->At(i);
            if (item->TypeCode() == kTypeModel) {
                m_objects->Remove(*item);
                delete item;
            }
        }
        // Then everything but series, samples and coefficient vectors, which
        // lose only their dependency records for now.
        for (int i = m_objects->Count() - 1; i >= 0; --i) {
            nobject* item = m_objects->At(i);
            const int type = item->TypeCode();
            if (item->IsSeriesLike() || type == kTypeSample || type == kTypeCoef) {
                item->DeleteDependency();
                continue;
            }
            m_objects->Remove(*item);
            delete item;
        }
    }
    nobject* sample = m_sample;
    m_sample = nullptr;
    delete sample;
    delete m_structure;
    m_structure = nullptr;
    nobject* constSeries = m_constSeries;
    m_constSeries = nullptr;
    delete constSeries;
    m_coefVector = nullptr;
    m_resid = nullptr;
    m_defaultEquation = nullptr;
    if (nobHeader* header = Header())
        header->name[0] = '\0';
    DestroyObjects();
}

// ---- the object chain ----

int workfile::TypeCode() const { return kTypeWorkfile; }

ObjectPage* workfile::OwningPage(bool) { return this; }

int workfile::RenameIn(ObjectPage*, const char* name, bool, bool)
{
    SetWorkfileName(vstring(name ? name : ""));
    return 1;
}

int workfile::ViewMenuNumber() const
{
    for (int id : kListViewIds)
        if (ViewId() == id)
            return kPageListViewMenu;
    return kPageViewMenu;
}

void workfile::Touch()
{
    nobHeader* header = Header();
    if (!header)
        return;
    header->updateStamp.Touch();
    MarkTouched();
}

void workfile::TouchAt(int32_t t)
{
    nobHeader* header = Header();
    if (t == 0 || t > StampNow() || !header) {
        Touch();
        return;
    }
    header->updateStamp = ChangeStamp::At(t);
    MarkTouched();
}

void workfile::MarkTouched()
{
    const bool suspended = IsPageRefreshSuspended();
    if (!suspended)
        m_refreshPending = true;
    m_modified = true;
    if (m_owner && m_owner != this && !suspended)
        m_owner->SetModified(true);
}

void workfile::SetWorkfileName(const vstring& text)
{
    m_workfileName = text;
    m_workfileName.upr();
}

// ---- what the named objects ask of their page ----

bool workfile::ContainsObject(const nobject& object)
{
    // The page's sample is counted in, so that its changes reach the page.
    if (&object == m_sample)
        return true;
    for (objectList* list : {m_objects, m_localObjects, m_argumentObjects, m_links})
        if (list && list->Contains(object))
            return true;
    return false;
}

nobject* workfile::FindObject(const char* name) { return FindObject(name, kTypeAll, false); }

bool workfile::RemoveEntry(nobject& object, PageList list)
{
    if (list == PageList::Secondary)
        return m_links && m_links->Remove(object);
    if (m_localObjects && m_localObjects->Remove(object))
        return true;
    return m_objects && m_objects->Remove(object);
}

bool workfile::AddEntry(nobject& object, PageList list)
{
    if (list == PageList::Main)
        return AddObject(object) != 0;
    if (!m_links || !m_links->Add(object))
        return false;
    object.SetOwningPage(this);
    return true;
}

void workfile::DetachObject(nobject& object)
{
    ForgetObject(object);
    // Subroutine lists hold no object past its destruction either.
    for (objectList* list : {m_localObjects, m_argumentObjects})
        if (list)
            list->Remove(object);
    if (!m_clearing && m_objects && m_objects->Remove(object)) {
        ContentsChanged();
        return;
    }
    if (m_links && m_links->Remove(object))
        ContentsChanged();
}

void workfile::ForgetObject(const nobject& object)
{
    if (&object == m_defaultEquation)
        m_defaultEquation = nullptr;
    if (m_owner && m_owner != this && &object == m_owner->m_defaultEquation)
        m_owner->m_defaultEquation = nullptr;
    if (&object == ::ThisObject())
        ::SetThisObject(nullptr, nullptr);
}

// ---- finding objects ----

bool workfile::IsThisName(const char* name) const { return name && std::strcmp(name, kThisName) == 0; }

nobject** workfile::FindObjectSlot(const char* name, int kind, bool report)
{
    if (ErrorCode())
        return nullptr;
    if (m_localObjects && !IsGlobalLookup())
        return m_localObjects->FindSlot(name, kind, report);
    nobject** slot = nullptr;
    if (m_objects)
        slot = m_objects->FindSlot(name, kind, report);
    else if (report)
        SetErrorText(kErrNotDefined, name ? name : "", "");
    if (slot || !IsThisName(name))
        return slot;
    nobject* self = ThisObject();
    if (!self || !KindAdmitsType(kind, self->TypeCode()))
        return nullptr;
    // The list lookup may have reported the name as not defined.
    ClearError();
    return ThisObjectCell();
}

nobject* workfile::FindObject(const char* name, int kind, bool report)
{
    nobject** slot = FindObjectSlot(name, kind, report);
    return slot ? *slot : nullptr;
}

nobject** workfile::FindObjectByPointer(const nobject& object, bool report, bool alsoLinks)
{
    objectList* first = m_localObjects && !IsGlobalLookup() ? m_localObjects : m_objects;
    nobject** slot = FindIn(first, object, report && !alsoLinks);
    if (slot || !alsoLinks)
        return slot;
    return FindIn(m_links, object, report);
}

nobject** workfile::FindObjectByPointerEverywhere(const nobject& object, bool report, bool alsoLinks)
{
    if (m_localObjects)
        if (nobject** slot = m_localObjects->FindPointer(object, false))
            return slot;
    nobject** slot = FindIn(m_objects, object, report && !alsoLinks);
    if (slot || !alsoLinks)
        return slot;
    return FindIn(m_links, object, report);
}

// ---- names ----

vstring workfile::UniqueName(const vstring& prefix, int* counter)
{
    objectList* list = m_localObjects ? m_localObjects : m_objects;
    if (list)
        return list->UniqueName(prefix, counter);
    objectList empty;
    return empty.UniqueName(prefix, counter);
}

vstring workfile::NameOrUnique(const vstring& name, bool keepFree)
{
    if (keepFree && name.len() && !FindObject(name.optr(), kTypeAll, false))
        return name;
    return UniqueName(name);
}

void workfile::RenameObject(const char* oldName, const char* newName, bool report)
{
    if (ErrorCode() || !oldName || !newName || std::strcmp(oldName, newName) == 0)
        return;
    nobject* object = FindObject(oldName, kTypeAll, report);
    if (!object)
        return;
    // One reference is the object's own open window.
    const int ownReferences = object->Window() ? 1 : 0;
    if (IsTypedCommand() && object->RefCount() > ownReferences && !ConfirmRenameInUse(oldName))
        return;
    if (!ErrorCode() && (object->IsListed() || !report))
        object->RenameIn(this, newName, true, object->IsListed() != 0);
}

// ---- changing the set of objects ----

int workfile::AddObject(nobject& object)
{
    if (ErrorCode())
        return 0;
    objectList* list = AdditionList();
    if (!list) {
        SetError(kErrNoDataPages);
        return 0;
    }
    if (!list->Add(object))
        return 0;
    if (list == m_objects)
        object.SetOwningPage(ActivePage());
    return 1;
}

int workfile::DeleteObject(const char* name, int kind, bool report)
{
    if (ErrorCode())
        return 0;
    for (objectList* list : {m_argumentObjects, m_localObjects, m_objects}) {
        if (!list)
            continue;
        const bool last = list == m_objects;
        nobject* object = list->Find(name, kind, last && report);
        if (!object)
            continue;
        if (!object->IsPageSpecial())
            ForgetObject(*object);
        return list->Delete(name, kind, false) ? 1 : 0;
    }
    if (!m_objects && report)
        SetErrorText(kErrNotDefined, name ? name : "", "");
    return 0;
}

nobject* workfile::SetDefaultEquation(nobject* object)
{
    if (ErrorCode())
        return nullptr;
    nobject* const before = m_defaultEquation;
    if (!object)
        m_defaultEquation = nullptr;
    else if (object->TypeCode() == kTypeEquation)
        m_defaultEquation = object;
    if (!m_defaultEquation && m_objects) {
        for (int i = 0; i < m_objects->Count(); ++i) {
            if (m_objects->At(i)->TypeCode() == kTypeEquation) {
                m_defaultEquation = m_objects->At(i);
                break;
            }
        }
    }
    if (m_defaultEquation != before)
        Touch();
    if (m_owner && m_owner != this)
        m_owner->m_defaultEquation = m_defaultEquation;
    return m_defaultEquation;
}

// ---- subroutine lists ----

void workfile::SetLocalObjects(objectList* list)
{
    objectList* before = m_localObjects;
    m_localObjects = list;
    if (m_owner && m_owner != this && m_owner->m_localObjects == before)
        m_owner->m_localObjects = list;
}

void workfile::SetArgumentObjects(objectList* list)
{
    objectList* before = m_argumentObjects;
    m_argumentObjects = list;
    if (m_owner && m_owner != this && m_owner->m_argumentObjects == before)
        m_owner->m_argumentObjects = list;
}

// ---- this-object ----

void workfile::SetThisObject(nobject* object) { ::SetThisObject(object, object ? this : nullptr); }

nobject* workfile::ThisObject() const { return ThisPage() == this ? ::ThisObject() : nullptr; }

// ---- the current page of the workbook ----

void workfile::SetCurrentPage(workfile* page)
{
    if (m_owner && m_owner != this)
        m_owner->SetCurrentPage(page);
}

void workfile::SetCurrentPageQuiet(workfile* page)
{
    if (m_owner && m_owner != this)
        m_owner->SetCurrentPageQuiet(page);
}

// ---- the page's own objects ----

void workfile::SetSampleObject(nobject* sample)
{
    if (sample == m_sample)
        return;
    delete m_sample;
    m_sample = sample;
    if (m_sample)
        m_sample->SetOwningPage(this);
}

void workfile::SetStructure(WFStructure* structure)
{
    if (structure == m_structure)
        return;
    delete m_structure;
    m_structure = structure;
}

basedate* workfile::BaseDates() const { return dynamic_cast<basedate*>(m_sample); }

bool workfile::IsPanel() const { return m_structure && m_structure->IsPanel(); }

bool workfile::IsDated() const
{
    if (m_structure)
        return m_structure->IsDated();
    const basedate* axis = BaseDates();
    return axis && axis->calendar.IsDated();
}

void workfile::SetBuiltInObjects(nobject* coefVector, nobject* resid, nobject* constSeries)
{
    m_coefVector = coefVector;
    m_resid = resid;
    if (constSeries != m_constSeries)
        delete m_constSeries;
    m_constSeries = constSeries;
}

vstring UniqueNameForType(const nobject& object)
{
    workfile* page = CurrentPage();
    if (!page)
        return vstring();
    const int type = object.TypeCode();
    vstring prefix;
    if (type == kTypeEquation) {
        prefix = "EQ";
    } else if (type == kTypeUserObject) {
        prefix = object.TypeName();
        if (prefix.len() > kUserObjectPrefixLength)
            prefix.trunc(kUserObjectPrefixLength);
    } else if (type == kTypeSeries) {
        prefix = "SER";
    } else {
        prefix = TypeKeywordText(type, true);
    }
    return page->UniqueName(prefix);
}
