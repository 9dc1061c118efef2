#include "AlphaNumericConversion.h"

#include <cstring>

#include "krvcommon.h"

AlphaToNumericSeriesConverter::AlphaToNumericSeriesConverter(DisplayFormatCode display, const IValueLabels* valueMap,
                                                             const DateParseOptions& options)
    : m_display(display), m_valueMap(valueMap), m_options(options)
{
}

double AlphaToNumericSeriesConverter::ToNumber(const StrnRef& text) const
{
    if (text.IsEmpty() && !m_valueMap)
        return dNA;
    int dateFlags = 0;
    Calendar page;
    const Calendar* calendar = m_options.calendar;
    if (IsDateDisplayCode(m_display)) {
        dateFlags = m_options.dateFlags >= 0 ? m_options.dateFlags : DisplayCodeDateParseFlags(m_display);
        if (!calendar && DisplayPageCalendar(page))
            calendar = &page;
    }
    const char* data = text.data ? text.data : "";
    return ParseCellText(data, text.Length(), dateFlags, calendar, m_valueMap);
}

void AlphaToNumericSeriesConverter::Convert(DblVector& dest, int destIndex, const StrnVector& source,
                                            int sourceIndex) const
{
    dest[destIndex] = ToNumber(source.Ref(sourceIndex));
}

NumericToAlphaSeriesConverter::NumericToAlphaSeriesConverter(DisplayFormatCode display, const IValueLabels* valueMap)
    : m_display(display), m_valueMap(valueMap)
{
}

void NumericToAlphaSeriesConverter::ToText(double x, StrnRef slot) const
{
    const char* label = m_valueMap ? m_valueMap->LabelOf(x) : nullptr;
    if (!label && ISNA(x)) {
        slot.AssignText(nullptr);
        return;
    }
    const char* text = label ? label : FormatValueByDisplayCode(x, m_display, false);
    // Number texts come padded for column display; the alpha value is the
    // text itself.
    size_t length = std::strlen(text);
    if (!label) {
        while (*text == ' ') {
            ++text;
            --length;
        }
        while (length > 0 && text[length - 1] == ' ')
            --length;
    }
    const int n = length < static_cast<size_t>(slot.width) ? static_cast<int>(length) : slot.width;
    if (n > 0)
        std::memcpy(slot.data, text, static_cast<size_t>(n));
    if (n < slot.width)
        slot.data[n] = 0;
}

void NumericToAlphaSeriesConverter::Convert(StrnVector& dest, int destIndex, const DblVector& source,
                                            int sourceIndex) const
{
    ToText(source[sourceIndex], dest.Ref(destIndex));
}
