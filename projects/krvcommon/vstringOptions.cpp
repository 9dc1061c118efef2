// Command text taken apart: option groups in parentheses, comma- and
// character-separated lists, the "=" of an assignment, comments and quoting.
#include <algorithm>
#include <cstring>
#include <string>

#include "AsciiText.h"
#include "CommandText.h"
#include "TextHelpers.h"
#include "krvcommon.h"
#include "vstring.h"
#include "vstringBytes.h"

namespace {

using commandtext::IsCommandBlank;

// Slots of the process-wide option and list arrays.
constexpr int kSharedSlots = 25;

vstring* SharedOptionSlots()
{
    static vstring slots[kSharedSlots];
    return slots;
}

vstring* SharedListSlots()
{
    static vstring slots[kSharedSlots];
    return slots;
}

// A temporary holding the n bytes at p without the blank bytes (0 to 32)
// at either end.
vstring& TrimmedTemp(const char* p, int n)
{
    int b = 0;
    while (b < n && IsBlankByte(p[b]))
        ++b;
    while (n > b && IsBlankByte(p[n - 1]))
        --n;
    return TempFromBytes(p + b, n - b);
}

// Drops an enclosing pair of `open` and `close` when the bytes between
// never close more than they open.
void RemoveEnclosing(vstring& s, char open, char close)
{
    const char* t = s.optr();
    const int n = s.len();
    if (n < 2 || t[0] != open || t[n - 1] != close)
        return;
    int depth = 0;
    for (int i = 1; i < n - 1; ++i) {
        if (t[i] == open)
            ++depth;
        else if (t[i] == close && --depth < 0)
            return;
    }
    AssignBytes(s, t + 1, n - 2);
}

// Length of "OR", "AND" or "NOT" (upper case) at t[i] when followed by a
// blank, "(", "+" or "-"; else 0.
int LogicalWordAt(const char* t, int i, int n)
{
    static constexpr const char* kWords[] = {"OR", "AND", "NOT"};
    for (const char* word : kWords) {
        const int w = static_cast<int>(std::strlen(word));
        if (i + w < n && std::strncmp(t + i, word, static_cast<size_t>(w)) == 0 && std::strchr(" (+-", t[i + w]))
            return w;
    }
    return 0;
}

bool StartsWith(const char* t, int i, int n, const char* word)
{
    const int w = static_cast<int>(std::strlen(word));
    return i + w <= n && std::strncmp(t + i, word, static_cast<size_t>(w)) == 0;
}

int SkipCommandBlanks(const char* t, int i, int n)
{
    while (i < n && IsCommandBlank(t[i]))
        ++i;
    return i;
}

} // namespace

// ---- option groups ----

vstring* vstring::split_options(int n) { return split_options(nullptr, n > 0 ? -std::min(n, kSharedSlots) : 0, 1); }

vstring* vstring::split_options(vstring* slots, int count, int /*mode*/)
{
    if (!slots) {
        slots = SharedOptionSlots();
        count = count < 0 ? std::min(-count, kSharedSlots) : kSharedSlots;
    } else if (count < 0) {
        count = 0;
    }
    itrim();
    for (int i = 0; i < count; ++i)
        slots[i].clear();

    const int open = incharnq('('); // 1-based: the inside starts at offset open
    const int n = len();
    if (open == 0 || open == n)
        return slots;

    // The group must close exactly at the last byte, outside quotes.
    const char* t = optr();
    int depth = 1;
    bool inQuotes = false;
    int close = -1;
    for (int i = open; i < n && close < 0; ++i) {
        if (IsQuoteChar(t[i]))
            inQuotes = !inQuotes;
        else if (!inQuotes && t[i] == '(')
            ++depth;
        else if (!inQuotes && t[i] == ')' && --depth == 0)
            close = i;
    }
    if (close != n - 1)
        return slots;

    // Split at commas outside quotes and nested parentheses. A piece loses
    // its blank bytes at both ends; bytes of 0x80 and above are kept, as
    // they belong to multibyte characters.
    int used = 0;
    bool tooMany = false;
    int start = open;
    depth = 0;
    inQuotes = false;
    for (int i = open; i <= close; ++i) {
        const char c = t[i];
        if (i < close) {
            if (IsQuoteChar(c))
                inQuotes = !inQuotes;
            else if (!inQuotes && c == '(')
                ++depth;
            else if (!inQuotes && c == ')')
                --depth;
            if (c != ',' || inQuotes || depth != 0)
                continue;
        }
        int b = start;
        int e = i;
        while (b < e && IsCommandBlank(t[b]))
            ++b;
        while (e > b && IsBlankByte(t[e - 1]))
            --e;
        if (used < count)
            AssignBytes(slots[used++], t + b, e - b);
        else
            tooMany = true;
        start = i + 1;
    }
    if (tooMany)
        if (IKRVCommonCallback* host = KrvCommonHost())
            host->SetErrorVText(216, vstring(), "in " + *this);
    ShrinkTo(*this, open - 1);
    return slots;
}

