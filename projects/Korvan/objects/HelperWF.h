#pragma once

// Helper pages: a page that no workbook holds and no window shows, into
// which objects coming from outside the current workfile (a single-object
// file, a page of a workfile file, another open workfile, a pasted object)
// are read with the dates they were stored with, before the caller moves
// or copies them into a real page.
//
// The helper's date axis is `dates`; its page sample is built on that axis
// so that the page questions (BaseDates, IsDated, IsPanel) answer from it.
// A helper has no structure index, so it is never a panel.
//
// Every loader makes the helper current while it reads (objects name
// their page through the current workfile), restores the previous current
// workfile, and answers null with the error set when a step fails, having
// destroyed what it built.
//
// Sources this program does not have (databases, the earlier product's
// single-series data bank files) are refused with error 491, the source's
// name in front of "does not meet databank file specification".

#include <vector>

#include "BaseDate.h"
#include "Workfile.h"
#include "vstring.h"

class nobject;
class series;
class workIOFile;

constexpr int kErrNotDatabank = 491;   // "does not meet databank file specification"
constexpr int kErrObjectNotFound = 182; // "was not found"

class HelperWF : public workfile {
public:
    // An empty helper of `obsCount` observations on a copy of the axis,
    // its object list sorted with room for `listRoom` objects.
    HelperWF(const basedate& axis, int obsCount, int listRoom);
    // A one-object helper: takes the object at `index` of the other
    // helper's list (that slot becomes empty) and copies its observation
    // count, axis, fetch answer and fetch text.
    HelperWF(HelperWF& from, int index);
    ~HelperWF() override;
    HelperWF(const HelperWF&) = delete;
    HelperWF& operator=(const HelperWF&) = delete;

    int IsHelperPage() const { return 1; }
    // A new axis and observation count (the page sample follows).
    void SetDates(const basedate& axis, int obsCount);

    // Frequency and calendar of the objects held.
    basedate dates;
    // A second axis, empty at construction.
    basedate secondDates;
    // The source description handed to the fetch.
    vstring fetchText;
    // The running answer of the fetch questions.
    int fetchAnswer = 0;
    // Dates (day numbers with fractions) of an irregularly dated source;
    // set by the caller that fills such a helper, not owned.
    series* dateSeries = nullptr;
};

// One object from a single-object workfile file at `path`: named `newName`
// when it is given and valid, else after the path's base name (upper
// case); `finalName` receives the chosen name. A file that is not a
// workfile record gives error 491 with the path in front.
HelperWF* LoadHelperWorkfile(const vstring& path, const vstring* newName, vstring* finalName);
// The object of the open file's header (the page record's object of a
// single-object file) in a new helper on the header's axis. A valid
// `newName` becomes the object's name; when it differs from
// `previousName`, the history gets "Original name: " and the previous name.
HelperWF* ReadHelperFromFile(workIOFile& file, const vstring& newName, const vstring& previousName);
// The same over the bytes of a stored single object (a pasted object).
HelperWF* LoadHelperFromBytes(const std::vector<unsigned char>& bytes);
// The earlier product's data bank files and databases are not sources this
// program reads: error 491 with the name in front, and null.
HelperWF* FetchHelper(const vstring& name);

// The named object of a workfile file (".kwf" added when the path has no
// extension), read into the helper with the objects a stored group names.
// "PAGE\NAME" takes the object from the page of that name; a file without
// such a page answers null without an error. A name the page does not
// hold gives error 182 with the name in front.
nobject* ReadObjectFromWorkfile(HelperWF& helper, const vstring& path, const vstring& objectName);
// From the open workfile of that path when one is open (its current page),
// else from the file. `newName`, when given, names the copy.
HelperWF* HelperFromOpenOrFile(const vstring& objectName, const vstring& path, const vstring* newName);
// A helper on the page's axis holding a copy of the object under `name`
// (else the object's own name); a group brings copies of its named
// members. A missing object gives error 182.
HelperWF* HelperFromObject(nobject* object, workfile& page, const vstring* name);
