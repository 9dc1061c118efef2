// series_list: construction, the object operations of groups, their cell
// checks and the member operations only groups have.
#include "SeriesList.h"

#include "DependencySpec.h"
#include "ErrorState.h"
#include "GroupMembersSpec.h"
#include "GroupPageSeries.h"
#include "IntToStr.h"
#include "ObjectCopies.h"
#include "ObjectTypes.h"
#include "PageSwitch.h"
#include "Series.h"
#include "ThreadState.h"
#include "Workfile.h"

namespace {

constexpr int kPanelDisplayFamily = 5;
constexpr int kPlainDisplayFamily = 1;
// A member's display record is indented by two and carries -1 as its
// fifth code.
constexpr uint8_t kMemberIndent = 2;
constexpr DisplayFormatCode kMemberFifthCode = 0xFFFF;

int PageObservations()
{
    const workfile* page = CurrentActivePage();
    return page ? page->ObsCount() : 0;
}

void AttachGroupSpec(series_list& group)
{
    AttachDependencySpec(group, new GroupMembersSpec(group, CurrentActivePage()));
}

} // namespace

// ---- construction ----

series_list::series_list(int capacity) : var_list(kTypeSeries, capacity)
{
    orderDirection = CurrentSeriesSettings().sortOrder == kSortObsDescending ? 1 : 0;
    AttachGroupSpec(*this);
}

series_list::series_list(const var_list& from, bool materialise) : var_list(kTypeSeries, from.Count())
{
    orderDirection = CurrentSeriesSettings().sortOrder == kSortObsDescending ? 1 : 0;
    AttachGroupSpec(*this);
    if (!materialise) {
        CopyFrom(from);
        return;
    }
    for (int i = 0; i < from.Count() && !ErrorCode(); ++i) {
        const MemberEntry& entry = from.Entry(i);
        const vstring text(from.GetMemberText(i));
        if (entry.elementIndex == 0) {
            InsertMember(entry.member, 0, false, -1, true, &text);
            continue;
        }
        const auto* source = dynamic_cast<const series*>(entry.member);
        if (!source || source->TypeCode() != kTypeSeries)
            continue;
        auto* shifted = new series(*source, entry.elementIndex);
        shifted->SetAttribute("Display", text);
        InsertMember(shifted, 0, true, -1, true, &text);
        if (shifted->RefCount() == 0) {
            ErrorGuard keep;
            delete shifted;
        }
    }
}

series_list::~series_list()
{
    // Dependants are told while the object still answers as a group.
    if (DependencySpecOf(*this))
        DetachDependencies(*this);
}

// ---- object operations ----

int series_list::DisplayFamily() const
{
    const workfile* page = CurrentActivePage();
    return page && page->IsPanel() ? kPanelDisplayFamily : kPlainDisplayFamily;
}

vstring& series_list::DefinitionCaption() const
{
    vstring& out = NextRingString();
    out = "Group Members:";
    return out;
}

vstring& series_list::DefinitionText() const { return GetMemberListText(true, false); }

nobject* series_list::CopyTo(const char* name)
{
    if (ErrorCode())
        return nullptr;
    auto* copy = new series_list(0);
    copy->CopyFrom(*this);
    copy->pendingMemberText = pendingMemberText;
    copy->CopyAttributesFrom(this, true);
    return PlaceCopy(copy, name);
}

int series_list::RenameIn(ObjectPage* page, const char* name, bool check, bool listed)
{
    const int placed = var_list::RenameIn(page, name, check, listed);
    if (placed && !ErrorCode() && !HasPrecedents(*this)) {
        if (dependencySpec* spec = DependencySpecOf(*this))
            spec->RegisterPrecedents();
        else
            AttachGroupSpec(*this);
    }
    return placed;
}

// ---- the column-access interface ----

int series_list::RowCount() const { return m_count == 0 ? PageObservations() : var_list::RowCount(); }

void series_list::ReportBadCell(const vstring& before) const
{
    vstring after("group ");
    after += Name() ? Name() : "";
    SetErrorText(kListErrBadIndex, before, after);
}

