#pragma once

// var_list: an ordered list of member objects, each held with an element
// index and the text it was entered under. Estimators, graphs, spreadsheets
// and tests take their variables as such a list; the group (series_list,
// SeriesList.h) and the coefficient list (coef_list, CoefList.h) are its
// named kinds.
//
// Element index: for a series member the lag (observation offset, -1 reads
// the previous observation); for a vector or coefficient member the 0-based
// element; for a matrix member the linear element.
//
// Storage. The entries live in the object's block after the named-object
// header: `capacity` MemberEntry records, then one column pointer per slot
// (the room where the column table is built). The capacity follows from the
// block's length; an insertion that finds the list full grows it by
// max(24, count / 5) slots. Each entry holds one reference on its member,
// taken when the entry is made and released when it goes.
//
// Through the column-access interface the list is a matrix: column c is
// member c read at its element index, row r observation (or element) r.
// The column table of a list of series is rebuilt on each request because
// series storage can move; other lists cache the table for base 0 until the
// next change.
//
// Every operation does nothing (answering 0, -1, null or an empty text)
// while an error is pending on the calling thread, and reports its
// failures through the thread's error record. Lists are built and changed
// on the user-interface thread.

#include <cstdint>

#include "DblMatrix.h"
#include "GroupMatrix.h"
#include "IntVector.h"
#include "MatrixObject.h"
#include "ObjectTypes.h"

class sample;
class workfile;

// The dependency kind a group answers.
constexpr int kGroupDependencyKind = 56;

// Error codes of lists and their specifications.
enum VarListError : int {
    kListErrUndefined = 6,        // "is not defined"
    kListErrIllegalName = 17,     // "is an illegal or reserved name"
    kListErrWrongType = 83,       // "already exists and is of the wrong type"
    kListErrBadIndex = 132,       // "is not a valid index for"
    kListErrResid = 406,          // "RESID not allowed. Generate another series equal to RESID."
    kListErrSameSeries = 451,     // "Destination series must be different from original"
    kListErrInternal = 500,       // "Internal Error"
    kListErrExpecting = 601,      // "sent to a function which is expecting a"
    kListErrNotAllowed = 706,     // "not allowed"
    kListErrDuplicateName = 717,  // "Duplicate name found"
    kListErrNotSeries = 805,      // "is not a series"
    kListErrDeletedSeries = 1036, // "contains the deleted series"
    kListErrNotAvailable = 1343,  // "Not available"
    kListErrAlpha = 1719,         // "Alpha series in specification"
    kListErrAlphaOrLink = 1720,   // "Alpha series or Invalid link in specification"
    kListErrCircular = 1796,      // "Circular reference in group definition - group member depends on group"
};

// Entry flags.
constexpr uint16_t kEntryCallerText = 1; // the entry text came from InsertMember's caller
constexpr uint16_t kEntryAnonymous = 2;  // no name, and not an unnamed expression series
// The display transform of an entry that follows the group's own.
constexpr uint8_t kNoMemberTransform = 8;
// InsertMember reads a negative position as this one.
constexpr int kNegativeInsertPosition = 32000;

// One member slot in the list's block. Plain data: the texts and the
// display record are owned through the pointers.
struct MemberEntry {
    nobject* member;
    vstring* entryText;
    // Shown instead of the entry text when set.
    vstring* displayText;
    // Made on first demand (series_list::MemberDisplayRecord).
    CellDisplayFormat* displayRecord;
    int32_t elementIndex;
    uint16_t flags;
    // 0 none; 1 to 3 the sort key of the spreadsheet, negative descending.
    int8_t sortRole;
    // The member's type code when the entry was made.
    uint8_t memberType;
    uint8_t displayTransform;
    uint8_t spare[7];
};
static_assert(sizeof(MemberEntry) % sizeof(double*) == 0, "the column pointers follow the entries aligned");

// How AddMemberExpression reads one word of a specification.
struct MemberTextOptions {
    // Make a new series for an undefined legal name.
    bool create = false;
    bool allowDuplicates = false;
    // Where the member goes; negative appends.
    int position = -1;
    // The word C is the page's coefficient vector (else it adds nothing).
    bool acceptC = true;
    // 0 page objects only; 1 also expressions (and database references);
    // 2 database references but no expressions.
    int expressionMode = 1;
    // X(a TO b) adds one member per lag.
    bool lagRanges = true;
    // Series created here are deleted with their last holder.
    bool markTemporary = false;
    // X* adds the page's matching series.
    bool wildcards = true;
    // An undefined legal name becomes a stand-in member.
    bool keepUndefined = false;
    // A group name adds the group's members (else error 601).
    bool expandGroups = true;
};

class var_list : public nvMatrix {
public:
    // An empty list of members of the kind (a type code; 0 accepts any
    // object) with room for `capacity` members.
    var_list(int memberKind, int capacity);
    // Detaches the list's dependencies, then Clear.
    ~var_list() override;

