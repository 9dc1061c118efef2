// The command-text reader: construction, the cursor and the word readers.
#include "command.h"

#include <cstring>

#include "CommandText.h"
#include "TextHelpers.h"
#include "krvcommon.h"
#include "vstringBytes.h"

using namespace commandtext;

namespace {

// After a ")" that closes the outermost group these characters carry the
// word on (log(x)+y); anything else ends it right after the ")".
bool ContinuesAfterParen(char c) { return c != 0 && std::strchr("*+,-./<=>]^", c) != nullptr; }

// The same after a bracket or parenthesis closing the outermost level in
// bracket-aware reading.
bool ContinuesAfterBracket(char c) { return c != 0 && std::strchr(")*+,-./<=>^", c) != nullptr; }

// A free-standing "@": followed by a blank or the end of the text.
bool IsFreeAt(const char* t, int p, int n) { return t[p] == '@' && (p + 1 >= n || IsCommandBlank(t[p + 1])); }

} // namespace

command::command(const vstring& text) : vstring(text) {}

command::command(const command& other) : vstring(other) {}

command::command(const char* text) : vstring(text) {}

command::~command() = default;

command& command::operator=(const vstring& text)
{
    put(text);
    reset();
    return *this;
}

command& command::operator=(const command& other)
{
    put(other);
    reset();
    return *this;
}

command& command::operator=(const char* text)
{
    put(text);
    reset();
    return *this;
}

command& command::putUpr(const char* text)
{
    vstring::putUpr(text);
    reset();
    return *this;
}

vstring& command::cat(const vstring& text)
{
    reset();
    return vstring::cat(text);
}

vstring& command::cat(const char* text)
{
    reset();
    return vstring::cat(text);
}

vstring& command::cat(char c)
{
    reset();
    return vstring::cat(c);
}

int command::Cursor() const
{
    const int n = len();
    return m_offset < 0 ? 0 : m_offset > n ? n : m_offset;
}

int command::SkipBlanks(int from) const
{
    const char* t = optr();
    const int n = len();
    while (from < n && IsCommandBlank(t[from]))
        ++from;
    return from;
}

vstring& command::Piece(int from, int to) const { return TempFromBytes(optr() + from, to > from ? to - from : 0); }

vstring& command::Remainder() const
{
    const int start = SkipBlanks(Cursor());
    return Piece(start, len());
}

command::WordScan command::ScanWord(int start, bool withBrackets) const
{
    const char* t = optr();
    const int n = len();
    // The word must fit the scratch buffer with its terminator.
    const int limit = _psTempBufLen2() - 1;
    WordScan scan;
    int& p = scan.end;
    p = start;
    while (p < n && p - start < limit) {
        const char c = t[p];
        if (IsQuoteChar(c)) {
            scan.inQuotes = !scan.inQuotes;
        } else if (!scan.inQuotes) {
            const bool outermost = scan.parens == 0 && scan.brackets == 0;
            if (outermost && IsCommandBlank(c))
                break;
            if (withBrackets && outermost && IsFreeAt(t, p, n)) {
                scan.atFreeAt = true;
                break;
            }
            if (c == '(') {
                ++scan.parens;
            } else if (withBrackets && c == '[') {
                ++scan.brackets;
            } else if (c == ')' || (withBrackets && c == ']')) {
                int& level = c == ')' ? scan.parens : scan.brackets;
                if (level == 0) {
                    scan.strayClose = true;
                    break;
                }
                --level;
                if (scan.parens == 0 && scan.brackets == 0) {
                    const char next = p + 1 < n ? t[p + 1] : 0;
                    if (!(c == ')' ? ContinuesAfterParen(next) : ContinuesAfterBracket(next))) {
                        ++p;
                        break;
                    }
                }
            }
        }
        ++p;
    }
    return scan;
}

