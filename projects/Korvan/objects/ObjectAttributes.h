#pragma once

// Reading an object's attributes: the label fields and custom attributes of
// its label record (ObjectLabels.h) together with the attributes computed
// from the object itself (name, type, update time, dependency, conversion
// methods). Attributes are read by name for the @ATTR member, the label
// view, list windows and list columns. Names that are no attribute read as
// the empty text; reading never sets an error.

#include "vstring.h"

class nobject;
class nobLabel;

// Identifiers of the computed list attributes; never stored.
enum BuiltInAttribute : int {
    kAttrName = -1000,
    kAttrType = -1001,
    kAttrLastUpdate = -1002,
    kAttrLastWrite = -1003,
    kAttrFreq = -1004,
    kAttrStart = -1005,
    kAttrEnd = -1006,
    kAttrObs = -1007,
    kAttrConvertLoHi = -1008,
    kAttrConvertHiLo = -1009,
    kAttrDepType = -1010,
    kAttrDepSpec = -1011,
};

// The identifier of a computed list attribute ("NAME", "TYPE", ...,
// "DEPSPEC"; ASCII case ignored), -1 for any other name.
int BuiltInAttributeId(const vstring& name);
// True for the computed list attributes and for "DESCRIPTION", "DISPLAY",
// "DISPLAY NAME" and "REMARKS".
bool IsFixedAttributeName(const vstring& name);

// The object's label record, null when it has none.
const nobLabel* LabelRecordOf(const nobject& object);
// The label identifier of the name (ObjectLabels.h); -1 for an object
// without a label record.
int LabelAttributeId(const nobject& object, const vstring& name);

// The value of an attribute by name (case ignored). Computed: NAME, TYPE,
// LAST_UPDATE or UPDATE (the update time as "%m/%d/%y  %H:%M", day first by
// the date setting), DEPTYPE and CONVERT_HILO / CONVERT_LOHI for series-like
// objects, DEPSPEC. Then the label fields ("REMARKS" and "HISTORY" joined by
// "\r") and the custom attributes.
vstring AttributeValue(const nobject& object, const vstring& name);
// By label identifier: -2 description, -3 display name, -100 the first
// remark, -101 the first history line, an index the custom line itself.
vstring LabelValueById(const nobject& object, int id);
// The names of the custom attributes joined by sep.
vstring CustomAttributeNames(const nobject& object, const vstring& sep);
// True when a custom line begins with "[" + name + "]" (brackets added when
// missing; ASCII case ignored).
bool HasCustomAttribute(const nobject& object, const vstring& name);
// True when the attribute's current value is exactly the value; a name that
// is no attribute (or an object without labels) equals only the empty
// value; remarks and history never compare equal.
bool AttributeEquals(const nobject& object, const vstring& name, const vstring& value);
// Bit 1 when a is a known label attribute, bit 2 when b is; 7 when both
// are known, both values are non-empty and they differ.
int CompareAttributes(const nobject& object, const vstring& a, const vstring& b);
vstring LastHistoryLine(const nobject& object);
// Below the number of remarks a remark; i - (remarks + 1) indexes the
// history; anything else the empty text.
vstring LabelLineByIndex(const nobject& object, int i);
// 0 the description, 1 the display name, 50 the "Last updated: " text.
vstring LabelFieldByIndex(const nobject& object, int i);
// The display name when it is not empty, else the name.
vstring DisplayNameOrName(const nobject& object);
// The name, or "Untitled" for an unnamed object.
vstring NameOrUntitled(const nobject& object);

// Line i of the label view: 0 the update time; then the description (when
// not empty), the remarks and the history; empty past the end, while an
// error is pending or without a label record.
vstring LabelViewLine(const nobject& object, int i);
// The text of a list window column: 0 name, 1 type, 2 description, 3 last
// history line, 4 display name or name, 5 display name, 6 source, 7 units,
// 8 creation and 9 update time, 10 value kind keyword, 11 the same with
// " LINK" for links; lower case where a list shows it so. Empty while an
// error is pending.
vstring ListColumnText(const nobject& object, int column);
// The object's line in a page list: the update time, then the untagged
// label text with each control character shown as "  -- " (three blanks
// before "["), at most `length` characters and a NUL; `buffer` holds
// length + 1 bytes. When fewer than 26 places are left, a control character
// ends the line.
void WriteListLine(const nobject& object, char* buffer, int length);
// "Name,Last_update,...,History" with the commas replaced by sep, and with
// withCustom the custom attribute names each after sep.
vstring AttributeColumnsText(const nobject& object, const vstring& sep, bool withCustom);
