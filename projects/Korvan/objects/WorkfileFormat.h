#pragma once

// The bytes of a workfile file (extension .kwf) around the stored bodies.
//
// A file is a chain of page segments. Each segment starts with a header
// (180 bytes in its short form, 196 in its long form) that locates the
// segment's object directory and the next segment; the directory holds one
// 430-byte entry per stored object (a 70-byte part for every slot, then a
// 360-byte extension part for every slot); each entry locates its object's
// body through an 18-byte (32-bit offsets) or 26-byte (64-bit offsets)
// object entry. A single object stored as a database record uses a header
// with the magic "Korvan File" and no directory.
//
// Everything is little-endian as written; a file whose byte-order byte
// (header offset 32) is non-zero was written most significant byte first
// and every field is reversed by its own width on reading.
//
// Version = major x 100,000 + minor, with bit 15 of the major marking the
// long header form. Files are written as 8 and 1039 (version 801039).

#include <cstdint>
#include <string>
#include <vector>

// The entry that locates one stored body (an object entry). In memory the
// offsets are 64-bit; on disk the short form cuts them to 32 bits.
struct DirectoryEntry {
    int recordType = 0;
    int64_t totalLength = 0;    // bytes of the whole body
    int64_t trailingLength = 0; // bytes of the data block at its end
    int64_t offset = 0;         // where the body starts in the file
    int64_t link = 0;           // offset of the first chained entry; 0 none

    bool IsZero() const { return recordType == 0 && totalLength == 0 && trailingLength == 0 && offset == 0 && link == 0; }
};

constexpr int kShortEntryBytes = 18;
constexpr int kLongEntryBytes = 26;
// Entry form selection when writing: 0 long only when an offset needs it,
// 32 always short (offsets cut), 64 always long.
constexpr int kEntryModeAuto = 0;
constexpr int kEntryModeShort = 32;
constexpr int kEntryModeLong = 64;

constexpr int kFileMajorVersion = 8;
constexpr int kFileMinorVersion = 1039;
constexpr int kFileVersion = kFileMajorVersion * 100000 + kFileMinorVersion;
constexpr int kMagicBytes = 22;
constexpr const char* kPageMagic = "New Quorelix Workfile";
constexpr const char* kSingleObjectMagic = "Korvan File";
constexpr const char* kCompressedMagic = "Korvan File V01";
constexpr int kShortHeaderBytes = 180;
constexpr int kLongHeaderBytes = 196;
constexpr int kDirectoryEntryBytes = 430;
constexpr int kVersion4PartBytes = 70;
constexpr int kExtensionPartBytes = 360;
constexpr int kDirectoryHeadBytes = 30;
constexpr int32_t kEntryConstant = 1049184;
constexpr int kShortNameMax = 24;
constexpr int kLongNameMax = 305;
// Files from the 1904-based machines store times this much smaller.
constexpr int64_t kBigEndianTimeShift = 2082826800;

// Record types that name no object.
constexpr int kDirectoryRecordType = 1;
constexpr int kPageRecordType = 4;
constexpr int kExtrasRecordTypeCode = 55;

// Errors of the file format.
constexpr int kErrNotWorkfile = 51;        // "File does not meet .KWF workfile specification"
constexpr int kErrNewerWorkfile = 1094;    // "Incompatible Korvan file -  most likely created with a newer version of Korvan"
constexpr int kErrUnknownRecord = 456;     // partial load
constexpr int kErrNameTooLong = 503;
constexpr int kErrBadDirectoryIndex = 504;
constexpr int kErrDirectoryFull = 509;
constexpr int kErrWritingFile = 48;        // "Error writing file"
constexpr int kErrReadingFile = 47;        // "Error reading file"
constexpr int kErrOpeningFile = 46;        // the file cannot be opened

// Encodes an entry into `out` (18 or 26 bytes by the mode; bit 15 of the
// type code marks the long form) and answers the byte count.
int EncodeEntry(const DirectoryEntry& entry, int mode, unsigned char* out);
// Decodes an entry from `in`, `available` bytes long, swapping for a
// big-endian file; answers the bytes used (0 when too few were given).
int DecodeEntry(const unsigned char* in, int available, bool bigEndian, DirectoryEntry& entry);
// True when the mode-0 form of the entry is the long one.
bool EntryNeedsLongForm(const DirectoryEntry& entry);