int series_list::CheckIndex(int col, int row, bool report) const
{
    if (col >= 0 && col < m_count && row >= 0 && row < PageObservations())
        return 1;
    if (report) {
        vstring before("(");
        before += IntToStr(row + 1);
        before += ",";
        before += IntToStr(col + 1);
        before += ")";
        ReportBadCell(before);
    }
    return 0;
}

int series_list::CheckRow(int row, bool report) const
{
    if (row >= 0 && row < PageObservations())
        return 1;
    if (report) {
        vstring before("Row ");
        before += IntToStr(row + 1);
        ReportBadCell(before);
    }
    return 0;
}

// ---- members ----

CellDisplayFormat& series_list::MemberDisplayRecord(int i)
{
    if (i < 0 || i >= m_count)
        return DisplayFormat();
    MemberEntry& entry = MutableEntry(i);
    if (!entry.displayRecord) {
        const auto* values = dynamic_cast<const nvMatrix*>(entry.member);
        entry.displayRecord = new CellDisplayFormat(values ? values->DisplayFormat() : DisplayFormat());
        entry.displayRecord->justification = kMemberIndent;
        entry.displayRecord->codes[4] = kMemberFifthCode;
    }
    return *entry.displayRecord;
}

void series_list::SetMemberText(int i, const vstring& text)
{
    if (i < 0 || i >= m_count)
        return;
    MemberEntry& entry = MutableEntry(i);
    delete entry.entryText;
    entry.entryText = new vstring(text);
}

void series_list::SetMemberTransform(int i, int code)
{
    if (ErrorCode() || !CheckMemberIndex(i))
        return;
    MutableEntry(i).displayTransform = static_cast<uint8_t>(code);
}

void series_list::MarkMembersChanged(int level)
{
    for (int i = 0; i < m_count && !ErrorCode(); ++i)
        if (nobject* member = Entry(i).member)
            member->TouchAt(level);
}

void series_list::ReplaceMemberObject(nobject* old, nobject* replacement, bool unlaggedOnly, bool firstOnly)
{
    if (ErrorCode() || !old || !replacement || old == replacement)
        return;
    ClearColumnTable();
    int replaced = 0;
    for (int i = 0; i < m_count; ++i) {
        MemberEntry& entry = MutableEntry(i);
        if (entry.member != old || (unlaggedOnly && entry.elementIndex != 0))
            continue;
        replacement->AddRef();
        entry.member = replacement;
        entry.memberType = static_cast<uint8_t>(replacement->TypeCode());
        entry.sortRole = 0;
        ++replaced;
        if (firstOnly && m_count > 1)
            break;
    }
    if (replaced == 0)
        return;
    RegisterMemberPrecedent(*replacement);
    if (dependencySpec* spec = DependencySpecOf(*this); spec && !ContainsObject(*old)) {
        ErrorGuard keep;
        spec->RemovePrecedent(*old);
    }
    ErrorGuard keep;
    for (int k = 0; k < replaced; ++k)
        old->Release();
}

void series_list::KeepMember(int i)
{
    nobject* member = Entry(i).member;
    if (member && !member->IsUnnamedDerived())
        member->ClearFlags();
}

int series_list::RequireAllSeries(bool report, bool hintExpand) const
{
    for (int i = 0; i < m_count; ++i) {
        const nobject* member = Entry(i).member;
        if (!member || member->ValueKind() == kTypeSeries)
            continue;
        if (report && !ErrorCode()) {
            const bool alpha = member->ValueKind() == kTypeAlpha;
            vstring after("- ");
            after += member->Name() && *member->Name() ? vstring(member->Name()) : GetMemberText(i);
            if (alpha && hintExpand)
                after += "\r\n\r\n@EXPAND can convert to catagorical dummies";
            SetErrorText(alpha ? kListErrAlpha : kListErrAlphaOrLink, "", after);
        }
        return 0;
    }
    return 1;
}

int series_list::FindConstantTerm() const
{
    for (int i = m_count - 1; i >= 0; --i) {
        const vstring* text = Entry(i).entryText;
        if (text && *text == "C")
            return i;
    }
    return 0;
}

bool series_list::ContainsResid(bool report) const
{
    workfile* page = CurrentActivePage();
    nobject* resid = page ? page->ResidSeries() : nullptr;
    if (!resid || !ContainsObject(*resid))
        return false;
    if (report)
        SetError(kListErrResid);
    return true;
}
