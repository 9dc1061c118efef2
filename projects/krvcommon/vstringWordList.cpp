// Word lists in strings: reading, picking, filtering and combining the words
// of a blank-separated list. No parsed form is kept: every member scans the
// text again with NextWord, and lists that a member builds are written with
// single blanks between the words into a StringSpool.
#include "vstring.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "AsciiText.h"
#include "StringSpool.h"
#include "TextHelpers.h"
#include "WildcardMatch.h"
#include "WordHashSet.h"
#include "WordScanner.h"
#include "command.h"
#include "krvcommon.h"

namespace {

inline bool HasBreakByte(const char* text, int n)
{
    return std::any_of(text, text + n, IsBreakByte);
}

// Writes words separated by single blanks.
class ListWriter {
public:
    explicit ListWriter(StringSpool& spool) : m_spool(spool) {}

    void Write(const char* text, int n, bool quote = false)
    {
        if (!m_first)
            m_spool.cat(' ');
        m_first = false;
        if (quote)
            m_spool.cat('"');
        m_spool.cat(text, n);
        if (quote)
            m_spool.cat('"');
    }
    void Write(const ScannedWord& word) { Write(word.start, word.length, word.stripped); }

private:
    StringSpool& m_spool;
    bool m_first = true;
};

// ---- temporaries ----

vstring& TempFrom(const StringSpool& spool)
{
    vstring& result = NextTempString();
    result = spool;
    return result;
}

vstring& TempFromBytes(const char* text, int n)
{
    // Copied first: the text may lie in the slot about to be reused.
    vstring piece(text, n);
    vstring& result = NextTempString();
    result.swap(piece);
    return result;
}

vstring& EmptyTemp() { return NextTempString().clear(); }

vstring& TempCopy(const vstring& s)
{
    vstring& result = NextTempString();
    result = s;
    return result;
}

// ---- wildcard patterns: "*" any run of bytes, "?" one byte ----

// A source and destination pattern pair is consistent when the destination
// holds the same wildcards, of the same kinds and in the same order, and no
// others; literal bytes may differ. Two "*" of the source need a literal
// byte between them.
bool WildcardPairValid(const vstring& source, const vstring& destination)
{
    const char* dst = destination.optr();
    bool starSeen = false;
    bool literalSinceStar = false;
    for (const char* s = source.optr(); *s; ++s) {
        if (!IsWildcardByte(*s)) {
            literalSinceStar = true;
            continue;
        }
        if (*s == '*') {
            if (starSeen && !literalSinceStar)
                return false;
            starSeen = true;
            literalSinceStar = false;
        }
        while (*dst && !IsWildcardByte(*dst))
            ++dst;
        if (*dst != *s)
            return false;
        ++dst;
    }
    for (; *dst; ++dst) {
        if (IsWildcardByte(*dst))
            return false;
    }
    return true;
}

// Writes the destination pattern into `out` with each wildcard replaced by
// what the same-numbered wildcard of the source took in the word (which
// must match the source). `out` holds at least word length + destination
// length bytes. Returns the written length.
int WildcardRewrite(const char* word, int wordLength, const vstring& source, const vstring& destination, char* out)
{
    std::vector<WildcardCapture> captures;
    WildcardMatch(word, wordLength, source.optr(), source.len(), false, &captures);
    int written = 0;
    size_t next = 0;
    for (const char* d = destination.optr(); *d; ++d) {
        if (!IsWildcardByte(*d)) {
            out[written++] = *d;
            continue;
        }
        if (next < captures.size()) {
            const WildcardCapture& c = captures[next++];
            std::memcpy(out + written, word + c.start, static_cast<size_t>(c.length));
            written += c.length;
        }
    }
    return written;
}

// ---- the set operations ----

// Bucket request of the set operations, from the length of this list.
int SetSizeHint(int listLength)
{
    if (listLength < 68)
        return 16;
    if (listLength < 8192)
        return listLength / 4;
    return 2048;
}

// Marks of WIntersect: a word of the shorter list not yet written, one
// written, and one met only in the longer list.
enum : int { kPending = 0, kWritten = 1, kOnlyInLonger = 2 };

// Writes the words of `text` that are new to `seen`, adding them.
void WriteNewWords(const vstring& text, WordHashSet& seen, ListWriter& out)
{
    ScannedWord w;
    for (const char* c = text.optr(); NextWord(c, false, w);) {
        if (seen.FindOrInsert(w.start, static_cast<size_t>(w.length)).inserted)
            out.Write(w);
    }
}

void AddWords(const vstring& text, WordHashSet& set)
{
    ScannedWord w;
    for (const char* c = text.optr(); NextWord(c, false, w);)
        set.FindOrInsert(w.start, static_cast<size_t>(w.length));
}

} // namespace

