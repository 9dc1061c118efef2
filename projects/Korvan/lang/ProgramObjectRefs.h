#pragma once

// What the named objects tell the program interpreter: a running program
// keeps references to objects (its current target, the targets of its
// contexts), which must not outlive them. Until the interpreter installs
// itself nothing is told.

class nobject;

class ProgramObjectRefs {
public:
    // The object leaves its page's lists (it is renamed or moved).
    virtual void ObjectLeavesPage(nobject& object) = 0;
    // The object is being destroyed: every reference to it is dropped.
    virtual void ForgetObject(nobject& object) = 0;

protected:
    ~ProgramObjectRefs() = default;
};

void InstallProgramObjectRefs(ProgramObjectRefs* refs);
ProgramObjectRefs* CurrentProgramObjectRefs();
