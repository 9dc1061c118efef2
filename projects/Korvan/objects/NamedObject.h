#pragma once

// The named object: an object whose storage block starts with a fixed
// header (window, owned records, stamps, option bytes and the name) and
// whose class data follows the header. A named object may belong to a
// workfile page, which finds it under its name.

#include <cstdint>

#include "ChangeStamp.h"
#include "ObjectBase.h"
#include "ObjectCodeTables.h"
#include "ObjectPage.h"
#include "ObjectRecords.h"

// Longest object name, in bytes.
constexpr int kMaxObjectName = 300;
constexpr int kHeaderOptionBytes = 46;
// Option byte 4 holds the protection flags.
constexpr int kProtectionOptionByte = 4;

// Error codes of member and view lookups.
constexpr int kErrNotAMember = 105;  // "is not a member or procedure of"
constexpr int kErrNotAView = 187;    // "is not a valid view for"

class viewObject;
class workIOFile;
class nobLabel;

// The start of the block of every named object.
struct nobHeader {
    TBaseWindow* window;
    LabelRecordBase* labels;
    DependencyRecord* dependency;
    vstring* dependencyText;
    GraphAttributeRecord* graphAttributes;
    // The last change.
    ChangeStamp updateStamp;
    // Creation time in whole seconds since 1970-01-01 UTC.
    int32_t created;
    // Frequency conversion: bits 0-3 high-to-low, bits 8-12 low-to-high.
    uint16_t conversion;
    // 1 when the object shows in its page's lists and matches wildcards.
    uint8_t listed;
    uint8_t currentView;
    uint8_t options[kHeaderOptionBytes];
    char name[kMaxObjectName + 1];
    char spare;
};

static_assert(sizeof(nobHeader) == bufferObject::kObjectHeaderBytes,
              "the named-object header fills the header room of every block");

class nobject : public bufferObject {
public:
    explicit nobject(int dataSize);
    ~nobject() override;

    // ---- virtual operations, by slot ----

    // [8] 0: a named object of no particular kind.
    int TypeCode() const override;
    // [11]
    vstring& TypeDescription(bool shortForm) const override;
    // [12] The header name, null without a block.
    const char* Name() const override;
    // [13]
    vstring& NameString() const override;
    // [14] The object's line in page lists: its name, kind code and, in a
    // buffer of length + 1 bytes, the update time and the label text
    // (ObjectAttributes.h).
    virtual void ListLine(vstring* name, int* kind, char* buffer, int length) const;
    // [15] The value of an attribute by name (ObjectAttributes.h); a ring
    // temporary.
    virtual vstring& Attribute(const char* name) const;
    // [17] The header's listed byte.
    int IsListed() const override;
    // [18]
    int IsNamedObject() const override { return 1; }
    // [21] The common data members (ObjectCodeTables.h); any other code
    // sets error 105 with the member name before and the object's name
    // after the message. Nothing while an error is pending.
    void DataMember(ObjectRef& result, const vstring& name, const vstring& args, int code) override;
    // [23], [24] The common member table.
    const MemberKeyword* ClassMemberTable() const override;
    const MemberKeyword* CommonMemberTable() const override;
    // [28] 1 unless bit 2 (value 4) of the protection flags is set.
    int IsNotFlag4Type() const override { return (ProtectionFlags() & 4) == 0; }
    // [31] Forwarded to the dependency; null without one.
    void* DependencyHook() override;

    // [32] The page that holds the object, or with `current` simply the
    // current page. The answer is cached and checked against the page next
    // time.
    virtual ObjectPage* OwningPage(bool current);
    // [33] Caches the holder's active page (null clears); returns it.
    virtual ObjectPage* SetOwningPage(ObjectPage* holder);
    // [34] RenameIn within the current page.
    virtual int Rename(const char* name, bool check, bool listed);
    // [35] Gives the object a name in a page (its core is PlaceInPage).
    virtual int RenameIn(ObjectPage* page, const char* name, bool check, bool listed);
    // [36] The name as written in a specification with a lag; the base
    // gives the plain name (slot 13).
    virtual vstring& NameFor(int lag) const;
    // [37] With check the name is cut to 300 characters and checked; a
    // failed check's error code is returned and nothing changes. Then the
    // name is stored (never more than 300 characters) and the object
    // touched.
    virtual int SetName(const char* name, bool check);
    // [38] The name lower-cased outside quotes; an unnamed object gives
    // "{%" + its lower-case long type keyword + "}", an unnamed derived
    // series "{%series}". A ring temporary.
    virtual vstring& DisplayLabel() const;
    // [39] The class information record; [40] its class value.
    virtual const ClassInfoRecord& ClassInfo() const;
    virtual int ClassInfoValue() const { return ClassInfo().value; }
    // [41] The header's window, null without a block.
    virtual TBaseWindow* Window() const;
    // [43] Whether graph and group dialogs offer transformations.
    virtual int AllowsTransforms() const { return 0; }
    // [44]-[47] The numbers n of the menu resources "VM" + n: View, Proc,
    // object and View Options menus.
    virtual int ViewMenuNumber() const { return 0; }
    virtual int ProcMenuNumber() const { return 0; }
    virtual int ObjectMenuNumber() const { return 26; }
    virtual int ViewOptionsMenuNumber() const { return 0; }
    // [48] The header's current-view byte, 0 without a block.
    virtual int CurrentView() const;

