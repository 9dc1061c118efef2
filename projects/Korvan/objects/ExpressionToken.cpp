#include "ExpressionToken.h"

#include <cstring>

#include "TextHelpers.h"

namespace {

bool IsSeparator(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

bool ContinuesAfterGroup(char c) { return c != 0 && std::strchr("*+-./<=>^", c) != nullptr; }

} // namespace

int NextExpressionToken(const char*& cursor, const char** wordStart, int* wordLength, bool stripQuotes,
                        int* quoted)
{
    const char* p = cursor;
    while (IsSeparator(*p))
        ++p;
    const char* const wordBegin = p;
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
            } else if (depth == 0 && IsSeparator(c)) {
                break;
            }
        }
        ++p;
    }
    cursor = p;
    int length = static_cast<int>(p - start);
    const bool beganQuoted = length > 0 && IsQuoteChar(*start);
    if (stripQuotes && beganQuoted && length >= 2 && IsQuoteChar(start[length - 1])) {
        ++start;
        length -= 2;
    }
    if (wordStart)
        *wordStart = start;
    if (wordLength)
        *wordLength = length;
    if (quoted)
        *quoted = beganQuoted ? 1 : 0;
    return p > wordBegin ? 1 : 0;
}
