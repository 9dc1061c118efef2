#pragma once

// basedate: a date axis, a frequency code and the calendar that maps its
// observation numbers to dates. A new axis is undated and numbered from 1
// (code 39); an axis without a valid calendar has code 150.
//
// On an undated axis observation k is the raw value (day -1, k in the
// milliseconds field) of the number the axis gives it.

#include "DateTimeVal.h"
#include "ObservationCalendar.h"
#include "vstring.h"

// The parts that name a period (see basedate::SetStartParts).
struct DateParts {
    int a = 0;
    int b = 0;
    int c = 0;
};

class basedate {
public:
    int freq = kNoFrequencyCode;
    Calendar calendar;

    basedate();
    virtual ~basedate() = default;
    basedate(const basedate&) = default;
    basedate& operator=(const basedate&) = default;

    // The first moment of the observation's period, or with the end flag
    // its last millisecond; NA when the axis cannot place it.
    virtual void DateOfObs(DateTimeVal& date, int obs, bool periodEnd) const;
    // The start of the observation's period.
    virtual void DateOfObs(DateTimeVal& date, int obs) const;

    // Undated from `firstNumber` (code 39).
    void SetUndated(int firstNumber);
    // The calendar becomes the axis's; the code is that of its unit and
    // multiple (150 when they have none).
    void SetCalendar(const Calendar& record);
    // The calendar from the code's unit and multiple and a start text read
    // as a date of that frequency by the day-first setting; false (code
    // 150, calendar empty) for a code outside 0..39 or a text that cannot
    // be read.
    bool SetFromText(int code, const char* startText, const DayTimeSpan* span);
    // The calendar from a unit, multiple, start date and span; the code is
    // that of the pair. False (code 150) when they make no calendar.
    bool SetCalendarFrom(int unit, int multiple, const DateTimeVal& start, const DayTimeSpan* span);
    // A copy whose observation 0 is observation n of this axis.
    void ShiftedCopy(basedate& out, int n) const;

    // The observation written by the calendar's default format of `style`
    // (0 full date ... 6, see DefaultDateFormat), as a ring result. On an
    // undated axis the number is that of observation 0 plus obs, so negative
    // observations are written too.
    vstring& ObsText(int obs, int style, bool periodEnd, bool dayFirst, bool frequencyLetters) const;

    // Observation 0 becomes the period the parts name: undated: number a;
    // weekly and daily: the day year a, month b, day c; annual: year a;
    // semi-annual, quarterly, monthly: period b of year a. Other codes have
    // no such form: the start is NA and the answer false.
    bool SetStartParts(int a, int b, int c);
    // The date of the period the parts name, by the same rule; false (NA)
    // when they name none.
    bool DateFromParts(DateTimeVal& date, const DateParts& parts) const;
    // Whole days from observation 0 to the date the parts name (both
    // floored to the day); NA when either is not a date.
    double DaysFromStart(const DateParts& parts) const;

    // 1.0 for annual and undated axes, 2, 4 and 12 for semi-annual,
    // quarterly and monthly, else the calendar's periods per year.
    double PeriodsPerYearReal() const;

    bool IsUndated() const { return calendar.unit == kUnitUndated; }
};

// The date flags the date reader takes under the day-first setting.
int DateFlagsForSetting(bool dayFirst);
