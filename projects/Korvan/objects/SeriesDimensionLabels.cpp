#include "SeriesDimensionLabels.h"

#include <cstdio>
#include <cstdlib>

#include "AlphaNumericConversion.h"
#include "DecimalScale.h"
#include "ObjectAttributes.h"
#include "Series.h"
#include "StrnVector.h"
#include "krvcommon.h"

namespace {

// Relative tolerance of the common decimal scale: three units in the last
// place.
constexpr double kScaleTolerance = 3.0 / 4503599627370496.0;

// Width of the work slot of the general display of a number.
constexpr int kNumberSlotWidth = 64;

int WriteText(char* buffer, int capacity, const char* text, int selector)
{
    const int n = TerminateLabel(buffer, capacity, AppendLabelText(buffer, capacity, 0, text));
    ApplyTextCase(buffer, n, selector);
    return n;
}

int SeriesHeader(const series& s, char* buffer, int capacity, int flags)
{
    const vstring name = (flags & kLabelDisplayName) ? DisplayNameOrName(s) : vstring(s.NameString());
    return WriteText(buffer, capacity, name.GetString(), NameCase(flags));
}

} // namespace

SeriesOffsetLabels::SeriesOffsetLabels(const series& s, int k, const unsigned char* groupEnds, int observations,
                                       const int* order, int baseOffset, int flags)
    : DimLabelByOffsets(k, groupEnds, observations, order, baseOffset, flags), m_series(s)
{
    bool nonFinite = false;
    int32_t low = 0, high = 0;
    for (int c = 0; c < CategoryCount() && m_plain; ++c) {
        const int offset = Offset(c);
        if (offset < 0 || offset >= m_series.ObservationCount())
            continue;
        m_plain = AccumulateDecimalScale(nonFinite, low, high, m_exponent, m_series.ValueAt(offset), kScaleTolerance);
    }
}

int SeriesOffsetLabels::Header(char* buffer, int capacity, int flags) const
{
    return SeriesHeader(m_series, buffer, capacity, flags);
}

int SeriesOffsetLabels::Label(char* buffer, int capacity, int category, int flags) const
{
    const int offset = Offset(category);
    if (offset == kNAOffset)
        return WriteText(buffer, capacity, "NA", ValueCase(flags));
    if (offset == kTotalOffset)
        return WriteText(buffer, capacity, "All", ValueCase(flags));
    const double x = m_series.ValueAt(offset);
    char text[kNumberSlotWidth + 1];
    if (ISNA(x)) {
        std::snprintf(text, sizeof text, "%s", m_series.MissingText());
    } else if (m_plain) {
        if (m_exponent < 0)
            std::snprintf(text, sizeof text, "%.*f", std::abs(m_exponent), x);
        else
            std::snprintf(text, sizeof text, "%g", x);
    } else {
        StrnVector slot(1, kNumberSlotWidth);
        if (!slot.HasValues())
            return TerminateLabel(buffer, capacity, 0);
        NumericToAlphaSeriesConverter(kDisplayGeneral, nullptr).ToText(x, slot.Ref(0));
        const StrnRef ref = slot.Ref(0);
        std::snprintf(text, sizeof text, "%.*s", ref.Length(), ref.data);
    }
    return WriteText(buffer, capacity, text, ValueCase(flags));
}

int SeriesQuantileLabels::Header(char* buffer, int capacity, int flags) const
{
    return SeriesHeader(m_series, buffer, capacity, flags);
}

int SeriesRangeLabels::Header(char* buffer, int capacity, int flags) const
{
    return SeriesHeader(m_series, buffer, capacity, flags);
}
