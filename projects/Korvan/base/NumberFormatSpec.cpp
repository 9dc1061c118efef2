// Reading the short text form of a number format.
#include "NumberFormatSpec.h"

#include <cstring>

#include "AsciiText.h"

namespace {

// Widths and digit counts stop growing here; no buffer is this long.
constexpr int kCountLimit = 99999999;

// The kind letters of the text form: b to z less d, j to n, q and t to x.
// The t is left out so that "t.2" reads as g with thousands separators.
bool IsKindLetter(char lower) { return lower != 0 && std::strchr("bcefghioprsyz", lower) != nullptr; }

// Reads a run of digits; `count` saturates at kCountLimit.
const char* ReadCount(const char* p, int& count)
{
    count = 0;
    for (; ascii::IsDigit(*p); ++p)
        count = count > kCountLimit / 10 ? kCountLimit : count * 10 + (*p - '0');
    return p;
}

} // namespace

int ParseNumberFormatSpec(const char* text, NumberFormatSpec& spec, uint32_t initialFlags)
{
    spec = NumberFormatSpec();
    spec.flags = initialFlags;
    if (!text)
        return 0;
    const char* p = text;

    bool kindGiven = false;
    if (IsKindLetter(ascii::ToLower(*p))) {
        const char c = *p++;
        spec.kind = c == 'y' ? 'c' : c == 'Y' ? 'C' : c;
        kindGiven = true;
    }
    if (*p == 't' || *p == 'T') {
        spec.flags |= kNumThousands;
        ++p;
    }
    if (*p == '+') {
        spec.flags |= kNumSign;
        ++p;
    } else if (*p == ' ') {
        spec.flags |= kNumBlankSign;
        ++p;
    }
    const bool parentheses = *p == '(';
    if (parentheses) {
        spec.flags |= kNumParentheses;
        ++p;
    }
    if (*p == '$') {
        spec.flags |= kNumCurrency;
        ++p;
    }
    if (*p == '#') {
        spec.flags |= kNumKeepPoint;
        ++p;
    }
    if (*p == '<' || *p == '=' || *p == '>')
        spec.align = *p++;
    if (*p == '0') {
        spec.flags |= kNumZeroPad;
        while (*p == '0')
            ++p;
    }
    p = ReadCount(p, spec.width);
    if (*p == '.') {
        ++p;
        if (*p == '.') {
            spec.flags |= kNumDecimalComma;
            ++p;
        }
        p = ReadCount(p, spec.decimals);
        if (kindGiven && ascii::ToLower(spec.kind) == 'g' && spec.decimals == 0)
            return 0;
    }
    if (*p == '%') {
        spec.flags |= kNumPercent;
        ++p;
    }
    if (parentheses) {
        if (*p != ')')
            return 0;
        ++p;
    }
    return *p == 0 ? 1 : 0;
}