vstring& command::word(int strict)
{
    m_backup = Cursor();
    const int start = SkipBlanks(m_backup);
    WordScan scan = ScanWord(start, false);
    // A ")" that closes nothing stays with the word and ends it.
    if (scan.strayClose)
        ++scan.end;
    vstring& result = Piece(start, scan.end);
    m_offset = SkipBlanks(scan.end);
    if (strict) {
        if (scan.inQuotes)
            HostSetErrorCode(kErrUnmatchedQuotes);
        else if (scan.parens > 0 || scan.strayClose)
            HostSetErrorCode(kErrUnmatchedParenthesis);
    }
    return result;
}

vstring& command::word(char separator, int ignoreQuotes, int strict)
{
    const char* t = optr();
    const int n = len();
    m_backup = Cursor();
    const int start = SkipBlanks(m_backup);
    const bool blankSeparator = IsCommandBlank(separator);
    auto isSeparator = [&](char c) { return c == separator || (blankSeparator && IsCommandBlank(c)); };
    int p = start;
    int level = 0;
    bool inQuotes = false;
    bool foundSeparator = false;
    bool strayClose = false;
    while (p < n) {
        const char c = t[p];
        if (ignoreQuotes) {
            if (isSeparator(c)) {
                foundSeparator = true;
                break;
            }
        } else if (IsQuoteChar(c)) {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (level == 0) {
                if (isSeparator(c)) {
                    foundSeparator = true;
                    break;
                }
                if (IsFreeAt(t, p, n))
                    break;
                if (c == ')' && strict) {
                    strayClose = true;
                    break;
                }
            }
            if (c == '(')
                ++level;
            else if (c == ')' && level > 0)
                --level;
        }
        ++p;
    }
    // Stopped on a free-standing "@": the cursor stays on it.
    const bool atStop = !foundSeparator && !strayClose && p < n;
    int end = p;
    if (strayClose || (foundSeparator && !blankSeparator)) {
        // Past a non-blank separator, and past a stray ")" so that a reader
        // looping to the end of the text still gets beyond it.
        ++p;
    }
    if (!blankSeparator) {
        while (end > start && IsCommandBlank(t[end - 1]))
            --end;
    }
    if (end - start > _psTempBufLen2()) {
        HostSetErrorCode(kErrStringTooLong);
        end = start + _psTempBufLen2();
    }
    vstring& result = Piece(start, end);
    m_offset = atStop ? p : SkipBlanks(p);
    if (strayClose)
        HostSetErrorCode(kErrUnmatchedParenthesis);
    else if (strict && !ignoreQuotes) {
        if (inQuotes)
            HostSetErrorCode(kErrUnmatchedQuotes);
        else if (level > 0)
            HostSetErrorCode(kErrUnmatchedParenthesis);
    }
    return result;
}

vstring& command::wordwithbracket()
{
    m_backup = Cursor();
    const int start = SkipBlanks(m_backup);
    const WordScan scan = ScanWord(start, true);
    vstring& result = Piece(start, scan.end);
    if (scan.strayClose) {
        // The word ends before the closer that closes nothing; the closer
        // itself is passed over.
        m_offset = SkipBlanks(scan.end + 1);
        HostSetErrorCode(kErrUnmatchedParenthesis);
        return result;
    }
    // A free-standing "@" keeps the cursor on it.
    m_offset = scan.atFreeAt ? scan.end : SkipBlanks(scan.end);
    if (scan.inQuotes)
        HostSetErrorCode(kErrUnmatchedQuotes);
    else if (scan.parens > 0 || scan.brackets > 0)
        HostSetErrorCode(kErrUnmatchedParenthesis);
    return result;
}

vstring& command::forWord() { return word(1).StripQuotesEx(); }

vstring& command::wordCommaSpace()
{
    const int start = Cursor();
    vstring& item = word(1);
    if (!item.inchar(','))
        return item;
    m_offset = start;
    return word(',', 0, 1);
}

