#include "StringList.h"

#include "ErrorState.h"

namespace {

// Appends every line of the text; returns the index of the last one added.
int AppendLines(const vstring& text, vstringArray& lines)
{
    const char* p = text.optr();
    const int length = text.len();
    int start = 0;
    int last = -1;
    for (int i = 0; i <= length; ++i) {
        const bool atEnd = i == length;
        if (!atEnd && p[i] != '\r' && p[i] != '\n')
            continue;
        if (ErrorCode())
            return -1;
        last = lines.add(vstring(p + start, i - start));
        if (!atEnd && p[i] == '\r' && i + 1 < length && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    return last;
}

} // namespace

VStringList::VStringList(int n)
{
    for (int i = 0; i < n && !ErrorCode(); ++i)
        m_items.add(vstring());
}

int VStringList::Append(const vstring& text)
{
    if (ErrorCode())
        return -1;
    return m_items.add(text);
}

void VStringList::RemoveAt(int i)
{
    if (!ErrorCode())
        m_items.remove(i);
}

int VStringList::SetLines(const vstring& text)
{
    if (ErrorCode())
        return -1;
    m_items.clear();
    return AppendLines(text, m_items);
}

int VStringList::FindSorted(const vstring& text, int low, int high, int* nearest) const
{
    if (nearest)
        *nearest = -1;
    if (ErrorCode())
        return -1;
    return m_items.FindString(text, low, high, nearest);
}

void SplitLinesToArray(const vstring& text, vstringArray& lines)
{
    lines.clear();
    if (ErrorCode() || text.len() == 0)
        return;
    AppendLines(text, lines);
}
