#include "ListTests.h"

#include <cstring>

#include "FrequencyUnit.h"
#include "TextHelpers.h"
#include "command.h"
#include "krvCommonCallback.h"
#include "krvcommon.h"

namespace {

// Bytes below "!" separate the words of a list; bytes of 0x80 and above
// belong to words, so UTF-8 text stays whole.
bool IsListSeparator(char c) { return static_cast<unsigned char>(c) < '!'; }

bool SameBytes(const char* a, int n, const vstring& s)
{
    return n == s.len() && std::memcmp(a, s.optr(), static_cast<size_t>(n)) == 0;
}

} // namespace

int NumInList(double x, const vstring& list)
{
    command reader(list);
    for (;;) {
        const vstring& word = reader.word(0);
        if (word.IsEmpty())
            return 0;
        if (word.number() == x)
            return 1;
    }
}

int StrInList(const vstring& s, const vstring& list)
{
    if (s.IsEmpty())
        return 0;
    const char* text = list.optr();
    const int n = list.len();
    int i = 0;
    while (i < n) {
        while (i < n && IsListSeparator(text[i]))
            ++i;
        if (i == n)
            break;
        const int start = i;
        bool quoted = false;
        for (; i < n; ++i) {
            if (IsQuoteChar(text[i]))
                quoted = !quoted;
            else if (!quoted && IsListSeparator(text[i]))
                break;
        }
        const int length = i - start;
        const bool enclosed = length >= 2 && IsQuoteChar(text[start]) && IsQuoteChar(text[i - 1]);
        if (enclosed ? SameBytes(text + start + 1, length - 2, s) : SameBytes(text + start, length, s))
            return 1;
    }
    return 0;
}

double CompareStringsLocale(const vstring& a, const vstring& b, int force)
{
    if (!force && (a.IsEmpty() || b.IsEmpty()))
        return dNA;
    const int order = TheKrvCommonCallback().CompareText(a.optr(), a.len(), b.optr(), b.len());
    return order == 0 ? dNA : order - 2;
}

bool EitherIsNA(const double* cells) { return ISNA(cells[0]) || ISNA(cells[1]); }

double DateTimeToDayNumber(const DateTimeVal& value) { return value.IsInvalid() ? dNA : value.AsDayNumber(); }

double DateTimeDiff(const DateTimeVal& first, const DateTimeVal& second, int unit, int option)
{
    return DateDiffDouble(first, second, unit, kRoundTruncate, nullptr, option != 0);
}
