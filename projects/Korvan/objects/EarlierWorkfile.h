#pragma once

// The two workfile formats of the earlier product, Quorelix. Both hold one
// dated (annual, quarterly, monthly) or undated page of numeric series and
// nothing else:
//   - the Quorelix workfile: a comma-separated text header base.H and a
//     data file base.WF of MBF singles (MbfSingle.h), file kind 3;
//   - the Mac workfile: one big-endian file of IEEE singles, file kind 5
//     (extension .mac, or a name ending in "macw").
// The byte layouts are in EarlierWorkfileQuorelix.cpp and
// EarlierWorkfileMac.cpp.
//
// Readers fill an empty page that is already the current page; on failure
// the error is set and the caller deletes the page. Writers store every
// series of the page but RESID and the hidden constant (RESID travels in
// its own slot of the Quorelix data file) and replace the target files
// only once they are written completely.

#include <string>

class workbook;
class workfile;

constexpr int kFileKindQuorelix = 3;
constexpr int kFileKindMac = 5;

constexpr int kErrBadMacWorkfile = 1709;      // "File does not meet Mac Workfile specification"
constexpr int kErrBadQuorelixWorkfile = 1710; // "File does not meet Quorelix workfile specification"
constexpr int kErrNoMacMagic = 1079;          // shown as "Error 1079"

// 3 for a path ending in ".wf", 5 for ".mac" or a name ending in "macw"
// (letters of any case), else 0.
int EarlierWorkfileKind(const std::string& path);

bool ReadQuorelixWorkfile(workfile& page, const std::string& path);
bool WriteQuorelixWorkfile(workfile& page, const std::string& path);
bool ReadMacWorkfile(workfile& page, const std::string& path);
bool WriteMacWorkfile(workfile& page, const std::string& path);

// The file of the kind read into a new page that becomes the workbook's
// only page; the workbook is left unmodified. False with the error set and
// nothing added to the workbook.
bool LoadEarlierWorkfile(workbook& book, const std::string& path, int kind);
