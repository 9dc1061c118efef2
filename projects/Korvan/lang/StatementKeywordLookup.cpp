// Bisection over the statement table in its caseless order. The row count
// and the longest name are constants of the table itself, so the lookup
// needs no preparation at start-up.
#include "StatementKeywordLookup.h"

#include "AsciiText.h"
#include "LanguageTables.h"

namespace {

// The longest statement word fits this buffer with its terminator.
constexpr int kLookupBufferLength = 31;
static_assert(kMaxKeywordLength <= kLookupBufferLength, "statement words fit the lookup buffer");

} // namespace

int LookupStatementKeyword(const vstring& word)
{
    const char* text = word.optr();
    int length = 0;
    while (text[length] != 0 && static_cast<unsigned char>(text[length]) > 32)
        ++length;
    if (length > LongestStatementKeyword() || length > kLookupBufferLength)
        return 0;
    char buffer[kLookupBufferLength + 1];
    for (int i = 0; i < length; ++i)
        buffer[i] = ascii::ToUpper(text[i]);
    buffer[length] = 0;
    const vstring key(buffer);

    int lo = -1;
    int hi = StatementKeywordCount();
    while (hi - lo > 1) {
        const int mid = (lo + hi) / 2;
        const int order = key.CompareNoCase(StatementKeywords[mid].name);
        if (order == 0)
            return StatementKeywords[mid].token;
        if (order > 0)
            lo = mid;
        else
            hi = mid;
    }
    return 0;
}
