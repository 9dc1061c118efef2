#pragma once

// A workbook: a workfile as the user sees it (one window, one file, several
// pages shown as tabs). It owns its pages, in tab order, and stands in for
// its current page: whenever the current page changes, the workbook copies
// the page's object lists, sample, structure and built-in objects into its
// own page fields, so that every page operation asked of the workbook acts
// on the current page. The workbook never owns what it mirrors.
//
// Page names are unique within a workbook without regard to case; every
// page records the workbook as its owner; while the workbook has pages, the
// current page is one of them. A workbook is its own workbook (Workbook()
// answers itself), and its name is the workfile name.

#include <cstdint>

#include "LinkIndex.h"
#include "PtrList.h"
#include "Workfile.h"
#include "WorkfileList.h"

class workbook : public workfile {
public:
    // A workbook whose first page (when given) is added as by AddPage; the
    // workbook starts unmodified, with its page stamp set.
    explicit workbook(workfile* first = nullptr);
    // The mirrored fields are cleared, then the pages are destroyed.
    ~workbook() override;

    // ---- the object chain ----
    // The workfile name (not the current page's name), as a ring result.
    vstring& NameString() const override;
    // The latest valid update time of the workbook and its pages.
    int32_t LastWriteTime() const override;

    // ---- standing in for the current page ----
    // The current page (the workbook itself while it has none).
    ObjectPage* ActivePage() override;
    // True when any page holds the object.
    bool ContainsObject(const nobject& object) override;
    // Forwarded to the current page, then the workbook's own copy follows.
    void SetLocalObjects(objectList* list) override;
    void SetArgumentObjects(objectList* list) override;
    // Forwarded to the current page; no this-object without one.
    void SetThisObject(nobject* object) override;
    nobject* ThisObject() const override;
    // Forwarded to the current page; without one the workbook acts on its
    // own fields as a page does.
    nobject* SetDefaultEquation(nobject* object) override;
    // The page's own objects are set on the current page and mirrored.
    void SetSampleObject(nobject* sample) override;
    void SetBuiltInObjects(nobject* coefVector, nobject* resid, nobject* constSeries) override;
    void SetStructure(WFStructure* structure) override;
    void SetObsCount(int count) override;

    // ---- pages ----
    int PageCount() const override { return m_pages.Count(); }
    // Makes one of the workbook's pages current and mirrors it (nothing for
    // the workbook itself, the page already current or a page that is not
    // the workbook's); its sample is told. Null clears the current page and
    // every mirrored field.
    void SetCurrentPage(workfile* page) override;
    // The same without telling the window or the program executor; null is
    // ignored.
    void SetCurrentPageQuiet(workfile* page) override;
    workfile* CurrentPage() const { return m_currentPage; }
    // The position of the current page, 0 when it has none.
    int CurrentPageIndex() const;
    workfile* PageAt(int index) const { return m_pages.At(index); }
    const workfileList& Pages() const { return m_pages; }
    // The first page whose name equals the text without regard to case
    // (over 128 characters); pages not filled yet are passed over.
    workfile* FindPage(const char* name) const;

    // Gives the page a unique name, makes the workbook its owner, appends it
    // and makes it current; the workbook is touched.
    void AddPage(workfile* page);
    // Names the page after `name` ("Untitled" when empty), cut to 300
    // characters, or, while another page holds that name, the name followed
    // by 1, 2, 3 ... (cut so that the whole stays within 300 characters).
    // Nothing while an error is pending.
    void UniquePageName(workfile& page, const vstring& name);
    // The PAGEDELETE command: deletes the named page, or without a name the
    // current page (error 865 from a program or without a window). Error 866
    // for a name that names no page. The windows of the page's objects are
    // closed first; typed commands with `ask` confirm. Deleting the only
    // page closes the workfile: the workbook is then destroyed. Returns 1
    // when a page was deleted.
    int DeletePage(const char* name, bool ask);
    // Takes the page at the position out of the workbook without destroying
    // it and hands it to the caller (it then belongs to no workbook); null
    // past the last page or when its object windows stay open.
    workfile* RemovePageAt(int index);
    // The PAGERENAME command: the named page (or the current one, as for
    // DeletePage) takes the new name; without a new name the user is asked
    // for one. Errors 865, 866, 867 (illegal name) and 8 (another page has
    // the name).
    void RenamePage(const char* pageName, const char* newName);
    // The WFORDER command: the pages named by the words of the text move to
    // the front in that order; the others follow in their order. An empty
    // text, a page named twice or a word that names no page is error 865 and
    // nothing moves.
    void ReorderPages(const char* text);
    // The page before (after) the current one becomes current; nothing at
    // the first (last) page.
    void PreviousPage();
    void NextPage();

    // ---- window ----
    // Whether the workfile has a window (set when its window opens).
    bool HasWindow() const { return m_hasWindow; }
    void SetHasWindow(bool open) { m_hasWindow = open; }
    bool IsWindowShown() const { return m_windowShown; }
    void SetWindowShown(bool shown) { m_windowShown = shown; }
    // The file name the workfile's window shows.
    const vstring& WindowFileName() const { return m_windowFileName; }
    void SetWindowFileName(const vstring& name) { m_windowFileName = name; }
    // The workfile's file path; empty until it is read or saved.
    const vstring& Path() const { return m_path; }
    void SetPath(const vstring& path) { m_path = path; }

    // ---- link indexes between pages ----
    // Keeps a link index (owned).
    void AddLinkIndex(LinkIndex* index);
    int LinkIndexCount() const { return m_linkIndexes.Count(); }
    // Drops the link indexes built on the page (null: the current page),
    // whose observations changed or which goes away; returns the page.
    workfile* DropLinkIndexes(workfile* page);
    // Drops the link indexes that use a series being destroyed.
    void DropSeriesLinks(const nobject& series);

    // The largest valid update time of the workbook and its pages; 0 when
    // none is set.
    int32_t LatestChangeTime() const;

private:
    // Copies the current page's fields into the workbook's own (null
    // clears them).
    void Mirror(workfile* page);
    void ClearMirror() { Mirror(nullptr); }
    // Another page than `except` named `name` (caseless, any page).
    workfile* PageNamed(const char* name, const workfile* except) const;
    // The page a page command names: the named page (866 when none), or the
    // current page when the name is empty (865 from a program or without a
    // window).
    workfile* PageForCommand(const char* name);

    workfileList m_pages;
    workfile* m_currentPage = nullptr;
    PtrList<LinkIndex> m_linkIndexes;
    bool m_windowShown = true;
    bool m_hasWindow = false;
    vstring m_windowFileName;
    vstring m_path;
};

// The command word that each item of the page menu runs, passed without
// arguments so that the command asks for them in its dialog ("PAGESTACK",
// "PAGERENAME", "PAGEDELETE(CMDSTR)", "PAGECREATE(I)" ...); null for items
// that show a view or open a dialog of their own.
const char* PageMenuCommand(int id);
