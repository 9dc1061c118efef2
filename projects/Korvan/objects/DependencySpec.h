#pragma once

// Dependency tracking between the objects of a page. An object that has a
// definition (a formula series), or that others depend on, owns one
// dependency specification in its header. Specifications record both
// directions: `precedents` are the objects the owner depends on (phantoms
// of undefined names included), `dependents` the objects whose
// specifications list the owner as a precedent. A change of an object is
// passed on to its dependants with a change stamp, and each dependant
// recomputes when the stamp is not older than its own.
//
// Invariants:
//   - for every precedent P of owner O that is not a phantom, P has a
//     specification and O is among its dependents;
//   - a phantom precedent P has O in its waiting list;
//   - a specification with no definition, no precedents and no dependents
//     is deleted when it is cleared or unlinked.
//
// Everything here runs on the user-interface thread; failures set the
// calling thread's error record.

#include <vector>

#include "ChangeStamp.h"
#include "ObjectRecords.h"
#include "vstring.h"

class nobject;
class phantomDep;
class viewObject;
class workfile;

// Error codes of dependency tracking.
constexpr int kErrNameNotDefined = 6;        // "is not defined"
constexpr int kErrCircularReference = 1055;  // "Circular reference in expression"
constexpr int kErrRenameCircular = 1787;     // "Rename would create circular reference"
constexpr int kErrPhantomTypeConflict = 998; // "You may not name a ..." (the text is built)

class dependencySpec : public DependencyRecord {
public:
    // A specification of `owner` working in `page` (the page the owner's
    // references are looked up in and its updates run in).
    dependencySpec(nobject& owner, workfile* page);
    // Leaves the owner's header when it is still there. When the owner is
    // going away with dependants still listed (an object deleted without
    // DetachDependencies), they are told as PrecedentDeleted does.
    ~dependencySpec() override;
    dependencySpec(const dependencySpec&) = delete;
    dependencySpec& operator=(const dependencySpec&) = delete;

    // ---- the record in the object header ----
    // The definition kind; a specification that only holds dependants has
    // none.
    int Kind() const override { return 0; }
    // Nothing is refreshed when a holder takes a reference.
    void* OnAddRef() override { return nullptr; }

    // ---- operations the kinds of specification answer ----
    // Re-reads the definition's references into the precedents. The base
    // has no definition: it unlinks and answers 1.
    virtual int RegisterPrecedents();
    // Recomputes the owner when the stamp is not older than the owner's.
    // The base has nothing to compute.
    virtual void Update(const ChangeStamp& stamp, bool refresh);
    // Recomputes what one changed observation of a precedent moves; 1 when
    // anything was recomputed. The base: 0.
    virtual int UpdateObservation(nobject& precedent, int obs, bool refresh);
    // A precedent goes away (deleted, or renamed from `name`); a phantom
    // that stands for it expects `phantomType` (PhantomTypeOf). With `fill`
    // a definition that can no longer be computed fills its owner with NA.
    // The base drops the precedent.
    virtual int PrecedentDeleted(nobject& object, const vstring& name, int phantomType, bool fill);
    // `object` now carries the name the phantom held; 1 when the definition
    // is complete and computed again. The base swaps the two.
    virtual int ResolvePhantom(phantomDep& phantom, nobject& object);
    // Removes the owner from every precedent's dependents (or phantom's
    // waiting list), last first, and empties the precedents; with
    // deleteEmpty a precedent's specification left empty is deleted.
    virtual void UnlinkPrecedents(bool deleteEmpty);
    // Drops the definition: unlinks, and forgets the bound view and the
    // kept errors. The caller deletes the specification when it has no
    // dependents left (ClearDependency does both).
    virtual void Clear();
    // No precedents, no dependents, and enabled.
    virtual bool IsEmpty() const;

    // ---- the lists ----
    nobject& Owner() const { return *m_owner; }
    workfile* Page() const { return m_page; }
    const std::vector<nobject*>& Precedents() const { return m_precedents; }
    const std::vector<nobject*>& Dependents() const { return m_dependents; }
    bool HasPrecedent(const nobject& object) const;
    bool HasPhantomPrecedent() const;

    // Adds the object as a precedent and the owner to its dependents (a
    // specification made for it when it has none). The owner itself is
    // refused with error 1055 ("for " and the owner's name after it).
    void AddPrecedent(nobject& object);
    // Registers every name of a reference list: a name the page does not
    // know becomes its phantom, the owner waiting on it; other objects
    // become precedents, except temporary ones that are not unnamed
    // derived series.
    void AddPrecedentsFromNames(const std::vector<vstring>& names);
    // Removes the object from the precedents and the owner from its
    // dependents, deleting its specification when that leaves it empty.
    void RemovePrecedent(nobject& object);
    // The object leaves the precedents; the phantom of `name` takes its
    // place (the owner waiting on it), then the owner is updated at once.
    // An unnamed object leaves no phantom.
    void ReplaceWithPhantom(nobject& object, const vstring& name, int phantomType);

