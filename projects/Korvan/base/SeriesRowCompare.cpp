#include "SeriesRowCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "DateTimeVal.h"
#include "krvcommon.h"
#include "vstring.h"

namespace {

// Texts of converted numbers are cut to at least this many bytes.
constexpr int kMinTextCut = 32;

bool IsAlpha(const ISeriesKeyColumn& column) { return column.TypeCode() == kTypeAlpha; }

// The text of a row: its slot up to the width or the first NUL.
vstring RowText(const ISeriesKeyColumn& column, int row)
{
    const char* text = column.TextAt(row);
    if (text == nullptr)
        return vstring();
    const int width = column.TextWidth();
    const size_t length = width < 0 ? std::strlen(text) : strnlen(text, static_cast<size_t>(width));
    return vstring(text, static_cast<long>(length));
}

// Where a missing key goes: after present ones, or before with the flag;
// 0 when both are missing.
int MissingOrder(bool missingA, bool missingB, int flags)
{
    const int order = missingA == missingB ? 0 : (missingA ? 1 : -1);
    return (flags & kCompareMissingFirst) != 0 ? -order : order;
}

int PresentOrder(int order, int flags) { return (flags & kCompareDescending) != 0 ? -order : order; }

int Sign(int v) { return (v > 0) - (v < 0); }

int CompareTexts(const vstring& tA, const vstring& tB, int flags, bool& missingA, bool& missingB)
{
    const bool emptyA = tA.len() == 0;
    const bool emptyB = tB.len() == 0;
    if (emptyA || emptyB) {
        missingA = missingA || emptyA;
        missingB = missingB || emptyB;
        return MissingOrder(emptyA, emptyB, flags);
    }
    return PresentOrder(Sign(tA.compareX(tB)), flags);
}

// A number of side B written as side A's text key would be: its value
// label, else its display text without the blank that holds the place of
// a sign.
vstring NumberAsKeyText(const ISeriesKeyColumn& column, double value, int cut)
{
    const IValueLabels* labels = column.ValueLabels();
    const char* label = labels != nullptr ? labels->LabelOf(value) : nullptr;
    const char* text = label;
    if (text == nullptr) {
        text = FormatValueByDisplayCode(value, column.DisplayCode(), false);
        while (*text == ' ')
            ++text;
    }
    vstring out(text);
    if (out.len() > cut)
        out.trunc(cut);
    return out;
}

} // namespace

BetweenSerlistComparator::BetweenSerlistComparator(const Calendar& calendarA, const SeriesKeyList& listA,
                                                   const Calendar& calendarB, const SeriesKeyList& listB,
                                                   const Calendar* conversion)
    : calendarA_(calendarA), calendarB_(calendarB), listA_(listA), listB_(listB)
{
    if (conversion != nullptr) {
        hasConversion_ = true;
        conversion_ = *conversion;
    }
    keyCount_ = !listA_.empty() ? static_cast<int>(listA_.size()) : (calendarA_.IsDated() ? 1 : 0);
}

double BetweenSerlistComparator::ToConversionObs(double value) const
{
    const DateTimeVal date = DateTimeFromDouble(value);
    if (!date.IsDate())
        return dNA;
    const int32_t obs = conversion_.DateToObs(date, false, nullptr);
    return obs == kNoObservation ? dNA : static_cast<double>(obs);
}

int BetweenSerlistComparator::CompareValues(double vA, double vB, bool lastKey, int flags, bool& missingA,
                                            bool& missingB) const
{
    if (lastKey && hasConversion_) {
        if (!std::isnan(vA))
            vA = ToConversionObs(vA);
        if (!std::isnan(vB))
            vB = ToConversionObs(vB);
    }
    const bool naA = std::isnan(vA);
    const bool naB = std::isnan(vB);
    if (naA || naB) {
        missingA = missingA || naA;
        missingB = missingB || naB;
        return MissingOrder(naA, naB, flags);
    }
    return PresentOrder(vA < vB ? -1 : (vB < vA ? 1 : 0), flags);
}

int BetweenSerlistComparator::Compare(int a, int b, int flags, bool& missingA, bool& missingB) const
{
    missingA = false;
    missingB = false;
    const int n = static_cast<int>(std::min(listA_.size(), listB_.size()));
    int result = 0;
    int i = 0;
    for (; i < n && result == 0; ++i) {
        const ISeriesKeyColumn& keyA = *listA_[static_cast<size_t>(i)];
        const ISeriesKeyColumn& keyB = *listB_[static_cast<size_t>(i)];
        const bool lastKey = i + 1 == keyCount_;
        if (IsAlpha(keyA)) {
            const vstring tA = RowText(keyA, a);
            const vstring tB = IsAlpha(keyB)
                                   ? RowText(keyB, b)
                                   : NumberAsKeyText(keyB, keyB.ValueAt(b), std::max(kMinTextCut, keyA.TextWidth()));
            result = CompareTexts(tA, tB, flags, missingA, missingB);
        } else if (IsAlpha(keyB)) {
            if (keyA.TypeCode() != kTypeSeries)
                continue;
            const vstring tB = RowText(keyB, b);
            const double vB = ParseCellText(tB.optr(), tB.len(), DisplayCodeDateParseFlags(keyA.DisplayCode()),
                                            &calendarA_, keyA.ValueLabels());
            result = CompareValues(keyA.ValueAt(a), vB, lastKey, flags, missingA, missingB);
        } else {
            result = CompareValues(keyA.ValueAt(a), keyB.ValueAt(b), lastKey, flags, missingA, missingB);
        }
    }
    // The keys after the deciding one only tell which rows have gaps.
    for (; i < n; ++i) {
        const ISeriesKeyColumn& keyA = *listA_[static_cast<size_t>(i)];
        const ISeriesKeyColumn& keyB = *listB_[static_cast<size_t>(i)];
        if (IsAlpha(keyA) ? RowText(keyA, a).len() == 0 : std::isnan(keyA.ValueAt(a)))
            missingA = true;
        if (IsAlpha(keyB) ? RowText(keyB, b).len() == 0 : std::isnan(keyB.ValueAt(b)))
            missingB = true;
    }
    if (n >= keyCount_)
        return result;

    // The extra date key: the next member of a list, else the row's date.
    const size_t next = static_cast<size_t>(n);
    double dA = next < listA_.size() ? listA_[next]->ValueAt(a) : calendarA_.ObsToDate(a, false).AsDayNumber();
    double dB = next < listB_.size() ? listB_[next]->ValueAt(b) : calendarB_.ObsToDate(b, false).AsDayNumber();
    const bool naA = ISNA(dA) != 0;
    const bool naB = ISNA(dB) != 0;
    missingA = missingA || naA;
    missingB = missingB || naB;
    if (result != 0)
        return result;
    if (naA || naB)
        return MissingOrder(naA, naB, flags);
    if (hasConversion_ && conversion_.IsDated()) {
        dA = ToConversionObs(dA);
        dB = ToConversionObs(dB);
        if (ISNA(dA) || ISNA(dB))
            return MissingOrder(ISNA(dA) != 0, ISNA(dB) != 0, flags);
    }
    return PresentOrder(dA < dB ? -1 : (dB < dA ? 1 : 0), flags);
}
