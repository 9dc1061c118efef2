#pragma once

// What the workfile flow asks of the snapshot service: the latest snapshot
// of a workfile file (to roll a damaged file back), and word of a save that
// begins and ends. Snapshots are kept by the workfile windows in snapshot
// folders; while no snapshot store is configured (as in the command-line
// program) only the file's backup copy (x.~wf beside x.kwf) counts as a
// snapshot, and the save notices have nothing to record.

#include "vstring.h"

class workbook;

// 1 with `out` set to the latest snapshot of the file (the snapshot folders,
// then, with `alsoOtherFolders`, the backup copy); 0 with `out` unchanged
// when there is none; -1 for an empty path; -2 when the file does not exist.
int FindLatestSnapshot(const vstring& path, vstring& out, bool alsoOtherFolders);

// Told before and after a workbook's file is saved (null: a lone page).
void SnapshotBeforeSave(workbook* book);
void SnapshotAfterSave(workbook* book);
