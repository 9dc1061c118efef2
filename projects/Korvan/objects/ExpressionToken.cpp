#include "ExpressionToken.h"

#include "WordScanner.h"

int NextExpressionToken(const char*& cursor, const char** wordStart, int* wordLength, bool stripQuotes,
                        int* quoted)
{
    ScannedWord word;
    const bool found = NextWord(cursor, stripQuotes, word);
    if (wordStart)
        *wordStart = word.start;
    if (wordLength)
        *wordLength = word.length;
    if (quoted)
        *quoted = word.quoted ? 1 : 0;
    return found ? 1 : 0;
}