int vstring::WCount() const
{
    int count = 0;
    ScannedWord w;
    for (const char* c = optr(); NextWord(c, false, w);)
        ++count;
    return count;
}

vstring& vstring::WLeft(int n) const { return WMid(1, n); }

vstring& vstring::WMid(int m, int n) const
{
    if (m < 1 || n < 1)
        return EmptyTemp();
    const char* c = optr();
    ScannedWord w;
    for (int skip = 1; skip < m; ++skip) {
        if (!NextWord(c, false, w))
            break;
    }
    StringSpool spool(2048);
    NextWord(c, false, w);
    spool.cat(w.start, w.length);
    for (int k = 1; k < n && NextWord(c, false, w); ++k) {
        spool.cat(' ');
        spool.cat(w.start, w.length);
    }
    return TempFrom(spool);
}

vstring& vstring::WRight(int n) const
{
    const int count = WCount();
    if (count == 0 || n < 1 || HostErrorCode() != 0)
        return EmptyTemp();
    if (n < count)
        return WMid(count - n + 1, 10000000);
    return TempCopy(*this);
}

vstring& vstring::Word(int n) const { return WMid(n, 1).StripQuotesEx(); }

vstring& vstring::WordQ(int n) const { return WMid(n, 1); }

int vstring::WFind(const vstring& word, int caseless, int* offset)
{
    const char* text = optr();
    const char* wanted = word.optr();
    const int wantedLength = word.len();
    int index = 0;
    ScannedWord w;
    for (const char* c = text; NextWord(c, false, w);) {
        ++index;
        if (w.length != wantedLength)
            continue;
        const bool equal = caseless ? std::equal(w.start, w.start + w.length, wanted,
                                                 [](char a, char b) { return ascii::ToLower(a) == ascii::ToLower(b); })
                                    : std::memcmp(w.start, wanted, static_cast<size_t>(w.length)) == 0;
        if (equal) {
            if (offset)
                *offset = static_cast<int>(w.start - text);
            return index;
        }
    }
    if (offset)
        *offset = -1;
    return 0;
}

namespace {

// The words of `list` that match some pattern (keep) or none (drop), quotes
// taken off for matching and put back as plain double quotes.
vstring& FilterByPatterns(const vstring& list, const vstring& patterns, bool keep)
{
    StringSpool spool(std::max(64, list.len()));
    ListWriter out(spool);
    ScannedWord w;
    for (const char* c = list.optr(); NextWord(c, true, w);) {
        bool matched = false;
        ScannedWord p;
        for (const char* pc = patterns.optr(); !matched && NextWord(pc, true, p);)
            matched = WildcardMatch(w.start, w.length, p.start, p.length, false);
        if (matched == keep)
            out.Write(w);
    }
    return TempFrom(spool);
}

} // namespace

vstring& vstring::WKeep(const vstring& patterns) const { return FilterByPatterns(*this, patterns, true); }

vstring& vstring::WDrop(const vstring& patterns) const { return FilterByPatterns(*this, patterns, false); }

vstring& vstring::WReplace(const vstring& source, const vstring& destination) const
{
    if (!WildcardPairValid(source, destination)) {
        HostSetErrorCode(828);
        return TempCopy(*this);
    }
    auto hasWhiteSpace = [](const vstring& s) { return std::any_of(s.optr(), s.optr() + s.len(), ascii::IsWhiteSpace); };
    const bool sourceHasWhiteSpace = hasWhiteSpace(source);
    const bool destinationHasWhiteSpace = hasWhiteSpace(destination);
    const bool haveHost = KrvCommonHost() != nullptr;
    // Without a host the rewrite must fit well inside the fixed scratch buffer.
    constexpr int kHostlessRewriteLimit = 8192;

    const int length = len();
    StringSpool spool(length >= 52 ? static_cast<int>(5LL * length / 4) : 64);
    ListWriter out(spool);
    ScannedWord w;
    for (const char* c = optr(); NextWord(c, true, w);) {
        const char* text = w.start;
        int n = w.length;
        if (WildcardMatch(w.start, w.length, source.optr(), source.len(), false)) {
            const int room = w.length + destination.len();
            if (haveHost ? EnsureScratch(room) != 0 : room < kHostlessRewriteLimit) {
                char* buffer = _psTempBuf2();
                n = WildcardRewrite(w.start, w.length, source, destination, buffer);
                text = buffer;
            }
        }
        bool quote;
        if (w.stripped)
            quote = sourceHasWhiteSpace ? HasBreakByte(text, n) : true;
        else
            quote = destinationHasWhiteSpace && HasBreakByte(text, n);
        out.Write(text, n, quote);
    }
    return TempFrom(spool);
}

