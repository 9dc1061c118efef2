#include "WorkfileRecordBuffer.h"

#include <algorithm>
#include <cstring>

#include "ErrorState.h"

void workIOFile::Write(const void* data, int64_t n)
{
    if (n <= 0)
        return;
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + n);
}

bool workIOFile::ReadAt(int64_t offset, int64_t length, void* destination) const
{
    if (offset < 0 || length < 0 || offset > Size() || length > Size() - offset) {
        SetError(kErrRecordShort);
        return false;
    }
    if (length > 0)
        std::memcpy(destination, m_bytes.data() + offset, static_cast<size_t>(length));
    return true;
}

void SwapBytesIf(int width, bool bigEndian, void* data, int64_t count)
{
    if (!bigEndian || width <= 1)
        return;
    auto* bytes = static_cast<unsigned char*>(data);
    for (int64_t i = 0; i < count; ++i)
        std::reverse(bytes + i * width, bytes + (i + 1) * width);
}

diskBuffer::diskBuffer(workIOFile& file, int recordType, int capacity) : m_file(file), m_capacity(capacity)
{
    m_entry.recordType = recordType;
    m_body.reserve(static_cast<size_t>(std::max(capacity, 0)));
}

diskBuffer::diskBuffer(workIOFile& file, const DirectoryEntry& entry) : m_file(file), m_entry(entry)
{
    const int64_t bodyLength = entry.totalLength - entry.trailingLength;
    if (bodyLength < 0 || entry.trailingLength < 0 || bodyLength > INT32_MAX) {
        SetError(kErrRecordShort);
        return;
    }
    m_body.resize(static_cast<size_t>(bodyLength));
    if (!file.ReadAt(entry.offset, bodyLength, m_body.data()))
        m_body.clear();
    m_capacity = static_cast<int>(m_body.size());
}

bool diskBuffer::Append(const void* data, int n)
{
    if (n < 0 || static_cast<int64_t>(m_body.size()) + n > m_capacity) {
        SetError(kErrRecordOverflow);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_body.insert(m_body.end(), bytes, bytes + n);
    return true;
}

void diskBuffer::Flush(DirectoryEntry& entry) { FlushWith(entry, nullptr, 0); }

void diskBuffer::FlushWith(DirectoryEntry& entry, const void* data, int64_t length)
{
    entry.recordType = m_entry.recordType;
    entry.offset = m_file.Size();
    m_file.Write(m_body.data(), static_cast<int64_t>(m_body.size()));
    m_file.Write(data, length);
    entry.trailingLength = length;
    entry.totalLength = static_cast<int64_t>(m_body.size()) + length;
    m_entry = entry;
}

bool diskBuffer::Read(void* destination, int n)
{
    if (n < 0 || n > Remaining()) {
        SetError(kErrRecordShort);
        return false;
    }
    if (n > 0)
        std::memcpy(destination, m_body.data() + m_position, static_cast<size_t>(n));
    m_position += n;
    return true;
}

uint8_t diskBuffer::ReadU8()
{
    uint8_t v = 0;
    Read(&v, 1);
    return v;
}

int16_t diskBuffer::ReadInt16()
{
    int16_t v = 0;
    if (Read(&v, 2))
        SwapBytesIf(2, m_file.BigEndian(), &v, 1);
    return v;
}

int32_t diskBuffer::ReadInt32()
{
    int32_t v = 0;
    if (Read(&v, 4))
        SwapBytesIf(4, m_file.BigEndian(), &v, 1);
    return v;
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
