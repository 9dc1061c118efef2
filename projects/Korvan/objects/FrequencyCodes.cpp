#include "FrequencyCodes.h"

#include <cstring>

#include "ErrorState.h"
#include "FrequencyText.h"

namespace {

constexpr const char* kCodeNames[kFreqCodeCount] = {
    "20Y", "10Y", "9Y",  "8Y",  "7Y",  "6Y",    "5Y",    "4Y",    "3Y",    "2Y",   "A",     "S",     "Q",  "M",
    "BM",  "F",   "T",   "W",   "D5",  "D7",    "12H",   "8H",    "6H",    "4H",   "3H",    "2H",    "H",  "30MIN",
    "20MIN", "15MIN", "10MIN", "5MIN", "2MIN", "MIN", "30SEC", "15SEC", "10SEC", "5SEC", "SEC", "U",
};

// Code 10 * row + column.
constexpr const char* kCodeLongNames[kFreqCodeCount] = {
    "20Year", "10Year", "9Year", "8Year", "7Year", "6Year", "5Year", "4Year", "3Year", "2Year",
    "Annual", "Semiannual", "Quarterly", "Monthly", "Bimonthly", "Fortnight", "Ten-day", "Weekly", "Daily5", "Daily",
    "12Hour", "8Hour", "6Hour", "4Hour", "3Hour", "2Hour", "Hour", "30Minute", "20Minute", "15Minute",
    "10Minute", "5Minute", "2Minute", "Minute", "30Second", "15Second", "10Second", "5Second", "Second", "Undated",
};

// The frequency choices of dialogs: (index, code).
struct FreqChoice {
    int index;
    int code;
};
constexpr FreqChoice kChoices[] = {
    {0, kFreqAnnual}, {1, kFreqQuarterly}, {2, kFreqMonthly}, {3, kFreqWeekly}, {4, kFreqDaily5},
    {5, kFreqDaily7}, {7, kFreqSemiAnnual}, {50, kNoFrequencyCode},
};
constexpr int kUndatedIndex = 6;

// (code, seasonal periods, periods per year); codes not listed have 1 and 1.
struct YearPeriods {
    int code;
    int seasonal;
    int perYear;
};
constexpr YearPeriods kYearPeriods[] = {
    {kFreqSemiAnnual, 2, 2}, {kFreqQuarterly, 4, 4}, {kFreqMonthly, 12, 12},
    {kFreqWeekly, 5, 52},    {kFreqDaily5, 5, 261},  {kFreqDaily7, 7, 365},
};

const YearPeriods* FindYearPeriods(int code)
{
    for (const YearPeriods& row : kYearPeriods)
        if (row.code == code)
            return &row;
    return nullptr;
}

// "D" or "d" alone, blanks around it allowed.
bool IsBareDaily(const char* text)
{
    while (*text == ' ')
        ++text;
    if (*text != 'D' && *text != 'd')
        return false;
    ++text;
    while (*text == ' ')
        ++text;
    return *text == 0;
}

// Reads the text into the calendar; false (calendar empty) for a bare "D",
// which also sets error 2123, and for text that is no frequency.
bool ReadFrequencyText(Calendar& calendar, const char* text)
{
    calendar = Calendar{};
    if (!text)
        return false;
    if (IsBareDaily(text)) {
        SetError(kErrBareDailyCode);
        return false;
    }
    return ReadFrequency(calendar, text, static_cast<int>(std::strlen(text)), nullptr, 0, false);
}

} // namespace

const char* FreqCodeName(int code)
{
    if (code < 0 || code >= kFreqCodeCount) {
        SetError(kErrInternal);
        return "";
    }
    return kCodeNames[code];
}

const char* FreqCodeLongName(int code) { return code >= 0 && code < kFreqCodeCount ? kCodeLongNames[code] : ""; }

int FreqCodeFromIndex(int index)
{
    for (const FreqChoice& c : kChoices)
        if (c.index == index)
            return c.code;
    return kFreqUndated;
}

int FreqIndexFromCode(int code)
{
    for (const FreqChoice& c : kChoices)
        if (c.code == code)
            return c.index;
    return kUndatedIndex;
}

int SeasonalPeriods(int code)
{
    const YearPeriods* row = FindYearPeriods(code);
    return row ? row->seasonal : 1;
}

int PeriodsPerYear(int code)
{
    const YearPeriods* row = FindYearPeriods(code);
    return row ? row->perYear : 1;
}

int ParseFreqCode(const char* text, DayTimeSpan* span)
{
    Calendar calendar;
    if (!ReadFrequencyText(calendar, text))
        return kNoFrequencyCode;
    return calendar.Validate(span);
}

int ParseCalendarRecord(Calendar& calendar, const char* text)
{
    if (!ReadFrequencyText(calendar, text))
        return kNoFrequencyCode;
    DayTimeSpan span;
    const int code = calendar.Validate(&span);
    if (code == kNoFrequencyCode)
        calendar = Calendar{};
    return code;
}
