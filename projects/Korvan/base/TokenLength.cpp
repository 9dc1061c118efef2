#include "TokenLength.h"

#include <cstring>

namespace {

bool IsAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsSeparator(char c, int mode)
{
    switch (mode) {
    case 0:
        return c == ',' || IsAsciiSpace(c);
    case 1:
        return c == ',';
    default:
        return IsAsciiSpace(c);
    }
}

} // namespace

int TokenLength(const char* text, int mode)
{
    if (!text || !*text)
        return 0;
    if (text[0] == '"') {
        for (int i = 1; text[i]; ++i) {
            if (text[i] != '"')
                continue;
            if (text[i + 1] != '"')
                return i + 1;
            ++i; // a doubled quote: skip its second half
        }
        return -1;
    }
    const int length = static_cast<int>(std::strlen(text));
    for (int i = 0; i < length; ++i) {
        if (IsSeparator(text[i], mode) || (text[i] == ']' && i == length - 1))
            return i;
    }
    return length;
}
