#pragma once

// A workfile page: the place where every named object lives. Commands,
// programs and dialogs ask the page for an object by name, add, rename and
// delete objects through it, and take from it its sample and its built-in
// objects (the coefficient vector C, the series RESID, the hidden constant
// series). The page keeps its named objects in an object list sorted by
// name and its series references in the secondary list; while a local
// subroutine runs, its local object list takes the page's place for
// lookups and additions. A page that belongs to a workbook records it as
// its owner.

#include <cstdint>

#include "ChangeStamp.h"
#include "ObjectHolder.h"
#include "ObjectPage.h"

class basedate;
class WFStructure;

class workfile : public obHolder, public ObjectPage {
public:
    // A page of the workbook `owner` (null for a page of no workbook). The
    // creator then gives it its object list, secondary list, sample and
    // built-in objects.
    explicit workfile(workfile* owner = nullptr);
    ~workfile() override;

    // ---- the object chain ----
    int TypeCode() const override;
    // A page is its own owning page.
    ObjectPage* OwningPage(bool current) override;
    // Renaming a page names its workfile: the text upper-cased; always 1.
    int RenameIn(ObjectPage* page, const char* name, bool check, bool listed) override;
    int ViewMenuNumber() const override;
    int ProcMenuNumber() const override { return 14; }
    int ObjectMenuNumber() const override { return 59; }
    int OffersAddinsMenu() const override { return 0; }
    // Stamps the page's update time and marks it modified; its workbook is
    // marked modified too.
    void Touch() override;
    // As Touch with the stamp {t, 0, valid}; Touch for 0 or a future time.
    void TouchAt(int32_t t) override;

    // ---- what the named objects ask of their page ----
    nobject& PageObject() override { return *this; }
    ObjectPage* ActivePage() override { return this; }
    bool ContainsObject(const nobject& object) override;
    bool IsLoading() const override { return m_loading; }
    void MarkWindowForRefresh() override { m_refreshPending = true; }
    void SetChanged() override { m_modified = true; }
    void ContentsChanged() override { m_refreshPending = true; }
    nobject* SampleObject() override { return m_sample; }
    nobject* CoefVector() override { return m_coefVector; }
    nobject* ResidSeries() override { return m_resid; }
    nobject* ConstSeries() override { return m_constSeries; }
    nobject* FindObject(const char* name) override;
    bool RemoveEntry(nobject& object, PageList list) override;
    bool AddEntry(nobject& object, PageList list) override;
    void DetachObject(nobject& object) override;

    // ---- finding objects ----
    // The entry of the named object admitted by the kind, or null. A local
    // subroutine's list alone is searched while it is set and the
    // global-lookup switch is off; "_THIS" names the this-object of this
    // page. With report a miss sets error 6 ("is not defined").
    nobject** FindObjectSlot(const char* name, int kind, bool report);
    nobject* FindObject(const char* name, int kind, bool report);
    // The entry of this very object in the local list (when set and the
    // global-lookup switch is off) or else the object list, then with
    // alsoLinks the secondary list. Only the last list searched reports.
    nobject** FindObjectByPointer(const nobject& object, bool report, bool alsoLinks);
    // As above but the local list (when set) is always searched first,
    // without reporting, whatever the global-lookup switch says.
    nobject** FindObjectByPointerEverywhere(const nobject& object, bool report, bool alsoLinks);

    // ---- names ----
    // The first free name of the prefix and a two-digit counter, over the
    // local list when set, else the object list.
    vstring UniqueName(const vstring& prefix, int* counter = nullptr);
    // The name itself when keepFree is set, it is not empty and free;
    // otherwise a unique name with the name as prefix.
    vstring NameOrUnique(const vstring& name, bool keepFree);
    // Renames the named object (a question first when it is in use and the
    // command was typed); see RenameObject in the source.
    void RenameObject(const char* oldName, const char* newName, bool report);

