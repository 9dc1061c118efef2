#pragma once

// Phantoms: stand-ins for names that definitions refer to but that no
// object of the page carries (yet). A phantom is a named object of its own
// type that lives in its page's phantom list, not among the page's objects;
// it keeps the objects whose definitions wait on the name and the type
// they expect. When an object takes the name, every waiting definition is
// resolved against it and the phantom goes; when the last waiting object
// leaves, the phantom deletes itself.
//
// Naming obeys the phantoms: an object may not take a name that its own
// definition waits on (a cycle, error 1787), nor a name whose waiting
// definitions expect another type of object (error 998).

#include <vector>

#include "NamedObject.h"

class workfile;

// The type code of a phantom.
constexpr int kTypePhantom = 56;
// Expected types besides the object types: a name used in a group.
constexpr int kPhantomGroupMember = 207;

class phantomDep : public nobject {
public:
    // A phantom of `name` (cut to 300 characters) in the page's phantom
    // list.
    phantomDep(workfile* page, const vstring& name, int expectedType);
    // Leaves the page's phantom list.
    ~phantomDep() override;

    int TypeCode() const override { return kTypePhantom; }
    // A phantom is never shown in lists.
    int IsListed() const override { return 0; }

    workfile* Page() const { return m_page; }
    // The type the waiting definitions expect.
    int expectedType;
    // The objects whose definitions refer to the name, in the order they
    // came.
    const std::vector<nobject*>& Waiting() const { return m_waiting; }
    void AddWaiting(nobject& object);

private:
    friend void LeavePhantom(phantomDep& phantom, const nobject& object);
    friend int RenameWithPhantoms(nobject& object, ObjectPage* page, const char* name, bool check, bool listed);

    workfile* m_page;
    std::vector<nobject*> m_waiting;
    // Set while the phantom's name is being resolved: it is deleted by the
    // resolution, not by its last waiting object leaving.
    bool m_resolving = false;
};

// The page's phantom of the name (compared exactly: names are upper case),
// or null.
phantomDep* FindPhantom(const workfile* page, const char* name);
// The page's phantom of the name, made with `expectedType` when missing
// (an expected type 199, that of an unresolved link, becomes a series).
phantomDep& PhantomFor(workfile* page, const vstring& name, int expectedType);
// The phantom that stands for an object going away under `name`: an
// existing phantom that expected a group member takes `objectType`; a new
// one expects `objectType` (PhantomTypeOf the object).
phantomDep& PhantomForObject(workfile* page, const vstring& name, int objectType);
// The object stops waiting on the phantom; a phantom left with nothing
// waiting deletes itself (unless its name is being resolved).
void LeavePhantom(phantomDep& phantom, const nobject& object);

// Naming an object in a page (the current page for null) with the phantom
// rules: the checks above, then the common naming of the object base; on
// success a series-like object, sample, value map or group loses its
// temporary mark, and the definitions waiting on a phantom of the name are
// resolved against the object. An object that had another name and has
// dependants passes its old name to them as a precedent that went away.
// Answers the common naming's answer, 0 on a refusal.
int RenameWithPhantoms(nobject& object, ObjectPage* page, const char* name, bool check, bool listed);
