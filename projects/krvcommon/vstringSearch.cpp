// Search members of vstring: bytes and texts by occurrence, forwards and
// backwards, the hash of a text, and tests of what kind of text it is.
#include <cstring>

#include "AsciiText.h"
#include "command.h"
#include "vstring.h"

namespace {

int Length(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

bool MatchesAt(const char* text, int offset, const char* s, int n) { return std::memcmp(text + offset, s, n) == 0; }

} // namespace

int vstring::instrsub(const char* s, unsigned k, unsigned start) const
{
    const int n = Length(s);
    const int length = len();
    const unsigned from = start == 0 ? 1 : start;
    if (static_cast<unsigned>(length) < from)
        return 0;
    if (k == 0)
        return static_cast<int>(from) - 1;
    if (n == 0)
        return 0;
    unsigned found = 0;
    for (int offset = static_cast<int>(from) - 1; offset + n <= length; ++offset) {
        if (MatchesAt(m_text, offset, s, n) && ++found == k)
            return offset + 1;
    }
    return 0;
}

int vstring::rinstrsub(const char* s, unsigned k, unsigned end) const
{
    const int n = Length(s);
    const int length = len();
    if (n == 0 || k == 0 || n > length)
        return 0;
    // The last place an occurrence can start: the whole text when end is 0
    // or beyond it, else position end.
    int offset = length - n;
    if (end != 0 && end - 1 < static_cast<unsigned>(offset))
        offset = static_cast<int>(end) - 1;
    unsigned found = 0;
    for (; offset >= 0; --offset) {
        if (MatchesAt(m_text, offset, s, n) && ++found == k)
            return offset + 1;
    }
    return 0;
}

int vstring::instr(const vstring& s, unsigned k, unsigned start) const { return instrsub(s.optr(), k, start); }

int vstring::instr(const char* s, unsigned k, unsigned start) const { return instrsub(s, k, start); }

int vstring::rinstr(const vstring& s, unsigned k, unsigned end) const { return rinstrsub(s.optr(), k, end); }

int vstring::rinstr(const char* s, unsigned k, unsigned end) const { return rinstrsub(s, k, end); }

int vstring::instr(char c, unsigned k, unsigned start) const
{
    const int length = len();
    const unsigned from = start == 0 ? 1 : start;
    if (length == 0 || from > static_cast<unsigned>(length))
        return 0;
    if (k == 0)
        return static_cast<int>(from) - 1;
    unsigned found = 0;
    for (int i = static_cast<int>(from) - 1; i < length; ++i) {
        if (m_text[i] == c && ++found == k)
            return i + 1;
    }
    return 0;
}

int vstring::instr(char c) const
{
    if (c == 0 || !m_text)
        return 0;
    const void* hit = std::memchr(m_text, c, static_cast<size_t>(len()));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - m_text) + 1 : 0;
}

int vstring::inchar(int c) const { return instr(static_cast<char>(c)); }

int vstring::rinstr(char c, unsigned k, unsigned end) const
{
    const int length = len();
    if (length == 0 || k == 0)
        return 0;
    const int last = end == 0 || end >= static_cast<unsigned>(length) ? length - 1 : static_cast<int>(end) - 1;
    unsigned found = 0;
    for (int i = last; i >= 0; --i) {
        if (m_text[i] == c && ++found == k)
            return i + 1;
    }
    return 0;
}

int vstring::rinstr(char c) const { return c == 0 ? 0 : rinstr(c, 1, 0); }

int vstring::rinchar(int c) const { return rinstr(static_cast<char>(c)); }

int vstring::CharCount(char c) const
{
    int count = 0;
    for (int i = 0, n = len(); i < n; ++i)
        count += m_text[i] == c;
    return count;
}

int vstring::hasWildCard(int alsoQuestion) const
{
    if (instr('*'))
        return 1;
    return alsoQuestion && instr('?') ? 1 : 0;
}

int vstring::GetLastWordBreak(int limit) const
{
    // Break characters (blanks and unprintable ones) are all single ASCII
    // bytes; every other byte, including the parts of multibyte characters,
    // is printable, so walking bytes finds the same character starts.
    const int length = len();
    const int end = limit < 0 || limit > length ? length : limit;
    for (int i = end - 1; i >= 0; --i) {
        const char c = m_text[i];
        if (c == ' ' || !ascii::IsPrintable(c))
            return i;
    }
    return -1;
}

unsigned vstring::hash() const
{
    uint32_t h = 0xFE51983Bu;
    for (int i = 0, n = len(); i < n; ++i)
        h = h * 33u + static_cast<unsigned char>(m_text[i]);
    const uint32_t x = h * 4256657u;
    return (x + x % 1021u) * 4256657u;
}

int vstring::isInteger() const
{
    const char* p = optr();
    while (*p >= 1 && *p <= 32)
        ++p;
    if (*p == '+' || *p == '-')
        ++p;
    if (!*p)
        return 0;
    for (; *p; ++p)
        if (!ascii::IsDigit(*p))
            return 0;
    return 1;
}

int vstring::isWord() const
{
    command reader(*this);
    return reader.word(1) == *this ? 1 : 0;
}

int vstring::IsAlphaNumeric() const
{
    for (int i = 0, n = len(); i < n; ++i)
        if (!ascii::IsAlphaNumeric(m_text[i]))
            return 0;
    return 1;
}

int vstring::hasWhiteSpace() const
{
    for (int i = 0, n = len(); i < n; ++i)
        if (ascii::IsWhiteSpace(m_text[i]))
            return 1;
    return 0;
}

int vstring::hasSeperator() const
{
    static constexpr char kSeparators[] = "\t\n ()*+,-/<=>^";
    for (int i = 0, n = len(); i < n; ++i)
        if (m_text[i] == 0 || std::strchr(kSeparators, m_text[i]))
            return 1;
    return 0;
}
