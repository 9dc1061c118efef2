#pragma once

// Records of a workfile: the open file they live in (`workIOFile`), the
// entry that locates each stored body (`DirectoryEntry`), and the record
// buffer (`diskBuffer`) through which object writers build a record part and
// readers take it apart.
//
// A body is a record part written through the buffer, optionally followed
// by a trailing data block (raw elements) whose length the entry keeps, so
// that a reader finds the block at the end of the body. Writers use the
// little-endian order; a reader of a big-endian file swaps every field by
// its own width (and callers swap raw elements with SwapBytesIf).
//
// The bytes go through a channel (WorkfileChannel.h): in memory by default,
// a disk file for the workfiles users open and save, or a size counter.
// The bytes of headers, directories and entries are in WorkfileFormat.h,
// the segment flow of the file's operations below in WorkfileSegments.cpp,
// and the typed fields (strings, sub-objects, display formats, base dates,
// arrays) in WorkfileFields.h.
//
// Errors: 502 when a read wants more bytes than the record or the file
// holds; 508 when a write goes past the buffer's capacity; 512 when a
// record part is larger than 200,000,000 bytes. All three are internal
// errors shown with their number.

#include <cstdint>
#include <memory>
#include <vector>

#include "WorkfileFormat.h"

class object;
class nobject;
class workfile;
class WorkfileChannel;

constexpr int kErrRecordShort = 502;
constexpr int kErrRecordOverflow = 508;
constexpr int kErrRecordTooLarge = 512;
constexpr int64_t kMaxRecordPartBytes = 200000000;

// Record type codes of the bodies built here.
constexpr int kPackedBlockRecordType = 60;
constexpr int kContainerRecordType = 63;

// The two save format switches the record writers consult: single
// precision for series values, and compression (which also selects the
// "Korvan File V01" magic). Set once per save from the save options or the
// workfile storage setting, cleared when the save ends.
struct WorkfileSaveFormat {
    bool singlePrecision = false;
    bool compressed = false;
};
// The process-wide switches (the UI thread saves; readers never change them).
WorkfileSaveFormat& SaveFormatSwitches();

// The workfile's bytes and, once a header was written or read, its header
// and object directory.
class workIOFile {
public:
    // An in-memory file at the current version, with no header: records are
    // appended at the end. `bigEndian` marks its content as written most
    // significant byte first (readers swap).
    explicit workIOFile(bool bigEndian = false);
    // A file over the given channel (a disk file: DiskFileChannel::Open).
    workIOFile(std::unique_ptr<WorkfileChannel> channel, bool bigEndian);
    ~workIOFile();
    workIOFile(const workIOFile&) = delete;
    // Number of workIOFile objects alive in the process.
    static int OpenCount();
    workIOFile& operator=(const workIOFile&) = delete;