vstring& command::wordStripDB()
{
    vstring& item = word(1);
    const char* text = item.optr();
    const char* mark = std::strstr(text, "::");
    if (!mark)
        return item;
    const int skip = static_cast<int>(mark - text) + 2;
    AssignBytes(item, text + skip, item.len() - skip);
    return item;
}

vstring& command::FirstWordToSeperator(char& separator, int& hadParens)
{
    const char* t = optr();
    const int n = len();
    separator = 0;
    hadParens = 0;
    m_backup = 0;
    const int start = SkipBlanks(0);
    int p = start;
    while (p < n && !IsCommandBlank(t[p]) && !std::strchr("'(.=", t[p]))
        ++p;
    vstring& result = Piece(start, p);
    if (p < n) {
        separator = t[p];
        if (separator == '(') {
            hadParens = 1;
            int level = 0;
            for (; p < n; ++p) {
                if (t[p] == '(')
                    ++level;
                else if (t[p] == ')' && --level == 0) {
                    ++p;
                    break;
                }
            }
        }
    }
    m_offset = SkipBlanks(p);
    if (m_offset < n && t[m_offset] == '=')
        separator = '=';
    return result;
}

vstring& command::WordToSeperator()
{
    EnsureScratch(len());
    const char* t = optr();
    const int n = len();
    m_backup = Cursor();
    const int start = SkipBlanks(m_backup);
    auto isSeparator = [](char c) { return c == '\t' || c == '\n' || c == ' ' || std::strchr("()*+,-/<=>^", c); };
    if (start >= n) {
        m_offset = n;
        return Piece(n, n);
    }
    if (isSeparator(t[start])) {
        m_offset = start + 1;
        return Piece(start, start + 1);
    }
    int p = start;
    while (p < n && !isSeparator(t[p]))
        ++p;
    m_offset = SkipBlanks(p);
    return Piece(start, p);
}

int command::wordcount()
{
    reset();
    int count = 0;
    while (!AtEnd()) {
        if (word(1).len() > 0)
            ++count;
    }
    reset();
    return count;
}

void command::TranslateIntoListForm()
{
    reset();
    vstring list("{");
    bool first = true;
    while (!AtEnd()) {
        vstring& item = word(1);
        if (item.len() == 0)
            continue;
        if (!first)
            list.cat(", ");
        list.cat(item);
        first = false;
    }
    list.cat('}');
    *this = list;
}

void command::TranslateFromListForm()
{
    removeWhiteSpace();
    for (int i = 0; i < len(); ++i) {
        if (m_text[i] == ',')
            m_text[i] = ' ';
    }
    StripBraces();
    reset();
}

vstring& command::ExpandListWithWildcards(const vstring& pattern)
{
    constexpr int kLongestPiece = 128;
    vstring& result = NextTempString();
    result.clear();
    if (HostErrorCode() || len() == 0)
        return result;
    if (!pattern.hasWildCard(1)) {
        result = pattern;
        return result.upr();
    }
    const char* p = pattern.optr();
    int patternLength = 0;
    while (p[patternLength] && !IsCommandBlank(p[patternLength]))
        ++patternLength;
    if (patternLength > kLongestPiece)
        patternLength = kLongestPiece;
    const vstring used(p, patternLength);
    const int star = used.inchar('*');
    if (used.CharCount('*') != 1 || used.inchar('?')) {
        HostSetErrorCode(kErrBadWildcardPattern);
        return result;
    }
    const int words = wordcount();
    vstring expanded;
    for (int i = 0; i < words; ++i) {
        vstring& item = word(1);
        if (HostErrorCode())
            return result;
        if (item.len() == 0)
            continue;
        if (expanded.len())
            expanded.cat(' ');
        expanded.cat(vstring(used.optr(), star - 1));
        expanded.cat(vstring(item.optr(), item.len() < kLongestPiece ? item.len() : kLongestPiece));
        expanded.cat(used.optr() + star);
    }
    result.move(expanded);
    return result.upr();
}
