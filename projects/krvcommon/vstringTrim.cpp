// Trimming, cutting, substrings, concatenation into temporaries, removal
// of byte classes and the base of a numbered name.
#include <cstring>
#include <string>

#include "AsciiText.h"
#include "TextHelpers.h"
#include "krvcommon.h"
#include "vstring.h"
#include "vstringBytes.h"

namespace {

// Offset of the first byte of [0, n) that is not blank, n when none.
int FirstNonBlank(const char* text, int n)
{
    int b = 0;
    while (b < n && IsBlankByte(text[b]))
        ++b;
    return b;
}

// One past the last byte of [from, n) that `drop` does not take.
template <typename Drop>
int EndWithout(const char* text, int from, int n, Drop drop)
{
    int e = n;
    while (e > from && drop(text[e - 1]))
        --e;
    return e;
}

vstring& TempConcat(const char* a, int na, const char* b, int nb)
{
    vstring& slot = NextTempString();
    const int total = na + nb;
    if (total == 0) {
        slot.clear();
        return slot;
    }
    char* text = slot.alloc(static_cast<unsigned>(total));
    std::memcpy(text, a, static_cast<size_t>(na));
    std::memcpy(text + na, b, static_cast<size_t>(nb));
    text[total] = 0;
    return slot;
}

int TextLength(const char* s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

// Keeps the bytes of s for which keep(byte, insideQuotes) holds, in place.
template <typename Keep>
void KeepBytes(vstring& s, Keep keep)
{
    char* text = s.ioptr();
    const int n = s.len();
    bool inQuotes = false;
    int out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        const bool quote = IsQuoteChar(c);
        if (keep(c, inQuotes, quote))
            text[out++] = c;
        if (quote)
            inQuotes = !inQuotes;
    }
    if (out != n)
        ShrinkTo(s, out);
}

} // namespace

vstring& vstring::itrim()
{
    const int n = len();
    const int b = FirstNonBlank(optr(), n);
    const int e = EndWithout(optr(), b, n, IsBlankByte);
    if (b != 0 || e != n)
        AssignBytes(*this, optr() + b, e - b);
    return *this;
}

vstring& vstring::ltrim() const
{
    const int b = FirstNonBlank(optr(), len());
    return TempFromBytes(optr() + b, len() - b);
}

vstring& vstring::rtrim() const { return TempFromBytes(optr(), EndWithout(optr(), 0, len(), IsBlankByte)); }

vstring& vstring::rtrim1() const
{
    return TempFromBytes(optr(), EndWithout(optr(), 0, len(), [](char c) { return c == ' '; }));
}

vstring& vstring::trim(int flag) const
{
    const int n = len();
    const char* text = optr();
    // Nothing to trim, or a text that starts inside a multibyte character:
    // an untouched copy.
    if (n == 0 || (!IsBlankByte(text[0]) && !IsBlankByte(text[n - 1])) || static_cast<unsigned char>(text[0]) >= 0x80)
        return TempFromBytes(text, n);
    const int e = flag ? EndWithout(text, 0, n, IsSignedBlankByte) : EndWithout(text, 0, n, IsBlankByte);
    const int b = FirstNonBlank(text, e);
    return TempFromBytes(text + b, e - b);
}

vstring& vstring::TrimRight()
{
    const int e = EndWithout(optr(), 0, len(), IsBlankByte);
    if (e != len())
        ShrinkTo(*this, e);
    return *this;
}

vstring& vstring::trunc(int n)
{
    const int length = len();
    if (n <= 0) {
        clear();
        return *this;
    }
    if (n >= length)
        return *this;
    if (length - n < 25) {
        putLen(static_cast<unsigned>(n));
        m_text[n] = 0;
        return *this;
    }
    vstring exact(m_text, n);
    move(exact);
    return *this;
}

vstring& vstring::left(int n) const { return TempFromBytes(optr(), n <= 0 ? 0 : n < len() ? n : len()); }

vstring& vstring::Left(int n) const { return left(n); }

vstring& vstring::right(int n) const
{
    const int count = n <= 0 ? 0 : n < len() ? n : len();
    return TempFromBytes(optr() + len() - count, count);
}

