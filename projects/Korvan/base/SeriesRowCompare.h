#pragma once

// Row order between two lists of key series, for the match-merge walk that
// lines up the rows of a source page with those of a destination page: both
// pages' rows are put in key order, then walked together like the merge
// step of a merge sort. BetweenSerlistComparator answers, for row a of side
// A and row b of side B, whether a sorts before, with or after b, and which
// of the two has a missing key, so that the walk can keep such rows out of
// the matching. The keys may differ in kind between the sides (text on one,
// numbers on the other) and the pages may have different calendars.
//
// A key column is the least a series gives the comparison; series lists
// implement ISeriesKeyColumn for their members.

#include <cstdint>
#include <vector>

#include "DisplayCodeValues.h"
#include "DisplayFormatCode.h"
#include "ObjectTypes.h"
#include "ObservationCalendar.h"

class ISeriesKeyColumn {
public:
    virtual ~ISeriesKeyColumn() = default;
    // 15 for a text (alpha) series, 44 for a numeric series; any other code
    // counts as numeric without being a numeric series.
    virtual int TypeCode() const = 0;
    // The value of a row (numeric kinds; NA for a missing value).
    virtual double ValueAt(int row) const = 0;
    // The text of a row (alpha series): the start of its fixed-width slot.
    virtual const char* TextAt(int row) const = 0;
    // The slot width; -1 when each text ends at its NUL.
    virtual int TextWidth() const = 0;
    virtual DisplayFormatCode DisplayCode() const = 0;
    // The series' value map, or null.
    virtual const IValueLabels* ValueLabels() const = 0;
};

using SeriesKeyList = std::vector<const ISeriesKeyColumn*>;

// Order flags of Compare.
constexpr int kCompareDescending = 1;   // present values in reverse order
constexpr int kCompareMissingFirst = 2; // missing keys before present ones

class IIndexedComparator {
public:
    virtual ~IIndexedComparator() = default;
    // Negative, zero or positive as item a of the first side sorts before,
    // with or after item b of the second; the flags tell which item has a
    // missing key among the keys looked at.
    virtual int Compare(int a, int b, int flags, bool& missingA, bool& missingB) const = 0;
};

class BetweenSerlistComparator : public IIndexedComparator {
public:
    // The lists are copied (their members are referred to, not owned); the
    // calendars are copied, and so is the conversion calendar when given.
    // Dates on the last key are compared by their observation in the
    // conversion calendar, so that dates of one period (a quarter, say)
    // match.
    BetweenSerlistComparator(const Calendar& calendarA, const SeriesKeyList& listA, const Calendar& calendarB,
                             const SeriesKeyList& listB, const Calendar* conversion);

    // Keys are compared in list order until one differs. A missing key
    // (an empty text, a NaN value) sorts after every present one unless
    // kCompareMissingFirst is set; two missing keys are equal. Text keys
    // compare ignoring ASCII case first, then byte by byte, so "ABC" and
    // "abc" differ. When side B has fewer keys than side A, or side A has
    // none on a dated page, the next key of A (or the date of the row in
    // calendar A) is compared with the date of row b in calendar B.
    int Compare(int a, int b, int flags, bool& missingA, bool& missingB) const override;

    int KeyCount() const { return keyCount_; }

private:
    // Compares two present-or-missing numbers (a NaN is missing); the value
    // is first replaced by its observation in the conversion calendar when
    // `lastKey` is set.
    int CompareValues(double vA, double vB, bool lastKey, int flags, bool& missingA, bool& missingB) const;
    double ToConversionObs(double value) const;

    Calendar calendarA_;
    Calendar calendarB_;
    SeriesKeyList listA_;
    SeriesKeyList listB_;
    bool hasConversion_ = false;
    Calendar conversion_;
    int keyCount_ = 0;
};