    // [49] Stamps the update time now and tells the page.
    virtual void Touch();
    // [50] As Touch for 0 or a time later than now; else the stamp becomes
    // {t, 0, valid} and the page is told.
    virtual void TouchAt(int32_t t);
    // [51]
    virtual void SetUpdateTime(const ChangeStamp& stamp);
    // [52] The time of the last file write or read, 0 when there was none.
    virtual int32_t LastWriteTime() const;
    // [53]
    virtual void SetLastWriteTime(int32_t t);
    // [54] 135 for the page's constant series, 131 for its C and RESID,
    // else option byte 4.
    virtual int ProtectionFlags() const;
    // [55] 0 for the page's C, RESID and constant series, else 1.
    virtual int IsOrdinaryMember();
    // [56] 1 unless bit 0 of the protection flags is set.
    virtual int IsNotFlag1Type() const { return (ProtectionFlags() & 1) == 0; }
    // [57] Links become plain objects.
    virtual void ConvertToPlain() {}
    // [58] The unlink operation of derived series.
    virtual void RefreshDerivedRemark() {}

    // [59]-[64]
    virtual int IsDatabaseLink() const { return 0; }
    virtual int IsDatasetLink() const { return 0; }
    virtual int IsDatabaseOrDatasetLink() const { return IsDatabaseLink() || IsDatasetLink(); }
    virtual int IsFormula() const { return 0; }
    virtual int IsUnnamedDerived() const { return 0; }
    virtual int IsAutoUpdating() const { return 0; }
    // [65] 1 for C or RESID of the active page of any open workfile.
    virtual int IsPageSpecial() const;
    // [66]-[68]
    virtual int IsView() const { return 0; }
    virtual int IsTextObject() const { return 0; }
    virtual int OffersAddinsMenu() const { return 1; }
    // [69]
    virtual void SyncOleState() {}
    // [70]
    virtual int Flag70() const { return 0; }
    // [71] Copies the object under a name and answers the copy. The base
    // cannot copy: it says so on the status line and answers null.
    virtual nobject* CopyTo(const char* name);
    // [72]
    virtual nobject* CopyToForward(const char* name) { return CopyTo(name); }
    // [73] Line i of the label view (ObjectAttributes.h); a ring temporary.
    virtual vstring& LabelLine(int i) const;
    // [74]
    virtual void SeriesHook74() {}
    // [75] The attribute column names joined by sep, with the custom
    // attribute names when asked; a ring temporary.
    virtual vstring& AttributeColumns(const vstring& sep, bool withCustom) const;
    // [76] Whether the text names a member: 0 for an empty text; otherwise
    // slot 21 is asked for it with code -1 (see NamedObjectSlots.cpp).
    virtual int HasMember(const vstring& text);
    // [77] The member list of groups; empty for others. A ring temporary.
    virtual vstring& DefinitionText() const;
    // [78]-[81]
    virtual int AlignToSample() const { return 1; }
    virtual int EstimationCount() const { return 0; }
    virtual nobject* NewSimulationCoefficients() { return nullptr; }
    virtual double StandardError() const;
    // [82] A new text object with the specification as model equations;
    // null for objects that are not estimated.
    virtual object* ModelText(int, int, const char*) { return nullptr; }
    // [83], [84] Row and column labels of matrices, series and tables; null
    // for others.
    virtual const char* ColumnLabel(int) const { return nullptr; }
    virtual const char* RowLabel(int) const { return nullptr; }
    // [85] Runs a view or procedure chosen from a menu and answers the view
    // to show; `commandText`, when given, receives the equivalent command.
    // The base has none.
    virtual viewObject* DoMenuCommand(int, int, vstring*) { return nullptr; }
    // [86] Runs a view or procedure code with the command's option words
    // (null for none) and its argument text; answers the view to show. The
    // base runs the common commands (ObjectCommands.h).
    virtual viewObject* DoCommand(int& code, const vstring* options, const vstring& text);
    // [88]
    virtual int IsObservationBased() const { return 0; }
    // [89] The code of a view or procedure name (see NamedObjectSlots.cpp);
    // -1 with error 187 for a name no table knows.
    virtual int ViewCode(const vstring& name);
    // [90]
    virtual int AllowsCommand() const { return 1; }
    // [98] Writes the extras record (slot 100) as a record at the end of
    // the file and answers its offset; 0 when the object has none.
    virtual int64_t StoreExtras(workIOFile& file);
    // [99]
    virtual nobject* LiveVersion() { return this; }
    // [100] Writes the extras record into the buffer and answers its
    // length; 0 for an object without one.
    virtual int WriteExtras(diskBuffer&, workIOFile&) { return 0; }
    // [101]
    virtual void ReadExtras(diskBuffer&, workIOFile&) {}
    // [102] The window of the object's class; none in the base.
    virtual TBaseWindow* NewWindow() { return nullptr; }
    // [103] Shows the object in its window through the installed object
    // windows (ObjectWindows.h); 1 when it is shown, as it counts without
    // windows.
    virtual int OpenWindow();
    // [104]
    virtual void SetDefinition() {}

