#pragma once

// The label record of a named object: description, display name, remark
// lines, custom attribute lines ("[Name] value"), history lines and a link
// id; and its stored form, one text of tab-separated items:
//   [Display Name] d <TAB> [Description] d <TAB> custom lines <TAB>
//   [Remarks] r1 <TAB> r2 ... <TAB> [History] h1 <TAB> h2 ... <TAB> [LinkId] id
// with empty fields left out. A tab has no place inside a field of that
// form: it is written as a blank, so that no field spills into the next.
// An object's attributes are read through ObjectAttributes.h and written
// through LabelEditing.h.

#include <vector>

#include "ObjectRecords.h"
#include "vstring.h"

// Attribute identifiers of the label fields; custom lines are 0 upwards.
constexpr int kLabelNoAttribute = -1;
constexpr int kLabelDescription = -2;
constexpr int kLabelDisplayName = -3;
constexpr int kLabelRemarks = -100;
constexpr int kLabelHistory = -101;

// History lines longer than this are cut, ending in "...".
constexpr int kMaxHistoryLine = 65535;
// Automatic history entries keep this many lines.
constexpr int kMaxAutoHistoryLines = 6;

class nobLabel : public LabelRecordBase {
public:
    vstring description;
    vstring displayName;
    std::vector<vstring> remarks;
    std::vector<vstring> custom; // whole lines, "[Name] value"
    std::vector<vstring> history;
    vstring linkId;

    // The identifier of an attribute name (caseless): the label fields as
    // above ("DISPLAY" and "DISPLAY_NAME" both the display name), else the
    // index of the first custom line of that bracketed name, else -1.
    int AttributeId(const vstring& name) const;
    // The index of the first custom line whose bracketed name (trimmed)
    // equals the name, ASCII case ignored; -1 when there is none.
    int CustomIndex(const vstring& name) const;
    // Splits custom line i into its name and its value; out of range or a
    // line without "]" gives two empty texts.
    void CustomAttribute(int i, vstring& name, vstring& value) const;
    // The value of a label attribute: description, display name, remarks or
    // history joined by "\r", or a custom line's value; empty otherwise.
    vstring AttributeValue(const vstring& name) const;

    // Appends a non-empty history line, cutting one past 65,535 characters
    // to its first 65,531 followed by "...".
    void AddHistory(const vstring& text);
    // The automatic history entry of a command: "Modified: " with the
    // sample text, then " // " and the command on the same line while both
    // together stay under 50 characters, else the command on a second line
    // after " =>". Only the last 6 lines are kept; a dropped line ending in
    // " =>" takes its continuation with it. An empty command adds nothing.
    void AddHistoryEntry(const vstring& sampleText, const vstring& command);
    // Empties every field but the link id.
    void Clear();

    // The stored form (tagged) or the display form without the five tags.
    vstring LabelText(bool tagged = true) const;
    // Replaces every field by what the stored form holds.
    void ParseLabelText(const vstring& text);
};