vstring& vstring::mid(int start, int n) const
{
    const int from = start <= 0 ? 1 : start;
    const int length = len();
    if (n <= 0 || from > length)
        return TempFromBytes(optr(), 0);
    const int available = length - from + 1;
    return TempFromBytes(optr() + from - 1, n < available ? n : available);
}

vstring& vstring::cpytext(const vstring& src, unsigned offset, unsigned n)
{
    const unsigned length = static_cast<unsigned>(src.len());
    if (n == 0 || offset >= length) {
        clear();
        return *this;
    }
    const unsigned count = n < length - offset ? n : length - offset;
    AssignBytes(*this, src.optr() + offset, static_cast<int>(count));
    return *this;
}

vstring& vstring::putch(const char* buf, long n)
{
    long count = 0;
    if (buf)
        while (count < n && buf[count])
            ++count;
    AssignBytes(*this, buf, static_cast<int>(count));
    return *this;
}

vstring& vstring::operator+(const char* s) const { return TempConcat(optr(), len(), s ? s : "", TextLength(s)); }

vstring& vstring::operator+(char c) const
{
    const char piece[1] = {c};
    return TempConcat(optr(), len(), piece, c ? 1 : 0);
}

vstring& vstring::operator+(const vstring& s) const { return TempConcat(optr(), len(), s.optr(), s.len()); }

vstring& operator+(const char* a, const vstring& b) { return TempConcat(a ? a : "", TextLength(a), b.optr(), b.len()); }

vstring& operator+(char c, const vstring& b)
{
    const char piece[1] = {c};
    return TempConcat(piece, c ? 1 : 0, b.optr(), b.len());
}

vstring& vstring::removeWhiteSpace()
{
    KeepBytes(*this, [](char c, bool, bool) { return !IsBlankByte(c); });
    return *this;
}

vstring& vstring::removeWhiteSpacenq()
{
    KeepBytes(*this, [](char c, bool inQuotes, bool quote) { return quote || inQuotes || !IsSignedBlankByte(c); });
    return *this;
}

vstring& vstring::removeCharacter(char c)
{
    KeepBytes(*this, [c](char b, bool, bool) { return b != c; });
    return *this;
}

vstring& vstring::dropchars(const vstring& classes) const
{
    bool letters = false, digits = false, white = false, punctuation = false;
    for (int i = 0, n = classes.len(); i < n; ++i) {
        switch (ascii::ToLower(classes[i])) {
        case 'a': letters = true; break;
        case 'd': digits = true; break;
        case 'w': white = true; break;
        case 'p': punctuation = true; break;
        default: break;
        }
    }
    std::string kept;
    kept.reserve(static_cast<size_t>(len()));
    for (int i = 0, n = len(); i < n; ++i) {
        const char c = m_text[i];
        const bool drop = ascii::IsDigit(c)        ? digits
                          : ascii::IsLetter(c)     ? letters
                          : ascii::IsWhiteSpace(c) ? white
                                                   : punctuation;
        if (!drop)
            kept += c;
    }
    return TempFromBytes(kept.data(), static_cast<int>(kept.size()));
}

vstring& vstring::MakeAlphaNumeric(const char* extra, int n)
{
    const int length = len();
    int b = 0;
    while (b < length && !ascii::IsAlphaNumeric(m_text[b]) &&
           !(extra && n > 0 && std::memchr(extra, m_text[b], static_cast<size_t>(n))))
        ++b;
    if (b != 0)
        AssignBytes(*this, m_text + b, length - b);
    return *this;
}

vstring& vstring::GetBaseStr(int& number) const
{
    number = 0;
    const char* text = optr();
    int start = len();
    while (start > 0 && (IsBlankByte(text[start - 1]) || ascii::IsDigit(text[start - 1])))
        --start;
    // The run holds only blanks and digits, so its decimal value is its
    // integer reading.
    const vstring run(text + start, len() - start);
    if (!run.isNull() && run.isNumber())
        number = run.lval();
    return TempFromBytes(text, start);
}
