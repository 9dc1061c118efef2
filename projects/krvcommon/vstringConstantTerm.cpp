// The constant term of a regressor list: the word "C", which may stand
// anywhere in the list.
#include <algorithm>

#include "CommandText.h"
#include "StringSpool.h"
#include "command.h"
#include "vstring.h"

namespace {

// Bytes that may stand next to a stand-alone "C": blanks 1 to 32 and the
// bytes of multibyte characters.
bool IsConstantNeighbour(char c)
{
    return commandtext::IsCommandBlank(c) || static_cast<unsigned char>(c) >= 0x80;
}

// Rewrites the words of `text` (as the command reader splits them, quoted
// and parenthesised groups kept whole), each followed by one blank, with
// every word "C" dropped and "C " put in as word k; k past the last word
// puts it at the end, k below 1 leaves it out.
void RebuildWithConstantAt(vstring& text, int k)
{
    command reader(text);
    StringSpool spool(std::max(text.len() + 10, 64));
    int i = 1;
    for (;;) {
        vstring& word = reader.word(1);
        if (word.isNull())
            break;
        if (i == k) {
            spool.cat("C ");
            ++i;
        }
        if (word == "C")
            continue;
        spool.cat(word);
        spool.cat(' ');
        ++i;
    }
    if (k >= 1 && k >= i)
        spool.cat("C ");
    spool.assign(text);
}

} // namespace

vstring& vstring::adjustCPosition(int k)
{
    RebuildWithConstantAt(*this, k);
    return *this;
}

vstring& vstring::removeC()
{
    RebuildWithConstantAt(*this, 0);
    return *this;
}

int vstring::findC() const
{
    const char* t = optr();
    const int n = len();
    for (int i = 0; i < n; ++i)
        if (t[i] == 'C' && (i == 0 || IsConstantNeighbour(t[i - 1])) && (i + 1 == n || IsConstantNeighbour(t[i + 1])))
            return i;
    return -1;
}

int vstring::hasC() const { return findC() >= 0 ? 1 : 0; }
