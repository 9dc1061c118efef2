#pragma once

// Calendar: the mapping between observation numbers and dates for one
// frequency. A calendar is a small value record; every operation is a pure
// function of it and its arguments. Pages, samples, series copies and
// frequency conversion, imports and date axes all line observations up with
// dates through it.
//
// Observation n maps to the start moved by (n + offset) * multiple units,
// after the position has been spread over the restriction blocks: a
// weekday calendar over days keeps `innerCount` days of each week
// (`innerLength` 7); an intraday calendar limited to hours keeps
// `innerCount` periods of each day (`innerLength` periods per day) and,
// when it is limited to some weekdays too, `outerCount` of each week's
// `outerLength` periods. A daily Monday-to-Friday calendar is unit 10 with
// no blocks when built as a weekday calendar, else unit 11 with 5 of 7.

#include <cstdint>

#include "DateTimeVal.h"
#include "FrequencyUnit.h"
#include "vstring.h"

// The frequency code of a (unit, multiple) pair without one.
constexpr int kNoFrequencyCode = 150;
// The observation of a calendar without a unit, or of a date that cannot
// be placed.
constexpr int32_t kNoObservation = INT32_MIN;

// A weekday range and a time range, both of which may wrap (Friday to
// Monday, 22:00 to 02:00).
struct DayTimeSpan {
    int firstWeekday = 1;  // 1 Monday .. 7 Sunday
    int lastWeekday = 7;
    int firstMs = 0;       // first kept millisecond of the day
    int lastMs = 86399999; // last kept millisecond of the day

    bool IsFull() const { return firstWeekday == 1 && lastWeekday == 7 && IsWholeDay(); }
    bool IsWholeDay() const { return firstMs == 0 && lastMs == 86399999; }
    bool IsValid() const;
    // Days kept per week (1..7) and milliseconds kept per day.
    int KeptDays() const;
    int64_t KeptMs() const;

    friend bool operator==(const DayTimeSpan&, const DayTimeSpan&) = default;
};

// Frequency codes 0..39 that a user chooses from; other codes split into
// unit 0 and multiple 1 and answer false.
bool SplitFrequencyCode(int code, int& unit, int& multiple);
// The inverse; kNoFrequencyCode for a pair outside the table.
int FrequencyCode(int unit, int multiple);
// "Annually", "Semi-annually" ... "Secondly"; empty for units without a
// name. A slot of the calling thread's ring of result strings.
vstring& FrequencyName(int unit);

// a / b rounded toward minus infinity, or toward plus infinity with the
// ceiling flag; 0 when b is 0.
int64_t DivideRounded(int64_t a, int64_t b, bool ceiling);

class basedate;

class Calendar {
public:
    DateTimeVal start;          // date of observation 0 before the offset; a raw position for unit 17
    int32_t unit = kUnitNone;   // frequency unit, 0 = no calendar
    int32_t multiple = 1;       // units per observation
    int32_t offset = 0;         // added to an observation before it becomes a date
    int32_t innerCount = 0;     // periods kept in each inner block
    int32_t innerLength = 0;    // periods in an inner block; 0 = no restriction
    int32_t outerCount = 0;     // periods kept in each outer block
    int32_t outerLength = 0;    // periods in an outer block; 0 = none
    int32_t alignment = 0;      // how the start was aligned (see Set)
    bool explicitStart = false; // the start was given by the caller

    bool HasRestriction() const { return innerLength != 0; }
    bool IsDated() const { return unit != kUnitNone && unit != kUnitUndated; }
    // Intraday and daily calendars (daily only with multiple 1) may be
    // restricted to a day span.
    bool CanCarryRestriction() const;
    // Empties the calendar: unit 0 and no blocks.
    void Clear();

    // The frequency code, or kNoFrequencyCode; a restricted calendar also
    // needs an intraday or daily unit, a readable day span and `span` to
    // receive it.
    int Validate(DayTimeSpan* span) const;

    // Sets the calendar up from a unit, multiple (at least 1), optional day
    // span, start date and alignment code, the pair first normalised when
    // asked. Alignment: 1 keeps the start; 100 + m - 1 starts years,
    // half-years and quarters in month m; 200 + w - 1 starts weeks on
    // weekday w and fortnights on cycle day w; any other code moves the start
    // back to the natural boundary of the unit (a start on the last day of a
    // month closes that period). Observation 0 is then the period that holds
    // the given start. On failure the calendar is left empty (unit 0).
    bool Set(int unit, int multiple, const DayTimeSpan* span, DateTimeVal start, int alignment, bool normalise);
    // A copy of the calendar held by a page's base dates record (the record
    // lives with the page structures, which define this).
    static Calendar FromBaseDate(const basedate& base);
    // Set from a start text read as a date of this frequency (DateParser
    // flags `dateFlags`). Without a text, or with one that cannot be read,
    // the start is 1 January 2001 (raw position 0 for units 0 and 17), the
    // unit, multiple, alignment and a day span other than the full one are
    // stored, and the offset is 0; true only when no text was given.
    bool SetFromText(int unit, int multiple, const DayTimeSpan* span, const char* startText, int alignment,
                     bool normalise, int dateFlags);
    // Stores the fields as given: no alignment, no blocks, alignment 2.
    void SetPlain(int unit, int multiple, DateTimeVal start, int offset, bool normalise);

