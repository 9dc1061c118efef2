#pragma once

// The dependency specification of a group: its members are its precedents,
// so a group is told when a member goes away or is renamed. A member that
// is deleted while the group holds it is replaced by the page's stand-in
// (keeping its entry text), so the group never holds a deleted object; a
// renamed member stays and its entry texts follow the new name.

#include "DependencySpec.h"

class var_list;

class GroupMembersSpec : public dependencySpec {
public:
    GroupMembersSpec(var_list& owner, workfile* page);

    // Unlinks, then registers every member but stand-ins.
    int RegisterPrecedents() override;
    int PrecedentDeleted(nobject& object, const vstring& name, int phantomType, bool fill) override;
    // Never empty: the group's members depend on it being there.
    bool IsEmpty() const override { return false; }

private:
    var_list& List() const;
};
