// vstring storage: blocks, construction, assignment and appending.
#include "vstring.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "krvcommon.h"

const char vstring::kEmpty[1] = {0};

namespace {

// Block header and terminator: size, length and the zero byte, plus the 4
// spare bytes that every exact block keeps after its terminator.
constexpr unsigned kBlockOverhead = 13;
constexpr unsigned kLargestQuietLength = 63999999;

char* NewBlock(unsigned length)
{
    if (length > kLargestQuietLength)
        HostSetErrorCode(2121);
    const size_t size = static_cast<size_t>(length) + kBlockOverhead;
    auto* block = static_cast<int32_t*>(std::malloc(size));
    if (!block)
        std::abort();
    block[0] = static_cast<int32_t>(size);
    block[1] = static_cast<int32_t>(length);
    return reinterpret_cast<char*>(block + 2);
}

void FreeBlock(char* text)
{
    if (text)
        std::free(text - 8);
}

} // namespace

vstring::vstring(const char* s) { put(s); }

vstring::vstring(const vstring& other) { put(other); }

vstring::vstring(vstring&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}

vstring::vstring(const char* buf, long n)
{
    if (!buf || n <= 0)
        return;
    char* text = alloc(static_cast<unsigned>(n));
    std::memcpy(text, buf, static_cast<size_t>(n));
    text[n] = 0;
}

vstring::~vstring() { ReleaseBlock(); }

vstring& vstring::operator=(const char* s)
{
    put(s);
    return *this;
}

vstring& vstring::operator=(const vstring& other)
{
    put(other);
    return *this;
}

vstring& vstring::operator=(vstring&& other) noexcept
{
    if (this != &other) {
        ReleaseBlock();
        m_text = std::exchange(other.m_text, nullptr);
    }
    return *this;
}

vstring& vstring::operator=(char c)
{
    put(c);
    return *this;
}

void vstring::put(const char* s)
{
    if (!s || !*s) {
        ReleaseBlock();
        return;
    }
    // The source may lie inside this string's own block.
    if (m_text && s >= m_text && s < m_text + len()) {
        vstring copy(s);
        swap(copy);
        return;
    }
    const size_t n = std::strlen(s);
    char* text = alloc(static_cast<unsigned>(n));
    std::memcpy(text, s, n + 1);
}

void vstring::put(const vstring& other)
{
    if (this == &other)
        return;
    const int n = other.len();
    if (n == 0) {
        ReleaseBlock();
        return;
    }
    char* text = alloc(static_cast<unsigned>(n));
    std::memcpy(text, other.m_text, static_cast<size_t>(n));
    text[n] = 0;
}

void vstring::put(char c)
{
    if (c == 0) {
        ReleaseBlock();
        return;
    }
    char* text = alloc(1);
    text[0] = c;
    text[1] = 0;
}

vstring& vstring::clear()
{
    ReleaseBlock();
    return *this;
}

void vstring::del() { ReleaseBlock(); }

void vstring::Empty() { ReleaseBlock(); }

vstring& vstring::move(vstring& other)
{
    if (this != &other) {
        ReleaseBlock();
        m_text = std::exchange(other.m_text, nullptr);
    }
    return *this;
}

vstring& vstring::Swap(vstring& other)
{
    swap(other);
    return *this;
}

void vstring::swap(vstring& other) { std::swap(m_text, other.m_text); }

char* vstring::alloc(unsigned n)
{
    if (n == 0) {
        ReleaseBlock();
        return const_cast<char*>(kEmpty);
    }
    if (m_text) {
        // Reuse the block when the spare room is small, absolutely (under 24
        // bytes) or relative to the new length (under n / 16).
        const int64_t spare = static_cast<int64_t>(blen()) - n;
        if (spare >= 0 && (spare < 24 || spare < n / 16)) {
            if (n > kLargestQuietLength)
                HostSetErrorCode(2121);
            Header()[1] = static_cast<int32_t>(n);
            return m_text;
        }
    }
    MakeExact(n);
    return m_text;
}

char* vstring::calloc(unsigned n)
{
    m_text = NewBlock(n);
    return m_text;
}

char* vstring::my_calloc(unsigned n) { return calloc(n); }

void vstring::putLen(unsigned n)
{
    if (m_text)
        Header()[1] = static_cast<int32_t>(n);
}

int vstring::blen() const { return m_text ? Header()[0] - static_cast<int>(kBlockOverhead) : 0; }

vstring& vstring::cat(char c)
{
    if (c == 0)
        return *this;
    AppendBytes(&c, 1);
    return *this;
}

vstring& vstring::cat(const vstring& s)
{
    if (s.len() == 0)
        return *this;
    if (&s == this) {
        const vstring copy(s);
        AppendBytes(copy.m_text, static_cast<unsigned>(copy.len()));
        return *this;
    }
    AppendBytes(s.m_text, static_cast<unsigned>(s.len()));
    return *this;
}

vstring& vstring::cat(const char* s)
{
    if (!s || !*s)
        return *this;
    if (m_text && s >= m_text && s <= m_text + len()) {
        const vstring copy(s);
        return cat(copy);
    }
    AppendBytes(s, static_cast<unsigned>(std::strlen(s)));
    return *this;
}

int vstring::compare(const vstring& other) const
{
    // Bytes compare as signed 8-bit values, except that [ \ ] ^ _ and the
    // backquote sort before every letter of either case: against one of
    // them the other byte is taken lower-cased.
    auto special = [](signed char c) { return c >= '[' && c <= '`'; };
    auto lower = [](signed char c) { return static_cast<signed char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    const signed char* a = reinterpret_cast<const signed char*>(optr());
    const signed char* b = reinterpret_cast<const signed char*>(other.optr());
    for (;; ++a, ++b) {
        if (*a != *b) {
            if (special(*a))
                return *a - lower(*b);
            if (special(*b))
                return lower(*a) - *b;
            return *a - *b;
        }
        if (*a == 0)
            return 0;
    }
}

void vstring::ReleaseBlock()
{
    FreeBlock(m_text);
    m_text = nullptr;
}

void vstring::MakeExact(unsigned n)
{
    char* text = NewBlock(n);
    FreeBlock(m_text);
    m_text = text;
}

void vstring::AppendBytes(const char* bytes, unsigned n)
{
    const unsigned old = static_cast<unsigned>(len());
    const unsigned total = old + n;
    if (m_text && total <= static_cast<unsigned>(blen())) {
        if (total > kLargestQuietLength)
            HostSetErrorCode(2121);
        std::memcpy(m_text + old, bytes, n);
        m_text[total] = 0;
        Header()[1] = static_cast<int32_t>(total);
        return;
    }
    char* text = NewBlock(total);
    if (old)
        std::memcpy(text, m_text, old);
    std::memcpy(text + old, bytes, n);
    text[total] = 0;
    FreeBlock(m_text);
    m_text = text;
}

bool operator==(const vstring& a, const vstring& b) { return std::strcmp(a.optr(), b.optr()) == 0; }
bool operator==(const vstring& a, const char* b) { return std::strcmp(a.optr(), b ? b : "") == 0; }
bool operator!=(const vstring& a, const vstring& b) { return !(a == b); }
bool operator!=(const vstring& a, const char* b) { return !(a == b); }
