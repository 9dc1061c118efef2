#pragma once

// Page names and references to pages in command text.
//
// A page reference is "workfile::page" (a trailing "\", the separator
// before an object name, is dropped), or a file path without extension
// whose last "/" step is the page ("/data/kwf/page2": the workfile
// /data/kwf, the page PAGE2), or a bare workfile or page name.

#include "vstring.h"

class workbook;
class workfile;

// Error of an illegal page name; the name (or "An empty string") precedes
// the message.
constexpr int kErrIllegalPageName = 867;
constexpr int kMaxPageNameLength = 300;

// 0 when the name may name a page: 1 to 300 characters, only "$", digits,
// letters and "_", and not a reserved word (C and RESID are allowed).
// Otherwise nonzero and, with report, error 867.
int ValidPageName(const vstring& name, bool report);

// Splits a page reference (quotes around the whole and around each part
// removed): "wf::page" gives the workfile text and the page upper-cased and
// trimmed, a path without extension holding "/" splits at the last "/"
// (the page upper-cased); both answer 1. Any other text is the workfile
// part alone (page empty) and answers 0.
int SplitWorkfilePageText(const vstring& text, vstring& workfileText, vstring& pageText);
// "wf::page\" when a page is given, else the workfile text.
vstring JoinWorkfilePageText(const vstring& workfileText, const vstring& pageText);

// The page a reference names, or null. An empty text names nothing; a page
// part alone names that page of the workbook; a text without page part is
// first tried as a page name of the workbook. Otherwise the workfile part
// names the workbook itself (its name, without regard to case) or an open
// workfile of that name, and the page is that workfile's page of the page
// part, or its current page without one. With thisWorkbookOnly only a text
// that names this workbook and a page names a page.
workfile* FindPageByText(workbook& book, const vstring& text, bool thisWorkbookOnly);

// The name of the workbook's current page as a ring result; empty when it
// has none.
vstring& WorkbookNameOf(const workbook& book);

// The workfile name a text stands for: quotes, folder and extension
// removed, upper-cased.
vstring WorkfileNameOfText(const vstring& text);
