#include "WorkfileFormat.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "ErrorState.h"

namespace {

constexpr int64_t kLow32 = 0xFFFFFFFFLL;
constexpr int64_t k4GiB = int64_t{1} << 32;

// Appends little-endian fields.
class ByteWriter {
public:
    template <typename T>
    void Put(T v)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        m_out.insert(m_out.end(), bytes, bytes + sizeof(T));
    }
    void PutBytes(const void* data, size_t n)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        m_out.insert(m_out.end(), bytes, bytes + n);
    }
    void PutZeros(size_t n) { m_out.insert(m_out.end(), n, 0); }
    // A NUL-terminated text in a field of `width` bytes.
    void PutText(const std::string& text, size_t width)
    {
        const size_t n = std::min(text.size(), width - 1);
        PutBytes(text.data(), n);
        PutZeros(width - n);
    }
    void PutEntry(const DirectoryEntry& entry, int mode)
    {
        unsigned char bytes[kLongEntryBytes];
        PutBytes(bytes, static_cast<size_t>(EncodeEntry(entry, mode, bytes)));
    }
    std::vector<unsigned char>& Out() { return m_out; }

private:
    std::vector<unsigned char> m_out;
};

// Takes fields in file order, reversing them for a big-endian file; a read
// past the end marks the reader failed and answers zeros.
class ByteReader {
public:
    ByteReader(const unsigned char* in, int64_t available, bool bigEndian)
        : m_in(in), m_available(available), m_bigEndian(bigEndian)
    {
    }
    template <typename T>
    T Get()
    {
        T v{};
        if (!Take(&v, sizeof(T)))
            return T{};
        if (m_bigEndian) {
            auto* bytes = reinterpret_cast<unsigned char*>(&v);
            std::reverse(bytes, bytes + sizeof(T));
        }
        return v;
    }
    bool Take(void* out, int64_t n)
    {
        if (m_failed || n > m_available - m_position) {
            m_failed = true;
            return false;
        }
        std::memcpy(out, m_in + m_position, static_cast<size_t>(n));
        m_position += n;
        return true;
    }
    void Skip(int64_t n)
    {
        if (n > m_available - m_position)
            m_failed = true;
        else
            m_position += n;
    }
    std::string Text(int64_t width)
    {
        std::string text;
        if (width > m_available - m_position) {
            m_failed = true;
            return text;
        }
        const auto* start = reinterpret_cast<const char*>(m_in + m_position);
        text.assign(start, strnlen(start, static_cast<size_t>(width)));
        m_position += width;
        return text;
    }
    DirectoryEntry Entry()
    {
        DirectoryEntry entry;
        const int used = DecodeEntry(m_in + m_position, static_cast<int>(std::min<int64_t>(kLongEntryBytes, m_available - m_position)),
                                     m_bigEndian, entry);
        if (used == 0 || m_failed) {
            m_failed = true;
            return DirectoryEntry{};
        }
        m_position += used;
        return entry;
    }
    bool Failed() const { return m_failed; }
    int64_t Position() const { return m_position; }
    void Seek(int64_t position) { m_position = position; }

private:
    const unsigned char* m_in;
    int64_t m_available;
    bool m_bigEndian;
    int64_t m_position = 0;
    bool m_failed = false;
};

struct PermutationPair {
    int memory;
    int stored;
};
constexpr PermutationPair kDisplayPermutation[] = {{5, 23}, {6, 5}, {7, 8}, {8, 6}, {23, 7}};

int16_t PermuteDisplay(int16_t code, bool toStored)
{
    const int v = (static_cast<uint16_t>(code) >> 8) & 0x1F;
    for (const auto& pair : kDisplayPermutation) {
        const int from = toStored ? pair.memory : pair.stored;
        const int to = toStored ? pair.stored : pair.memory;
        if (v == from)
            return static_cast<int16_t>((static_cast<uint16_t>(code) & ~0x1F00u) | static_cast<unsigned>(to << 8));
    }
    return code;
}

} // namespace

// ---- object entries ----

bool EntryNeedsLongForm(const DirectoryEntry& entry) { return entry.offset >= k4GiB || entry.link >= k4GiB; }