// The header of a page segment or a single-object file.
struct FileHeader {
    char magic[kMagicBytes] = {};
    uint8_t byteOrder = 0;
    uint8_t singleObject = 0;
    int16_t major = kFileMajorVersion; // without bit 15
    int16_t minor = kFileMinorVersion;
    bool longForm = false;
    int64_t labelsOffset = 0;
    int32_t labelsLength = 0;
    int16_t objectType = 0;
    // page segment
    uint8_t activePage = 0;
    DirectoryEntry directory;
    // single-object header
    DirectoryEntry object;
    char shortName[30] = {};
    int16_t displayCode = 0;
    int32_t entryConstant = 0;
    uint8_t options4[4] = {};
    uint8_t option5 = 0;
    int64_t extrasOffset = 0;
    // both
    uint8_t dateOrder = 0;
    int32_t pageRecordIndex = 0;
    int32_t updateTime = 0;
    unsigned char dateBaseShort[18] = {};
    int32_t observations = 0;
    int64_t nextSegment = 0;
    unsigned char dateBaseLong[32] = {};

    int Version() const { return major * 100000 + minor; }
};

// Encodes the header; long form when `longForm` is set. Answers its bytes.
std::vector<unsigned char> EncodeHeader(const FileHeader& header);
// Decodes a header from `in`; false (nothing decided) when fewer bytes
// than its form needs are given. The magic is not judged here.
bool DecodeHeader(const unsigned char* in, int available, FileHeader& header);
// 0 when the magic is one of the three texts; else 51, or 1094 when its
// first ten characters are those of "Korvan File".
int JudgeMagic(const char magic[kMagicBytes]);

// One directory entry: where an object's body is and what its header said.
struct NobEntry {
    DirectoryEntry entry;
    std::string shortName;
    std::string longName;
    int16_t displayCode = 0; // in its in-memory form
    int64_t labelsReference = 0;
    uint32_t updateTime = 0;
    int16_t objectType = 0;
    int32_t entryConstant = kEntryConstant;
    uint8_t option = 0;
    uint8_t viewCopy = 0; // the view number if it is 0 or 1, else 0
    uint8_t options4[4] = {};
    uint8_t option5 = 0;
    uint8_t olderView = 0;
    uint8_t view = 0;
    int64_t extrasOffset = 0;

    // The name equals the short or long name, case ignored.
    bool NameMatches(const char* name) const;
};

// Display code bits 8-12 as stored: 5->23, 6->5, 7->8, 8->6, 23->7.
int16_t StoredDisplayCode(int16_t code);
int16_t MemoryDisplayCode(int16_t stored);

// The object directory of one segment: first..last slots, filled in order.
struct ObjectDirectory {
    int32_t first = 1;
    int32_t last = 0;
    int16_t entrySize = kDirectoryEntryBytes;
    int next = 0; // next free slot
    bool present = false;
    int64_t position = 0;
    std::vector<NobEntry> slots;

    void Reset(int32_t firstIndex, int32_t lastIndex);
    int SlotCount() const { return static_cast<int>(slots.size()); }
    // The recorded length: 468 + 430 x (last - first).
    int64_t RecordedLength() const { return 468 + static_cast<int64_t>(kDirectoryEntryBytes) * (last - first); }
    int64_t DiskBytes() const { return kDirectoryHeadBytes + static_cast<int64_t>(kDirectoryEntryBytes) * SlotCount(); }
};

// The directory as written (version-4 parts, then extension parts).
std::vector<unsigned char> EncodeDirectory(const ObjectDirectory& directory);
// Reads a directory of a file of `version` from its bytes; false with error
// 502 when they are too few, 51 when its counts make no sense.
bool DecodeDirectoryHead(const unsigned char* in, bool bigEndian, int32_t& first, int32_t& last, int16_t& entrySize);
bool DecodeDirectorySlots(const unsigned char* in, int64_t available, bool bigEndian, int version,
                          ObjectDirectory& directory);
