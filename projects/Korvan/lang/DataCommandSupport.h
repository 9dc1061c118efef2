#pragma once

// What the workfile, page, sample and declaration commands share: the
// guards they run first, the current workbook and the selection of an open
// workfile by a name that may carry a page.

#include "vstring.h"

class command;
class workbook;

// Error codes of these commands.
namespace dataerr {
constexpr int kIllegalCommand = 2;
constexpr int kSyntax = 14;
constexpr int kNotAWorkfileFile = 51;
constexpr int kBatchIncomplete = 80;
constexpr int kWrongType = 83;
constexpr int kNotFound = 182;
constexpr int kPageNameMissing = 865;
constexpr int kNoSuchPage = 866;
constexpr int kUnavailable = 1343;
constexpr int kNotFoundNoExpression = 1747;
constexpr int kBadPageNumber = 1931;
constexpr int kNoExtension = 1933;
constexpr int kUnderLocalSample = 1988;
} // namespace dataerr

// True, with error 1988, while the running program has a local sample in
// force; commands that change the set of pages or the current workfile
// refuse to run then.
bool RefuseUnderLocalSample();

// The workbook that commands act on. A current page that belongs to no
// workbook has no pages to select, order or delete: null, with error 1343
// when `report` is set.
workbook* CurrentWorkbook(bool report);

// The next word of the reader with its enclosing quotes removed; empty at
// the end of the text.
vstring NextWordUnquoted(command& reader);

// The open workfile a name stands for, searched from the most recently
// opened: first by workfile name (folder and extension ignored, case
// ignored), then by file path, with the default folder and ".kwf" added
// to the name. Null when none.
workbook* FindOpenWorkfileByText(const vstring& text);

// Makes current the open workfile that `workfileText` names and in it the
// page `pageText` names (none: its current page stays). `found` tells
// whether an open workfile had the name. No workfile of that name: error
// 182 with "Workfile " and the name before the message. A page the
// workfile does not have: error 866 with the page before the message, and
// nothing changes.
void SelectOpenWorkfile(const vstring& workfileText, const vstring& pageText, bool& found);
// The same for a reference that may carry its page: "wf::page", a path
// without extension whose last step is the page, or a workfile name.
void SelectOpenWorkfile(const vstring& text, bool& found);
