#pragma once

// Scalar: the named object that holds one number (SCALAR, kind 35). Data
// members that yield one number answer it as an unnamed scalar, so it is
// also the general carrier of a numeric result. NA means no value.
//
// A scalar made from a value is a temporary until it is named in a page;
// the in-page mark then records that it has a name there. Its one data view
// (0) is a two-by-two sheet (ScalarTable.h) of a "Value" heading over the
// name and the value; view 199 is the label view of every object. It has
// no procedures of its own.
//
// Also here, because the string object shares them with the scalar: the
// in-page mark, the view command and the clipboard formats of the objects
// that hold one value.

#include "NamedObject.h"

class viewObject;

// Clipboard format numbers: the standard text, enhanced-metafile and locale
// formats, then the formats the program registers by name once at start-up,
// numbered from 0xC000 in the order of that registration.
enum ClipboardFormatNumber : int {
    kClipboardText = 1,
    kClipboardEnhancedMetafile = 14,
    kClipboardLocale = 16,
    kClipboardKorvanGuid = 0xC000, // "Korvan OLE Guid Format"
    kClipboardObjectDescriptor,    // "Object Descriptor"
    kClipboardEmbeddedObject,      // "Embedded Object"
    kClipboardLinkSource,          // "Link Source"
    kClipboardLinkSourceDescriptor, // "Link Source Descriptor"
    kClipboardRichText,            // "Rich Text Format"
    kClipboardXlTable,             // "XlTable"
    kClipboardKorvanStorage,       // "Korvan IStorage Format"
};

// What the scalar and the string object share: the in-page mark, the view
// command, the steps of their menu views and the data formats they offer.
class OneValueObject : public nobject {
public:
    // Whether the object's data may be copied to the clipboard.
    int CanCopyObjectData() const { return 1; }
    // The base's RenameIn; its answer is kept as the in-page mark.
    int RenameIn(ObjectPage* page, const char* name, bool check, bool listed) override;
    // A negative code becomes the current view; then the common commands,
    // a resulting view keeping the code so resolved.
    viewObject* DoCommand(int& code, const vstring* options, const vstring& text) override;
    // The data formats by the object's link and embedding answers: text,
    // locale and enhanced metafile, then the embedding formats when it can
    // be embedded, and the link formats as well when it can be linked;
    // ended by -1.
    const int* ClipboardFormats() const override;
    // 1 when the object came from a record; else the answer of the last
    // RenameIn (non-zero when it has a name in a page); 0 when made from a
    // value.
    int InPage() const { return m_inPage; }

protected:
    OneValueObject();

    // The common class record with the class's own view words.
    static ClassInfoRecord ClassInfoWithViews(const ViewKeyword* views);
    // The view code a menu command asks for: a negative code is the
    // current view.
    int ResolvedViewCode(int viewCode) const;
    // `commandText`, when given, becomes the object's command name followed
    // by the suffix (".sheet", ".string", ...).
    void SetViewCommandText(vstring* commandText, const char* suffix) const;
    // The last step of a menu command: the view (or none) is prepared for
    // the resolved code and then keeps the code the caller passed.
    viewObject* FinishMenuView(viewObject* view, int passedCode, int mode, vstring* commandText);
    // An object read from a record counts as in its page.
    void MarkFromRecord() { m_inPage = 1; }

private:
    int m_inPage = 0;
};

// The longest of the data format lists, that of an object that can be
// linked.
const int* LinkableClipboardFormats();

// The view of a scalar: its sheet.
constexpr int kScalarSheetView = 0;

class Scalar : public OneValueObject {
public:
    // Nothing is set while an error is pending (the value stays NA); the
    // caller discards such an object.
    explicit Scalar(double value);
    // The other scalar's value only.
    explicit Scalar(const Scalar& other);
    // From a stored record (type 32) (ScalarRecords.cpp).
    explicit Scalar(diskBuffer& buffer);
    Scalar& operator=(const Scalar&) = delete;
    ~Scalar() override;

    // The type-32 record: no record part, the value as one double.
    int WriteData(diskBuffer& buffer) override;

    int TypeCode() const override;
    // The record of the scalar class: the scalar's view words.
    const ClassInfoRecord& ClassInfo() const override;
    int ViewMenuNumber() const override { return 128; }
    int ProcMenuNumber() const override { return 129; }
    // The object list's preview kind.
    int PreviewKind() const { return 2; }

    // A new scalar of the value under the name, or unnamed without one.
    nobject* CopyTo(const char* name) override;
    // View 0 (a negative code: the current view) is the sheet, whose
    // command text is the object's command name and ".sheet"; 199 is the
    // label view; other codes give none. The view keeps the code passed.
    viewObject* DoMenuCommand(int viewCode, int mode, vstring* commandText) override;

    // The text form of the data: the value with up to 16 significant
    // digits, "NA" for NA. A ring temporary.
    vstring& ClipboardText() const;
    // Puts the text form on the clipboard; 1 when it was put there, 0
    // while an error is pending or without a clipboard.
    int CopyToClipboard() const;

    double Value() const { return m_value; }
    void SetValue(double value) { m_value = value; }

private:
    double m_value;
};
