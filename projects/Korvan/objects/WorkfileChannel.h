#pragma once

// The byte channel under a workIOFile: an in-memory byte vector, a disk
// file, or a size counter that only counts. Writes either append at the end
// or overwrite a range (the header and directory are rewritten in place);
// reads address any range.
//
// The disk channel collects small appends in a 1 MiB buffer and hands large
// blocks (series values) to the system directly, so a body's data block
// never passes through a copy. Every physical write, the flush to the disk
// (fsync) and the rename that commits a save first ask the process-wide
// write hook, which tests use to fail the Nth step; a refused or failing
// step sets error 48 ("Error writing file") and the channel writes nothing
// more.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class WorkfileChannel {
public:
    virtual ~WorkfileChannel() = default;
    virtual int64_t Size() const = 0;
    // n bytes at the end.
    virtual bool Append(const void* data, int64_t n) = 0;
    // n bytes at `offset` (at most the current size).
    virtual bool WriteAt(int64_t offset, const void* data, int64_t n) = 0;
    // false when the channel does not hold the range.
    virtual bool ReadAt(int64_t offset, int64_t n, void* destination) = 0;
    // Everything written reaches its store (the disk for a file).
    virtual bool Commit() { return true; }
    // The bytes of an in-memory channel; null for the others.
    virtual std::vector<unsigned char>* Memory() { return nullptr; }
};

class MemoryChannel : public WorkfileChannel {
public:
    int64_t Size() const override { return static_cast<int64_t>(m_bytes.size()); }
    bool Append(const void* data, int64_t n) override;
    bool WriteAt(int64_t offset, const void* data, int64_t n) override;
    bool ReadAt(int64_t offset, int64_t n, void* destination) override;
    std::vector<unsigned char>* Memory() override { return &m_bytes; }

private:
    std::vector<unsigned char> m_bytes;
};

// Counts the bytes an object would take; reads find nothing.
class SizeCounterChannel : public WorkfileChannel {
public:
    int64_t Size() const override { return m_size; }
    bool Append(const void*, int64_t n) override;
    bool WriteAt(int64_t offset, const void*, int64_t n) override;
    bool ReadAt(int64_t, int64_t, void*) override { return false; }

private:
    int64_t m_size = 0;
};

class DiskFileChannel : public WorkfileChannel {
public:
    // Opens the file: for reading, or for writing (created, or emptied when
    // it exists and `replace` is set; an existing file without `replace`
    // fails). Error 46 with the path when it cannot be opened.
    static std::unique_ptr<DiskFileChannel> Open(const std::string& path, bool write, bool replace);
    ~DiskFileChannel() override;

    int64_t Size() const override { return m_size; }
    bool Append(const void* data, int64_t n) override;
    bool WriteAt(int64_t offset, const void* data, int64_t n) override;
    bool ReadAt(int64_t offset, int64_t n, void* destination) override;
    // Writes the buffer out and flushes the file to the disk.
    bool Commit() override;
    // Commits (when writing) and closes; answers whether all went well.
    bool Close();

private:
    DiskFileChannel(int fd, bool write, int64_t size, std::string path);
    bool FlushBuffer();
    bool PhysicalWrite(int64_t offset, const unsigned char* data, int64_t n);
    bool Fail();

    int m_fd;
    bool m_write;
    bool m_failed = false;
    int64_t m_size;
    std::string m_path;
    std::vector<unsigned char> m_buffer; // appends not yet written, ending at m_size
};

// The hook asked before each physical write step of a disk channel and of a
// save's commit (write, fsync, rename); false fails the step. None is set
// outside tests.
using WorkfileWriteHook = std::function<bool()>;
void SetWorkfileWriteHook(WorkfileWriteHook hook);
// Asks the hook (true when none is set).
bool WorkfileWriteAllowed();

// ---- plain values on a channel, outside any record ----
// Most significant byte first, whatever the machine order (the earlier
// product's Mac workfile). Each appends at the end and answers the
// channel's result.
bool WriteInt16BE(WorkfileChannel& channel, int16_t value);
bool WriteInt32BE(WorkfileChannel& channel, int32_t value);
bool WriteFloatBE(WorkfileChannel& channel, float value);
// The number as text in the format "%.16g" ("." as the decimal mark).
bool WriteDoubleText(WorkfileChannel& channel, double x);
// A number read by "%lf" gives true; otherwise a text holding the letters N
// and A next to each other (either case) anywhere gives NA and true; else
// false with `out` unchanged.
bool ParseNumberOrNA(const char* text, double& out);