vstring& vstring::add_options(vstring* opts, int n)
{
    if (!opts || n <= 0)
        return *this;
    int last = n - 1;
    while (last >= 0 && opts[last].isNull())
        --last;
    if (last < 0)
        return *this;
    std::string group = "(";
    for (int i = 0; i <= last; ++i) {
        if (i > 0)
            group += ',';
        const size_t at = group.size();
        group.append(opts[i].optr(), static_cast<size_t>(opts[i].len()));
        CaseOutsideQuotes(group.data() + at, opts[i].len(), true);
    }
    group += ')';
    cat(group.c_str());
    return *this;
}

vstring& vstring::strip_options()
{
    itrim();
    const int n = len();
    if (n == 0 || m_text[n - 1] != ')')
        return *this;
    int depth = 0;
    for (int i = n - 1; i >= 0; --i) {
        if (m_text[i] == ')') {
            ++depth;
        } else if (m_text[i] == '(' && --depth == 0) {
            ShrinkTo(*this, i);
            break;
        }
    }
    return *this;
}

int vstring::OnlyParenExpression() const
{
    const char* t = optr();
    const int n = len();
    int i = SkipCommandBlanks(t, 0, n);
    if (i == n || t[i] != '(')
        return 0;
    int depth = 0;
    for (; i < n; ++i) {
        if (t[i] == '(')
            ++depth;
        else if (t[i] == ')' && --depth == 0)
            break;
    }
    if (i == n)
        return 0;
    return SkipCommandBlanks(t, i + 1, n) == n ? 1 : 0;
}

vstring& vstring::remove_parens()
{
    RemoveEnclosing(*this, '(', ')');
    return *this;
}

vstring& vstring::StripParens() { return remove_parens(); }

vstring& vstring::remove_brackets()
{
    RemoveEnclosing(*this, '[', ']');
    return *this;
}

vstring& vstring::SurroundWithBraces() const
{
    vstring& braced = "{" + *this;
    braced.cat('}');
    return braced;
}

// ---- lists ----

vstring* vstring::parse_commalist()
{
    vstring* pieces = SharedListSlots();
    // The text may itself be one of the slots about to be overwritten.
    const bool inArray = this >= pieces && this < pieces + kSharedSlots;
    const vstring copy(inArray ? *this : vstring());
    const vstring& text = inArray ? copy : *this;
    const char* t = text.optr();
    const int n = text.len();
    int i = 0;
    while (i < n && t[i] == ',')
        ++i;
    int stored = 0;
    while (i < n && stored < kSharedSlots - 1) {
        int j = i;
        while (j < n && t[j] != ',')
            ++j;
        AssignBytes(pieces[stored++], t + i, j - i);
        i = j + 1;
    }
    pieces[stored].clear();
    return pieces;
}

void vstring::parse_delimitedlist(vstring* out, int n, char sep)
{
    if (!out || n <= 0)
        return;
    const vstring text(*this);
    const char* t = text.optr();
    const int length = text.len();
    int i = 0;
    while (i < length && t[i] == sep)
        ++i;
    for (int stored = 0; stored < n;) {
        int j = i;
        while (j < length && t[j] != sep)
            ++j;
        AssignBytes(out[stored++], t + i, j - i);
        if (j >= length)
            break;
        i = j + 1;
    }
}

void vstring::parse_delimitedlist(vstring* out, int n, char sep, int quotes)
{
    if (!quotes) {
        parse_delimitedlist(out, n, sep);
        return;
    }
    const char separator[1] = {sep};
    parse_delimitedlist(out, n, separator, 1, quotes);
}

