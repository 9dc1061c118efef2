#include "WorkfileRecordBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "ErrorState.h"
#include "ObjectBase.h"
#include "WorkfileChannel.h"

WorkfileSaveFormat& SaveFormatSwitches()
{
    static WorkfileSaveFormat switches;
    return switches;
}

// ---- workIOFile: bytes ----

namespace {

// Files open for reading or writing; only the thread that loads or saves
// makes them, but counting is cheap to keep exact.
std::atomic<int> g_openFiles{0};

} // namespace

workIOFile::workIOFile(bool bigEndian)
    : m_channel(std::make_unique<MemoryChannel>()), m_bigEndian(bigEndian), m_version(kFileVersion)
{
    ++g_openFiles;
}

workIOFile::workIOFile(std::unique_ptr<WorkfileChannel> channel, bool bigEndian)
    : m_channel(std::move(channel)), m_bigEndian(bigEndian), m_version(kFileVersion)
{
    if (!m_channel)
        m_channel = std::make_unique<MemoryChannel>();
    ++g_openFiles;
}

workIOFile::~workIOFile() { --g_openFiles; }

int workIOFile::OpenCount() { return g_openFiles.load(); }

int64_t workIOFile::Size() const { return m_channel->Size(); }

std::vector<unsigned char>& workIOFile::Bytes()
{
    static std::vector<unsigned char> none;
    auto* memory = m_channel->Memory();
    return memory ? *memory : (none.clear(), none);
}

const std::vector<unsigned char>& workIOFile::Bytes() const { return const_cast<workIOFile*>(this)->Bytes(); }

void workIOFile::Write(const void* data, int64_t n)
{
    if (n <= 0)
        return;
    if (!m_channel->Append(data, n) && !ErrorCode())
        SetError(kErrWritingFile);
}

bool workIOFile::WriteAt(int64_t offset, const void* data, int64_t n)
{
    if (m_channel->WriteAt(offset, data, n))
        return true;
    if (!ErrorCode())
        SetError(kErrWritingFile);
    return false;
}

bool workIOFile::ReadAt(int64_t offset, int64_t length, void* destination) const
{
    if (offset < 0 || length < 0 || offset > Size() || length > Size() - offset ||
        !m_channel->ReadAt(offset, length, destination)) {
        SetError(kErrRecordShort);
        return false;
    }
    return true;
}

int64_t workIOFile::WriteEntryAtEnd(const DirectoryEntry& entry)
{
    unsigned char bytes[kLongEntryBytes];
    const int n = EncodeEntry(entry, kEntryModeAuto, bytes);
    const int64_t offset = Size();
    Write(bytes, n);
    return offset;
}

bool workIOFile::ReadEntryAt(int64_t offset, DirectoryEntry& entry) const
{
    unsigned char bytes[kLongEntryBytes] = {};
    const int64_t available = std::min<int64_t>(kLongEntryBytes, Size() - offset);
    if (available < kShortEntryBytes || !ReadAt(offset, available, bytes)) {
        if (!ErrorCode())
            SetError(kErrRecordShort);
        entry = DirectoryEntry{};
        return false;
    }
    if (DecodeEntry(bytes, static_cast<int>(available), m_bigEndian, entry) == 0) {
        SetError(kErrRecordShort);
        entry = DirectoryEntry{};
        return false;
    }
    return true;
}

DirectoryEntry workIOFile::WriteObjectBody(object& obj)
{
    diskBuffer buffer(*this, 0, 0);
    obj.WriteData(buffer);
    if (ErrorCode() || !buffer.Flushed())
        return DirectoryEntry{};
    return buffer.Entry();
}

void SwapBytesIf(int width, bool bigEndian, void* data, int64_t count)
{
    if (!bigEndian || width <= 1)
        return;
    auto* bytes = static_cast<unsigned char*>(data);
    for (int64_t i = 0; i < count; ++i)
        std::reverse(bytes + i * width, bytes + (i + 1) * width);
}

// ---- diskBuffer ----

diskBuffer::diskBuffer(workIOFile& file, int recordType, int capacity) : m_file(file)
{
    if (ErrorCode())
        return;
    Restart(recordType, capacity);
}

diskBuffer::diskBuffer(workIOFile& file, const DirectoryEntry& entry) : m_file(file), m_entry(entry)
{
    if (ErrorCode())
        return;
    const int64_t bodyLength = entry.recordType == 0 ? 0 : entry.totalLength - entry.trailingLength;
    if (bodyLength > kMaxRecordPartBytes) {
        SetError(kErrRecordTooLarge);
        return;
    }
    // A damaged entry must not make the reader allocate what the file
    // cannot hold.
    if (bodyLength < 0 || entry.trailingLength < 0 || entry.offset < 0 || bodyLength > file.Size() - entry.offset) {
        SetError(kErrRecordShort);
        return;
    }
    if (bodyLength > 0) {
        m_body.resize(static_cast<size_t>(bodyLength));
        if (!file.ReadAt(entry.offset, bodyLength, m_body.data()))
            m_body.clear();
    }
    m_capacity = static_cast<int>(m_body.size());
}