    // ---- the two queries every reader asks ----
    // Fields must be byte-reversed after reading (the header's byte-order
    // byte, or the constructor's flag for a file without a header).
    bool BigEndian() const { return m_bigEndian; }
    // major x 100,000 + minor of the header being read; 801039 for a file
    // being written or one without a header.
    int Version() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    void SetBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }

    // ---- bytes ----
    int64_t Size() const;
    // The bytes of an in-memory file (empty for a disk file).
    std::vector<unsigned char>& Bytes();
    const std::vector<unsigned char>& Bytes() const;
    // Appends n bytes at the end of the file; a failing channel sets its
    // error (48 for a disk file) and writes nothing more.
    void Write(const void* data, int64_t n);
    // Overwrites (or extends) n bytes at `offset`.
    bool WriteAt(int64_t offset, const void* data, int64_t n);
    // Copies `length` bytes at `offset` into `destination`; error 502 (and
    // nothing copied) when the file does not hold them.
    bool ReadAt(int64_t offset, int64_t length, void* destination) const;
    // Appends the entry in its mode-0 form at the end; answers its offset.
    int64_t WriteEntryAtEnd(const DirectoryEntry& entry);
    // Reads an entry (either form) at `offset`, swapped for a big-endian
    // file; false with error 502 when the file does not hold it.
    bool ReadEntryAt(int64_t offset, DirectoryEntry& entry) const;
    WorkfileChannel& Channel() const { return *m_channel; }

    // ---- objects ----
    // The object factory: a new object of the class the entry's record type
    // names, built from its body (the caller owns it), or null: for a zero
    // entry (no error), for a refused or unknown type (error 456), or with
    // an error pending. When `existing` is given, chained records found
    // through the entry's link are applied to it instead of the new object.
    // `flags` reach the constructors that take them.
    object* ReadObject(const DirectoryEntry& entry, object* existing, int flags);
    // Reads the chain of entries starting at `offset` into the object
    // (graph attribute records and the extras record); unknown types are
    // passed over.
    void ReadChain(object* target, int64_t offset);
    // Asks the object to write its body (WriteData) and answers its entry;
    // length 0 when it wrote nothing.
    DirectoryEntry WriteObjectBody(object& obj);

    // ---- the workfile around the records (WorkfileFormat.cpp) ----
    FileHeader& Header() { return m_header; }
    const FileHeader& Header() const { return m_header; }
    ObjectDirectory& Directory() { return m_directory; }
    const ObjectDirectory& Directory() const { return m_directory; }
    // The object handed to the file when it was opened for writing (the
    // stored object of a single-object file), or null.
    nobject* HandedObject() const { return m_handed; }
    void SetHandedObject(nobject* handed) { m_handed = handed; }
    bool SingleObject() const { return m_singleObject; }
    bool LastSegment() const { return m_lastSegment; }
    void SetLastSegment(bool last) { m_lastSegment = last; }
    int64_t HeaderPosition() const { return m_headerPosition; }

    // Reserves room for a header and writes an empty directory of `slots` entries
    // at the current header position (the first segment, or the next one).
    bool WriteHeader(int slots, bool singleObject = false);
    // Stores one object and files its directory entry; answers its
    // directory index (first index + slot), or 0.
    int StoreObject(nobject& obj);
    // Files an entry built by the caller (a page record) in the next slot.
    int FileEntry(const DirectoryEntry& entry, const NobEntry& fields);
    // Rewrites the directory and the header of the current segment and moves
    // the header position to the end of the file.
    bool Finish();
    // Reads the header (and directory) at the current header position.
    bool ReadHeader();
    // The directory entry of a directory index (error 504 outside it).
    const NobEntry* EntryAtIndex(int index);
    // Builds, names and labels the object of a directory index; null on
    // failure (the object is then destroyed).
    nobject* LoadObjectAt(int index);
    // The page whose segment is being read: stored records that belong to
    // a page (its structure) find their identifier series there. Null
    // outside a page load.
    workfile* ReadingPage() const { return m_readingPage; }
    void SetReadingPage(workfile* page) { m_readingPage = page; }
    // Reading time limit in seconds (0 = none) and its test.
    void SetTimeLimit(int seconds) { m_timeLimit = seconds; }
    bool TimeLimitPassed();

    // Labels text offset and length of the most recent object stored (or of
    // a segment's workbook labels).
    void KeepLabels(int64_t offset, int64_t length)
    {
        m_labelsOffset = offset;
        m_labelsLength = length;
    }
    int64_t LabelsOffset() const { return m_labelsOffset; }
    int64_t LabelsLength() const { return m_labelsLength; }

private:
    std::unique_ptr<WorkfileChannel> m_channel;
    bool m_bigEndian;
    int m_version;
    FileHeader m_header;
    ObjectDirectory m_directory;
    nobject* m_handed = nullptr;
    bool m_singleObject = false;
    bool m_lastSegment = true;
    int64_t m_headerPosition = 0;
    int64_t m_labelsOffset = 0;
    int64_t m_labelsLength = 0;
    int m_timeLimit = 0;
    int64_t m_timeStart = 0;
    workfile* m_readingPage = nullptr;
};

