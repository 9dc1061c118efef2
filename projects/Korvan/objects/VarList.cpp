// var_list: construction, the slot storage in the object's block, member
// access and lookups.
#include "VarList.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "DependencySpec.h"
#include "ErrorState.h"
#include "FrequencyCodes.h"
#include "GroupPageSeries.h"
#include "IntToStr.h"
#include "ObjectAttributes.h"
#include "ObjectTypes.h"
#include "PageStructure.h"
#include "PageSwitch.h"
#include "Sample.h"
#include "ThreadState.h"
#include "UiHost.h"
#include "Workfile.h"
#include "krvcommon.h"

namespace {

constexpr int kSlotBytes = static_cast<int>(sizeof(MemberEntry) + sizeof(double*));
// The most slots a block can hold.
constexpr int kMaxSlots = (INT_MAX - bufferObject::kObjectHeaderBytes) / kSlotBytes;
// The display format code every new list carries.
constexpr DisplayFormatCode kListDisplayCode = 130;
// Display transform codes that panels and pages of other frequencies read
// differently.
constexpr int kTransformsFolded[][2] = {{4, 3}, {5, 3}, {2, 1}};

int SlotBytes(int slots) { return std::clamp(slots, 0, kMaxSlots) * kSlotBytes; }

vstring& RingCopy(const vstring* text)
{
    vstring& out = NextRingString();
    out = text ? *text : vstring();
    return out;
}

const MemberEntry kNoEntry{};

} // namespace

// ---- construction ----

var_list::var_list(int memberKind, int capacity) : nvMatrix(SlotBytes(capacity)), m_memberKind(memberKind)
{
    if (Data())
        std::memset(Data(), 0, static_cast<size_t>(BlockLength() - kObjectHeaderBytes));
    DisplayFormat().codes[0] = kListDisplayCode;
}

var_list::~var_list()
{
    if (DependencySpecOf(*this))
        DetachDependencies(*this);
    ReleaseAllEntries();
}

int var_list::AlignToSample() const
{
    const_cast<var_list*>(this)->ClearColumnTable();
    return 1;
}

// ---- storage ----

int var_list::MemberCapacity() const
{
    if (!Data())
        return 0;
    return (BlockLength() - kObjectHeaderBytes) / kSlotBytes;
}

double** var_list::ColumnRoom() const
{
    return reinterpret_cast<double**>(Data() + static_cast<size_t>(MemberCapacity()) * sizeof(MemberEntry));
}

int var_list::ResizeSlots(int n)
{
    if (n < 0 || n > kMaxSlots) {
        SetError(kErrOutOfMemory);
        return 0;
    }
    const int old = MemberCapacity();
    ClearColumnTable();
    if (!ResizeData(SlotBytes(n)) || !Data())
        return 0;
    if (n > old)
        std::memset(static_cast<void*>(Entries() + old), 0, static_cast<size_t>(n - old) * sizeof(MemberEntry));
    return 1;
}

int var_list::EnsureRoom()
{
    if (ErrorCode())
        return 0;
    if (m_count < MemberCapacity())
        return 1;
    return ResizeSlots(m_count + std::max(24, m_count / 5));
}

void var_list::SetCapacity(int n)
{
    if (ErrorCode())
        return;
    n = std::max(n, 0);
    const bool dropping = n < m_count;
    while (m_count > n)
        EraseEntry(m_count - 1);
    ResizeSlots(n);
    if (dropping)
        MembersChanged(true);
}

// ---- member access ----

const MemberEntry& var_list::Entry(int i) const
{
    return i >= 0 && i < m_count && Data() ? Entries()[i] : kNoEntry;
}

bool var_list::CheckMemberIndex(int i) const
{
    if (i >= 0 && i < m_count)
        return true;
    vstring before("(");
    before += IntToStr(i + 1);
    before += ")";
    SetErrorText(kListErrBadIndex, before, vstring(Name() ? Name() : ""));
    return false;
}

nobject* var_list::GetMember(int i) const
{
    if (ErrorCode() || !CheckMemberIndex(i))
        return nullptr;
    return Entry(i).member;
}

vstring& var_list::GetMemberText(int i) const { return RingCopy(Entry(i).entryText); }