int EncodeEntry(const DirectoryEntry& entry, int mode, unsigned char* out)
{
    const bool longForm = mode == kEntryModeLong || (mode == kEntryModeAuto && EntryNeedsLongForm(entry));
    const auto type = static_cast<uint16_t>((entry.recordType & 0x7FFF) | (longForm ? 0x8000 : 0));
    const auto length = static_cast<int32_t>(entry.totalLength);
    const auto dataLength = static_cast<uint32_t>(entry.trailingLength);
    std::memcpy(out, &type, 2);
    std::memcpy(out + 2, &length, 4);
    std::memcpy(out + 6, &dataLength, 4);
    if (longForm) {
        const auto offset = static_cast<uint64_t>(entry.offset);
        const auto link = static_cast<uint64_t>(entry.link);
        std::memcpy(out + 10, &offset, 8);
        std::memcpy(out + 18, &link, 8);
        return kLongEntryBytes;
    }
    const auto offset = static_cast<uint32_t>(entry.offset & kLow32);
    const auto link = static_cast<uint32_t>(entry.link & kLow32);
    std::memcpy(out + 10, &offset, 4);
    std::memcpy(out + 14, &link, 4);
    return kShortEntryBytes;
}

int DecodeEntry(const unsigned char* in, int available, bool bigEndian, DirectoryEntry& entry)
{
    if (available < kShortEntryBytes)
        return 0;
    ByteReader reader(in, available, bigEndian);
    const auto type = reader.Get<uint16_t>();
    const bool longForm = (type & 0x8000) != 0;
    if (longForm && available < kLongEntryBytes)
        return 0;
    entry.recordType = type & 0x7FFF;
    entry.totalLength = reader.Get<int32_t>();
    entry.trailingLength = reader.Get<uint32_t>();
    if (longForm) {
        entry.offset = static_cast<int64_t>(reader.Get<uint64_t>());
        entry.link = static_cast<int64_t>(reader.Get<uint64_t>());
    } else {
        entry.offset = reader.Get<uint32_t>();
        entry.link = reader.Get<uint32_t>();
    }
    return longForm ? kLongEntryBytes : kShortEntryBytes;
}

// ---- header ----

std::vector<unsigned char> EncodeHeader(const FileHeader& h)
{
    ByteWriter w;
    const int entryMode = h.longForm ? kEntryModeLong : kEntryModeAuto;
    w.PutBytes(h.magic, kMagicBytes);
    w.PutZeros(10);
    w.Put<uint8_t>(h.byteOrder);
    w.Put<uint8_t>(h.singleObject);
    w.Put<uint16_t>(static_cast<uint16_t>((h.major & 0x7FFF) | (h.longForm ? 0x8000 : 0)));
    w.Put<int16_t>(h.minor);
    if (h.longForm)
        w.Put<int64_t>(h.labelsOffset);
    else
        w.Put<uint32_t>(static_cast<uint32_t>(h.labelsOffset & kLow32));
    w.Put<int32_t>(h.labelsLength);
    w.Put<int16_t>(h.objectType);
    if (h.singleObject) {
        w.PutEntry(h.object, entryMode);
        w.PutBytes(h.shortName, sizeof h.shortName);
        w.Put<int16_t>(h.displayCode);
        w.Put<int32_t>(h.entryConstant);
        w.PutZeros(1);
        w.PutBytes(h.options4, 4);
        w.Put<uint8_t>(h.option5);
        if (h.longForm)
            w.Put<int64_t>(h.extrasOffset);
        else
            w.Put<uint32_t>(static_cast<uint32_t>(h.extrasOffset & kLow32));
    } else {
        w.Put<uint8_t>(h.activePage);
        w.PutZeros(21);
        w.PutEntry(h.directory, entryMode);
        w.PutZeros(24);
    }
    w.PutZeros(1);
    w.Put<uint8_t>(h.dateOrder);
    w.Put<int32_t>(h.pageRecordIndex);
    w.Put<int32_t>(h.updateTime);
    w.PutBytes(h.dateBaseShort, 18);
    w.Put<int32_t>(h.observations);
    if (h.longForm)
        w.Put<int64_t>(h.nextSegment);
    else
        w.Put<uint32_t>(static_cast<uint32_t>(h.nextSegment & kLow32));
    w.PutBytes(h.dateBaseLong, 32);
    return std::move(w.Out());
}