    var_list(const var_list&) = delete;
    var_list& operator=(const var_list&) = delete;

    using nvMatrix::ColumnLabel;

    // ---- fields ----
    int Count() const { return m_count; }
    int MemberKind() const { return m_memberKind; }
    // Observation order of the spreadsheet: 0 ascending, 1 descending.
    uint8_t orderDirection = 0;

    // ---- object operations ----
    int TypeCode() const override { return kTypeVarList; }
    // Clears the column cache; always 1.
    int AlignToSample() const override;

    // ---- the column-access interface (GroupMatrixView.cpp) ----
    double** ColumnTable(int base) override;
    // Pointer c addresses member c's double at its element index + base
    // (members of the matrix kinds 36 to 45; other members: their data
    // block). Null for a list without a block.
    double** BuildColumnTable(int base) override;
    int ColumnCount() const override { return m_count; }
    // The first member's row count; 0 for an empty list.
    int RowCount() const override;
    int IndexOrigin() const override { return 0; }
    // The smallest and largest element index, each taken with 0.
    int MinLag() const override;
    int MaxLag() const override;
    int ColumnLag(int col) const override { return Entry(col).elementIndex; }
    // The entry text.
    vstring& ColumnName(int col) const override;
    // With useText the entry text, else MemberCaption.
    vstring& ColumnLabel(int col, bool useText) const override;
    // Member col's double row + its element index, when that lies inside
    // the member's rows; null otherwise.
    double* ElementAddress(int col, int row) override;

    // Column j at offset shift + lag of member j over the page's
    // observations (the list's columns moved `shift` rows), with the
    // current page's lag test as owner. Estimators read lists this way.
    GroupMatrixL LaggedColumns(int shift);
    // The members' values at the sample's included observations: row i is
    // the i-th included observation, column c member c at its element
    // index; NA where the observation it reads lies outside the member or,
    // for series, outside the cross-section.
    DblMatrix ValuesOver(sample& range);

    // ---- member access (0-based) ----
    // The member; outside the list error 132 with "(i+1)" before and the
    // list's name after, and null.
    nobject* GetMember(int i) const;
    // A ring copy of the entry text (empty outside the list).
    vstring& GetMemberText(int i) const;
    int MemberElementIndex(int i) const { return Entry(i).elementIndex; }
    // The display text or an empty one; error 132 outside the list.
    vstring& GetMemberDisplayText(int i) const;
    // An empty text removes it; error 132 outside the list.
    void SetMemberDisplayText(int i, const vstring& text);
    // The display text when set, else the entry text.
    vstring& MemberLabel(int i) const;
    // The member's display name when set and its element index is 0, else
    // the entry text.
    vstring& MemberCaption(int i) const;
    uint16_t MemberFlags(int i) const { return Entry(i).flags; }
    int MemberSortRole(int i) const { return Entry(i).sortRole; }
    // The stored display transform (8 = none).
    int MemberTransform(int i) const { return Entry(i).displayTransform; }
    // The transform views apply: on a panel page or one whose frequency is
    // not annual to monthly, codes 4 and 5 read as 3 and 2 as 1.
    int EffectiveMemberTransform(int i) const;
    // The member's mark-changed with the level.
    void MarkMemberChanged(int i, int level);

    // ---- lookups ----
    // First member whose entry text equals the text byte for byte; -1.
    int FindMemberText(const vstring& text) const;
    int IndexOfMemberText(const vstring& text) const { return FindMemberText(text); }
    // Binary search of a list whose entry texts ascend; -1 when absent.
    int FindMemberTextSorted(const vstring& text) const;
    // For each entry text of the other list, the index of the equal member
    // of this list (-1 where none).
    IntVector MatchMemberTexts(const var_list& other) const;
    bool ContainsObject(const nobject& object) const;
    bool HasAlphaMember() const;
    bool HasLinkMember() const;
    // The smallest count, over the members, of observations of the page's
    // current sample at which the member (at its element index) is not NA;
    // -1 on error.
    int MinValidCount();

    // ---- member texts (GroupMemberTexts.cpp) ----
    // The entry texts joined by single blanks with a trailing blank (a
    // ring temporary). Without includeAll unnamed expression series are
    // left out; with skipDuplicates a member equal to an earlier one in
    // object and element index. A text with a blank outside quotes and
    // parentheses is written in parentheses.
    vstring& GetMemberListText(bool includeAll, bool skipDuplicates) const;

