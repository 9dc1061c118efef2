#include "StringSpool.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "convert64.h"
#include "NumberText.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

// Room asked for ahead of the text of an integer and of a double.
constexpr int kIntegerRoom = 20;
constexpr int kDoubleRoom = 30;
// Growth is capped at this many bytes beyond the need.
constexpr long long kLargeStep = 16000;

char g_emptyText[1] = {0};

} // namespace

StringSpool::StringSpool(int capacity)
{
    if (capacity < kMinimumCapacity)
        capacity = kMinimumCapacity;
    m_owner = KrvCommonHost();
    m_buffer = AllocateBuffer(m_owner, capacity);
    m_capacity = m_buffer ? capacity : 0;
}

StringSpool::~StringSpool() { FreeBuffer(m_owner, m_buffer); }

StringSpool::StringSpool(const StringSpool& other) : StringSpool(other.m_capacity)
{
    Append(other.m_buffer, other.m_length);
}

StringSpool& StringSpool::operator=(const StringSpool& other)
{
    if (this != &other) {
        m_length = 0;
        Append(other.m_buffer, other.m_length);
    }
    return *this;
}

char* StringSpool::optr() const
{
    if (!m_buffer)
        return g_emptyText;
    m_buffer[m_length] = 0;
    return m_buffer;
}

void StringSpool::assign(vstring& v) const
{
    if (m_length == 0) {
        v.clear();
        return;
    }
    char* text = v.alloc(static_cast<unsigned>(m_length));
    std::memcpy(text, m_buffer, static_cast<size_t>(m_length));
    text[m_length] = 0;
}

StringSpool& StringSpool::cat(const char* s)
{
    if (s)
        Append(s, KRV_TO_INT(static_cast<uint64_t>(std::strlen(s))));
    return *this;
}

StringSpool& StringSpool::cat(const char* s, int n)
{
    if (s && n > 0)
        Append(s, n);
    return *this;
}

StringSpool& StringSpool::cat(char c)
{
    Append(&c, 1);
    return *this;
}

StringSpool& StringSpool::cat(const vstring& s)
{
    Append(s.optr(), s.len());
    return *this;
}

StringSpool& StringSpool::cat(int value)
{
    if (!Reserve(kIntegerRoom))
        return *this;
    const int n = std::snprintf(m_numberText, sizeof m_numberText, "%d", value);
    std::memcpy(m_buffer + m_length, m_numberText, static_cast<size_t>(n));
    m_length += n;
    return *this;
}

StringSpool& StringSpool::cat(double value)
{
    if (!Reserve(kDoubleRoom))
        return *this;
    NumberFormatSpec format;
    format.kind = 'g';
    format.align = 0;
    format.flags = 0;
    format.width = 0;
    format.decimals = 15;
    int n = 0;
    FormatNumber(value, format, m_numberText, kDoubleRoom, nullptr, &n);
    n = std::clamp(n, 0, kDoubleRoom - 1);
    std::memcpy(m_buffer + m_length, m_numberText, static_cast<size_t>(n));
    m_length += n;
    return *this;
}

StringSpool& StringSpool::operator=(const char* s)
{
    m_length = 0;
    return cat(s);
}

StringSpool& StringSpool::operator=(char c)
{
    m_length = 0;
    return cat(c);
}

StringSpool& StringSpool::operator=(const vstring& s)
{
    m_length = 0;
    return cat(s);
}

StringSpool& StringSpool::operator=(int value)
{
    m_length = 0;
    return cat(value);
}

StringSpool& StringSpool::operator=(double value)
{
    m_length = 0;
    return cat(value);
}

bool StringSpool::Reserve(long long k)
{
    const long long need = m_length + 1 + k;
    if (need < m_capacity)
        return true;
    if (need >= INT_MAX)
        return false;
    long long grown = need + kLargeStep < 2 * need ? need + kLargeStep : 2 * need;
    if (grown > INT_MAX)
        grown = INT_MAX;
    IKRVCommonCallback* host = KrvCommonHost();
    char* buffer = AllocateBuffer(host, static_cast<int>(grown));
    if (!buffer)
        return false;
    if (host && host->GetErrorCode() != 0) {
        FreeBuffer(host, buffer);
        return false;
    }
    if (m_length > 0)
        std::memcpy(buffer, m_buffer, static_cast<size_t>(m_length));
    FreeBuffer(m_owner, m_buffer);
    m_buffer = buffer;
    m_owner = host;
    m_capacity = static_cast<int>(grown);
    return true;
}

void StringSpool::Append(const char* bytes, int n)
{
    if (n <= 0)
        return;
    // Bytes of the spool itself move with the buffer when it grows.
    const bool own = m_buffer && bytes >= m_buffer && bytes < m_buffer + m_capacity;
    const long long offset = own ? bytes - m_buffer : 0;
    if (!Reserve(n))
        return;
    if (own)
        bytes = m_buffer + offset;
    std::memmove(m_buffer + m_length, bytes, static_cast<size_t>(n));
    m_length += n;
}

char* StringSpool::AllocateBuffer(IKRVCommonCallback* host, int size)
{
    if (host)
        return static_cast<char*>(host->Allocate(static_cast<unsigned>(size)));
    return static_cast<char*>(std::malloc(static_cast<size_t>(size)));
}

void StringSpool::FreeBuffer(IKRVCommonCallback* host, char* buffer)
{
    if (!buffer)
        return;
    if (host)
        host->Free(buffer);
    else
        std::free(buffer);
}

// vstring members that take a spool.

vstring::vstring(const StringSpool& spool) { spool.assign(*this); }

vstring& vstring::operator=(const StringSpool& spool)
{
    spool.assign(*this);
    return *this;
}
