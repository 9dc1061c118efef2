// var_list: making, removing, moving and copying member entries, and the
// bookkeeping that follows each change (column cache, change stamp,
// precedents of the list's dependency specification).
#include <algorithm>
#include <cstring>

#include "DependencySpec.h"
#include "ErrorState.h"
#include "GroupPageSeries.h"
#include "ObjectTypes.h"
#include "PageSwitch.h"
#include "Series.h"
#include "VarList.h"
#include "Workfile.h"

namespace {

// Frees what an entry owns and releases its member; a failure while
// releasing is ignored.
void ReleaseContents(const MemberEntry& entry)
{
    delete entry.entryText;
    delete entry.displayText;
    delete entry.displayRecord;
    if (entry.member) {
        ErrorGuard keep;
        entry.member->Release();
    }
}

bool IsAnonymous(const nobject& object)
{
    const bool named = object.Name() && *object.Name();
    return !named && !object.IsUnnamedDerived();
}

// The entry text InsertMember gives an object entered without one.
vstring DefaultEntryText(const nobject& object, int elementIndex)
{
    workfile* page = CurrentActivePage();
    if (page && &object == page->CoefVector())
        return vstring("C");
    if (object.TypeCode() == kTypeSeries)
        return vstring(object.NameFor(elementIndex));
    vstring text(object.Name() ? object.Name() : "");
    if (elementIndex != 0 && !text.IsEmpty())
        text.paren_int(elementIndex);
    return text;
}

} // namespace

// ---- entries ----

void var_list::MakeEntry(int position, nobject* member, int elementIndex, const vstring& text, uint16_t flags,
                         bool markTemporary)
{
    MemberEntry* entries = Entries();
    std::memmove(static_cast<void*>(entries + position + 1), static_cast<const void*>(entries + position),
                 static_cast<size_t>(m_count - position) * sizeof(MemberEntry));
    MemberEntry& entry = entries[position];
    entry = MemberEntry{};
    entry.member = member;
    entry.entryText = new vstring(text);
    entry.elementIndex = elementIndex;
    entry.flags = static_cast<uint16_t>(flags | (IsAnonymous(*member) ? kEntryAnonymous : 0));
    entry.memberType = static_cast<uint8_t>(member->TypeCode());
    entry.displayTransform = kNoMemberTransform;
    ++m_count;
    member->AddRef();
    if (markTemporary)
        member->MarkTemporary();
}

void var_list::EraseEntry(int i)
{
    MemberEntry* entries = Entries();
    const MemberEntry gone = entries[i];
    std::memmove(static_cast<void*>(entries + i), static_cast<const void*>(entries + i + 1),
                 static_cast<size_t>(m_count - i - 1) * sizeof(MemberEntry));
    --m_count;
    entries[m_count] = MemberEntry{};
    ClearColumnTable();
    dependencySpec* spec = DependencySpecOf(*this);
    if (spec && gone.member && !ContainsObject(*gone.member)) {
        ErrorGuard keep;
        spec->RemovePrecedent(*gone.member);
    }
    ReleaseContents(gone);
}

void var_list::ReleaseAllEntries()
{
    ErrorGuard keep;
    const int n = m_count;
    // Members released below may tell the list that they go; by then the
    // list is already empty.
    m_count = 0;
    ClearColumnTable();
    if (dependencySpec* spec = DependencySpecOf(*this))
        spec->UnlinkPrecedents(true);
    for (int i = 0; i < n; ++i) {
        const MemberEntry gone = Entries()[i];
        Entries()[i] = MemberEntry{};
        ReleaseContents(gone);
    }
}

void var_list::MembersChanged(bool propagate)
{
    ClearColumnTable();
    Touch();
    if (propagate)
        PropagateChange(*this, false, false);
}

bool var_list::MemberDependsOnList(const nobject& member) const
{
    const dependencySpec* spec = DependencySpecOf(member);
    if (!spec)
        return false;
    for (const nobject* precedent : spec->Precedents())
        if (DependsOn(*precedent, *this))
            return true;
    return false;
}

void var_list::RegisterMemberPrecedent(nobject& member)
{
    dependencySpec* spec = DependencySpecOf(*this);
    if (!spec || ErrorCode() || IsStandInMember(&member))
        return;
    spec->AddPrecedent(member);
    if (!ErrorCode() && spec->AnyPrecedentDependsOnOwner())
        SetError(kListErrCircular);
}

// ---- inserting ----

int var_list::InsertMember(nobject* object, int elementIndex, bool markTemporary, int position, bool allowDuplicates,
                           const vstring* text)
{
    if (ErrorCode())
        return 0;
    if (!object) {
        SetError(kListErrInternal);
        return 0;
    }
    if (!allowDuplicates) {
        for (int i = 0; i < m_count; ++i)
            if (Entry(i).member == object && Entry(i).elementIndex == elementIndex)
                return i;
    }
    if (!EnsureRoom())
        return 0;
    const vstring entryText = text ? *text : DefaultEntryText(*object, elementIndex);
    if (position < 0)
        position = kNegativeInsertPosition;
    position = std::min(position, m_count);
    MakeEntry(position, object, elementIndex, entryText, text ? kEntryCallerText : 0, markTemporary);
    ClearColumnTable();
    RegisterMemberPrecedent(*object);
    Touch();
    return position;
}