// Reverses the bytes of `count` values of `width` bytes when `bigEndian`.
void SwapBytesIf(int width, bool bigEndian, void* data, int64_t count);

// A record buffer, either for writing a new record of a type or for reading
// the record of a directory entry (the reader's context). Every operation
// does nothing while an error is pending.
class diskBuffer {
public:
    // For writing: an empty record part of at most `capacity` bytes.
    diskBuffer(workIOFile& file, int recordType, int capacity);
    // For reading: the record part of the entry's body (its length less the
    // data block), loaded in one read. A body the file does not hold gives
    // error 502 and an empty part; a part above 200,000,000 bytes error 512.
    diskBuffer(workIOFile& file, const DirectoryEntry& entry);

    // ---- writing ----
    // Starts the record over with another record type and capacity: an
    // object whose WriteData chooses its own type (a series: 10, 11 or 60)
    // restarts the buffer it was handed.
    void Restart(int recordType, int capacity);
    void WriteU8(uint8_t v) { Append(&v, 1); }
    void WriteInt16(int16_t v) { Append(&v, 2); }
    void WriteInt32(int32_t v) { Append(&v, 4); }
    void WriteInt64(int64_t v) { Append(&v, 8); }
    void WriteFloat(float v) { Append(&v, 4); }
    void WriteDouble(double v) { Append(&v, 8); }
    // The entry in its mode-0 form: 26 bytes when its offset or link is at
    // least 2^32, else 18.
    void WriteEntry(const DirectoryEntry& entry);
    // Appends n bytes; error 508 (nothing appended) past the capacity, with
    // the needed size, the capacity, n and the record type in its text.
    bool Append(const void* data, int n);
    // Writes the record part (the bytes appended) as a body of its own and
    // fills the entry. Answers the length written.
    int64_t Flush(DirectoryEntry& entry);
    // The record part followed by `length` bytes of data block, one body.
    int64_t FlushWith(DirectoryEntry& entry, const void* data, int64_t length);
    // True once the buffer was flushed into a body.
    bool Flushed() const { return m_flushed; }

    // ---- reading ----
    // Fields in file order, swapped for a big-endian file; 0 and error 502
    // when fewer bytes remain.
    uint8_t ReadU8();
    int16_t ReadInt16();
    int32_t ReadInt32();
    int64_t ReadInt64();
    float ReadFloat();
    double ReadDouble();
    // An int32 time; from a big-endian file 2,082,826,800 is added after
    // the reversal (those files count from 1904).
    int32_t ReadTimeStamp();
    // An entry in the form bit 15 of its type code gives; a zero entry and
    // error 502 when the record does not hold it.
    DirectoryEntry ReadEntry();
    // Copies the next n bytes; error 502 when fewer remain.
    bool Read(void* destination, int n);
    // Advances by n bytes with the same check.
    bool Skip(int n);
    // Copies n bytes starting `ahead` bytes past the position, without
    // moving; error 502 when they are not all inside the record part.
    bool Peek(void* destination, int n, int ahead) const;
    // Bytes of the record part not read yet.
    int Remaining() const { return static_cast<int>(m_body.size()) - m_position; }
    int Position() const { return m_position; }
    int Capacity() const { return m_capacity; }

    workIOFile& File() const { return m_file; }
    const DirectoryEntry& Entry() const { return m_entry; }
    // Where the entry's data block starts in the file.
    int64_t TrailingOffset() const { return m_entry.offset + m_entry.totalLength - m_entry.trailingLength; }
    // True when the body's data block is exactly `length` bytes and the
    // file holds it; otherwise error 502.
    bool HasTrailing(int64_t length) const;

private:
    workIOFile& m_file;
    DirectoryEntry m_entry;
    std::vector<unsigned char> m_body;
    int m_capacity = 0;
    int m_position = 0;
    bool m_flushed = false;
};