bool DecodeHeader(const unsigned char* in, int available, FileHeader& h)
{
    if (available < 48)
        return false;
    h = FileHeader{};
    std::memcpy(h.magic, in, kMagicBytes);
    h.byteOrder = in[32];
    const bool big = h.byteOrder != 0;
    ByteReader r(in, available, big);
    r.Skip(33);
    h.singleObject = r.Get<uint8_t>();
    const auto major = r.Get<uint16_t>();
    h.longForm = (major & 0x8000) != 0;
    h.major = static_cast<int16_t>(major & 0x7FFF);
    h.minor = r.Get<int16_t>();
    h.labelsOffset = h.longForm ? r.Get<int64_t>() : static_cast<int64_t>(r.Get<uint32_t>());
    h.labelsLength = r.Get<int32_t>();
    h.objectType = r.Get<int16_t>();
    const bool single = h.singleObject != 0 && h.Version() > 800014;
    if (single) {
        h.object = r.Entry();
        r.Take(h.shortName, sizeof h.shortName);
        h.shortName[sizeof h.shortName - 1] = 0;
        h.displayCode = r.Get<int16_t>();
        h.entryConstant = r.Get<int32_t>();
        r.Skip(1);
        r.Take(h.options4, 4);
        h.option5 = r.Get<uint8_t>();
        h.extrasOffset = h.longForm ? r.Get<int64_t>() : static_cast<int64_t>(r.Get<uint32_t>());
    } else {
        h.singleObject = 0;
        h.activePage = r.Get<uint8_t>();
        r.Skip(21);
        h.directory = r.Entry();
        r.Skip(24);
    }
    r.Skip(1);
    h.dateOrder = r.Get<uint8_t>();
    h.pageRecordIndex = r.Get<int32_t>();
    h.updateTime = r.Get<int32_t>();
    r.Take(h.dateBaseShort, 18);
    h.observations = r.Get<int32_t>();
    h.nextSegment = h.longForm ? r.Get<int64_t>() : static_cast<int64_t>(r.Get<uint32_t>());
    // A header read from a record cut before its long date base keeps it
    // zero.
    if (!r.Failed())
        r.Take(h.dateBaseLong, 32);
    return h.major != 0 || h.minor != 0 || !r.Failed();
}

int JudgeMagic(const char magic[kMagicBytes])
{
    char text[kMagicBytes + 1] = {};
    std::memcpy(text, magic, kMagicBytes);
    for (const char* accepted : {kPageMagic, kSingleObjectMagic, kCompressedMagic})
        if (std::strcmp(text, accepted) == 0)
            return 0;
    return std::strncmp(text, kSingleObjectMagic, 10) == 0 ? kErrNewerWorkfile : kErrNotWorkfile;
}

// ---- directory ----

bool NobEntry::NameMatches(const char* name) const
{
    return name && (strcasecmp(name, shortName.c_str()) == 0 || strcasecmp(name, longName.c_str()) == 0);
}

int16_t StoredDisplayCode(int16_t code) { return PermuteDisplay(code, true); }
int16_t MemoryDisplayCode(int16_t stored) { return PermuteDisplay(stored, false); }

void ObjectDirectory::Reset(int32_t firstIndex, int32_t lastIndex)
{
    first = firstIndex;
    last = lastIndex;
    entrySize = kDirectoryEntryBytes;
    next = 0;
    present = true;
    slots.assign(static_cast<size_t>(std::max(0, lastIndex - firstIndex + 1)), NobEntry{});
    for (auto& slot : slots)
        slot.entryConstant = 0;
}

