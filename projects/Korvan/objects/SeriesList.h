#pragma once

// series_list: the group, a named list of series that users create, name,
// save and view (type code 38). Its members are kept by the group's own
// dependency specification (GroupMembersSpec.h): a member deleted from the
// page is replaced by the page's stand-in under its old entry text.
//
// The columns of an empty group are none but its rows are the page's
// observations; a group checks cells and rows against the page.

#include <vector>

#include "VarList.h"

// A member's display settings as a group record stores them.
struct StoredMemberDisplay {
    CellDisplayFormat format;
    uint8_t transform = 0;
    int8_t sortRole = 0;
};

class series_list : public var_list {
public:
    // An empty group with room for `capacity` members.
    explicit series_list(int capacity = 30);
    // A group with the members of another list. With materialise, each
    // series member with a non-zero lag becomes a new unnamed copy shifted
    // by that lag, captioned with its entry text and deleted with its last
    // holder; members of other kinds with a non-zero index are left out;
    // members without a lag are shared.
    series_list(const var_list& from, bool materialise);
    // From a stored record (types 30 and 161) (GroupRecords.cpp).
    explicit series_list(diskBuffer& buffer);
    ~series_list() override;

    // The group record: type 161 from 32,767 members on, else 30. A group
    // whose members are still pending writes its pending text and settings.
    int WriteData(diskBuffer& buffer) override;
    // The pending display settings go to the members they were stored for
    // (as many as both have), then are dropped.
    void ApplyPendingMemberDisplays();

    using var_list::ColumnLabel;

    // While a workfile is read: the member specification still to be
    // resolved; empty otherwise. Copied with the group.
    vstring pendingMemberText;
    // With the pending member text: the members' stored display settings
    // in member order (GroupRecords.cpp).
    std::vector<StoredMemberDisplay> pendingMemberDisplays;

    // ---- object operations ----
    int TypeCode() const override { return kTypeGroup; }
    int IsGroupLike() const override { return 1; }
    // 5 on a panel page, else 1.
    int DisplayFamily() const override;
    int IsGroupKind() const override { return TypeCode() == kTypeGroup; }
    int DependencyKind() const override { return kGroupDependencyKind; }
    // "Group Members:"
    vstring& DefinitionCaption() const override;
    // The member list text with every member (a ring temporary).
    vstring& DefinitionText() const override;
    // A new group with the same members and pending member text, placed
    // under the name.
    nobject* CopyTo(const char* name) override;
    // After a successful rename of a group without precedents, the members
    // are registered again.
    int RenameIn(ObjectPage* page, const char* name, bool check, bool listed) override;

    // ---- the column-access interface ----
    // The page's observation count for an empty group.
    int RowCount() const override;
    // 0 <= col < count and 0 <= row < the page's observations; else, with
    // report, error 132 with "(row,col)" (1-based) before and "group " and
    // the name after.
    int CheckIndex(int col, int row, bool report) const override;
    // With report, error 132 with "Row " and row + 1 before.
    int CheckRow(int row, bool report) const override;

    // ---- members ----
    // The member's display record, made on first demand from the member's
    // own (indented, its fifth code -1); outside the members the group's
    // record.
    CellDisplayFormat& MemberDisplayRecord(int i);
    // Ignored outside the members.
    void SetMemberText(int i, const vstring& text);
    void SetMemberTransform(int i, int code);
    void MarkMembersChanged(int level);
    // Each entry of `old` (only unlagged ones with unlaggedOnly; only the
    // first with firstOnly) takes `replacement` as its member.
    void ReplaceMemberObject(nobject* old, nobject* replacement, bool unlaggedOnly, bool firstOnly);
    // The member stops being temporary, unless it is an unnamed expression
    // series.
    void KeepMember(int i);
    // 1 when every member holds numbers; else 0 and, with report, error
    // 1719 (alpha member) or 1720 naming the member.
    int RequireAllSeries(bool report, bool hintExpand) const;
    // The index of the last member entered as C; 0 when none.
    int FindConstantTerm() const;
    // Whether the page's RESID is a member; with report error 406.
    bool ContainsResid(bool report) const;

    // ---- named output series (GroupOutputSeries.cpp) ----
    // The series of the name (made when missing) appended once; an object
    // of the name that is no series is error 83; with reportDuplicate a
    // name already a member is error 451.
    int AddSeriesByName(const vstring& name, bool reportDuplicate);
    // n words of the text as output series: mode 1 new unnamed series
    // entered under the words; otherwise series by name (unique names made
    // from the words with makeUnique). Without allowLags a member read at
    // a lag or lead is error 706.
    void AddOutputSeries(int n, int mode, bool makeUnique, const vstring& text, bool allowLags, bool keepCase);
    // n new unnamed series of the page's length, each deleted with its last
    // holder.
    void AddNewSeries(int n);

protected:
    void OnMembersRespecified() override { pendingMemberText.clear(); }

private:
    // Error 132 with the texts and "group " and the name after.
    void ReportBadCell(const vstring& before) const;
};
