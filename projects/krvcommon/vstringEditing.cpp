// Editing members of vstring: appending with separators, replacing,
// inserting, line ends, hexadecimal form and reading numbers.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "AsciiText.h"
#include "krvcommon.h"
#include "vstring.h"
#include "vstringBytes.h"

namespace {

void AssignString(vstring& s, const std::string& text) { AssignBytes(s, text.data(), static_cast<int>(text.size())); }

// Bytes of a name: $, digits, the upper-case letters and _ (lower-case
// letters are not name bytes).
bool IsNameByte(char c) { return c == '$' || c == '_' || ascii::IsDigit(c) || ascii::IsUpper(c); }

bool MatchesAt(const char* text, const vstring& find, bool caseless)
{
    const char* f = find.optr();
    for (int i = 0, n = find.len(); i < n; ++i) {
        const char a = caseless ? ascii::ToUpper(text[i]) : text[i];
        const char b = caseless ? ascii::ToUpper(f[i]) : f[i];
        if (a != b)
            return false;
    }
    return true;
}

const char* SkipWhiteSpace(const char* p)
{
    while (ascii::IsWhiteSpace(*p))
        ++p;
    return p;
}

// The C locale, so that numbers read with "." whatever the user's locale.
locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Length of the decimal number at p: optional sign, digits with an optional
// decimal point (at least one digit), optional exponent; 0 when none.
size_t DecimalNumberLength(const char* p)
{
    size_t i = (*p == '+' || *p == '-') ? 1 : 0;
    size_t digits = 0;
    while (ascii::IsDigit(p[i]))
        ++i, ++digits;
    if (p[i] == '.') {
        ++i;
        while (ascii::IsDigit(p[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (p[i] == 'e' || p[i] == 'E') {
        size_t j = i + 1;
        if (p[j] == '+' || p[j] == '-')
            ++j;
        if (ascii::IsDigit(p[j])) {
            while (ascii::IsDigit(p[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

vstring& vstring::catwithcomma(const vstring& s)
{
    if (&s == this) {
        const vstring copy(s);
        return catwithcomma(copy);
    }
    if (!isNull())
        cat(", ");
    return cat(s);
}

vstring& vstring::catwithlinebreak(const vstring& s)
{
    if (&s == this) {
        const vstring copy(s);
        return catwithlinebreak(copy);
    }
    if (!isNull() && !s.isNull())
        cat('\n');
    return cat(s);
}

vstring& vstring::paren_int(int n)
{
    char piece[16];
    std::snprintf(piece, sizeof piece, "(%d)", n);
    return cat(piece);
}

vstring& vstring::paren_int(int n, int m)
{
    char piece[32];
    std::snprintf(piece, sizeof piece, "(%d,%d)", n, m);
    return cat(piece);
}

vstring& vstring::replace(const vstring& find, const vstring& repl, int firstOnly, int caseless)
{
    return replace_mult(find, repl, firstOnly ? 1 : 9999999, caseless);
}

vstring& vstring::caselessReplace(const vstring& find, const vstring& repl, int firstOnly)
{
    return replace(find, repl, firstOnly, 1);
}

vstring& vstring::replace_mult(const vstring& find, const vstring& repl, int count, int caseless)
{
    // An empty pattern matches nowhere.
    const int n = find.len();
    const int length = len();
    if (n == 0 || count <= 0 || length == 0)
        return *this;
    std::string result;
    result.reserve(static_cast<size_t>(length));
    int done = 0;
    int at = 0;
    while (at < length) {
        if (done < count && at + n <= length && MatchesAt(m_text + at, find, caseless != 0)) {
            result.append(repl.optr(), static_cast<size_t>(repl.len()));
            at += n;
            ++done;
        } else {
            result += m_text[at++];
        }
    }
    if (done)
        AssignString(*this, result);
    return *this;
}

int vstring::replaceName(const vstring& name, const vstring& repl)
{
    const int n = name.len();
    const int length = len();
    if (n == 0)
        return 0;
    int at = 0;
    while (at + n <= length) {
        const int found = instrsub(name.optr(), 1, static_cast<unsigned>(at) + 1);
        if (found == 0)
            return 0;
        const int start = found - 1;
        const int end = start + n;
        if (end < length && IsNameByte(m_text[end])) {
            at = end;
            continue;
        }
        if (start > 0 && IsNameByte(m_text[start - 1])) {
            at = start + 1;
            continue;
        }
        std::string result(m_text, static_cast<size_t>(start));
        result.append(repl.optr(), static_cast<size_t>(repl.len()));
        result.append(m_text + end, static_cast<size_t>(length - end));
        AssignString(*this, result);
        return 1;
    }
    return 0;
}

vstring& vstring::insert(const vstring& s, int pos)
{
    if (s.isNull() || pos <= 0)
        return *this;
    const int length = len();
    const int at = pos < length ? pos : length;
    std::string result(optr(), static_cast<size_t>(at));
    result.append(s.optr(), static_cast<size_t>(s.len()));
    result.append(optr() + at, static_cast<size_t>(length - at));
    AssignString(*this, result);
    return *this;
}

void vstring::insertPart(const vstring& s, int pos)
{
    const int length = len();
    if (pos < 0 || pos >= length)
        return;
    const int room = length - pos;
    const int n = s.len() < room ? s.len() : room;
    std::memmove(m_text + pos, s.optr(), static_cast<size_t>(n));
}

vstring& vstring::bin2hex(unsigned n)
{
    const unsigned count = n < static_cast<unsigned>(len()) ? n : static_cast<unsigned>(len());
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(2 * static_cast<size_t>(count));
    for (unsigned i = 0; i < count; ++i) {
        const auto b = static_cast<unsigned char>(m_text[i]);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    AssignString(*this, hex);
    return *this;
}

vstring& vstring::TabToSpace()
{
    for (int i = 0, n = len(); i < n; ++i)
        if (m_text[i] == '\t')
            m_text[i] = ' ';
    return *this;
}

vstring& vstring::CR_LF_to_LF() const
{
    const int n = len();
    std::string out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const char c = m_text[i];
        const char next = i + 1 < n ? m_text[i + 1] : 0;
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
            out += '\n';
            ++i;
        } else {
            out += c == '\r' ? '\n' : c;
        }
    }
    return TempFromBytes(out.data(), static_cast<int>(out.size()));
}

int vstring::lval() const
{
    const char* p = SkipWhiteSpace(optr());
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-')
        ++p;
    long long value = 0;
    for (; ascii::IsDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

int vstring::ival() const { return lval(); }

double vstring::dval() const
{
    if (*this == "NA")
        return dNA;
    const char* p = SkipWhiteSpace(optr());
    const size_t n = DecimalNumberLength(p);
    if (n == 0)
        return 0.0;
    const std::string number(p, n);
    return strtod_l(number.c_str(), nullptr, CLocale());
}
