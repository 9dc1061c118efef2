#include "PhantomDep.h"

#include <algorithm>
#include <cstring>

#include "CurrentWorkfile.h"
#include "DependencySpec.h"
#include "ErrorState.h"
#include "ObjectTypes.h"
#include "PageDependencyLists.h"
#include "PageSwitch.h"
#include "Workfile.h"

namespace {

// The type of an unresolved link: its phantom expects a series.
constexpr int kTypeUnresolvedLink = 199;

vstring CutName(const vstring& name)
{
    vstring cut(name);
    if (cut.len() > kMaxObjectName)
        cut.trunc(kMaxObjectName);
    return cut;
}

// The type word of an object in a message: its keyword in lower case, a
// link with the kind of what it links in parentheses.
vstring TypeWordOf(int type, int valueKind)
{
    vstring word(TypeKeyword(type, false));
    word.lwr();
    if (type == kTypeLink) {
        if (valueKind == kTypeSeries)
            word += "(series)";
        else if (valueKind == kTypeAlpha)
            word += "(alpha)";
        else
            word += "(unknown type)";
    }
    return word;
}

// "You may not name a matrix X while other objects depend on a series
// named X."
vstring ConflictText(const nobject& object, const phantomDep& phantom, const vstring& name)
{
    vstring text("You may not name a ");
    text += TypeWordOf(object.TypeCode(), object.ValueKind());
    text += " ";
    text += name;
    if (phantom.expectedType == kPhantomGroupMember) {
        text += " while a group contains an object named ";
    } else {
        text += " while other objects depend on a ";
        text += TypeWordOf(phantom.expectedType, phantom.expectedType);
        text += " named ";
    }
    text += name;
    return text;
}

bool TakesPhantomNames(const nobject& object)
{
    const int type = object.TypeCode();
    return object.IsSeriesLike() || type == kTypeSample || type == 16 || type == 38;
}

// Every definition waiting on the phantom is resolved against the object;
// then the phantom goes.
void ResolveWaiting(phantomDep& phantom, nobject& object)
{
    const std::vector<nobject*> waiting = phantom.Waiting();
    for (nobject* owner : waiting) {
        if (dependencySpec* spec = DependencySpecOf(*owner))
            spec->ResolvePhantom(phantom, object);
        ClearErrorUnlessBreak();
    }
}

} // namespace

phantomDep::phantomDep(workfile* page, const vstring& name, int expected) : nobject(0), expectedType(expected), m_page(page)
{
    SetNameRaw(CutName(name).optr());
    PageDependencyListsOf(page).phantoms.push_back(this);
}

phantomDep::~phantomDep()
{
    if (PageDependencyLists* lists = FindPageDependencyLists(m_page)) {
        auto& list = lists->phantoms;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        DropEmptyPageDependencyLists(m_page);
    }
}

void phantomDep::AddWaiting(nobject& object)
{
    if (std::find(m_waiting.begin(), m_waiting.end(), &object) == m_waiting.end())
        m_waiting.push_back(&object);
}

phantomDep* FindPhantom(const workfile* page, const char* name)
{
    const PageDependencyLists* lists = FindPageDependencyLists(page);
    if (!lists || !name)
        return nullptr;
    for (phantomDep* phantom : lists->phantoms)
        if (std::strcmp(phantom->Name(), name) == 0)
            return phantom;
    return nullptr;
}

phantomDep& PhantomFor(workfile* page, const vstring& name, int expectedType)
{
    const vstring cut = CutName(name);
    if (phantomDep* existing = FindPhantom(page, cut.optr()))
        return *existing;
    return *new phantomDep(page, cut, expectedType == kTypeUnresolvedLink ? kTypeSeries : expectedType);
}

phantomDep& PhantomForObject(workfile* page, const vstring& name, int objectType)
{
    const vstring cut = CutName(name);
    if (phantomDep* existing = FindPhantom(page, cut.optr())) {
        if (existing->expectedType == kPhantomGroupMember)
            existing->expectedType = objectType;
        return *existing;
    }
    return *new phantomDep(page, cut, objectType);
}

void LeavePhantom(phantomDep& phantom, const nobject& object)
{
    auto& waiting = phantom.m_waiting;
    waiting.erase(std::remove(waiting.begin(), waiting.end(), &object), waiting.end());
    if (waiting.empty() && !phantom.m_resolving)
        delete &phantom;
}

int RenameWithPhantoms(nobject& object, ObjectPage* page, const char* name, bool check, bool listed)
{
    if (ErrorCode() || !name || !*name)
        return object.PlaceInPage(page, name, check, listed);
    workfile* target = page ? ActivePageOf(page) : CurrentActivePage();
    const vstring wanted = check ? CutName(vstring(name)) : vstring(name);

    if (phantomDep* phantom = FindPhantom(target, wanted.optr())) {
        if (DependsOn(object, *phantom)) {
            vstring suffix("for ");
            suffix += wanted;
            SetErrorText(kErrRenameCircular, "", suffix);
            return 0;
        }
        const int type = object.TypeCode();
        if (type != phantom->expectedType && phantom->expectedType != object.ValueKind()) {
            const bool loading = IsLoadingWorkfile() || (target && target->IsLoading());
            if (!loading && !(phantom->expectedType == kPhantomGroupMember && object.IsSeriesLike())) {
                SetErrorText(kErrPhantomTypeConflict, ConflictText(object, *phantom, wanted), "");
                return 0;
            }
            phantom->expectedType = type;
        }
    }

    const vstring oldName(object.Name() ? object.Name() : "");
    const int placed = object.PlaceInPage(page, name, check, listed);
    if (!placed)
        return placed;
    const vstring newName(object.Name() ? object.Name() : "");
    // Definitions are text: those that named the object under its old name
    // now wait for that name again.
    if (!oldName.IsEmpty() && std::strcmp(oldName.optr(), newName.optr()) != 0 && DependentCount(object) > 0)
        NotifyDependents(object, oldName);
    if (!TakesPhantomNames(object))
        return placed;
    if (!newName.IsEmpty())
        object.ClearFlags();
    if (phantomDep* phantom = FindPhantom(target, newName.optr())) {
        phantom->m_resolving = true;
        ResolveWaiting(*phantom, object);
        // Whatever still lists the phantom lets it go before it is deleted.
        while (!phantom->m_waiting.empty()) {
            nobject* owner = phantom->m_waiting.back();
            dependencySpec* spec = DependencySpecOf(*owner);
            if (spec && spec->HasPrecedent(*phantom))
                spec->RemovePrecedent(*phantom);
            else
                phantom->m_waiting.pop_back();
        }
        delete phantom;
    }
    return placed;
}
