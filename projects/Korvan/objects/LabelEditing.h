#pragma once

// Writing an object's label: attributes set by name (the LABEL command,
// list windows, imports and copies), the edits of the label view, plain
// label text, and copying labels between objects. The record is created on
// the first write. Setters used by commands and copies leave touching the
// object to their callers; remarks, history, plain label text and the label
// view's row edits touch it themselves.

#include "vstring.h"

class nobject;

// Error of setting a computed attribute: "attribute cannot be modified".
constexpr int kErrAttributeReadOnly = 1699;
// The index the LABEL command passes: a new attribute goes to the end.
constexpr int kAppendAttributeIndex = 200;

// Modes of SetLabelAttribute.
constexpr int kLabelModeOverwrite = 0x01 | 0x02 | 0x40;
constexpr int kLabelModeNonEmpty = 0x04;
constexpr int kLabelModeIfEmpty = 0x08;

// The general setter. Nothing while an error is pending or for a negative
// index. A computed attribute (NAME, TYPE, ...) sets error 1699 with the
// name in title case. "DESCRIPTION" and "DISPLAY" (also "DISPLAY NAME" and
// "DISPLAY_NAME") set those fields; "REMARKS" and "HISTORY" append a
// non-empty value and are emptied by an empty one. Any other name sets its
// custom line "[Name] value" (the name in title case with titleCase): with
// append the old value stays in front; an empty value removes the line
// with removeEmpty (unless an old value is kept). A name without a line,
// or an empty name, writes line `index` when it exists (an empty name
// keeps that line's bracketed name) and otherwise appends. Returns the
// index of an existing custom line that was left unchanged, else -1.
int SetAttributeByName(nobject& object, int index, const vstring& name, const vstring& value, bool removeEmpty,
                       bool append, bool titleCase);
// The setter with mode bits: description and display name take the value
// under the overwrite bits, under 0x04 when it is not empty, under 0x08
// when they are empty; an existing custom line is replaced by a non-empty
// value under the overwrite bits or 0x04 and removed by an empty one under
// the overwrite bits; a new name with a non-empty value is appended.
// Remarks, history and computed attributes cannot be set this way. True
// when the value was stored.
bool SetLabelAttribute(nobject& object, const vstring& name, const vstring& value, int mode);
// Sets the attribute to newValue only when its value is oldValue; a name
// without a line gets one when oldValue is empty. True when something
// changed.
bool CompareAndSetAttribute(nobject& object, const vstring& name, const vstring& oldValue, const vstring& newValue);
// Moves a value between attributes (description, display name, custom
// lines; the first line of remarks or history). False, except without a
// label record (true, nothing done).
bool MoveAttribute(nobject& object, const vstring& from, const vstring& to);
// Empties history, remarks, description or display name, or removes a
// custom line; false for a name that is no attribute.
bool ClearAttribute(nobject& object, const vstring& name);
// Empties every label field but the link id.
void ClearLabels(nobject& object);
// Removes every custom line that begins with "[" + name + "]" (case
// ignored).
void RemoveCustomAttribute(nobject& object, const vstring& name);
// The LABEL command's plain text: "[name] value" sets that attribute;
// other text becomes the description when there is none, else a remark.
void AddLabelText(nobject& object, const vstring& text);
// Edits of the label view; rows as LabelViewLine numbers them (row 1 the
// description when there is one, then remarks, then history). An empty
// text removes the line; a text past the end is added as the description
// when there is none, else as a remark. The object is touched.
void SetLabelLine(nobject& object, int row, const vstring& text);
// Index i: a remark below the number of remarks, i - (remarks + 1) a
// history line; an empty text removes it; another index appends a remark.
// The object is not touched.
void SetLabelLineByIndex(nobject& object, int i, const vstring& text);
// Takes over other's custom lines (by name; non-empty values win), its
// description and display name when not empty, and its remarks that are
// not already here (case ignored). History and link id stay.
void MergeLabels(nobject& object, const nobject& other);
// Appends other's custom lines whose names are not here; with replace a
// line of a name already here replaces the lines of that name.
void CopyCustomAttributes(nobject& object, const nobject& other, bool replace);
// Replaces the label record by the one the stored label text holds (no
// record for an empty text); touches the object when asked.
void ParseLabelText(nobject& object, const vstring& text, bool touch);

// The "Auto Label" setting: whether commands add automatic history entries
// to the objects they change. On unless the settings turn it off.
bool AutoLabelSetting();
void SetAutoLabelSetting(bool on);
