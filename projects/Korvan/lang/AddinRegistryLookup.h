#pragma once

// What the dispatcher asks of the user-object and add-in registries for a
// command word it has no service for. The registries install themselves
// when they exist; until then no word names a user-object class or a global
// add-in procedure.

#include "vstring.h"

class AddinRegistryLookup {
public:
    // 0 when no user-object class of that name is registered. Otherwise 1,
    // after an object of the class was made from the argument text (its
    // failure, such as a missing workfile, left on the error record).
    virtual int CreateUserObjectByClass(const vstring& className, const vstring& args) = 0;
    // True when a global add-in procedure of that name is registered.
    virtual bool FindGlobalAddin(const vstring& name) = 0;

protected:
    ~AddinRegistryLookup() = default;
};

void InstallAddinRegistryLookup(AddinRegistryLookup* lookup);
AddinRegistryLookup* CurrentAddinRegistryLookup();