vstring& vstring::WIntersect(const vstring& other) const
{
    // The shorter list goes into the set; the longer one is walked, so the
    // result follows its order.
    const bool thisShorter = len() < other.len();
    const vstring& shorter = thisShorter ? *this : other;
    const vstring& longer = thisShorter ? other : *this;
    WordHashSet set(SetSizeHint(len()));
    AddWords(shorter, set);
    StringSpool spool(std::max(64, shorter.len()));
    ListWriter out(spool);
    ScannedWord w;
    for (const char* c = longer.optr(); NextWord(c, false, w);) {
        const WordHashSet::Result r = set.FindOrInsert(w.start, static_cast<size_t>(w.length));
        if (r.inserted) {
            r.entry->mark = kOnlyInLonger;
        } else if (r.entry->mark == kPending) {
            r.entry->mark = kWritten;
            out.Write(w);
        }
    }
    return TempFrom(spool);
}

vstring& vstring::WUnion(const vstring& other) const
{
    WordHashSet seen(SetSizeHint(len()));
    StringSpool spool(std::max(64, len() + other.len()));
    ListWriter out(spool);
    WriteNewWords(*this, seen, out);
    WriteNewWords(other, seen, out);
    return TempFrom(spool);
}

vstring& vstring::WUnique() const
{
    WordHashSet seen(SetSizeHint(len()));
    StringSpool spool(std::max(64, len()));
    ListWriter out(spool);
    WriteNewWords(*this, seen, out);
    return TempFrom(spool);
}

vstring& vstring::WNotIn(const vstring& other) const
{
    WordHashSet seen(SetSizeHint(len()));
    AddWords(other, seen);
    StringSpool spool(std::max(64, len()));
    ListWriter out(spool);
    WriteNewWords(*this, seen, out);
    return TempFrom(spool);
}

namespace {

// The delimiter that a WDelim argument stands for: exactly one byte; "T",
// "C" and "S" (any case) are tab, comma and blank; quote characters,
// letters and digits are refused.
bool ListDelimiter(const vstring& argument, char& delimiter)
{
    if (argument.len() != 1 || argument[0] == 0)
        return false;
    const char c = argument[0];
    switch (ascii::ToUpper(c)) {
    case 'T':
        delimiter = '\t';
        return true;
    case 'C':
        delimiter = ',';
        return true;
    case 'S':
        delimiter = ' ';
        return true;
    default:
        break;
    }
    if (IsQuoteChar(c) || ascii::IsAlphaNumeric(c))
        return false;
    delimiter = c;
    return true;
}

// Offset of the first byte at or after `from` that is not 1 to 32.
int SkipBreakBytes(const vstring& text, int from)
{
    while (from < text.len() && IsBreakByte(text[from]))
        ++from;
    return from;
}

// Whether a free-standing "@" (followed by a blank or the end) stands at p.
bool FreeStandingAt(const vstring& text, int p)
{
    return p < text.len() && text[p] == '@' && (p + 1 == text.len() || IsBreakByte(text[p + 1]));
}

} // namespace

vstring& vstring::WDelim(const vstring& from, const vstring& to) const
{
    char source = 0;
    char destination = 0;
    if (!ListDelimiter(from, source) || !ListDelimiter(to, destination)) {
        HostSetErrorCode(2112);
        return TempCopy(*this);
    }
    StringSpool spool(std::max(64, len() + 100));
    command reader(*this);
    bool first = true;
    vstring item;
    while (!reader.AtEnd()) {
        const int before = reader.GetOffset();
        const int at = SkipBreakBytes(reader, before);
        if (at == reader.len())
            break;
        if (FreeStandingAt(reader, at)) {
            // The reader stops at a free-standing "@" without moving; it is
            // read here as a word of its own.
            item = "@";
            int next = SkipBreakBytes(reader, at + 1);
            if (next < reader.len() && reader[next] == source)
                next = SkipBreakBytes(reader, next + 1);
            reader.SetOffset(next);
        } else {
            item = reader.word(source, 0, 1);
            if (reader.GetOffset() == before)
                break;
        }
        item.StripQuotesEx();
        const int n = item.len();
        const bool quote = (n > 0 && (IsBreakByte(item[0]) || IsBreakByte(item[n - 1]))) ||
                           (n > 0 && std::memchr(item.optr(), destination, static_cast<size_t>(n)) != nullptr) ||
                           (n == 0 && destination == ' ');
        if (quote)
            item.MakeQuoted();
        if (!first)
            spool.cat(destination);
        first = false;
        spool.cat(item);
    }
    return TempFrom(spool);
}

