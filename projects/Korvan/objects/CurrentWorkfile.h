#pragma once

// The process-wide workfile state: the current workfile (a page, or a
// workbook standing in for its current page), whether a workfile file is
// being read, the this-object of the running command with its page, and the
// global-lookup switch of local subroutines. It is the page directory that
// the named objects consult, so the current workfile held here is the one
// current page of the system. Used on the user-interface thread only.

class nobject;
class workfile;

// The current workfile, or null. Setting it installs this state as the
// page directory of the named objects.
workfile* CurrentWorkfile();
void SetCurrentWorkfile(workfile* page);

// The page that commands act on: the workbook of the current workfile when
// it belongs to one (the workbook stands in for its current page), else the
// current workfile itself; null when there is none.
workfile* CurrentPage();

// 0 when the system may go on: a current workfile exists and, with
// needDataPage, it has an object list. Otherwise 1 and, with report, error
// 868 when a workfile exists or error 20 when none does. While an error is
// pending it answers 1 at once and sets nothing.
int RequireCurrentPage(bool needDataPage, bool report);

// True while a workfile file is being read: objects then keep their cached
// page without asking it.
bool IsLoadingWorkfile();
void SetLoadingWorkfile(bool loading);

// Set for a second lookup when a name used in a local subroutine is not
// among its local objects: lookups then pass over the local list.
bool IsGlobalLookup();
void SetGlobalLookup(bool on);

// The object a command targets through the name "_THIS", and the page it
// belongs to. The cell lives as long as the process, so a lookup can hand
// out its address as an entry.
nobject* ThisObject();
workfile* ThisPage();
nobject** ThisObjectCell();
void SetThisObject(nobject* object, workfile* page);

// Sets the current workfile aside (clearing it) for the scope's lifetime
// and puts it back at the end.
class CurrentWorkfileSetAside {
public:
    CurrentWorkfileSetAside();
    ~CurrentWorkfileSetAside();
    CurrentWorkfileSetAside(const CurrentWorkfileSetAside&) = delete;
    CurrentWorkfileSetAside& operator=(const CurrentWorkfileSetAside&) = delete;

    workfile* Saved() const { return m_saved; }
    // The pointer is not put back when it is this page (it is going away).
    void DropIf(const workfile* page);

private:
    workfile* m_saved;
};