vstring& var_list::GetMemberDisplayText(int i) const
{
    if (ErrorCode() || !CheckMemberIndex(i))
        return RingCopy(nullptr);
    return RingCopy(Entry(i).displayText);
}

void var_list::SetMemberDisplayText(int i, const vstring& text)
{
    if (ErrorCode() || !CheckMemberIndex(i))
        return;
    MemberEntry& entry = MutableEntry(i);
    delete entry.displayText;
    entry.displayText = text.IsEmpty() ? nullptr : new vstring(text);
}

vstring& var_list::MemberLabel(int i) const
{
    const MemberEntry& entry = Entry(i);
    if (entry.displayText && !entry.displayText->IsEmpty())
        return RingCopy(entry.displayText);
    return RingCopy(entry.entryText);
}

vstring& var_list::MemberCaption(int i) const
{
    if (ErrorCode())
        return RingCopy(nullptr);
    const MemberEntry& entry = Entry(i);
    if (entry.member && entry.elementIndex == 0) {
        const vstring shown = LabelFieldByIndex(*entry.member, 1);
        if (!shown.IsEmpty())
            return RingCopy(&shown);
    }
    return RingCopy(entry.entryText);
}

int var_list::EffectiveMemberTransform(int i) const
{
    const int code = Entry(i).displayTransform;
    const workfile* page = CurrentActivePage();
    const WFStructure* structure = page ? page->Structure() : nullptr;
    const int frequency = structure ? structure->FrequencyCode() : kFreqUndated;
    const bool fold = (page && page->IsPanel()) || frequency < kFreqAnnual || frequency > kFreqMonthly;
    if (!fold)
        return code;
    for (const auto& pair : kTransformsFolded)
        if (pair[0] == code)
            return pair[1];
    return code;
}

void var_list::MarkMemberChanged(int i, int level)
{
    if (nobject* member = GetMember(i))
        member->TouchAt(level);
}

// ---- lookups ----

int var_list::FindMemberText(const vstring& text) const
{
    if (ErrorCode())
        return -1;
    for (int i = 0; i < m_count; ++i) {
        const vstring* entryText = Entry(i).entryText;
        if (std::strcmp(entryText ? entryText->optr() : "", text.optr()) == 0)
            return i;
    }
    return -1;
}

int var_list::FindMemberTextSorted(const vstring& text) const
{
    if (ErrorCode())
        return -1;
    int low = 0;
    int high = m_count - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const vstring* entryText = Entry(middle).entryText;
        const int order = std::strcmp(entryText ? entryText->optr() : "", text.optr());
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

IntVector var_list::MatchMemberTexts(const var_list& other) const
{
    IntVector matches(other.Count());
    if (!matches.HasValues())
        return matches;
    for (int i = 0; i < other.Count(); ++i) {
        const vstring* text = other.Entry(i).entryText;
        matches[i] = FindMemberText(text ? *text : vstring());
    }
    return matches;
}

bool var_list::ContainsObject(const nobject& object) const
{
    for (int i = 0; i < m_count; ++i)
        if (Entry(i).member == &object)
            return true;
    return false;
}

bool var_list::HasAlphaMember() const
{
    for (int i = 0; i < m_count; ++i)
        if (Entry(i).member && Entry(i).member->ValueKind() == kTypeAlpha)
            return true;
    return false;
}

bool var_list::HasLinkMember() const
{
    for (int i = 0; i < m_count; ++i)
        if (Entry(i).member && Entry(i).member->TypeCode() == kTypeLink)
            return true;
    return false;
}

int var_list::MinValidCount()
{
    if (ErrorCode())
        return -1;
    workfile* page = CurrentActivePage();
    auto* range = page ? dynamic_cast<sample*>(page->SampleObject()) : nullptr;
    const std::shared_ptr<IntVector> observations = range ? range->ObsIndex() : nullptr;
    if (!observations) {
        SetError(kListErrInternal);
        return -1;
    }
    int smallest = m_count > 0 ? INT_MAX : 0;
    for (int c = 0; c < m_count; ++c) {
        int valid = 0;
        for (int i = 0; i < observations->Length(); ++i)
            if (!ISNA(MemberValueAt(c, (*observations)[i], range)))
                ++valid;
        smallest = std::min(smallest, valid);
        if (PumpMessages())
            return -1;
    }
    return smallest;
}