vstring& vstring::WCross(const vstring& other, const vstring& pattern) const
{
    vstring trimmed(pattern);
    trimmed.itrim();
    if (trimmed.len() > 0 && trimmed.CharCount('?') != 2) {
        HostSetErrorCode(2115);
        return EmptyTemp();
    }
    // part1 ? part2 ? part3; an empty pattern joins the words directly.
    vstring parts[3];
    {
        const char* t = trimmed.optr();
        const char* q1 = std::strchr(t, '?');
        const char* q2 = q1 ? std::strchr(q1 + 1, '?') : nullptr;
        if (q2) {
            parts[0] = vstring(t, q1 - t);
            parts[1] = vstring(q1 + 1, q2 - q1 - 1);
            parts[2] = vstring(q2 + 1);
        }
    }
    auto readWords = [](const vstring& list) {
        std::vector<vstring> words;
        command reader(list);
        while (!reader.AtEnd()) {
            vstring w(reader.word(0));
            if (w.isNull())
                break;
            words.push_back(std::move(w.StripQuotesEx()));
        }
        return words;
    };
    const std::vector<vstring> left = readWords(*this);
    const std::vector<vstring> right = readWords(other);

    StringSpool spool(2048);
    ListWriter out(spool);
    for (const vstring& a : left) {
        for (const vstring& b : right) {
            vstring formed(parts[0]);
            formed += a;
            formed += parts[1];
            formed += b;
            formed += parts[2];
            if (HasBreakByte(formed.optr(), formed.len()))
                formed.MakeQuoted();
            out.Write(formed.optr(), formed.len());
        }
    }
    return TempFrom(spool);
}

vstring& vstring::WInterleave(const vstring& other, int k1, int k2) const
{
    if (k1 < 1 || k2 < 1) {
        HostSetErrorCode(110);
        return EmptyTemp();
    }
    StringSpool spool(2048);
    // A list that has run out is padded with "".
    auto write = [&spool](bool have, const ScannedWord& w) {
        if (have)
            spool.cat(w.start, w.length);
        else
            spool.cat("\"\"");
    };
    // The current word and k - 1 further words of one list.
    auto writeBlock = [&write, &spool](const char*& cursor, ScannedWord& w, bool& have, int k) {
        write(have, w);
        for (int i = 1; i < k; ++i) {
            have = NextWord(cursor, false, w);
            spool.cat(' ');
            write(have, w);
        }
    };
    const char* ca = optr();
    const char* cb = other.optr();
    ScannedWord a;
    ScannedWord b;
    bool haveA = NextWord(ca, false, a);
    bool haveB = NextWord(cb, false, b);
    for (bool first = true; (haveA || haveB) && HostErrorCode() == 0; first = false) {
        if (!first)
            spool.cat(' ');
        writeBlock(ca, a, haveA, k1);
        spool.cat(' ');
        writeBlock(cb, b, haveB, k2);
        haveA = NextWord(ca, false, a);
        haveB = NextWord(cb, false, b);
    }
    return TempFrom(spool);
}

vstring& vstring::GetElement(int n)
{
    // Elements are runs of bytes 33 to 127; every other byte separates.
    auto inElement = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b >= 33 && b <= 127;
    };
    const char* p = optr();
    for (int index = 0; *p; ++index) {
        while (*p && !inElement(*p))
            ++p;
        if (!*p)
            break;
        const char* start = p;
        while (inElement(*p))
            ++p;
        if (index == n)
            return TempFromBytes(start, static_cast<int>(p - start));
    }
    return EmptyTemp();
}

vstring& vstring::truncateList(int n)
{
    if (n >= len())
        return *this;
    if (n < 0)
        n = 0;
    const char* text = optr();
    while (n > 0 && static_cast<unsigned char>(text[n]) >= 33 && static_cast<unsigned char>(text[n]) <= 127)
        --n;
    return TempFromBytes(text, n);
}