    // ---- updates ----
    // A forced update: the owner's stamp is set to now for the time of
    // Update (now, refresh on) and put back afterwards.
    void UpdateNow();
    // Without refresh the page's window is marked for redrawing; with it
    // the owner's window (or else the bound view's) is redrawn now.
    void RefreshViews(bool refresh);
    // 1 when some precedent depends on the owner (a cycle).
    bool AnyPrecedentDependsOnOwner() const;

    // ---- fields ----
    // A view that shows the owner live, or none.
    viewObject* view = nullptr;
    // 0 after a precedent was deleted: the definition is kept, not computed.
    int enabled = 1;
    // 1 while compiling, or when the owner is in its own precedent chain.
    int inCycle = 0;
    // 1 once a definition was set.
    int active = 0;
    // While disabled or cyclic, an update fills the owner with NA only
    // when this is 1.
    int fillWhenDisabled = 1;
    // The error the last update left, reported at the next definition
    // change.
    int deferredError = 0;
    // The error the last compile left.
    int compileError = 0;

protected:
    // The dependents list of another object's specification.
    static void AddDependent(dependencySpec& spec, nobject& dependant);
    static void RemoveDependent(dependencySpec& spec, const nobject& dependant);
    // The owner's stamp as it stands, and set back.
    ChangeStamp OwnerStamp() const;

private:
    // Tells the dependants that the owner goes away, the last first, and
    // forgets them.
    void TellDependantsOwnerGoes(const vstring& name, int phantomType);
    friend void DetachDependencies(nobject& object);

    nobject* m_owner;
    // What a phantom standing for the owner expects, kept for the time the
    // owner is destroyed and can no longer be asked.
    int m_ownerPhantomType;
    workfile* m_page;
    // Sorted by address, no duplicates.
    std::vector<nobject*> m_precedents;
    // In the order they came, no duplicates.
    std::vector<nobject*> m_dependents;
};

// Error 1055 with "for " and the object's name after the message.
void SetCircularReferenceError(const nobject& owner);

// ---- the specification of an object ----

// The object's specification, or null.
dependencySpec* DependencySpecOf(const nobject& object);
// Stores a specification in the object's header (deleting one it
// replaces); the definition text is left alone.
void AttachDependencySpec(nobject& object, dependencySpec* spec);
// Takes the specification out of the header and deletes it.
void DeleteDependencySpec(nobject& object);
// The specification, made empty in `page` (the current page for null) when
// the object has none: a series gets its series specification of kind 0,
// any other object a plain one. Null when the object's header holds a
// record of another kind, which is left alone.
dependencySpec* EnsureDependencySpec(nobject& object, workfile* page);
// The specification's Clear; the specification is then deleted unless
// dependants remain.
void ClearDependency(nobject& object);

// The definition text kept in the object's header; empty when none.
const vstring& DefinitionTextOf(const nobject& object);
// Replaces the definition text; an empty text removes it.
void SetDefinitionTextOf(nobject& object, const vstring& text);

// ---- questions over the chains ----

// 1 when `other` is the object itself or any precedent of it depends on
// `other`, following precedents' specifications.
int DependsOn(const nobject& object, const nobject& other);
// 1 when the object is a precedent of the specification or, following
// precedents' specifications, of one of theirs.
int ChainContains(const dependencySpec& spec, const nobject& object);
int HasPrecedents(const nobject& object);
int PrecedentCount(const nobject& object);
int DependentCount(const nobject& object);
// The names of the base objects the object depends on (each precedent
// that depends on something replaced by its own base objects), sorted and
// separated by blanks.
vstring DependsText(const nobject& object);

// ---- change propagation ----

// With touch the object is marked changed first. When its specification
// has dependants, each of them (in list order) gets Update with a fresh
// stamp in the specification's page, the pending error set aside and each
// dependant's error cleared; the current page and the set-aside error are
// put back.
void PropagateChange(nobject& object, bool refresh, bool touch);
// A change of one observation: each dependant gets UpdateObservation, its
// error cleared; then the object's views are refreshed.
void PropagateObservationChange(nobject& object, int obs, bool refresh);
// The type a phantom standing for the object expects: its value kind for
// a series-like object, else its type code.
int PhantomTypeOf(const nobject& object);
// Every dependant's specification gets PrecedentDeleted (object, name, its
// phantom type, 1), the last first.
void NotifyDependents(nobject& object, const vstring& name);
// An object goes away: its specification leaves the header and is unlinked
// and deleted, the dependants are told, and the name is emptied.
void DetachDependencies(nobject& object);
