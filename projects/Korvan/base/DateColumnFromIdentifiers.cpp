#include "DateColumnFromIdentifiers.h"

#include <cstring>

#include "DateFormInference.h"
#include "DateParser.h"
#include "krvcommon.h"

namespace {

// The numbers of observation i: a text column gives its month number (NA
// when the text names no month).
void ObservationNumbers(const IdentifierColumn* columns, int columnCount, int i, double numbers[7])
{
    for (int c = 0; c < columnCount; ++c) {
        if (columns[c].values) {
            numbers[c] = columns[c].values[i];
            continue;
        }
        const char* text = columns[c].texts[i];
        const int month = text ? MatchMonthName(text, static_cast<int>(std::strlen(text)), nullptr) : -1;
        numbers[c] = month > 0 ? month : dNA;
    }
}

} // namespace

bool MakeDateColumn(const IdentifierColumn* columns, int columnCount, int count, const DateColumnOptions& options,
                    std::vector<double>& out, DisplayFormatCode* display)
{
    if (!columns || columnCount < 1 || columnCount > 7 || count < 0)
        return false;
    int textColumns = 0;
    for (int c = 0; c < columnCount; ++c)
        if (!columns[c].values && columns[c].texts)
            ++textColumns;
        else if (!columns[c].values)
            return false;
    if (textColumns > 1)
        return false;
    const bool textAlone = columnCount == 1 && textColumns == 1;

    DateFieldStats stats;
    stats.dayFirst = options.dayFirst;
    double numbers[7];
    for (int i = 0; i < count; ++i) {
        if (textAlone) {
            stats.AddText(columns[0].texts[i], -1);
        } else {
            ObservationNumbers(columns, columnCount, i, numbers);
            stats.AddNumbers(numbers, columnCount);
        }
    }
    uint32_t flags = 0;
    int encoding = 43;
    if (!stats.DecideDateForm(options.allowRawIntegers, options.threshold, nullptr, &flags, &encoding))
        return false;
    if (options.testOnly)
        return true;

    SetDateDisplayFromFlags(flags, display);
    out.assign(static_cast<size_t>(count), dNA);
    for (int i = 0; i < count; ++i) {
        DateTimeVal value = DateTimeVal::NA();
        if (textAlone) {
            const char* text = columns[0].texts[i];
            int day = -1, ms = -1;
            if (text && ParseDateTimeText(day, ms, text, -1, nullptr, true, false, nullptr, static_cast<int>(flags)))
                value = DateTimeVal::Date(day, ms);
        } else {
            ObservationNumbers(columns, columnCount, i, numbers);
            DateFromNumberFields(value, encoding, columnCount, stats.order, numbers);
        }
        out[static_cast<size_t>(i)] = value.AsDayNumber();
    }
    return true;
}
