#pragma once

// The commands every named object answers besides its own views and
// procedures: showing and editing its label, setting attributes and the
// display name, copying itself, pushing its data to embedding programs, and
// clearing its history or remarks. They sit in one shared keyword table
// (ObjectCodeTables.h) and are run by the base of DoCommand, to which every class falls back for the
// codes it does not know. Also here: the spreadsheet view options kept in
// option byte 0 of the header, and the label view.

#include <cstdint>

#include "ObjectCodeTables.h"
#include "vstring.h"

class nobject;
class viewObject;

// A command's option words: at most this many; the first empty entry ends
// the list.
constexpr int kMaxCommandOptions = 25;

// Error of OLEPUSH with the "err" option on an object that no other
// program links: "There is no active link".
constexpr int kErrNoActiveLink = 2508;

// 1 when one of the option words equals the word, ASCII case ignored.
int HasOption(const vstring* options, const char* word);

// Runs one common command on the object; `options` are the command's
// option words (null for none) and `text` its argument. Returns the view
// to show (LABEL), or null. LABEL with an empty text becomes code 199 (the
// label view); SETATTR continues as LABEL when it has options.
viewObject* DoCommonCommand(nobject& object, int& code, const vstring* options, const vstring& text);
// LABEL and SETATTR: the text (quotes stripped) is applied by the first
// option present: "C" deletes the label record, "D", "S" and "U" set the
// description, source and units, "R" adds a remark (an empty text empties
// the remarks); without options the text is plain label text; any other
// option names the attribute to set. Without option and text a new label
// view is returned; otherwise null.
viewObject* LabelCommand(nobject& object, const vstring& text, const vstring* options);
// DoCommand with the object held (AddRef, then DecRef without deleting).
viewObject* DoCommandHeld(nobject& object, int& code, const vstring* options, const vstring& text);

// The argument text of a command as the user typed it: the same number of
// characters from the end of the typed command line, so that case
// survives the upper-casing of the command reader. The text itself when no
// typed line is known or the line is shorter.
vstring TypedArgument(const vstring& text);

// The label view of an object: a table of its label lines made by the
// table code, which installs the maker. Without a maker no label view is
// made (null).
using LabelViewMaker = viewObject* (*)(nobject& object);
void InstallLabelViewMaker(LabelViewMaker maker);
viewObject* MakeLabelView(nobject& object);

// ---- spreadsheet view options (option byte 0 of the header) ----

constexpr uint8_t kSheetDefault = 0x01;    // cleared by "A"
constexpr uint8_t kSheetNoLabels = 0x04;   // "NL"
constexpr uint8_t kSheetTransposed = 0x08; // "T"/"TRANSPOSE"; "W"/"WIDE" outside panels
constexpr uint8_t kSheetCompare = 0x10;    // "C"/"COMPARE" (not for series-like objects)
constexpr uint8_t kSheetPanelWide = 0x20;  // "W"/"WIDE" on panel pages
// The bits kept from the header when options are read from text.
constexpr uint8_t kSheetKeptBits = 0x01 | 0x02 | 0x40 | 0x80;

// Applies the option words in order to the byte: "C" or "COMPARE" set 0x10
// unless the object is series-like; "A" clears 0x01; "NL" sets 0x04; for
// series-like objects "W" or "WIDE" set 0x20 on panel pages and 0x08 on
// others; "T" or "TRANSPOSE" set 0x08 when the object is not series-like
// or already has 0x10 or 0x20.
void ApplySheetOptions(uint8_t& byte, const vstring* options, int count, bool seriesLike, bool panelPage);
// The options byte for a comma-separated option text: the object's byte 0
// with only the kept bits and 0x01 set, then the text's words applied. The
// page's panel structure is the caller's to say.
uint8_t SheetOptionsFromText(const nobject& object, const vstring& text, bool panelPage);
// The option text of a byte: "NL", "C", "A", "W", "T" as they apply,
// joined by commas.
vstring SheetOptionsText(uint8_t byte, bool seriesLike, bool panelPage);
