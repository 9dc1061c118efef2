#pragma once

// The last step of every command that makes an object (a frozen view, a
// forecast series, a table of a list): the new object gets its remark and
// description, is stored in a page under the requested name (replacing an
// older object of that name after the usual checks), is thrown away when
// something failed, and has its window opened. Also the release of an
// object that a window holds, and the window of an object whose opening
// had to wait.

#include "vstring.h"

class nobject;
class ObjectPage;

// Finishes a new object, stopping at each step while an error is pending:
// a non-empty remark is added to its remarks and a non-empty description
// becomes its "Description"; a non-empty name stores it in the page (the
// current page when none is given) by the replace rule of PlaceNamed, the
// name of the excluded object being refused (error 8). With reportAtOnce an
// error of these steps is shown and cleared at once (a failed store leaves
// the object unnamed). When an error is still pending the object is deleted
// and null returned. Inside a running program the object is returned as it
// is, except that an unnamed one is deleted (null) with dropUnnamed; else
// its window is opened when asked. Returns the object as stored.
nobject* AddObjectToPage(ObjectPage* page, nobject* object, const vstring& name, bool reportAtOnce, bool dropUnnamed,
                         const vstring& remark, const nobject* excluded, bool openWindow, const vstring& description);
// AddObjectToPage in the current page.
nobject* AddToCurrentPage(nobject* object, const vstring& name, bool reportAtOnce, bool dropUnnamed,
                          const vstring& remark, const nobject* excluded, bool openWindow, const vstring& description);

// A window lets go of the object it holds: an unnamed object is deleted
// unless it is marked delete-when-released and still referenced; a named
// one drops one reference. The holder's pointer is cleared.
void ReleaseHeldObject(nobject*& held);

// Records the object whose window is to open once it can (replacing an
// earlier record); OpenPendingWindow opens it.
void SetPendingWindow(const nobject& object);
// Opens the window of the object, or without one of the recorded object
// (the record is then cleared), when that object belongs to a page.
// Returns 1 when a window was asked for.
int OpenPendingWindow(nobject* object);