    // ---- adding members ----
    // Enters the object at the element index. Without allowDuplicates an
    // entry of the same object and index is answered instead. The entry
    // text is `text` when given (flag kEntryCallerText), else C for the
    // page's coefficient vector, a series' name with its lag, or another
    // object's name with "(index)". A negative position reads as 32000; a
    // position at or past the end appends. With markTemporary the member
    // is deleted with its last holder. Answers the entry's index.
    int InsertMember(nobject* object, int elementIndex, bool markTemporary, int position, bool allowDuplicates,
                     const vstring* text);
    // One word of a specification (GroupSpecParser.cpp): the index of the
    // member added or found, Count () - 1 for forms that add several or
    // none, 0 with the error pending on failure.
    int AddMemberExpression(const vstring& text, const MemberTextOptions& options);
    // A specification of words with the stop words NOT and AND; stops at
    // the first error; the storage is trimmed at the end. Returns Count ().
    int AddMembersFromText(const vstring& text, bool create, bool allowDuplicates, int expressionMode,
                           bool wildcards, bool keepUndefined);
    // Each word through AddMemberText, without stop words.
    int AddMembersFromList(const vstring& text, bool create, bool allowDuplicates, int expressionMode);
    // One word: lists of series read it as AddMemberExpression does; lists
    // of other members need the plain member parser of coefficient lists,
    // which this program does not have yet (error 1343).
    int AddMemberText(const vstring& text, bool create, bool allowDuplicates, int position, bool acceptC,
                      int expressionMode);
    // Replaces the members by those of the text, all or nothing.
    void ReplaceMembersFromText(const vstring& text, bool keepUndefined);
    // Appends every entry of the other list (no duplicate check).
    void AppendMembers(const var_list& other);
    // Appends the other list's member i with its element index + offset.
    int AppendMemberFrom(const var_list& other, int i, int indexOffset, bool allowDuplicates);

    // ---- removing, moving and copying ----
    // Error 500 outside the list.
    void RemoveMember(int i);
    // Marks members by the words (patterns, group names, entry texts) and
    // removes the marked ones, or with keepListed the others.
    void DropMembers(const vstring& words, bool keepListed);
    void Clear();
    // The n entries from `from` go to min(to, count - n); error 500 for a
    // `from` outside the list.
    void MoveMembers(int from, int n, int to);
    // This list becomes a copy of the other (members shared).
    void CopyFrom(const var_list& other);

    // ---- told by the group's dependency specification ----
    // Every entry of the object, which is going away: in the current page
    // the entry keeps its text and takes the page's stand-in; otherwise
    // (the page is being closed) the entry goes. The object is not
    // released: it is being destroyed.
    void ReplaceGoneMember(const nobject& object, workfile* page);
    // Every entry of the renamed object whose text was not given by the
    // caller is written with the object's new name.
    void FollowRenamedMember(const nobject& object);

    // ---- capacity ----
    int MemberCapacity() const;
    // Room for exactly n members; entries beyond n are removed first.
    void SetCapacity(int n);
    void TrimCapacity() { SetCapacity(m_count); }

    // ---- for the list kinds ----
    // The entry; an empty one outside the list.
    const MemberEntry& Entry(int i) const;

protected:
    MemberEntry* Entries() const { return reinterpret_cast<MemberEntry*>(Data()); }
    MemberEntry& MutableEntry(int i) { return Entries()[i]; }
    // Room for one more member; 0 with the error pending when memory runs
    // out.
    int EnsureRoom();
    // Makes the entry at `position` (0 <= position <= count), moving the
    // later ones up; takes a reference on the member.
    void MakeEntry(int position, nobject* member, int elementIndex, const vstring& text, uint16_t flags,
                   bool markTemporary);
    // The entry goes, the later ones moving down; then its texts and
    // record are freed and its member released (after leaving the list's
    // precedents unless another entry holds it).
    void EraseEntry(int i);
    // After a change of the members: the column cache goes, the list is
    // marked changed and, with propagate, its dependants follow.
    void MembersChanged(bool propagate);
    // Whether the member's own specification has a precedent that depends
    // on this list.
    bool MemberDependsOnList(const nobject& member) const;
    // With a dependency specification: the member becomes a precedent
    // (except the page stand-in) and the specification is checked for
    // a cycle (error 1796).
    void RegisterMemberPrecedent(nobject& member);
    // Error 132 with "(i+1)" before and the name after, when i is outside.
    bool CheckMemberIndex(int i) const;
    // The list was given new members from a text (a group forgets its
    // pending member text).
    virtual void OnMembersRespecified() {}
    // Member col at observation obs (its element index added); NA where it
    // has no such element or, for a series with a range, where the lag
    // leaves the page or the cross-section.
    double MemberValueAt(int col, int obs, const sample* range);
    // Count 0 first, then every entry freed and its member released, the
    // pending error kept aside.
    void ReleaseAllEntries();

    int m_count = 0;
    int m_memberKind;

private:
    // The column-pointer room after the entries.
    double** ColumnRoom() const;
    // Resizes the block to n slots; new slots are zeroed. 0 on failure.
    int ResizeSlots(int n);
    // The steps of AddMemberExpression (GroupSpecParser.cpp).
    friend class MemberExpressionReader;
};
