#pragma once

// The named object: an object whose storage block starts with a fixed
// header (window, owned records, stamps, option bytes and the name) and
// whose class data follows the header. A named object may belong to a
// workfile page, which finds it under its name.

#include <cstdint>

#include "ChangeStamp.h"
#include "ObjectBase.h"
#include "ObjectPage.h"
#include "ObjectRecords.h"

// Longest object name, in bytes.
constexpr int kMaxObjectName = 300;
constexpr int kHeaderOptionBytes = 46;
// Option byte 4 holds the protection flags.
constexpr int kProtectionOptionByte = 4;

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

class nobject : public countedObject {
public:
    explicit nobject(int dataSize);
    ~nobject() override;

    int TypeCode() const override;
    vstring& TypeDescription(bool shortForm) const override;
    // The header name, null without a block.
    const char* Name() const override;
    vstring& NameString() const override;
    int IsListed() const override;
    int IsNamedObject() const override { return 1; }
    int IsNotFlag4Type() const override { return (ProtectionFlags() & 4) == 0; }
    void* DependencyHook() override;

    // The page that holds the object, or with `current` simply the current
    // page. The answer is cached and checked against the page next time.
    virtual ObjectPage* OwningPage(bool current);
    // Caches the holder's active page (null clears); returns it.
    virtual ObjectPage* SetOwningPage(ObjectPage* holder);
    // Gives the object a name in a page (its core is PlaceInPage).
    virtual int RenameIn(ObjectPage* page, const char* name, bool check, bool listed);
    // With check the name is cut to 300 characters and checked; a failed
    // check's error code is returned and nothing changes. Then the name is
    // stored (never more than 300 characters) and the object touched.
    virtual int SetName(const char* name, bool check);

    virtual TBaseWindow* Window() const;
    virtual int ViewMenuNumber() const { return 0; }
    virtual int ProcMenuNumber() const { return 0; }
    virtual int ObjectMenuNumber() const { return 26; }
    virtual int ViewOptionsMenuNumber() const { return 0; }
    virtual int CurrentView() const;

    // Stamps the update time now and tells the page.
    virtual void Touch();
    // As Touch for 0 or a time later than now; else the stamp becomes
    // {t, 0, valid} and the page is told.
    virtual void TouchAt(int32_t t);
    virtual void SetUpdateTime(const ChangeStamp& stamp);
    // The time of the last file write or read, 0 when there was none.
    virtual int32_t LastWriteTime() const;
    virtual void SetLastWriteTime(int32_t t);
    virtual int ProtectionFlags() const;
    virtual int IsOrdinaryMember();
    virtual int IsNotFlag1Type() const { return (ProtectionFlags() & 1) == 0; }

    virtual int IsDatabaseLink() const { return 0; }
    virtual int IsDatasetLink() const { return 0; }
    virtual int IsDatabaseOrDatasetLink() const { return IsDatabaseLink() || IsDatasetLink(); }
    virtual int IsFormula() const { return 0; }
    virtual int IsUnnamedDerived() const { return 0; }
    virtual int IsAutoUpdating() const { return 0; }
    virtual int IsPageSpecial() const;
    virtual int IsView() const { return 0; }
    virtual int IsTextObject() const { return 0; }
    virtual int OffersAddinsMenu() const { return 1; }
    virtual int Flag70() const { return 0; }
    virtual int AlignToSample() const { return 1; }
    virtual int EstimationCount() const { return 0; }
    virtual double StandardError() const;
    virtual int IsObservationBased() const { return 0; }
    virtual int AllowsCommand() const { return 1; }
    virtual nobject* LiveVersion() { return this; }

    // Estimation results; objects that are not estimated set error 500.
    virtual int Hook110();
    virtual void Hook111();
    virtual void Hook112();
    virtual void Hook113();
    virtual double ObservationCount();
    virtual int CoefficientCount();
    virtual int Hook116();
    virtual double DegreesOfFreedom() { return ObservationCount() - CoefficientCount(); }
    virtual void Hook118();

    virtual int DependencyKind() const { return 0; }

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

protected:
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
