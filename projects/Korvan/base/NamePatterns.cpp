#include "NamePatterns.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AsciiText.h"
#include "ErrorState.h"
#include "StringSpool.h"

namespace {

using ascii::IsDigit;
using ascii::IsLetter;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsNameByte(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '$' || c == '*' || c == '?'; }

int TextLength(const char* text, int length) { return length < 0 ? static_cast<int>(std::strlen(text)) : length; }

// A name taken from a longer text: up to the first byte of value 32 or
// less, at most 128 bytes.
int NameLength(const char* text)
{
    int n = 0;
    while (n < kMaxPatternName && static_cast<unsigned char>(text[n]) > 32)
        ++n;
    return n;
}


// Walks a blank-separated list whose words may be quoted (a doubled quote
// inside standing for one); calls visit(word) until it answers true.
template <class Visit>
bool AnyWord(const char* list, int length, Visit visit)
{
    int i = 0;
    std::string word;
    while (i < length) {
        while (i < length && static_cast<unsigned char>(list[i]) <= 32)
            ++i;
        if (i >= length)
            break;
        word.clear();
        if (list[i] == '"') {
            ++i;
            while (i < length) {
                if (list[i] == '"') {
                    if (i + 1 < length && list[i + 1] == '"') {
                        word += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                word += list[i++];
            }
        } else {
            while (i < length && static_cast<unsigned char>(list[i]) > 32)
                word += list[i++];
        }
        if (visit(word))
            return true;
    }
    return false;
}

} // namespace

bool HasWildcard(const char* text, int length)
{
    if (!text)
        return false;
    const int n = length < 1 ? static_cast<int>(std::strlen(text)) : length;
    for (int i = 0; i < n; ++i) {
        if (text[i] == '*' || text[i] == '?')
            return true;
    }
    return false;
}

bool MatchNameWild(const char* name, const char* pattern, bool caseless)
{
    return WildcardMatch(name, NameLength(name), pattern, NameLength(pattern), caseless);
}

bool MatchAnyPattern(const char* name, int nameLength, const char* list, int listLength, bool caseless)
{
    if (!list || !name)
        return false;
    const int n = TextLength(name, nameLength);
    return AnyWord(list, TextLength(list, listLength), [&](const std::string& pattern) {
        return WildcardMatch(name, n, pattern.data(), static_cast<int>(pattern.size()), caseless);
    });
}

bool WildcardsCompatible(const char* source, int sourceLength, const char* destination, int destinationLength)
{
    int d = 0;
    bool starSeen = false;
    bool literalSinceStar = false;
    for (int s = 0; s < sourceLength; ++s) {
        const char c = source[s];
        if (c != '*' && c != '?') {
            literalSinceStar = true;
            continue;
        }
        if (c == '*') {
            if (starSeen && !literalSinceStar)
                return false;
            starSeen = true;
            literalSinceStar = false;
        }
        while (d < destinationLength && destination[d] != '*' && destination[d] != '?')
            ++d;
        if (d == destinationLength || destination[d] != c)
            return false;
        ++d;
    }
    for (; d < destinationLength; ++d) {
        if (destination[d] == '*' || destination[d] == '?')
            return false;
    }
    return true;
}

bool SubstituteWildcards(char* out, int outSize, int* outLength, const char* name, int nameLength,
                         const char* source, int sourceLength, const char* destination, int destinationLength,
                         bool caseless, bool check)
{
    std::vector<WildcardCapture> captures;
    if (check && !WildcardsCompatible(source, sourceLength, destination, destinationLength)) {
        // A literal source name may still fill a destination with one "*".
        const bool literal =
            nameLength == sourceLength && !HasWildcard(source, sourceLength) &&
            WildcardSegmentMatches(name, source, sourceLength, caseless);
        if (!literal || !WildcardsCompatible("*", 1, destination, destinationLength))
            return false;
        captures.push_back({0, nameLength});
    } else if (!WildcardMatch(name, nameLength, source, sourceLength, caseless, &captures)) {
        return false;
    }
    int written = 0;
    size_t next = 0;
    for (int d = 0; d < destinationLength; ++d) {
        const char c = destination[d];
        const char* piece = &destination[d];
        int length = 1;
        if (c == '*' || c == '?') {
            length = 0;
            if (next < captures.size()) {
                piece = name + captures[next].start;
                length = captures[next].length;
                ++next;
            }
        }
        if (written + length >= outSize)
            return false;
        std::memcpy(out + written, piece, static_cast<size_t>(length));
        written += length;
    }
    if (written >= outSize)
        return false;
    out[written] = 0;
    if (outLength)
        *outLength = written;
    return true;
}

bool SubstituteWildcardNames(char* out, int outSize, int* outLength, const char* name, const char* source,
                             const char* destination, bool caseless, bool check)
{
    return SubstituteWildcards(out, outSize, outLength, name, NameLength(name), source, NameLength(source),
                               destination, NameLength(destination), caseless, check);
}

bool MatchAndSubstitute(vstring& name, const char* pairs, const char* exclusions, bool caseless)
{
    const char* text = name.optr();
    const int n = name.len();
    if (exclusions && AnyWord(exclusions, TextLength(exclusions, -1), [&](const std::string& word) {
            return static_cast<int>(word.size()) == n && WildcardSegmentMatches(text, word.data(), n, caseless) &&
                   word.find('?') == std::string::npos;
        }))
        return false;
    if (!pairs)
        return false;
    std::string source;
    bool haveSource = false;
    std::string result;
    const bool done = AnyWord(pairs, TextLength(pairs, -1), [&](const std::string& word) {
        if (!haveSource) {
            source = word;
            haveSource = true;
            return false;
        }
        haveSource = false;
        if (!WildcardMatch(text, n, source.data(), static_cast<int>(source.size()), caseless))
            return false;
        result.resize(static_cast<size_t>(n) + word.size() + 1);
        int length = 0;
        return SubstituteWildcards(result.data(), static_cast<int>(result.size()), &length, text, n, source.data(),
                                   static_cast<int>(source.size()), word.data(), static_cast<int>(word.size()),
                                   caseless, false) &&
               (result.resize(static_cast<size_t>(length)), true);
    });
    if (done)
        name = result.c_str();
    return done;
}

bool ValidPatternPairs(const char* text)
{
    if (!text)
        return false;
    std::string source;
    bool haveSource = false;
    bool bad = AnyWord(text, TextLength(text, -1), [&](const std::string& word) {
        for (char c : word) {
            if (!IsNameByte(c))
                return true;
        }
        if (!haveSource) {
            source = word;
            haveSource = true;
            return false;
        }
        haveSource = false;
        return !WildcardsCompatible(source.data(), static_cast<int>(source.size()), word.data(),
                                    static_cast<int>(word.size()));
    });
    return !bad && !haveSource;
}

bool ValidPatternPairs(const vstring& text) { return ValidPatternPairs(text.optr()); }

namespace {

// A signed decimal integer after blanks; false when there is none or it
// leaves the 32-bit range.
bool ReadLag(const char* text, int& i, int& value)
{
    while (IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    if (!IsDigit(text[i]))
        return false;
    long long v = 0;
    while (IsDigit(text[i])) {
        v = v * 10 + (text[i++] - '0');
        if (v > 2147483647LL)
            return false;
    }
    value = static_cast<int>(negative ? -v : v);
    while (IsBlank(text[i]))
        ++i;
    return true;
}

} // namespace

int ParseNameWithLags(const char* text, char* name, int nameSize, int* firstLag, int* secondLag, bool extended)
{
    *firstLag = kMissingLag;
    *secondLag = kMissingLag;
    int i = 0;
    while (IsBlank(text[i]))
        ++i;
    const char c = text[i];
    if (!(IsLetter(c) || c == '_' || c == '*' || c == '?' || (extended && (c == '!' || c == '%'))))
        return 0;
    const int start = i++;
    while (IsNameByte(text[i]))
        ++i;
    const int length = i - start;
    if (length + 1 > nameSize)
        return 0;
    std::memcpy(name, text + start, static_cast<size_t>(length));
    name[length] = 0;
    if (text[i] != '(')
        return i;
    ++i;
    int first = 0;
    int second = kMissingLag;
    if (!ReadLag(text, i, first))
        return 0;
    if (text[i] == ',') {
        ++i;
        if (!ReadLag(text, i, second))
            return 0;
    }
    if (text[i] != ')')
        return 0;
    *firstLag = first;
    *secondLag = second;
    return i + 1;
}

int TransformationWord(const char* text, int length, int* end)
{
    static constexpr const char* kWords[] = {"D", "DY", "PCH", "PCHA", "PCHY", "LOG", "DLOG"};
    const int n = TextLength(text, length);
    int i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i < n && text[i] == '@')
        ++i;
    const int start = i;
    while (i < n && IsLetter(text[i]))
        ++i;
    const int wordLength = i - start;
    int found = -1;
    for (int w = 0; w < 7 && found < 0; ++w) {
        if (static_cast<int>(std::strlen(kWords[w])) == wordLength &&
            WildcardSegmentMatches(text + start, kWords[w], wordLength, true))
            found = w + 1;
    }
    if (found < 0)
        return -1;
    if (end) {
        *end = i;
        return found;
    }
    int j = i;
    while (j < n && IsBlank(text[j]))
        ++j;
    return j == n ? found : i;
}

namespace {

constexpr int kErrInvalidNamePattern = 1685;

bool IsNameStart(char c) { return IsLetter(c) || c == '_' || c == '!' || c == '%'; }
bool IsTokenByte(char c) { return IsLetter(c) || IsDigit(c) || c == '_' || c == '$'; }

// Offset past a quoted text starting at i (the opening quote).
int SkipQuoted(const char* text, int length, int i)
{
    ++i;
    while (i < length) {
        if (text[i] == '"') {
            if (i + 1 < length && text[i + 1] == '"') {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return length;
}

// Offset past a number starting at i (a digit, or "." before a digit).
int SkipNumber(const char* text, int length, int i)
{
    while (i < length && IsDigit(text[i]))
        ++i;
    if (i < length && text[i] == '.')
        for (++i; i < length && IsDigit(text[i]);)
            ++i;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < length && IsDigit(text[j])) {
            while (j < length && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// The lag list "(a)" or "(a, b)" at i, bounded by the text's length;
// offset past it, or i when there is none.
int ReadLagList(const char* text, int length, int i, int* firstLag, int* secondLag)
{
    if (i >= length || text[i] != '(')
        return i;
    const char* close = static_cast<const char*>(std::memchr(text + i, ')', static_cast<size_t>(length - i)));
    if (!close)
        return i;
    // ParseNameWithLags reads a NUL-terminated copy of "x(...)".
    std::string list = "x";
    list.append(text + i, static_cast<size_t>(close - (text + i) + 1));
    char word[2];
    int first = kMissingLag;
    int second = kMissingLag;
    const int read = ParseNameWithLags(list.c_str(), word, 2, &first, &second, false);
    if (read != static_cast<int>(list.size()))
        return i;
    *firstLag = first;
    *secondLag = second;
    return i + read - 1;
}

void AppendLags(StringSpool& out, int firstLag, int secondLag)
{
    if (firstLag == kMissingLag)
        return;
    out.cat('(').cat(firstLag);
    if (secondLag != kMissingLag)
        out.cat(',').cat(secondLag);
    out.cat(')');
}

bool PatternFailure(const char* word, bool reportIt)
{
    if (reportIt) {
        const char* end = word;
        while (static_cast<unsigned char>(*end) > 32)
            ++end;
        SetErrorText(kErrInvalidNamePattern, vstring(), vstring(word, end - word));
    }
    return false;
}

} // namespace

int NextNameToken(const char* text, int length, int start, char* name, int nameSize, int* firstLag, int* secondLag,
                  int* end)
{
    *firstLag = kMissingLag;
    *secondLag = kMissingLag;
    if (nameSize > 0)
        name[0] = 0;
    int i = std::max(start, 0);
    while (i < length) {
        const char c = text[i];
        if (c == '\'') {
            while (i < length && text[i] != '\n')
                ++i;
        } else if (c == '"') {
            i = SkipQuoted(text, length, i);
        } else if (IsDigit(c) || (c == '.' && i + 1 < length && IsDigit(text[i + 1]))) {
            i = SkipNumber(text, length, i);
        } else if (c == '@') {
            for (++i; i < length && IsTokenByte(text[i]);)
                ++i;
        } else if (IsNameStart(c)) {
            const int nameStart = i;
            for (++i; i < length && IsTokenByte(text[i]);)
                ++i;
            if (i < length && text[i] == ':')
                continue; // a qualifier: left in front of the name
            const int nameLength = std::min(i - nameStart, nameSize - 1);
            if (nameLength >= 0) {
                std::memcpy(name, text + nameStart, static_cast<size_t>(nameLength));
                name[nameLength] = 0;
            }
            *end = ReadLagList(text, length, i, firstLag, secondLag);
            return nameStart;
        } else {
            ++i;
        }
    }
    *end = length;
    return length;
}

bool TextHasNameToken(const char* text, int length)
{
    if (!text)
        return false;
    char name[kMaxPatternName + 1];
    int firstLag = 0;
    int secondLag = 0;
    int end = 0;
    const int n = TextLength(text, length);
    return NextNameToken(text, n, 0, name, sizeof name, &firstLag, &secondLag, &end) < n;
}

bool RenameInText(StringSpool& out, const char* text, const char* source, const char* destination, bool extended,
                  bool report)
{
    char from[kMaxPatternName + 1];
    char to[kMaxPatternName + 1];
    int fromLags[2];
    int toLags[2];
    if (ParseNameWithLags(source, from, sizeof from, &fromLags[0], &fromLags[1], extended) == 0)
        return PatternFailure(source, true);
    if (ParseNameWithLags(destination, to, sizeof to, &toLags[0], &toLags[1], extended) == 0)
        return PatternFailure(destination, report);
    const bool sourceLagged = fromLags[0] != kMissingLag;
    if (sourceLagged != (toLags[0] != kMissingLag))
        return false;
    if (!WildcardsCompatible(from, static_cast<int>(std::strlen(from)), to, static_cast<int>(std::strlen(to))))
        return false;
    const int length = static_cast<int>(std::strlen(text));
    StringSpool result;
    char token[kMaxPatternName + 1];
    char renamed[kMaxPatternName + 1];
    int copied = 0;
    for (;;) {
        int lags[2];
        int end = 0;
        const int at = NextNameToken(text, length, copied, token, sizeof token, &lags[0], &lags[1], &end);
        if (at >= length)
            break;
        int nameEnd = at;
        while (nameEnd < end && text[nameEnd] != '(')
            ++nameEnd;
        int renamedLength = 0;
        const bool lagsMatch = !sourceLagged || (lags[0] == fromLags[0] && lags[1] == fromLags[1]);
        if (nameEnd - at <= kMaxPatternName && lagsMatch && MatchNameWild(token, from, true) &&
            SubstituteWildcardNames(renamed, sizeof renamed, &renamedLength, token, from, to, true, true)) {
            result.cat(text + copied, at - copied).cat(renamed, renamedLength);
            if (sourceLagged)
                AppendLags(result, toLags[0], toLags[1]);
            else
                result.cat(text + nameEnd, end - nameEnd);
        } else {
            result.cat(text + copied, end - copied);
        }
        copied = end;
    }
    result.cat(text + copied, length - copied);
    if (ErrorCode() != 0)
        return false;
    out.cat(result.optr(), result.len());
    return true;
}
