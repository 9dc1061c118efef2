#pragma once

// StringObj: the named object that holds one text (STRING, kind 11). Users
// make it with the STRING declaration or by assigning a text to a new name,
// and the interpreter hands text results back in it. The text may be empty.
//
// It is not the plain string of the object chain (vstring_krv, kind 50,
// StringObject.h), which stands for a text where an object is expected and
// answers data members; the string object is a page member with a name,
// views and a change stamp. Its text goes to the clipboard through the
// plain string.
//
// A string made from a text is a temporary until it is named in a page; the
// in-page mark then records that it has a name there, and while it is set a
// new text marks the object changed. Its views (StringDefView.h) are the
// text (0) and the word list (1), both editable; 199 is the label view. It
// has no procedures of its own.

#include "ObjectTypes.h"
#include "Scalar.h"
#include "command.h"

// The longest text a string holds; a longer one is refused with error 2121
// ("String too large"), the limit of every text of the system.
constexpr int kMaxStringObjLength = 63999999;

// The views of a string.
constexpr int kStringTextView = 0;
constexpr int kStringWordListView = 1;

class StringObj : public OneValueObject {
public:
    // Nothing is set while an error is pending (the text stays empty); the
    // caller discards such an object. A text above the limit is refused.
    explicit StringObj(const vstring& text);
    // From a stored record (type 114) (StringObjRecords.cpp).
    explicit StringObj(diskBuffer& buffer);
    StringObj(const StringObj&) = delete;
    StringObj& operator=(const StringObj&) = delete;
    ~StringObj() override;

    int TypeCode() const override;
    // The type-114 record: the text as a command-text field.
    int WriteData(diskBuffer& buffer) override;
    // The record of the string class: the string's view words.
    const ClassInfoRecord& ClassInfo() const override;
    int ViewMenuNumber() const override { return 130; }
    int ProcMenuNumber() const override { return 131; }
    // The object list's preview kind.
    int PreviewKind() const { return 4; }

    // A new string of the text under the name, or unnamed without one.
    nobject* CopyTo(const char* name) override;
    // View 0 (a negative code: the current view) is the text view with the
    // command text name + ".string", view 1 the word list with name +
    // ".list", 199 the label view; other codes give none. The view keeps
    // the code passed.
    viewObject* DoMenuCommand(int viewCode, int mode, vstring* commandText) override;

    // The formats offered when one of its views is copied, by the view's
    // kind: no view (0) and the graph kinds 4 and 19 offer the data
    // formats with the link formats; a text view offers rich text as well.
    const int* ClipboardFormatsForView(int viewKind) const override;
    // Puts the text on the clipboard as plain text; 1 when it was put
    // there, 0 while an error is pending or without a clipboard.
    int CopyToClipboard() const;

    const command& Text() const { return m_text; }
    // Replaces the text (nothing while an error is pending; error 2121 and
    // the old text kept when it is too long); marks the object changed
    // when it has a name in a page.
    void SetText(const vstring& text);

private:
    // Whether the text fits; error 2121 when it does not.
    static bool Fits(const vstring& text);

    command m_text;
};
