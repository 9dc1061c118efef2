#include "NamePatterns.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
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
