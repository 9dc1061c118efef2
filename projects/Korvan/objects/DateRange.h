#pragma once

// vsample: a range of observations on a date axis with no page behind it.
// Graphs, spreadsheets, tables and file readers describe a span of dates
// with it; a page's sample is a vsample whose observations are the page's
// and answers the same operations through the page structure and its mask.
//
// A plain range includes every observation of [first, last]; last < first
// is empty. The virtual operations are declared in the order of their
// slots (destructor and the two DateOfObs forms of the axis first).

#include "BaseDate.h"

class vsample : public basedate {
public:
    int first = 0;     // first observation of the range, 0-based
    int last = -1;     // last observation
    int obsCount = 0;  // observations of the axis
    int gaps = 0;      // breaks inside the range
    int included = 0;  // observations in the range

    // Undated from 1, empty.
    vsample() = default;
    // Undated from 1, observations 0..n-1.
    explicit vsample(int n);
    vsample(const vsample& other) { Assign(other); }
    vsample& operator=(const vsample& other)
    {
        Assign(other);
        return *this;
    }
    // The axis of a calendar record (its unit, multiple and day span) from
    // the period that holds `start` to the one that holds `end` (the one
    // before when `end` falls between periods).
    vsample(const Calendar& record, const DateTimeVal& start, const DateTimeVal& end);
    // The dates of another range on an axis of another frequency: from the
    // period that holds the other's first date up to, not including, the
    // period that holds the start of the observation after its last.
    vsample(int code, const vsample& other);

    using basedate::DateOfObs;

    // Slot 3: whether the observation is in the range (1 for a plain range).
    virtual int IsIncluded(int obs) const;
    // Slot 4: the inclusion byte of the observation.
    virtual const unsigned char* InclusionByte(int obs) const;
    // Slot 5: whether observation + offset lies on the axis.
    virtual int InRange(int obs, int offset) const;
    // Slot 6: 1 for a page sample.
    virtual int IsSample() const;
    // Slot 7: a new copy that the caller owns: with a negative index the
    // plain copy, otherwise MakeSubSample simplified by SimplifyRange.
    virtual vsample* CopyRange(int index, bool allCrossSections) const;
    // Slot 8: a new range (the caller owns it) on an axis that starts at
    // the date of the sub-range's first observation and covers it as
    // observations 0..length-1. A plain range has one cross-section, so
    // its sub-range is [first, last] whatever the index and the answer is
    // a plain range; a page sample answers a free sample through its page.
    virtual vsample* MakeSubSample(int index, bool allCrossSections) const;
    // Slot 9: a new copy restricted to one cross-section; for a plain range
    // the plain copy.
    virtual vsample* CrossSectionSample(int index) const;
    // Slot 10: the range (index -1: all of it); 1 when the index is valid.
    virtual int GetRange(int index, int& outFirst, int& outLast) const;
    // Slot 12: n observations, all included; answers n - 1.
    virtual int SetCount(int n);
    // Slot 13: the observation an end-point text names: "@FIRST" and
    // "@LAST" with an optional integer offset ("@LAST-2"; "@FIRSTALL" and
    // "@LASTALL" read the same), whose text is then replaced by the date of
    // the answer, or a date snapped to the start (start flag) or end of its
    // period. 0 while an error is pending.
    virtual int ParseObsKeyword(vstring& text, bool dayFirst, bool start);
    // 1 for a page sample that excludes nothing on a page without an index
    // (one a plain range can stand for); always 0 for a plain range.
    virtual int IsPlainFullRange() const;

    // The axis (its code always, its calendar when the source has one) and
    // the five range fields.
    void Assign(const vsample& other);
    // The axis of the code from `start` with its day span, the range from
    // observation 0 to the period of `end`; answers obsCount.
    int SetRangeFrom(int code, const DateTimeVal& start, const DateTimeVal& end, const DayTimeSpan* span);

    // 1 when this range holds at least as many observations as the other,
    // from no later than the other's first date to no earlier than its last
    // date, on a calendar of the same frequency.
    int Covers(const vsample& other) const;
    // 0 annual and undated, 1 semi-annual, quarterly and monthly, 2 other.
    int CalendarClass() const;
    // The observation's date as numbers: undated: its number; class 2:
    // year, month, day; else year and period. Nothing written for an NA
    // date or while an error is pending.
    void DateParts(int obs, int out[3]) const;
    // The observation's date by a date format text, at most 30 characters,
    // with the "Freq in Date Format" setting; empty when the format does
    // not apply. A ring result.
    vstring& ObsTextFormatted(int obs, const char* format, bool periodEnd) const;

private:
    // The range fields of observations 0..count-1, all included.
    void SetFullRange(int count);
};

// 1 when some observation of the range's GetRange(index) is included.
int AnyIncludedInRange(const vsample& range, int index);

// When the range passes IsPlainFullRange, a plain copy takes its place: the
// range is deleted and the copy returned; otherwise the range itself.
// Ownership passes through (null gives null).
vsample* SimplifyRange(vsample* range);