    // ---- changing the set of objects ----
    // Into the local list while one is set, else into the object list, after
    // which the object records the page as its owner. 1 on success; 0 for a
    // taken name (error 8), the object then still belonging to the caller.
    int AddObject(nobject& object);
    // Deletes the named object from the first list that has it: argument
    // list, local list, object list (only the last reports a miss). An
    // object fixed to the page gives error 11. 1 when one was deleted.
    int DeleteObject(const char* name, int kind, bool report);
    // The default equation (see the source); returns it.
    virtual nobject* SetDefaultEquation(nobject* object);
    nobject* DefaultEquation() const { return m_defaultEquation; }

    // ---- subroutine lists (not owned) ----
    // The workbook's copy follows when it held the page's old list.
    virtual void SetLocalObjects(objectList* list);
    virtual void SetArgumentObjects(objectList* list);
    objectList* LocalObjects() const { return m_localObjects; }
    objectList* ArgumentObjects() const { return m_argumentObjects; }

    // ---- this-object ----
    // Makes the object the this-object and this page the this-page (none
    // when the object is null).
    virtual void SetThisObject(nobject* object);
    // The this-object when this page is the this-page, else null.
    virtual nobject* ThisObject() const;

    // ---- the page ----
    workfile* Workbook() const { return m_owner; }
    virtual int PageCount() const { return 0; }
    // Makes the page current in its workbook; a page forwards to its
    // workbook (nothing without one). The quiet form leaves the window and
    // the program executor alone.
    virtual void SetCurrentPage(workfile* page);
    virtual void SetCurrentPageQuiet(workfile* page);
    int IsHelperPage() const { return 0; }
    const vstring& WorkfileName() const { return m_workfileName; }
    void SetWorkfileName(const vstring& text);
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool RefreshPending() const { return m_refreshPending; }
    void ClearRefreshPending() { m_refreshPending = false; }
    void SetLoading(bool loading) { m_loading = loading; }
    // Stamps the page's second stamp, the one that records structure
    // changes.
    void StampPage() { m_createdStamp.Touch(); }
    const ChangeStamp& CreatedStamp() const { return m_createdStamp; }

    // The page's sample object (owned) and built-in objects. C and RESID
    // must already be members of the object list; the constant series is
    // owned by the page and listed nowhere.
    virtual void SetSampleObject(nobject* sample);
    virtual void SetBuiltInObjects(nobject* coefVector, nobject* resid, nobject* constSeries);

    // ---- structure and observations ----
    // The page's structure (owned, deleted with the page); setting one
    // deletes the old.
    WFStructure* Structure() const { return m_structure; }
    virtual void SetStructure(WFStructure* structure);
    int ObsCount() const { return m_obsCount; }
    virtual void SetObsCount(int count) { m_obsCount = count; }
    // The date axis of the page: that of its sample; null without one.
    basedate* BaseDates() const;
    // The structure's index is in force and has more than one identifier.
    bool IsPanel() const;
    // A date identifier, or without an index a dated frequency.
    bool IsDated() const;

private:
    // A workbook mirrors the fields of its current page.
    friend class workbook;

    // After a new update stamp: the window redraws and the page (and its
    // workbook, unless refresh is suspended) counts as modified.
    void MarkTouched();
    bool IsThisName(const char* name) const;
    // The object goes: the default equation and the this-object stop
    // pointing at it.
    void ForgetObject(const nobject& object);
    // The list additions go to: the local list while one is set.
    objectList* AdditionList() const { return m_localObjects ? m_localObjects : m_objects; }

    nobject* m_sample = nullptr;
    nobject* m_coefVector = nullptr;
    nobject* m_resid = nullptr;
    nobject* m_constSeries = nullptr;
    vstring m_workfileName;
    bool m_modified = false;
    bool m_refreshPending = false;
    bool m_loading = false;
    objectList* m_localObjects = nullptr;
    objectList* m_argumentObjects = nullptr;
    nobject* m_defaultEquation = nullptr;
    workfile* m_owner;
    ChangeStamp m_createdStamp;
    WFStructure* m_structure = nullptr;
    int m_obsCount = 0;
};

// A free name in the current workfile for a new object of the object's
// type: "EQ" for an equation, the first eight characters of the type name
// for a user object, "SER" for a series, else the short type keyword, then
// a two-digit counter. Empty without a current workfile.
vstring UniqueNameForType(const nobject& object);
