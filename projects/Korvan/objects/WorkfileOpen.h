#pragma once

// Opening workfile files (.kwf) into workbooks: every page segment of the
// file becomes a page, its objects read through the object factory and
// named from the directory, its sample and structure from its page record
// (the layout is in WorkfileSave.h).
//
// A file that is not a workfile gives error 51 (1094 for a newer one); an
// object that cannot be read is passed over and the load ends with error
// 456 ("... A partial load was done."), the workbook kept; a page of more
// than 120,000,000 observations gives error 412; a file without pages
// error 866. A failed open leaves nothing behind.

#include <string>

#include "vstring.h"

class workbook;
class workfile;
class workIOFile;

constexpr int kErrPageTooLarge = 412;
constexpr int kErrNoPages = 866;
constexpr int kErrTooManyWorkfiles = 21;
constexpr int kMaxPageObservationsInFile = 120000000;

// Fills a new page from the current segment of the file; `pageNumber` is
// 1-based.
bool LoadPage(workfile& page, workIOFile& file, workbook& book, int pageNumber);

// Appends every page of the file to the workbook. With `listedOnly` only the
// pages named among the words of `pageList` are kept. `activePage`, when
// given, receives the active page number the file recorded.
bool LoadWorkfilePages(workbook& book, const std::string& path, bool listedOnly, const vstring& pageList,
                       int* activePage);

// WFOPEN: a new workbook read from the file at `path` (".kwf" added when it
// has no extension), made current with its chosen page active (the first
// word of `pageList` names it, else the page the file recorded). With
// `makeWindow` its window opens and it joins the open workfiles. A damaged
// file opened by a typed command offers to roll back to its latest snapshot
// (the backup copy). Null on failure, with the error set and the previous
// current workfile restored.
//
// A workfile already open under the same path is taken again instead of a
// second copy: with `openHidden` (callers that open for their own use) the
// first match, which sets `reused`; without it only a hidden match, which
// is shown. A visible match is passed over, so a typed WFOPEN of an open
// file opens a second copy. With `openHidden` a new workbook's window
// opens hidden.
workbook* CmdWfOpen(const vstring& path, bool fromProgram, const vstring& pageList, bool listedOnly,
                    bool makeWindow, bool openHidden = false, bool* reused = nullptr);
