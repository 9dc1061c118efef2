// Quoting members of vstring: adding, removing, doubling and undoubling
// quotes, and removing braces.
#include <cstring>
#include <string>

#include "TextHelpers.h"
#include "vstring.h"
#include "vstringBytes.h"

namespace {

// Copies quote characters from [begin, end) into `out`, writing a pair of
// quote characters once (the first of the two); answers the number of
// quote characters that were not part of a pair.
int UndoubleQuotes(const char* begin, const char* end, std::string& out)
{
    int lone = 0;
    for (const char* p = begin; p < end; ++p) {
        out += *p;
        if (!IsQuoteChar(*p))
            continue;
        if (p + 1 < end && IsQuoteChar(p[1]))
            ++p;
        else
            ++lone;
    }
    return lone;
}

void AssignString(vstring& s, const std::string& text) { AssignBytes(s, text.data(), static_cast<int>(text.size())); }

} // namespace

vstring& vstring::SurroundWithQuotes()
{
    std::string quoted;
    quoted.reserve(static_cast<size_t>(len()) + 2);
    quoted += '"';
    quoted.append(optr(), static_cast<size_t>(len()));
    quoted += '"';
    AssignString(*this, quoted);
    return *this;
}

vstring& vstring::StripQuotes()
{
    const int n = len();
    if (n >= 2 && IsQuoteChar(m_text[0]) && IsQuoteChar(m_text[n - 1]))
        AssignBytes(*this, m_text + 1, n - 2);
    return *this;
}

vstring& vstring::StripQuotesEx()
{
    int last = len() - 1;
    while (last >= 0 && m_text[last] == ' ')
        --last;
    if (last <= 0 || !IsQuoteChar(m_text[0]) || !IsQuoteChar(m_text[last]))
        return *this;
    std::string inside;
    const int lone = UndoubleQuotes(m_text + 1, m_text + last, inside);
    // An even number of lone quotes means the enclosing quotes may belong to
    // two quoted pieces (as in "a" + "b"); the text then stays as it is
    // unless what is left is itself quoted.
    if (lone != 0 && lone % 2 == 0) {
        const bool quoted = inside.size() >= 2 && IsQuoteChar(inside.front()) && IsQuoteChar(inside.back());
        if (!quoted)
            return *this;
    }
    AssignString(*this, inside);
    return *this;
}

vstring& vstring::MakeQuoted()
{
    std::string quoted;
    quoted.reserve(static_cast<size_t>(len()) + 2);
    quoted += '"';
    for (int i = 0, n = len(); i < n; ++i) {
        quoted += m_text[i];
        if (m_text[i] == '"')
            quoted += '"';
    }
    quoted += '"';
    AssignString(*this, quoted);
    return *this;
}

vstring& vstring::ConvertFromDblQuotes()
{
    std::string single;
    UndoubleQuotes(optr(), optr() + len(), single);
    AssignString(*this, single);
    return *this;
}

vstring& vstring::ConvertToDblQuotes()
{
    std::string doubled;
    for (int i = 0, n = len(); i < n; ++i) {
        doubled += m_text[i];
        if (IsQuoteChar(m_text[i]))
            doubled += '"';
    }
    AssignString(*this, doubled);
    return *this;
}

vstring& vstring::StripBraces()
{
    const int n = len();
    if (n >= 2 && m_text[0] == '{' && m_text[n - 1] == '}')
        AssignBytes(*this, m_text + 1, n - 2);
    return *this;
}
