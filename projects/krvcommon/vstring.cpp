// vstring storage (blocks, construction, assignment, appending) and the
// library's text order.
#include "vstring.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "AsciiText.h"
#include "krvcommon.h"
#include "vstringBytes.h"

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

// A block of the given capacity is kept for a new length n when the spare
// room is small, absolutely (under 24 bytes) or relative to the new length
// (under n / 16).
bool ReusesBlock(int capacity, unsigned n)
{
    const int64_t spare = static_cast<int64_t>(capacity) - n;
    return spare >= 0 && (spare < 24 || spare < n / 16);
}

signed char LowerSigned(signed char c) { return static_cast<signed char>(ascii::ToLower(static_cast<char>(c))); }

// The library's text order over at most `limit` bytes. Bytes compare as
// signed 8-bit values, except that [ \ ] ^ _ and the backquote sort before
// every letter of either case: against one of them the other byte is taken
// lower-cased.
int TextOrder(const char* first, const char* second, size_t limit)
{
    auto special = [](signed char c) { return c >= '[' && c <= '`'; };
    const auto* a = reinterpret_cast<const signed char*>(first);
    const auto* b = reinterpret_cast<const signed char*>(second);
    for (size_t i = 0; i < limit; ++i) {
        if (a[i] != b[i]) {
            if (special(a[i]))
                return a[i] - LowerSigned(b[i]);
            if (special(b[i]))
                return LowerSigned(a[i]) - b[i];
            return a[i] - b[i];
        }
        if (a[i] == 0)
            break;
    }
    return 0;
}

int OrderWithinScratch(const char* first, const char* second)
{
    return TextOrder(first, second ? second : "", static_cast<size_t>(_psTempBufLen2()));
}

// Both texts lower-cased by the ASCII rule, compared as signed bytes.
int CaselessOrder(const char* first, const char* second, size_t limit)
{
    const auto* a = reinterpret_cast<const signed char*>(first);
    const auto* b = reinterpret_cast<const signed char*>(second);
    for (size_t i = 0; i < limit; ++i) {
        const signed char la = LowerSigned(a[i]);
        const signed char lb = LowerSigned(b[i]);
        if (la != lb)
            return la - lb;
        if (la == 0)
            break;
    }
    return 0;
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
    if (m_text && ReusesBlock(blen(), n)) {
        if (n > kLargestQuietLength)
            HostSetErrorCode(2121);
        Header()[1] = static_cast<int32_t>(n);
        return m_text;
    }
    MakeExact(n);
    return m_text;
}

char* vstring::calloc(unsigned n)
{
    // The empty string has no block, so a zero length makes none.
    if (n == 0) {
        m_text = nullptr;
        return const_cast<char*>(kEmpty);
    }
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

int vstring::compare(const vstring& other) const { return TextOrder(optr(), other.optr(), SIZE_MAX); }

int vstring::cmp(const vstring& other, unsigned n) const { return TextOrder(optr(), other.optr(), n); }

int vstring::cmp(const char* other, unsigned n) const { return TextOrder(optr(), other ? other : kEmpty, n); }

int vstring::fcmp(const char* other, unsigned n) const { return cmp(other, n); }

int vstring::compareX(const vstring& other) const
{
    const int order = CaselessOrder(optr(), other.optr(), SIZE_MAX);
    return order != 0 ? order : compare(other);
}

int vstring::CompareNoCase(const vstring& other) const { return compareX(other); }

int vstring::CompareNoCase(const char* other) const
{
    const char* b = other ? other : kEmpty;
    const int order = CaselessOrder(optr(), b, SIZE_MAX);
    return order != 0 ? order : TextOrder(optr(), b, SIZE_MAX);
}

int vstring::caselessEqual(const vstring& other) const { return caselessEqual(other.optr()); }

int vstring::caselessEqual(const char* other) const
{
    return CaselessOrder(optr(), other ? other : kEmpty, static_cast<size_t>(_psTempBufLen2())) == 0 ? 1 : 0;
}

int vstring::operator==(char c) const { return len() == 1 && m_text[0] == c ? 1 : 0; }

int vstring::operator<(const vstring& other) const { return *this < other.optr(); }
int vstring::operator>(const vstring& other) const { return *this > other.optr(); }
int vstring::operator<=(const vstring& other) const { return *this <= other.optr(); }
int vstring::operator>=(const vstring& other) const { return *this >= other.optr(); }

// The ordering operators compare over at most the scratch length.
int vstring::operator<(const char* other) const { return OrderWithinScratch(optr(), other) < 0; }
int vstring::operator>(const char* other) const { return OrderWithinScratch(optr(), other) > 0; }
int vstring::operator<=(const char* other) const { return OrderWithinScratch(optr(), other) <= 0; }
int vstring::operator>=(const char* other) const { return OrderWithinScratch(optr(), other) >= 0; }

int vstring::MatchingStartChars(const vstring& other) const
{
    if (isNull() || other.isNull())
        return 0;
    const char* a = m_text;
    const char* b = other.m_text;
    int n = 0;
    while (a[n] == b[n]) {
        ++n;
        if (a[n - 1] == 0)
            break;
    }
    return n;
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

void AssignBytes(vstring& s, const char* p, int n)
{
    if (n <= 0) {
        s.clear();
        return;
    }
    const unsigned count = static_cast<unsigned>(n);
    const char* own = s.optr();
    const bool inside = s.blen() > 0 && p >= own && p <= own + s.blen();
    if (!inside) {
        char* text = s.alloc(count);
        std::memcpy(text, p, count);
        text[count] = 0;
        return;
    }
    if (ReusesBlock(s.blen(), count)) {
        char* text = s.alloc(count);
        std::memmove(text, p, count);
        text[count] = 0;
        return;
    }
    // A new exact block, as alloc would make; the bytes are taken before
    // the old block goes.
    vstring copy(p, n);
    s.move(copy);
}

vstring& TempFromBytes(const char* p, int n)
{
    vstring& slot = NextTempString();
    AssignBytes(slot, p, n);
    return slot;
}

bool operator==(const vstring& a, const vstring& b) { return std::strcmp(a.optr(), b.optr()) == 0; }
bool operator==(const vstring& a, const char* b) { return std::strcmp(a.optr(), b ? b : "") == 0; }
bool operator!=(const vstring& a, const vstring& b) { return !(a == b); }
bool operator!=(const vstring& a, const char* b) { return !(a == b); }
bool operator==(const char* a, const vstring& b) { return b == a; }
bool operator!=(const char* a, const vstring& b) { return !(b == a); }