void diskBuffer::Restart(int recordType, int capacity)
{
    m_entry = DirectoryEntry{};
    m_entry.recordType = recordType;
    m_capacity = std::max(capacity, 0);
    m_body.clear();
    m_body.reserve(static_cast<size_t>(std::min(m_capacity, 4096)));
    m_position = 0;
    m_flushed = false;
}

bool diskBuffer::Append(const void* data, int n)
{
    if (ErrorCode())
        return false;
    if (n < 0 || static_cast<int64_t>(m_position) + n > m_capacity) {
        const std::string suffix = "-  (" + std::to_string(m_position + n) + "-" + std::to_string(m_capacity) + "-" +
                                   std::to_string(n) + ")   obType: " + std::to_string(m_entry.recordType) +
                                   "\n\nPlease report this error message to Ostrev";
        SetErrorText(kErrRecordOverflow, vstring(), vstring(suffix.c_str()));
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_body.insert(m_body.end(), bytes, bytes + n);
    m_position += n;
    return true;
}

void diskBuffer::WriteEntry(const DirectoryEntry& entry)
{
    unsigned char bytes[kLongEntryBytes];
    const int n = EncodeEntry(entry, kEntryModeAuto, bytes);
    Append(bytes, n);
}

int64_t diskBuffer::Flush(DirectoryEntry& entry) { return FlushWith(entry, nullptr, 0); }

int64_t diskBuffer::FlushWith(DirectoryEntry& entry, const void* data, int64_t length)
{
    if (ErrorCode())
        return 0;
    // Only the appended bytes are written: the capacity bounds a record,
    // and readers never look past the fields they know.
    entry.recordType = m_entry.recordType;
    entry.offset = m_file.Size();
    entry.link = 0;
    m_file.Write(m_body.data(), static_cast<int64_t>(m_body.size()));
    m_file.Write(data, length);
    entry.trailingLength = length;
    entry.totalLength = static_cast<int64_t>(m_body.size()) + length;
    m_entry = entry;
    m_flushed = !ErrorCode();
    return m_flushed ? entry.totalLength : 0;
}

bool diskBuffer::Read(void* destination, int n)
{
    if (ErrorCode())
        return false;
    if (n < 0 || n > Remaining()) {
        SetError(kErrRecordShort);
        return false;
    }
    if (n > 0)
        std::memcpy(destination, m_body.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return true;
}

bool diskBuffer::Skip(int n)
{
    if (ErrorCode())
        return false;
    if (n < 0 || n > Remaining()) {
        SetError(kErrRecordShort);
        return false;
    }
    m_position += n;
    return true;
}

bool diskBuffer::Peek(void* destination, int n, int ahead) const
{
    if (ErrorCode())
        return false;
    if (n < 0 || ahead < 0 || static_cast<int64_t>(ahead) + n > Remaining()) {
        SetError(kErrRecordShort);
        return false;
    }
    if (n > 0)
        std::memcpy(destination, m_body.data() + m_position + ahead, static_cast<size_t>(n));
    return true;
}

namespace {

template <typename T>
T ReadSwapped(diskBuffer& buffer)
{
    T v{};
    if (buffer.Read(&v, sizeof(T)))
        SwapBytesIf(sizeof(T), buffer.File().BigEndian(), &v, 1);
    return v;
}

} // namespace

uint8_t diskBuffer::ReadU8()
{
    uint8_t v = 0;
    Read(&v, 1);
    return v;
}

int16_t diskBuffer::ReadInt16() { return ReadSwapped<int16_t>(*this); }
int32_t diskBuffer::ReadInt32() { return ReadSwapped<int32_t>(*this); }
int64_t diskBuffer::ReadInt64() { return ReadSwapped<int64_t>(*this); }
float diskBuffer::ReadFloat() { return ReadSwapped<float>(*this); }
double diskBuffer::ReadDouble() { return ReadSwapped<double>(*this); }

int32_t diskBuffer::ReadTimeStamp()
{
    const int32_t v = ReadInt32();
    if (!m_file.BigEndian() || ErrorCode())
        return v;
    return static_cast<int32_t>(static_cast<int64_t>(static_cast<uint32_t>(v)) + kBigEndianTimeShift);
}

DirectoryEntry diskBuffer::ReadEntry()
{
    DirectoryEntry entry;
    if (ErrorCode())
        return entry;
    unsigned char bytes[kLongEntryBytes] = {};
    if (!Peek(bytes, 2, 0))
        return entry;
    const int available = std::min(Remaining(), kLongEntryBytes);
    Peek(bytes, available, 0);
    const int used = DecodeEntry(bytes, available, m_file.BigEndian(), entry);
    if (used == 0) {
        SetError(kErrRecordShort);
        return DirectoryEntry{};
    }
    m_position += used;
    return entry;
}

bool diskBuffer::HasTrailing(int64_t length) const
{
    const int64_t start = TrailingOffset();
    if (m_entry.trailingLength != length || start < 0 || start > m_file.Size() || length > m_file.Size() - start) {
        SetError(kErrRecordShort);
        return false;
    }
    return true;
}
