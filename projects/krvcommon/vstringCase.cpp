// Case members of vstring: whole-text and quote-aware case changes, title
// case, and copies into caller buffers with case rules.
#include <cstring>

#include "AsciiText.h"
#include "TextHelpers.h"
#include "vstring.h"

namespace {

char* CopyText(const vstring& s, char* buf)
{
    std::memcpy(buf, s.optr(), static_cast<size_t>(s.len()) + 1);
    return buf;
}

} // namespace

vstring& vstring::upr()
{
    if (!isNull())
        LocaleUpperText(m_text);
    return *this;
}

vstring& vstring::MakeUpper() { return upr(); }

vstring& vstring::lwr()
{
    if (!isNull())
        LocaleLowerText(m_text);
    return *this;
}

vstring& vstring::mbuprnq()
{
    CaseOutsideQuotes(ioptr(), len(), true);
    return *this;
}

vstring& vstring::mblwrnq()
{
    CaseOutsideQuotes(ioptr(), len(), false);
    return *this;
}

vstring& vstring::uprnq() { return mbuprnq(); }

vstring& vstring::outCase() { return mbuprnq(); }

vstring& vstring::lwrnq() { return mblwrnq(); }

vstring& vstring::dlgCase(int /*mode*/) { return DialogLowerCase() ? mblwrnq() : mbuprnq(); }

vstring& vstring::sheetCase() { return lwr(); }

vstring& vstring::capitalize()
{
    if (isNull())
        return *this;
    lwr();
    m_text[0] = ascii::ToUpper(m_text[0]);
    return *this;
}

vstring& vstring::titleCase(int firstWordOnly, int lowerRest)
{
    // Bytes of 0x80 and above go through the locale's single-character
    // mapping; ASCII letters by the ASCII rule.
    auto upper = [](char c) { return static_cast<unsigned char>(c) >= 0x80 ? LocaleUpperChar(c) : ascii::ToUpper(c); };
    auto lower = [](char c) { return static_cast<unsigned char>(c) >= 0x80 ? LocaleLowerChar(c) : ascii::ToLower(c); };
    bool wordStart = true;
    bool seenWord = false;
    for (int i = 0, n = len(); i < n; ++i) {
        const char c = m_text[i];
        if (IsBlankByte(c)) {
            if (firstWordOnly && seenWord)
                break;
            wordStart = true;
            continue;
        }
        seenWord = true;
        if (wordStart)
            m_text[i] = upper(c);
        else if (lowerRest)
            m_text[i] = lower(c);
        wordStart = false;
    }
    return *this;
}

int vstring::isMixedCase() const
{
    if (isNull())
        return 0;
    vstring upperCopy(*this);
    vstring lowerCopy(*this);
    return upperCopy.upr() != *this && lowerCopy.lwr() != *this ? 1 : 0;
}

char* vstring::cpy(char* buf, int noNul) const
{
    std::memcpy(buf, optr(), static_cast<size_t>(len()));
    if (!noNul)
        buf[len()] = 0;
    return buf;
}

char* vstring::cpylwr(char* buf) const
{
    CopyText(*this, buf);
    if (!isNull())
        LocaleLowerText(buf);
    return buf;
}

char* vstring::cpyupr(char* buf) const
{
    CopyText(*this, buf);
    if (!isNull())
        LocaleUpperText(buf);
    return buf;
}

char* vstring::cpylwrnq(char* buf) const
{
    CopyText(*this, buf);
    CaseOutsideQuotes(buf, len(), false);
    return buf;
}

char* vstring::cpyDlgCase(char* buf, int /*mode*/) const
{
    CopyText(*this, buf);
    CaseOutsideQuotes(buf, len(), !DialogLowerCase());
    return buf;
}

vstring& vstring::putUpr(const char* s)
{
    put(s);
    return upr();
}

vstring& vstring::putUprnq(const char* s)
{
    put(s);
    return mbuprnq();
}