std::vector<unsigned char> EncodeDirectory(const ObjectDirectory& d)
{
    ByteWriter w;
    w.Put<int32_t>(d.first);
    w.Put<int32_t>(d.last);
    w.Put<int16_t>(kDirectoryEntryBytes);
    w.PutZeros(2);
    w.PutEntry(DirectoryEntry{}, kEntryModeShort);
    for (const auto& s : d.slots) {
        w.PutEntry(s.entry, kEntryModeShort);
        w.PutText(s.shortName, 30);
        w.Put<int16_t>(StoredDisplayCode(s.displayCode));
        w.Put<uint32_t>(static_cast<uint32_t>(s.labelsReference & kLow32));
        w.Put<uint32_t>(s.updateTime);
        w.Put<int16_t>(s.objectType);
        w.Put<int32_t>(s.entryConstant);
        w.Put<uint8_t>(s.option);
        w.Put<uint8_t>(s.view <= 1 ? s.view : 0);
        w.PutBytes(s.options4, 4);
    }
    for (const auto& s : d.slots) {
        w.Put<uint8_t>(s.option5);
        w.Put<uint8_t>(0);
        w.Put<uint8_t>(s.view);
        w.PutZeros(5);
        w.Put<uint32_t>(static_cast<uint32_t>(s.extrasOffset & kLow32));
        w.PutEntry(s.entry, kEntryModeLong);
        w.Put<int64_t>(s.labelsReference);
        w.Put<int64_t>(s.extrasOffset);
        w.PutText(s.longName, kLongNameMax + 1);
    }
    return std::move(w.Out());
}

bool DecodeDirectoryHead(const unsigned char* in, bool bigEndian, int32_t& first, int32_t& last, int16_t& entrySize)
{
    ByteReader r(in, kDirectoryHeadBytes, bigEndian);
    first = r.Get<int32_t>();
    last = r.Get<int32_t>();
    entrySize = r.Get<int16_t>();
    return !r.Failed();
}

bool DecodeDirectorySlots(const unsigned char* in, int64_t available, bool bigEndian, int version, ObjectDirectory& d)
{
    const int64_t n = d.SlotCount();
    const bool extended = version > 800461 && d.entrySize > kVersion4PartBytes;
    const int64_t extensionStride = extended ? d.entrySize - kVersion4PartBytes : 0;
    ByteReader r(in, available, bigEndian);
    for (int64_t i = 0; i < n; ++i) {
        auto& s = d.slots[static_cast<size_t>(i)];
        r.Seek(i * kVersion4PartBytes);
        s.entry = r.Entry();
        r.Seek(i * kVersion4PartBytes + kShortEntryBytes);
        s.shortName = r.Text(30);
        s.displayCode = MemoryDisplayCode(r.Get<int16_t>());
        s.labelsReference = r.Get<uint32_t>();
        s.updateTime = r.Get<uint32_t>();
        if (bigEndian)
            s.updateTime = static_cast<uint32_t>(s.updateTime + kBigEndianTimeShift);
        s.objectType = r.Get<int16_t>();
        s.entryConstant = r.Get<int32_t>();
        s.option = r.Get<uint8_t>();
        s.viewCopy = r.Get<uint8_t>();
        r.Take(s.options4, 4);
        s.longName = s.shortName;
        s.view = s.viewCopy;
    }
    if (extended) {
        const int64_t base = n * kVersion4PartBytes;
        for (int64_t i = 0; i < n; ++i) {
            auto& s = d.slots[static_cast<size_t>(i)];
            r.Seek(base + i * extensionStride);
            s.option5 = r.Get<uint8_t>();
            s.olderView = r.Get<uint8_t>();
            s.view = r.Get<uint8_t>();
            r.Skip(5);
            s.extrasOffset = r.Get<uint32_t>();
            if (version > 800999) {
                s.entry = r.Entry();
                r.Seek(base + i * extensionStride + 12 + kLongEntryBytes);
                s.labelsReference = r.Get<int64_t>();
                s.extrasOffset = r.Get<int64_t>();
                if (version >= 801018 && d.entrySize >= kDirectoryEntryBytes)
                    s.longName = r.Text(kLongNameMax + 1);
            }
        }
    }
    if (r.Failed()) {
        SetError(502);
        return false;
    }
    return true;
}
