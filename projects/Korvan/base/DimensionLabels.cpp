#include "DimensionLabels.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

int WriteValueText(char* buffer, int capacity, const char* text, int flags)
{
    const int n = TerminateLabel(buffer, capacity, AppendLabelText(buffer, capacity, 0, text));
    ApplyTextCase(buffer, n, ValueCase(flags));
    return n;
}

// Maps a category index past a leading NA category; answers the fixed label
// ("NA", "All") or null for a regular category, whose index is then in
// `index` (0 .. count - 1).
const char* SpecialCategory(int& index, int count, bool naFirst, bool naLast)
{
    if (naFirst) {
        if (index == 0)
            return "NA";
        --index;
    }
    if (index >= count || index < 0) {
        if (naLast && index == count)
            return "NA";
        return "All";
    }
    return nullptr;
}

} // namespace

void ApplyTextCase(char* text, int length, int selector)
{
    if (selector & 1) {
        for (int i = 0; i < length; ++i)
            text[i] = AsciiUpper(text[i]);
    } else if (selector & 2) {
        for (int i = 0; i < length; ++i)
            text[i] = AsciiLower(text[i]);
    } else if (selector & (4 | 8)) {
        const bool lowerRest = (selector & 4) != 0;
        bool inWord = false;
        for (int i = 0; i < length; ++i) {
            if (!IsAsciiLetter(text[i])) {
                inWord = false;
            } else if (!inWord) {
                text[i] = AsciiUpper(text[i]);
                inWord = true;
            } else if (lowerRest) {
                text[i] = AsciiLower(text[i]);
            }
        }
    }
}

int TerminateLabel(char* buffer, int capacity, int length)
{
    if (capacity <= 0)
        return 0;
    if (length > capacity - 1)
        length = capacity - 1;
    buffer[length] = 0;
    return length;
}

int AppendLabelText(char* buffer, int capacity, int length, const char* text)
{
    while (*text && length < capacity - 1)
        buffer[length++] = *text++;
    if (capacity > 0 && length <= capacity - 1)
        buffer[length] = 0;
    return length;
}

int DimLabelInfo::FullLabel(char* buffer, int capacity, int category, int flags) const
{
    if (capacity <= 0)
        return 0;
    bool showHeader;
    if (flags & kLabelBoth)
        showHeader = true;
    else if (flags & kLabelValueOnly)
        showHeader = false;
    else
        showHeader = ShowsHeaderByDefault();
    int length = 0;
    if (showHeader) {
        length = TerminateLabel(buffer, capacity, Header(buffer, capacity, flags));
        if (length > 0 && length + SeparatorLength() < capacity)
            length = AppendLabelText(buffer, capacity, length, Separator());
    }
    length += TerminateLabel(buffer + length, capacity - length, Label(buffer + length, capacity - length, category, flags));
    return TerminateLabel(buffer, capacity, length);
}

DimLabelByOffsets::DimLabelByOffsets(int k, const unsigned char* groupEnds, int observations, const int* order,
                                     int baseOffset, int flags)
    : m_offsets(k)
{
    if (!m_offsets.HasValues())
        return;
    const bool emptyNA = (flags & kDimKeepNA) && !(flags & kDimHasNA);
    int written = 0;
    auto put = [&](int offset) {
        if (written < k)
            m_offsets[written++] = offset;
    };
    if (emptyNA && (flags & kDimNAFirst))
        put(kNAOffset);
    const int firstGroup = written;
    for (int j = 0; j < observations; ++j) {
        if (groupEnds[j] != 0 || j == observations - 1)
            put(baseOffset + (order ? order[j] : j));
    }
    if (emptyNA && !(flags & kDimNAFirst))
        put(kNAOffset);
    if ((flags & kDimHasNA) && written > firstGroup)
        m_offsets[(flags & kDimNAFirst) ? firstGroup : written - 1] = kNAOffset;
    if (flags & kDimTotal)
        put(kTotalOffset);
    while (written < k)
        put(kNAOffset);
}

int DimLabelByOffsets::Offset(int category) const
{
    return category >= 0 && category < m_offsets.Length() ? m_offsets[category] : kTotalOffset;
}

void DimLabelByOffsets::SwapCategories(int i, int j)
{
    if (i < 0 || j < 0 || i >= m_offsets.Length() || j >= m_offsets.Length())
        return;
    const int t = m_offsets[i];
    m_offsets[i] = m_offsets[j];
    m_offsets[j] = t;
}

QuantileDimLabels::QuantileDimLabels(int bins, int flags)
    : m_bins(bins),
      m_descending((flags & kDimDescending) != 0),
      m_naFirst((flags & (kDimKeepNA | kDimHasNA)) && (flags & kDimNAFirst)),
      m_naLast((flags & (kDimKeepNA | kDimHasNA)) && !(flags & kDimNAFirst)),
      m_totals((flags & kDimTotal) != 0)
{
}

int QuantileDimLabels::Label(char* buffer, int capacity, int category, int flags) const
{
    if (capacity < 10)
        return TerminateLabel(buffer, capacity, 0);
    int i = category;
    if (const char* fixed = SpecialCategory(i, m_bins, m_naFirst, m_naLast))
        return WriteValueText(buffer, capacity, fixed, flags);
    char text[16];
    std::snprintf(text, sizeof text, "Q%d", m_descending ? m_bins - i : i + 1);
    return WriteValueText(buffer, capacity, text, flags);
}

RangeDimLabels::RangeDimLabels(const DblVector& innerLimits, double lower, double upper, int flags)
    : m_limits(innerLimits),
      m_lower(lower),
      m_upper(upper),
      m_descending((flags & kDimDescending) != 0),
      m_naFirst((flags & (kDimKeepNA | kDimHasNA)) && (flags & kDimNAFirst)),
      m_naLast((flags & (kDimKeepNA | kDimHasNA)) && !(flags & kDimNAFirst)),
      m_totals((flags & kDimTotal) != 0),
      m_closedRight((flags & kDimClosedRight) != 0)
{
}

int RangeDimLabels::Label(char* buffer, int capacity, int category, int flags) const
{
    const int d = m_limits.Length();
    int e = category;
    if (const char* fixed = SpecialCategory(e, d + 1, m_naFirst, m_naLast))
        return WriteValueText(buffer, capacity, fixed, flags);
    if (m_descending)
        e = d - e;
    char low[32], high[32], text[80];
    if (e == 0) {
        if (std::isinf(m_lower) && m_lower < 0)
            std::snprintf(low, sizeof low, "-Inf");
        else
            std::snprintf(low, sizeof low, "%g", m_lower);
    } else {
        std::snprintf(low, sizeof low, "%g", m_limits[e - 1]);
    }
    if (e == d) {
        if (std::isinf(m_upper))
            std::snprintf(high, sizeof high, "+Inf");
        else
            std::snprintf(high, sizeof high, "%g", m_upper);
    } else {
        std::snprintf(high, sizeof high, "%g", m_limits[e]);
    }
    std::snprintf(text, sizeof text, "%s%s,%s%s", m_closedRight ? "(" : "[", low, high, m_closedRight ? "]" : ")");
    return WriteValueText(buffer, capacity, text, flags);
}
