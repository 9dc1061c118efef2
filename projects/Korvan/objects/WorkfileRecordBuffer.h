#pragma once

// Records of a workfile: the byte store they live in, the directory entry
// that locates each one, and the record buffer through which object writers
// build a record body and readers take it apart.
//
// A record is a body written through the buffer, optionally followed by a
// trailing data block (raw elements) whose length the directory entry keeps,
// so that a reader finds the block at the end of the record. Writers use the
// machine's little-endian order; a reader of a big-endian file swaps the
// fields it reads (and the callers swap raw elements with SwapBytesIf).
//
// Errors: 502 when a read wants more bytes than the record or the file
// holds; 508 when a write goes past the buffer's capacity. Both are internal
// errors shown with their number.

#include <cstdint>
#include <vector>

constexpr int kErrRecordShort = 502;
constexpr int kErrRecordOverflow = 508;

// Record type codes of the bodies built here.
constexpr int kPackedBlockRecordType = 60;
constexpr int kContainerRecordType = 63;

// One entry of a workfile's object directory.
struct DirectoryEntry {
    int recordType = 0;
    int64_t totalLength = 0;    // body and trailing data
    int64_t trailingLength = 0; // the part after the buffer
    int64_t offset = 0;         // where the record starts in the file
};

// The workfile's bytes. Writes append at the end; reads address any range.
class workIOFile {
public:
    explicit workIOFile(bool bigEndian = false) : m_bigEndian(bigEndian) {}

    bool BigEndian() const { return m_bigEndian; }
    int64_t Size() const { return static_cast<int64_t>(m_bytes.size()); }
    std::vector<unsigned char>& Bytes() { return m_bytes; }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }

    // The stream's raw write: n bytes at the end of the file.
    void Write(const void* data, int64_t n);
    // Copies `length` bytes at `offset` into `destination`; error 502 (and
    // nothing copied) when the file does not hold them.
    bool ReadAt(int64_t offset, int64_t length, void* destination) const;

private:
    bool m_bigEndian;
    std::vector<unsigned char> m_bytes;
};

// Reverses the bytes of `count` values of `width` bytes when `bigEndian`.
void SwapBytesIf(int width, bool bigEndian, void* data, int64_t count);

// A record buffer, either for writing a new record of a type or for reading
// the record of a directory entry (the reader's context).
class diskBuffer {
public:
    // For writing: an empty body of at most `capacity` bytes.
    diskBuffer(workIOFile& file, int recordType, int capacity);
    // For reading: the body of the entry's record (its length less the
    // trailing data). A record that the file does not hold gives error 502
    // and an empty body.
    diskBuffer(workIOFile& file, const DirectoryEntry& entry);

    // ---- writing ----
    void WriteU8(uint8_t v) { Append(&v, 1); }
    void WriteInt16(int16_t v) { Append(&v, 2); }
    void WriteInt32(int32_t v) { Append(&v, 4); }
    // Appends n bytes; error 508 (nothing appended) past the capacity.
    bool Append(const void* data, int n);
    // Writes the body as a record of its own and fills the entry.
    void Flush(DirectoryEntry& entry);
    // The body followed by `length` bytes of trailing data, one record.
    void FlushWith(DirectoryEntry& entry, const void* data, int64_t length);

    // ---- reading ----
    // Fields in file order, swapped for a big-endian file; 0 and error 502
    // when fewer bytes remain.
    uint8_t ReadU8();
    int16_t ReadInt16();
    int32_t ReadInt32();
    // Copies the next n bytes; error 502 when fewer remain.
    bool Read(void* destination, int n);
    // Bytes of the body not read yet.
    int Remaining() const { return static_cast<int>(m_body.size()) - m_position; }

    workIOFile& File() const { return m_file; }
    const DirectoryEntry& Entry() const { return m_entry; }
    // Where the entry's trailing data block starts in the file.
    int64_t TrailingOffset() const { return m_entry.offset + m_entry.totalLength - m_entry.trailingLength; }
    // True when the record's trailing block is exactly `length` bytes and
    // the file holds it; otherwise error 502.
    bool HasTrailing(int64_t length) const;

private:
    workIOFile& m_file;
    DirectoryEntry m_entry;
    std::vector<unsigned char> m_body;
    int m_capacity = 0;
    int m_position = 0;
};
