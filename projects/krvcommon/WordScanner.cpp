#include "WordScanner.h"

#include <cstring>

#include "TextHelpers.h"

namespace {

// After a ")" that closes the outermost group, these bytes carry the word
// on (x(-1)*2, f(a)+g(b)); anything else ends it.
bool ContinuesAfterGroup(char c) { return c != 0 && std::strchr("*+-./<=>^", c) != nullptr; }

} // namespace

bool NextWord(const char*& cursor, bool stripQuotes, ScannedWord& word)
{
    const char* p = cursor;
    while (IsBreakByte(*p))
        ++p;
    const char* start = p;
    bool inQuotes = false;
    int depth = 0;
    while (*p) {
        const char c = *p;
        if (IsQuoteChar(c)) {
            inQuotes = !inQuotes;
        } else if (!inQuotes) {
            if (c == '(') {
                ++depth;
            } else if (c == ')' && depth > 0) {
                ++p;
                if (--depth == 0 && !ContinuesAfterGroup(*p))
                    break;
                continue;
            } else if (depth == 0 && IsBreakByte(c)) {
                break;
            }
        }
        ++p;
    }
    cursor = p;
    word.start = start;
    word.length = static_cast<int>(p - start);
    word.quoted = word.length > 0 && IsQuoteChar(*start);
    word.stripped = false;
    if (stripQuotes && word.quoted && word.length >= 2 && IsQuoteChar(start[word.length - 1])) {
        ++word.start;
        word.length -= 2;
        word.stripped = true;
    }
    return p > start;
}
