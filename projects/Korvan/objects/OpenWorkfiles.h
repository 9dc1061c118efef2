#pragma once

// The open workfiles of the process: the workbooks that have a window, in
// the order they were opened. Closing a workfile closes its window and
// destroys the workbook; the list holds at most 31 workfiles, and a new
// workfile is refused (error 21) while more than 30 are open. Used on the
// user-interface thread only.

class workbook;

// Workfiles that may be open before another is refused.
constexpr int kMaxOpenWorkfiles = 30;

int OpenWorkfileCount();
// The i-th open workfile (0-based, in opening order); null outside.
workbook* OpenWorkfileAt(int i);
// Adds the workbook unless the list already holds 31 or the workbook;
// false when it was not added.
bool RegisterOpenWorkfile(workbook& book);
// Takes the workbook off the list (nothing when it is not there).
void UnregisterOpenWorkfile(const workbook& book);
// The open workfile whose name (the workfile name, without folder and
// extension) equals the text without regard to case; null when none.
workbook* FindOpenWorkfile(const char* name);
// 0 when another workfile may be opened; otherwise error 21 ("Maximum
// number of Workfiles are already open") is set and 1 returned.
int CheckOpenWorkfileRoom();

// Closes the workfile: its window is closed, it leaves the list and is
// destroyed. When it was the current workfile, the most recently opened of
// the remaining workfiles becomes current (none when no other is open).
void CloseWorkfile(workbook* book);
// Closes every open workfile, the most recent first.
void CloseAllWorkfiles();
