#pragma once

// The rules every object name obeys, and the routines around them.
//
// A legal name is 1 to maxLength bytes: the first an upper-case ASCII letter
// or "_", every further byte an upper-case letter, a digit, "_" or "$"; and it
// is not a reserved word. The check takes the text exactly as passed: callers
// upper-case typed names first, so a lower-case letter fails.

#include <cstdint>
#include <functional>

#include "vstring.h"

class nobject;
class ObjectPage;

// The length limit every caller passes, except the database fetch path.
constexpr int kMaxObjectNameLength = 300;

// Error codes of the name and file-name checks.
constexpr int kErrIllegalName = 17;         // "is an illegal or reserved name"
constexpr int kErrReservedDeviceName = 159; // "is an illegal or reserved Windows name"

// 0 when the name is legal, 1 when it is not. With `report` set, an illegal
// name sets error 17 with the name (or "An empty string" for a name of
// nothing but white space) as the text before the message.
int CheckObjectName(const vstring& name, int report, int maxLength = kMaxObjectNameLength);

// 1 when the text is one of the reserved words, compared byte for byte (so
// only upper case matches); with includeDefaults also "C" and "RESID", the
// coefficient vector and residual series every page keeps.
int IsReservedName(const vstring& text, int includeDefaults);
int IsReservedName(const char* text, int includeDefaults);

// 1 when the text is a reserved device name (CON, NUL, COM1 ...), compared
// without regard to case; 0 for a null or empty text.
int IsReservedDeviceName(const char* text);

// 1 when the base name of the path (surrounding quotes, folder and
// extension removed) is a reserved device name. With `report`, sets error
// 159 with the base name, upper-cased and quoted, before the message.
int CheckFileBaseName(const vstring& path, int report);

// 1 when a name a database fetch would give an object is illegal under the
// fetch-name limit in force (checked without report) or is exactly "C" or
// "RESID".
int IsUnusableFetchName(const vstring& name, int fetchNameLimit = kMaxObjectNameLength);

// Rewrites arbitrary text (a column header, another program's variable
// name) in place into a valid name that is free in the current page: blanks
// trimmed, upper-cased, an integer prefixed by "NUM", a leading digit by
// "_", accented Latin letters folded to their plain upper-case letters and
// every other disallowed character made "_", cut to maxLength. A reserved
// result (also "C" and "RESID" unless allowDefaults), or one taken in the
// current page (unless skipPageCheck), becomes the first free name of it
// and a two-digit counter; without a current page "01" is appended. That
// last step may exceed maxLength. An empty text stays empty; no error is set.
void MakeValidName(vstring& text, int skipPageCheck, int allowDefaults, int maxLength = kMaxObjectNameLength);

// The first name free in the page made of the prefix (upper-cased; "VAR"
// when empty) and a counter of at least two digits from 01 upwards.
vstring UniqueNameInPage(ObjectPage& page, const vstring& prefix);
// The rule behind every unique name: prefix (upper-cased; "VAR" when
// empty) and a counter of at least two digits, from *counter (or 01)
// upwards, the first that `taken` refuses; *counter receives the number used.
vstring UniqueNumberedName(const vstring& prefix, int* counter, const std::function<bool(const char*)>& taken);

// Renames the object within the page; when the page refuses the name as
// illegal (error 17), tries it with "X" appended. On success `name` receives
// the name given, and a renamed object is announced in the status line.
// When both fail, error 17 names the name first asked for.
void RenameWithFallback(nobject& object, vstring& name, ObjectPage* page);

// Names of the frequency-conversion methods held in an object's conversion
// word: high-to-low in bits 0-3, low-to-high in bits 8-12. Codes without a
// method give the empty text.
const char* ConvertHiLoName(uint16_t word);
const char* ConvertLoHiName(uint16_t word);
