#pragma once

// Saving workbooks and pages as workfile files (.kwf), and choosing the
// writer of the other kinds a save path names.
//
// A save never loses data: the new file is written completely into a
// temporary file in the same folder and flushed to the disk before it
// replaces the old file by one rename; a save that fails anywhere (a full
// disk, a refused write, a user break) deletes the temporary file and leaves
// the old file exactly as it was. With the backup setting on, the old file
// is kept under its backup name (x.kwf -> x.~wf) before the rename.
//
// Each page is a segment of the file: header, directory, one body per
// object and a page record (type 4) that lists the page's objects and holds
// its range, name, sample and structure:
//
//   int32   n objects stored
//   n int32 their directory indexes, in storing order
//   entry   the page range (a sample with mask), or a zero entry
//   string  the file name, folder removed
//   string  the workbook's labels text (empty reference when none)
//   string  the page name
//   entry   the page sample
//   entry   the page structure (zero entry: rebuilt from the header)
//   string  display columns
//   int32   display flags

#include <string>

#include "vstring.h"

class workbook;
class workfile;
class workIOFile;

constexpr int kErrAlreadyExists = 8;

// The save options of a native save: 1 single precision, 2 double, C
// compressed; without them the workfile storage setting decides (0x100
// single precision, 0x200 compressed).
struct SaveFormatChoice {
    bool singlePrecision = false;
    bool compressed = false;
};
SaveFormatChoice SaveFormatFromOptions(const vstring* options, int count);

// Stores the page's objects and its page record into the current segment
// of the file; `pageNumber` is 1-based (progress) or -1 for a lone page.
bool SavePageObjects(workfile& page, workIOFile& file, int pageNumber, workbook* book);

// Writes every page of the workbook (one segment each) into the file at
// `path`, which is created or replaced. A workbook without pages writes
// nothing and succeeds. False with the error set.
bool SaveWorkbookPages(workbook& book, const std::string& path);
// A one-page workfile of the page alone.
bool SaveSinglePage(workfile& page, const std::string& path);

// Writes through `write` into a temporary file beside `path`, flushes it,
// keeps a backup of the old file when asked, and renames it into place.
// On failure the temporary file is removed and the old file is untouched.
bool SafeReplaceFile(const std::string& path, bool backup, bool (*write)(void* context, const std::string& target),
                     void* context);

// The backup name of a path: the character after the last dot becomes "~"
// (x.kwf -> x.~wf); ".~" is appended to a name without a dot and "~" to
// one that ends in a dot.
std::string BackupPathOf(const std::string& path);

// Other file kinds are chosen by the path: "x.wf" writes the earlier
// product's pair x.H and x.WF of the current page, "x.mac" (or a name
// ending in "macw") its Mac workfile, "x.json" (or the option type=json)
// the JSON description of the workbook (of the page alone for a page
// save); none of them changes the workbook's path or modified mark.
// The native save of a workbook (or the lone page) to `path`: the
// overwrite check (`mode=create` in a program on an existing file: error 8,
// the path before "already exists"), the save format options, the safe
// write with the backup setting. `fromProgram` tells whether a program runs
// the command.
bool CmdWfSave(workfile& target, const vstring& path, const vstring* options, int optionCount, bool fromProgram,
               bool onePage);