    // [110]-[118] Estimation results; objects that are not estimated set
    // error 500.
    virtual int Hook110();
    virtual void Hook111();
    virtual void Hook112();
    virtual void Hook113();
    virtual double ObservationCount();
    virtual int CoefficientCount();
    virtual int Hook116();
    virtual double DegreesOfFreedom() { return ObservationCount() - CoefficientCount(); }
    virtual void Hook118();
    // [120]
    virtual void Recompute() {}
    // [121] With copy set, the label record becomes a copy of the source's
    // (none when the source has none).
    virtual void CopyAttributesFrom(const nobject* source, bool copy);
    // [122] 1 when a model may be made from the object; the base refuses
    // silently.
    virtual int CanMakeModel() { return 0; }
    // [124]
    virtual int RenderBitmap() { return 0; }
    // [126], [127] Clipboard formats offered, ended by -1; none in the base.
    virtual const int* ClipboardFormats() const;
    virtual const int* ClipboardFormatsForView(int) const { return ClipboardFormats(); }
    // [128], [129] Which of the class's clipboard format lists applies.
    virtual int UsesFullFormatList() const { return 1; }
    virtual int UsesMiddleFormatList() const { return 1; }
    // [130], [131]
    virtual int IsLinkableForward() const { return IsLinkable() ? 1 : 0; }
    virtual int IsLinkable() const { return 0; }
    // [132]-[134]
    virtual int IsGroupKind() const { return 0; }
    virtual int IsLink() const { return 0; }
    virtual int DependencyKind() const { return 0; }
    // [135] The caption of the definition text; empty in the base.
    virtual vstring& DefinitionCaption() const;

    // ---- non-virtual operations ----

    // (Re)allocates the block as the header plus dataSize bytes, zeroes the
    // header, lists the object and touches it; the creation time is set
    // when the block was obtained.
    void AllocateHeader(int dataSize);
    // The header, null without a block.
    nobHeader* Header() const { return reinterpret_cast<nobHeader*>(Block()); }
    // Copies the text into the name without checks (cut to 300), then Touch.
    void SetNameRaw(const char* text);
    // Marks the object delete-when-released unless it already is.
    void MarkTemporary();

    // Option byte i; a change of a named object in a page redraws the page
    // window unless refresh is suspended. Indexes outside the 46 bytes are
    // ignored (read as 0).
    void SetHeaderFlag(int i, uint8_t value);
    uint8_t HeaderFlag(int i) const;

    ChangeStamp UpdateStamp() const;
    int32_t CreatedTime() const { return Header() ? Header()->created : 0; }
    const ChangeStamp& WriteStamp() const { return m_writeStamp; }