    // Restricts an intraday or daily calendar to a span (weekly calendars
    // only move their start to the first weekday, answering whether they
    // moved). The time range snaps to whole periods (its start raised with
    // the ceiling flag). With the weekday-calendar flag a daily Monday-to-
    // Friday calendar becomes unit 10.
    bool ApplyDaySpan(int firstWeekday, int lastWeekday, int firstMs, int lastMs, bool weekdayCalendar, bool ceiling);
    // The span back from the blocks; the full span without a restriction
    // (Monday to Friday for unit 10 with the weekday flag).
    bool DaySpan(DayTimeSpan& span, bool weekdayFlag) const;

    // The observation whose period holds the date, or with the ceiling flag
    // the first period that starts at or after it; `between` (may be null)
    // tells whether the date fell outside the kept periods, in which case
    // the next kept period is answered. kNoObservation for a calendar
    // without a unit or a date that does not fit it.
    int32_t DateToObs(const DateTimeVal& date, bool ceiling, bool* between) const;
    // The first moment of the observation's period, or with the end flag its
    // last millisecond; NA when the calendar has no unit or the date leaves
    // the representable range.
    DateTimeVal ObsToDate(int32_t obs, bool end) const;
    // Both ends at once: the end is the start of the next period (the next
    // calendar day for unit 10), less one millisecond with the flag.
    void ObsRange(int32_t obs, bool endMinusOne, DateTimeVal& first, DateTimeVal& last) const;
    // A date moved to the start (or end) of the observation that holds it;
    // an invalid date or one of the wrong kind comes back unchanged.
    DateTimeVal AlignDate(const DateTimeVal& date, bool ceiling, bool end, bool* between) const;
    // The observation of this calendar that holds the start of another
    // calendar's observation (counted with the ceiling flag), or with the
    // end flag the one that holds its end.
    int32_t ConvertObs(const Calendar& other, int32_t otherObs, bool end) const;

    // The date of the period-th observation of a year, counted from the
    // observation that holds 1 January (holding flag) or from the first
    // that starts on or after it; false for a calendar without a unit or a
    // result in a later year.
    bool YearPeriodToDate(DateTimeVal& date, int year, int period, bool end, bool twoDigitYear, bool holding) const;
    // The year of the observation that holds the date and its 1-based
    // position in that year. Calendars that take raw positions answer year
    // 0 and the raw position of the observation's start. A date of the
    // wrong kind gives -1 for both and false.
    bool YearAndPeriod(const DateTimeVal& date, int& year, int& period, bool end) const;

    // Level 1: (block, position) of observation + offset within the inner
    // blocks; level 2: within the kept periods of the outer blocks. False
    // (both 0) without such a restriction.
    bool BlockPosition(int32_t obs, int level, int32_t& block, int32_t& position) const;

    // Multiple 1, no restriction and a unit other than 5, 6, 8, 12 to 15.
    bool IsPlainFrequency() const;
    // Unit 17 with observation 0 other than the raw position 1; such a
    // calendar accepts only raw positions in AlignDate and YearAndPeriod,
    // any other accepts only dates.
    bool TakesRawPositions() const;
    // The start lies on a natural boundary of the unit, or is 1 January
    // 2000 or 2001, or the unit is 0 or 17.
    bool IsNaturalStart() const;

    // Shares of an observation's period (from its start to its last
    // millisecond), measured over the calendar's day span when `useSpan`
    // is set and the calendar is restricted: the share after a date (1
    // when the date is before the period), before a date, covered by
    // [from, to]; and the share of [from, to] that the period covers. NA
    // when the ends cannot be compared.
    double FractionAfter(int32_t obs, const DateTimeVal& date, bool useSpan) const;
    double FractionBefore(int32_t obs, const DateTimeVal& date, bool useSpan) const;
    double FractionCoveredBy(int32_t obs, const DateTimeVal& from, const DateTimeVal& to, bool useSpan) const;
    double FractionOfRange(int32_t obs, const DateTimeVal& from, const DateTimeVal& to, bool useSpan) const;
    // The share of the date range that a rule text names ("christmas~",
    // "Dec24 Dec26", see DateRules.h), taken in the year of the
    // observation's start, that the observation covers; NA for an undated
    // calendar or a text that cannot be read.
    double FractionOfNamedPeriod(int32_t obs, const char* periodText, bool useSpan) const;
    // Days of the weekdays first..last in the observation's period (the
    // range narrowed to the kept weekdays of a restricted intraday
    // calendar), parts of days counted over the kept milliseconds of a day.
    double KeptDaysInObs(int32_t obs, int firstWeekday, int lastWeekday) const;
    // Observations of this calendar in one period of (unit, multiple); NA
    // for undated against dated.
    double PeriodsPer(int unit, int multiple) const;
    // -1 when this calendar is coarser than the other, 1 when finer, 0 when
    // they are equal: by unit, multiple, then the kept shares of the inner
    // and the outer blocks. Business-day calendars compare as D(Mon-Fri).
    int Compare(const Calendar& other) const;
    // True when the calendar cannot carry a restriction, or when its span
    // equals the given one with times compared in whole periods.
    bool HasDaySpan(int firstWeekday, int lastWeekday, int firstMs, int lastMs) const;

private:
    void ClearBlocks();
    bool SetUp(int unit, int multiple, const DayTimeSpan* span, DateTimeVal start, int alignment, bool normalise);
    // Observation 0 becomes the period that holds the date.
    bool HoldDate(const DateTimeVal& date);
    bool AlignStart(int alignmentCode);
    // The observation position n (observation + offset) spread over the
    // restriction blocks into whole periods of the unit.
    int64_t ExpandPosition(int64_t n) const;
};
