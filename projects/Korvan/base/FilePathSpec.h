#pragma once

// The file name of a command that opens or writes a file. For a local path
// only quotes are normalised. For a cloud location (CloudStorage.h) the
// command gets a local file to read or write: a working copy downloaded
// first, or the location's cache file, which is uploaded back when the
// specification ends; a working copy it made is deleted then. Callers make
// one on the stack, ask for LocalPath, and let the destructor finish.
// Failures go to the error record; LocalPath still answers a usable text
// (the name or an empty text), so callers test the error record.

#include "vstring.h"

class FilePathSpec {
public:
    // Reading: (false, false); writing: (true, true).
    FilePathSpec(const vstring& name, bool writeBack, bool readFirst);
    FilePathSpec(const FilePathSpec&) = delete;
    FilePathSpec& operator=(const FilePathSpec&) = delete;
    ~FilePathSpec();

    // The path to open locally.
    vstring LocalPath();
    // 1 to go on writing, 0 when the user declined to overwrite.
    int PrepareWrite();
    // The upload's result (negative on failure), -1 when nothing was
    // uploaded.
    int Commit();

    bool IsCloud() const { return m_isCloud; }
    bool WritesBack() const { return m_writeBack; }

private:
    vstring m_path;
    bool m_wasQuoted = false;
    bool m_isCloud = false;
    bool m_writeBack = false;
    bool m_readFirst = false;
    bool m_ownsCopy = false;
    vstring m_localCopy;
};
