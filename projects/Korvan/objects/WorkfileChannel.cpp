#include "WorkfileChannel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ErrorState.h"
#include "WorkfileFormat.h"
#include "krvcommon.h"

namespace {

constexpr size_t kAppendBufferBytes = 1 << 20;

WorkfileWriteHook& Hook()
{
    static WorkfileWriteHook hook;
    return hook;
}

bool FitsRange(int64_t offset, int64_t n, int64_t size) { return offset >= 0 && n >= 0 && offset <= size && n <= size - offset; }

} // namespace

void SetWorkfileWriteHook(WorkfileWriteHook hook) { Hook() = std::move(hook); }

bool WorkfileWriteAllowed() { return !Hook() || Hook()(); }

// ---- memory ----

bool MemoryChannel::Append(const void* data, int64_t n)
{
    if (n <= 0)
        return true;
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + n);
    return true;
}

bool MemoryChannel::WriteAt(int64_t offset, const void* data, int64_t n)
{
    if (offset < 0 || n < 0 || offset > Size())
        return false;
    if (offset + n > Size())
        m_bytes.resize(static_cast<size_t>(offset + n));
    if (n > 0)
        std::memcpy(m_bytes.data() + offset, data, static_cast<size_t>(n));
    return true;
}

bool MemoryChannel::ReadAt(int64_t offset, int64_t n, void* destination)
{
    if (!FitsRange(offset, n, Size()))
        return false;
    if (n > 0)
        std::memcpy(destination, m_bytes.data() + offset, static_cast<size_t>(n));
    return true;
}

// ---- size counter ----

bool SizeCounterChannel::Append(const void*, int64_t n)
{
    if (n > 0)
        m_size += n;
    return true;
}

bool SizeCounterChannel::WriteAt(int64_t offset, const void*, int64_t n)
{
    if (offset < 0 || n < 0 || offset > m_size)
        return false;
    if (offset + n > m_size)
        m_size = offset + n;
    return true;
}

// ---- disk ----

std::unique_ptr<DiskFileChannel> DiskFileChannel::Open(const std::string& path, bool write, bool replace)
{
    int flags = O_CLOEXEC;
    if (write)
        flags |= O_RDWR | O_CREAT | (replace ? O_TRUNC : O_EXCL);
    else
        flags |= O_RDONLY;
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) {
        SetErrorText(kErrOpeningFile, vstring(path.c_str()), vstring());
        return nullptr;
    }
    int64_t size = 0;
    struct stat st {};
    if (!write && ::fstat(fd, &st) == 0)
        size = static_cast<int64_t>(st.st_size);
    return std::unique_ptr<DiskFileChannel>(new DiskFileChannel(fd, write, size, path));
}

DiskFileChannel::DiskFileChannel(int fd, bool write, int64_t size, std::string path)
    : m_fd(fd), m_write(write), m_size(size), m_path(std::move(path))
{
}

DiskFileChannel::~DiskFileChannel()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DiskFileChannel::Fail()
{
    if (!m_failed && !ErrorCode())
        SetErrorText(kErrWritingFile, vstring(), vstring(m_path.c_str()));
    m_failed = true;
    return false;
}

bool DiskFileChannel::PhysicalWrite(int64_t offset, const unsigned char* data, int64_t n)
{
    if (m_failed || !m_write)
        return Fail();
    if (!WorkfileWriteAllowed())
        return Fail();
    while (n > 0) {
        const ssize_t done = ::pwrite(m_fd, data, static_cast<size_t>(n), static_cast<off_t>(offset));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return Fail();
        }
        data += done;
        offset += done;
        n -= done;
    }
    return true;
}

bool DiskFileChannel::FlushBuffer()
{
    if (m_buffer.empty())
        return !m_failed;
    const int64_t start = m_size - static_cast<int64_t>(m_buffer.size());
    const bool ok = PhysicalWrite(start, m_buffer.data(), static_cast<int64_t>(m_buffer.size()));
    m_buffer.clear();
    return ok;
}