void vstring::parse_delimitedlist(vstring* out, int n, const char* sep, int sepLen, int quotes)
{
    if (!out || n <= 0)
        return;
    if (!sep)
        sepLen = 0;
    const vstring text(*this);
    const char* t = text.optr();
    const int length = text.len();
    int stored = 0;
    // Leading empty pieces are dropped; later ones are kept.
    auto store = [&](int from, int to) {
        if (to > from || stored > 0)
            AssignBytes(out[stored++], t + from, to - from);
    };
    bool inQuotes = false;
    int start = 0;
    int i = 0;
    while (i < length && stored < n) {
        const char c = t[i];
        if (quotes && IsQuoteChar(c)) {
            // Inside quotes a quote after a backslash does not close them.
            if (!inQuotes || t[i - 1] != '\\')
                inQuotes = !inQuotes;
            ++i;
        } else if (!inQuotes && sepLen > 0 && i + sepLen <= length && std::memcmp(t + i, sep, static_cast<size_t>(sepLen)) == 0) {
            store(start, i);
            i += sepLen;
            start = i;
        } else {
            ++i;
        }
    }
    if (stored < n)
        store(start, length);
}

// ---- assignments, comments and quoting ----

int vstring::instrAssign() const
{
    const char* t = optr();
    const int n = len();
    int depth = 0;       // parentheses and square brackets together
    bool operand = false; // the last item was an operand
    bool gap = false;     // a break followed it
    int found = 0;
    for (int i = 0; i < n; ++i) {
        const char c = t[i];
        if (IsQuoteChar(c)) {
            int j = i + 1;
            while (j < n && !IsQuoteChar(t[j]))
                ++j;
            i = j;
            operand = true;
            gap = false;
            continue;
        }
        if (IsCommandBlank(c)) {
            gap = true;
            continue;
        }
        switch (c) {
        case '(':
        case '[':
            ++depth;
            operand = false;
            gap = true;
            continue;
        case ')':
        case ']':
            --depth;
            operand = true;
            gap = true;
            continue;
        case '=':
            if (!found && depth == 0 && operand)
                found = i + 1;
            [[fallthrough]];
        case '*':
        case '+':
        case ',':
        case '-':
        case '/':
        case '<':
        case '>':
        case '^':
            operand = false;
            gap = true;
            continue;
        default:
            break;
        }
        if (operand && gap) {
            // Two operands in a row: only a logical word may join them.
            const int w = LogicalWordAt(t, i, n);
            if (w == 0)
                return 0;
            i = SkipCommandBlanks(t, i + w, n);
            if (StartsWith(t, i, n, "NOT "))
                i = SkipCommandBlanks(t, i + 4, n);
            --i;
            operand = false;
            gap = false;
            continue;
        }
        if (c == 'N' && !operand && StartsWith(t, i, n, "NOT ")) {
            i += 2;
            continue;
        }
        operand = true;
        gap = false;
    }
    return found;
}

vstring& vstring::left_of_equal() const
{
    const int p = instr('=');
    return TrimmedTemp(optr(), p ? p - 1 : 0);
}

vstring& vstring::right_of_equal() const
{
    const int p = instr('=');
    if (!p)
        return TempFromBytes(optr(), 0);
    return TrimmedTemp(optr() + p, std::min(len() - p, _psTempBufLen2()));
}

int vstring::incharnq(int c) const
{
    const char* t = optr();
    const char wanted = static_cast<char>(c);
    bool inQuotes = false;
    for (int i = 0, n = len(); i < n; ++i) {
        if (!inQuotes && t[i] == wanted)
            return i + 1;
        if (IsQuoteChar(t[i]))
            inQuotes = !inQuotes;
    }
    return 0;
}

int vstring::findCommentChar() const { return incharnq('\''); }

vstring& vstring::StripComments(int atLine)
{
    if (atLine && len() > 0 && m_text[0] == '@' && (len() == 1 || IsBlankByte(m_text[1])))
        clear();
    if (const int p = findCommentChar())
        trunc(p - 1);
    return *this;
}

vstring& vstring::AddQuotesIfNecessary(bool outsideQuotesOnly)
{
    const char* t = optr();
    bool inQuotes = false;
    for (int i = 0, n = len(); i < n; ++i) {
        if (IsQuoteChar(t[i]))
            inQuotes = !inQuotes;
        else if (ascii::IsWhiteSpace(t[i]) && !(outsideQuotesOnly && inQuotes))
            return MakeQuoted();
    }
    return *this;
}

vstring& vstring::AddQuotesEx() { return MakeQuoted(); }
