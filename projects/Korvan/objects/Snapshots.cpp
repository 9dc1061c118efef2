#include "Snapshots.h"

#include <sys/stat.h>

#include <string>

#include "WorkfileSave.h"

int FindLatestSnapshot(const vstring& path, vstring& out, bool alsoOtherFolders)
{
    if (path.len() == 0)
        return -1;
    struct stat st {};
    if (::stat(path.optr(), &st) != 0)
        return -2;
    if (!alsoOtherFolders)
        return 0;
    const std::string backup = BackupPathOf(std::string(path.optr()));
    struct stat copy {};
    if (::stat(backup.c_str(), &copy) != 0 || !S_ISREG(copy.st_mode))
        return 0;
    out = vstring(backup.c_str());
    return 1;
}

void SnapshotBeforeSave(workbook*) {}

void SnapshotAfterSave(workbook*) {}
