#pragma once

// Folder helpers of the settings and file dialogs.

#include "vstring.h"

// 1 when the path names an existing folder (symbolic links followed).
bool FolderExists(const vstring& path);

// The path without trailing "/" (the root "/" stays).
vstring WithoutTrailingSlashes(vstring path);

// Creates every missing folder of the path, parents first. True when the
// path ends in "/" or the folder exists or was made at the end; false as
// soon as one folder of the path cannot be made.
bool CreateFolderPath(const vstring& path);

// Whether the path is an absolute path on a local file system: false for
// relative paths and for paths on network file systems (NFS, SMB/CIFS,
// AFS, Coda, NCP, 9P and user-space mounts such as sshfs). A path that does
// not exist yet counts by its nearest existing parent.
bool IsLocalDrivePath(const vstring& path);
