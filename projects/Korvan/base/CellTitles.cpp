// Labels, label lists and titles of the cells of an n-dimensional structure.

#include <vector>

#include "NdStructure.h"

namespace {

bool Picks(const ByteVector* select, bool sense, int d) { return !select || ((*select)[d] != 0) == sense; }

} // namespace

int NdStructure::CategoryLabel(char* buffer, int capacity, int d, int category, int flags, int mask) const
{
    if (capacity <= 0)
        return 0;
    if (d < 0 || d >= m_n || !m_labels[d])
        return TerminateLabel(buffer, capacity, 0);
    return TerminateLabel(buffer, capacity, m_labels[d]->Label(buffer, capacity, category, flags | (m_flags[d] & ~mask)));
}

int NdStructure::JoinLabels(char* buffer, int capacity, int length, const NdCellCursor& cursor,
                            const unsigned char* chosen, bool headers, int flags, int mask) const
{
    const char* separator = (flags & kLabelBlankJoin) ? " " : ", ";
    const int separatorLength = (flags & kLabelBlankJoin) ? 1 : 2;
    bool first = true;
    for (int j = 0; j < m_n; ++j) {
        const int d = (flags & kLabelReversed) ? m_n - 1 - j : j;
        if (!chosen[d] || !m_labels[d])
            continue;
        if (!first) {
            if (length + separatorLength + 1 >= capacity)
                break;
            length = AppendLabelText(buffer, capacity, length, separator);
        }
        const int dimFlags = flags | (m_flags[d] & ~mask);
        char* at = buffer + length;
        const int room = capacity - length;
        const int written = headers ? m_labels[d]->Header(at, room, dimFlags)
                                    : m_labels[d]->FullLabel(at, room, cursor.Current(d), dimFlags);
        length = TerminateLabel(buffer, capacity, length + TerminateLabel(at, room, written));
        first = false;
    }
    return length;
}

int NdStructure::CellLabels(char* buffer, int capacity, const NdCellCursor& cursor, const ByteVector* select,
                            bool sense, int flags, int mask) const
{
    if (capacity <= 0)
        return 0;
    std::vector<unsigned char> chosen(static_cast<size_t>(m_n) + 1, 0);
    for (int d = 0; d < m_n; ++d)
        chosen[static_cast<size_t>(d)] = Picks(select, sense, d) ? 1 : 0;
    buffer[0] = 0;
    return JoinLabels(buffer, capacity, 0, cursor, chosen.data(), false, flags, mask);
}

int NdStructure::CellTitle(char* buffer, int capacity, const NdCellCursor& cursor, const ByteVector* title,
                           bool titleSense, const ByteVector* by, bool bySense, bool byRest, int flags, int mask) const
{
    if (capacity <= 0)
        return 0;
    buffer[0] = 0;
    std::vector<unsigned char> isTitle(static_cast<size_t>(m_n) + 1, 0), isBy(static_cast<size_t>(m_n) + 1, 0);
    int statDim = -1;
    for (int j = 0; j < m_n; ++j) {
        const int d = (flags & kLabelReversed) ? m_n - 1 - j : j;
        if (m_labels[d] && m_labels[d]->IsStatisticDimension(1))
            statDim = d;
        const bool t = title && Picks(title, titleSense, d);
        isTitle[static_cast<size_t>(d)] = t ? 1 : 0;
        isBy[static_cast<size_t>(d)] = (byRest ? !t : (by && Picks(by, bySense, d))) ? 1 : 0;
    }
    int byCount = 0, titleCount = 0;
    for (int d = 0; d < m_n; ++d) {
        byCount += isBy[static_cast<size_t>(d)];
        titleCount += isTitle[static_cast<size_t>(d)];
    }
    const bool statIsTitle = statDim >= 0 && isTitle[static_cast<size_t>(statDim)];
    const bool statIsBy = statDim >= 0 && isBy[static_cast<size_t>(statDim)];
    if (!statIsTitle && !statIsBy)
        return CellLabels(buffer, capacity, cursor, title, titleSense, flags, mask);

    int length = 0;
    const int statFlags = flags | (m_flags[statDim] & ~mask);
    if (statIsTitle) {
        const int prefix = m_sizes[statDim] == 1 ? kLabelStatPrefix : 0;
        length = TerminateLabel(buffer, capacity,
                             m_labels[statDim]->Label(buffer, capacity, cursor.Current(statDim), statFlags | prefix));
    } else if (byCount > 1 || m_labels[statDim]->IsStatisticDimension(2)) {
        length = TerminateLabel(buffer, capacity, m_labels[statDim]->Header(buffer, capacity, statFlags | kLabelStatPrefix));
    }
    isBy[static_cast<size_t>(statDim)] = 0;
    isTitle[static_cast<size_t>(statDim)] = 0;
    if (byCount - (statIsBy ? 1 : 0) > 0 && length + 4 < capacity) {
        length = AppendLabelText(buffer, capacity, length, " by ");
        length = JoinLabels(buffer, capacity, length, cursor, isBy.data(), true, flags, mask);
    }
    if (titleCount - (statIsTitle ? 1 : 0) > 0 && length + 5 < capacity) {
        length = AppendLabelText(buffer, capacity, length, " for ");
        length = JoinLabels(buffer, capacity, length, cursor, isTitle.data(), false, flags, mask);
    }
    return length;
}