    // Owned records: the label record, graph attributes, dependency with its
    // text, the extra object; each is deleted with the object. A setter
    // deletes the record it replaces.
    LabelRecordBase* Labels() const { return Header() ? Header()->labels : nullptr; }
    void SetLabels(LabelRecordBase* labels);
    GraphAttributeRecord* GraphAttributes() const { return Header() ? Header()->graphAttributes : nullptr; }
    void SetGraphAttributes(GraphAttributeRecord* attributes);
    DependencyRecord* Dependency() const { return Header() ? Header()->dependency : nullptr; }
    void SetDependency(DependencyRecord* dependency, const vstring& text);
    void DeleteDependency();
    const vstring* DependencyText() const { return Header() ? Header()->dependencyText : nullptr; }
    void SetOwnedExtra(object* extra);
    // The embedding in another program (not owned), null when none.
    OleLinkRecord* OleLink() const { return m_ole; }
    void SetOleLink(OleLinkRecord* ole) { m_ole = ole; }

    // The core of RenameIn: gives the object the name in the page (the
    // current page by default), moving its entry when it had a name.
    // Returns 1 on success, 0 otherwise (the old name and place are kept).
    int PlaceInPage(ObjectPage* page, const char* name, bool check, bool listed);
    // Gives the object the name in the page, replacing an object of that
    // name after the checks and the question of the replace rule.
    // `reserved` is an object that may not be replaced.
    void PlaceNamed(ObjectPage* page, const char* name, bool silent, bool ask, const nobject* reserved);

    // ---- labels (LabelEditing.cpp) ----
    // The label record; with create an empty one is made when there is none.
    nobLabel* Labels(bool create);
    // Empty the history or the remarks (touching the object when they held
    // lines).
    void ClearHistory();
    void ClearRemarks();
    // Appends a non-empty remark and touches the object.
    void AddRemark(const vstring& text);
    // Appends a non-empty history line (cut past 65,535 characters);
    // touches the object when asked.
    void AddHistory(const vstring& text, bool touch);
    // The automatic history entry of a command under the sample's
    // specification text; nothing while an error is pending or with the
    // Auto Label setting off.
    void AddHistoryEntry(const vstring& command, const vstring& sampleText);
    // Replaces the label record by a copy of the source's (none when the
    // source is null or has none); with keepOld the old custom attributes
    // the copy lacks are kept.
    void CopyLabelsFrom(const nobject* source, bool keepOld);
    // Sets a named attribute as the LABEL command does.
    void SetAttribute(const char* name, const vstring& value);

    // ---- views, menu commands and the window (ObjectCommands.cpp,
    // ObjectWindows.cpp) ----
    // Readies a view for the object's window: the label view (199) is made
    // when no view is given; the view takes the id. With an error pending
    // the view is deleted and, by mode, the error shown (1), cleared (0) or
    // passed on with a null answer (-1); then the default view is answered
    // (none for id 0, whose current view is reset).
    viewObject* PrepareView(int id, viewObject* view, int mode, vstring* commandText);
    // Runs a view or procedure chosen from a menu with the object held, and
    // records its command text in the history.
    viewObject* RunMenuCommand(int code, int kind);
    void RefreshWindow();
    // Closes the window and clears the header's pointer; 1 when there was
    // one.
    int CloseWindow();

    // ---- page membership (PlaceObject.cpp) ----
    // AddObjectToPage of a new object in this object's page, this object
    // being the one it may not replace.
    nobject* AddToOwnPage(nobject* created, const vstring& name, bool reportAtOnce, bool dropUnnamed,
                          const vstring& remark, bool openWindow, const vstring& description);
    // Takes the object out of its page's lists and clears its name; 1 when
    // it was in the object list or the secondary list.
    int DetachFromPage();
    // Exchanges the headers (name, labels, attributes, window, stamps,
    // flags) of two objects; each keeps its data.
    void SwapHeaders(nobject& other);
    // Resizes the block to the header plus n data bytes, keeping its
    // contents; 0 with error 4 when that fails.
    int ResizeData(int n);

protected:
    // Shows a note on the status line when this thread may update windows
    // and a user-interface host is installed; no error is set.
    static void StatusNote(const char* text);

    // State of the derived classes: five words 0 and one word 1 at
    // construction, and one more word that views clear.
    int32_t m_state[6] = {0, 0, 0, 0, 0, 1};
    int32_t m_viewWord = 0;

private:
    // Step two of Touch: the page learns of the change.
    void TellPageOfChange();
    void CopyName(const char* text);
    bool IsOneOfPageObjects(ObjectPage& page) const;

    ObjectPage* m_page = nullptr;
    ChangeStamp m_writeStamp;
    OleLinkRecord* m_ole = nullptr;
    object* m_extra = nullptr;
};