void var_list::AppendMembers(const var_list& other)
{
    if (ErrorCode())
        return;
    const int n = other.Count();
    if (m_count + n >= MemberCapacity() && !ResizeSlots(m_count + n))
        return;
    for (int j = 0; j < n && !ErrorCode(); ++j) {
        // Read anew each time: the other list may be this one.
        const MemberEntry& source = other.Entry(j);
        if (!source.member)
            continue;
        const vstring text(source.entryText ? *source.entryText : vstring());
        nobject* member = source.member;
        MakeEntry(m_count, member, source.elementIndex, text, 0, false);
        RegisterMemberPrecedent(*member);
    }
    MembersChanged(false);
}

int var_list::AppendMemberFrom(const var_list& other, int i, int indexOffset, bool allowDuplicates)
{
    nobject* member = other.GetMember(i);
    if (!member)
        return 0;
    const vstring text(other.GetMemberText(i));
    return InsertMember(member, other.MemberElementIndex(i) + indexOffset, false, -1, allowDuplicates, &text);
}

// ---- removing and moving ----

void var_list::RemoveMember(int i)
{
    if (ErrorCode())
        return;
    if (i < 0 || i >= m_count) {
        SetError(kListErrInternal);
        return;
    }
    EraseEntry(i);
    MembersChanged(true);
}

void var_list::Clear()
{
    if (ErrorCode())
        return;
    ReleaseAllEntries();
    MembersChanged(true);
}

void var_list::MoveMembers(int from, int n, int to)
{
    if (ErrorCode())
        return;
    ClearColumnTable();
    if (from == to)
        return;
    if (from < 0 || from >= m_count) {
        SetError(kListErrInternal);
        return;
    }
    n = std::clamp(n, 0, m_count - from);
    const int target = std::max(std::min(to, m_count - n), 0);
    MemberEntry* entries = Entries();
    if (target < from)
        std::rotate(entries + target, entries + from, entries + from + n);
    else if (target > from)
        std::rotate(entries + from, entries + from + n, entries + target + n);
    MembersChanged(true);
}

// ---- copying ----

void var_list::CopyFrom(const var_list& other)
{
    if (ErrorCode() || &other == this)
        return;
    ReleaseAllEntries();
    if (MemberCapacity() < other.Count() + 1 && !ResizeSlots(other.Count() + 1))
        return;
    m_memberKind = other.MemberKind();
    for (int j = 0; j < other.Count(); ++j) {
        const MemberEntry& source = other.Entry(j);
        if (!source.member)
            continue;
        MakeEntry(m_count, source.member, source.elementIndex,
                  source.entryText ? *source.entryText : vstring(), 0, false);
        MemberEntry& made = MutableEntry(m_count - 1);
        if (source.displayText)
            made.displayText = new vstring(*source.displayText);
        if (source.displayRecord)
            made.displayRecord = new CellDisplayFormat(*source.displayRecord);
        made.displayTransform = source.displayTransform;
        RegisterMemberPrecedent(*source.member);
    }
    MembersChanged(true);
}

// ---- members that go away or are renamed ----

void var_list::ReplaceGoneMember(const nobject& object, workfile* page)
{
    ErrorGuard keep;
    series* standIn = page && CurrentActivePage() == page ? PageStandInSeries(page) : nullptr;
    ClearColumnTable();
    for (int i = m_count - 1; i >= 0; --i) {
        MemberEntry& entry = MutableEntry(i);
        if (entry.member != &object)
            continue;
        if (standIn) {
            entry.member = standIn;
            entry.memberType = static_cast<uint8_t>(standIn->TypeCode());
            standIn->AddRef();
            continue;
        }
        MemberEntry gone = entry;
        gone.member = nullptr;
        std::memmove(static_cast<void*>(Entries() + i), static_cast<const void*>(Entries() + i + 1),
                     static_cast<size_t>(m_count - i - 1) * sizeof(MemberEntry));
        --m_count;
        Entries()[m_count] = MemberEntry{};
        ReleaseContents(gone);
    }
}

void var_list::FollowRenamedMember(const nobject& object)
{
    for (int i = 0; i < m_count; ++i) {
        MemberEntry& entry = MutableEntry(i);
        if (entry.member != &object || (entry.flags & kEntryCallerText))
            continue;
        const vstring text = DefaultEntryText(object, entry.elementIndex);
        if (!text.IsEmpty()) {
            delete entry.entryText;
            entry.entryText = new vstring(text);
        }
    }
}