bool DiskFileChannel::Append(const void* data, int64_t n)
{
    if (m_failed || !m_write)
        return Fail();
    if (n <= 0)
        return true;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (m_buffer.size() + static_cast<size_t>(n) <= kAppendBufferBytes) {
        m_buffer.insert(m_buffer.end(), bytes, bytes + n);
        m_size += n;
        return true;
    }
    if (!FlushBuffer())
        return false;
    m_size += n;
    // A large block goes to the file as it is.
    if (static_cast<size_t>(n) >= kAppendBufferBytes / 2)
        return PhysicalWrite(m_size - n, bytes, n);
    m_buffer.assign(bytes, bytes + n);
    return true;
}

bool DiskFileChannel::WriteAt(int64_t offset, const void* data, int64_t n)
{
    if (m_failed || offset < 0 || n < 0 || offset > m_size)
        return Fail();
    if (offset + n > m_size - static_cast<int64_t>(m_buffer.size()) && !FlushBuffer())
        return false;
    if (!PhysicalWrite(offset, static_cast<const unsigned char*>(data), n))
        return false;
    if (offset + n > m_size)
        m_size = offset + n;
    return true;
}

bool DiskFileChannel::ReadAt(int64_t offset, int64_t n, void* destination)
{
    if (!FitsRange(offset, n, m_size))
        return false;
    if (!m_buffer.empty() && offset + n > m_size - static_cast<int64_t>(m_buffer.size()) && !FlushBuffer())
        return false;
    auto* out = static_cast<unsigned char*>(destination);
    while (n > 0) {
        const ssize_t done = ::pread(m_fd, out, static_cast<size_t>(n), static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        out += done;
        offset += done;
        n -= done;
    }
    return true;
}

bool DiskFileChannel::Commit()
{
    if (!m_write)
        return true;
    if (!FlushBuffer())
        return false;
    if (!WorkfileWriteAllowed() || ::fsync(m_fd) != 0)
        return Fail();
    return true;
}

bool DiskFileChannel::Close()
{
    bool ok = !m_failed;
    if (m_write && ok)
        ok = Commit();
    if (m_fd >= 0 && ::close(m_fd) != 0 && m_write)
        ok = Fail();
    m_fd = -1;
    return ok;
}

// ---- plain values on a channel ----

namespace {

bool AppendBigEndian(WorkfileChannel& channel, uint32_t bits, int width)
{
    unsigned char bytes[4];
    for (int i = 0; i < width; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (8 * (width - 1 - i)));
    return channel.Append(bytes, width);
}

} // namespace

bool WriteInt16BE(WorkfileChannel& channel, int16_t value)
{
    return AppendBigEndian(channel, static_cast<uint16_t>(value), 2);
}

bool WriteInt32BE(WorkfileChannel& channel, int32_t value)
{
    return AppendBigEndian(channel, static_cast<uint32_t>(value), 4);
}

bool WriteFloatBE(WorkfileChannel& channel, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return AppendBigEndian(channel, bits, 4);
}

bool WriteDoubleText(WorkfileChannel& channel, double x)
{
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%.16g", x);
    // snprintf follows the C locale's decimal mark; files always take ".".
    for (int i = 0; i < n; ++i)
        if (text[i] == ',')
            text[i] = '.';
    return n > 0 && channel.Append(text, n);
}

bool ParseNumberOrNA(const char* text, double& out)
{
    if (!text)
        return false;
    double value = 0;
    if (std::sscanf(text, "%lf", &value) == 1) {
        out = value;
        return true;
    }
    for (const char* p = text; p[0] && p[1]; ++p)
        if ((p[0] == 'N' || p[0] == 'n') && (p[1] == 'A' || p[1] == 'a')) {
            out = dNA;
            return true;
        }
    return false;
}
