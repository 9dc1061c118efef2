#include "GroupMembersSpec.h"

#include "ErrorState.h"
#include "GroupPageSeries.h"
#include "VarList.h"

GroupMembersSpec::GroupMembersSpec(var_list& owner, workfile* page) : dependencySpec(owner, page) {}

var_list& GroupMembersSpec::List() const { return static_cast<var_list&>(Owner()); }

int GroupMembersSpec::RegisterPrecedents()
{
    UnlinkPrecedents(true);
    const var_list& list = List();
    for (int i = 0; i < list.Count() && !ErrorCode(); ++i) {
        nobject* member = list.Entry(i).member;
        if (member && !IsStandInMember(member) && member != &Owner())
            AddPrecedent(*member);
    }
    return ErrorCode() ? 0 : 1;
}

int GroupMembersSpec::PrecedentDeleted(nobject& object, const vstring& name, int phantomType, bool fill)
{
    // An object that goes away has already left its header's
    // specification; a renamed one still has it.
    if (DependencySpecOf(object)) {
        List().FollowRenamedMember(object);
        return 1;
    }
    List().ReplaceGoneMember(object, Page());
    return dependencySpec::PrecedentDeleted(object, name, phantomType, fill);
}
