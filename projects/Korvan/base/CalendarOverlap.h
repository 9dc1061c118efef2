#pragma once

// Lengths, overlaps and common calendars: how long an interval is when only
// the kept weekdays and hours of a day span count, which share of one
// interval another covers, and a common calendar into which two calendars
// both map. The comparisons and period shares that belong to one calendar
// are members of Calendar (ObservationCalendar.h).

#include "ObservationCalendar.h"

// The length of [start, end] in milliseconds counting only the kept time of
// the span (the plain difference without a span or with the full span).
// Unless `wholePeriods` is set, a start outside the kept time moves to the
// next kept moment (`between`, may be null, then tells so) and an end
// outside it counts up to the end of the kept time before it. Two raw
// positions give the difference of their raw values; NA for a missing time
// or a mix of kinds.
double SpanDuration(const DayTimeSpan* span, const DateTimeVal& start, const DateTimeVal& end, bool wholePeriods,
                    bool* between);

// The share of interval Y that interval X covers, both measured with
// SpanDuration: 0 when they do not overlap, 1 when X covers Y. A missing
// end (day -1) is taken from the other end of its interval, or from the
// other interval; four raw positions with day -1 compare their times as
// numbers. NA when the ends cannot be used.
double CoveredFraction(const DateTimeVal& startX, const DateTimeVal& endX, const DateTimeVal& startY,
                       const DateTimeVal& endY, const DayTimeSpan* span);

// The smallest span covering both weekday ranges and both time ranges, each
// taken with wrap-around; seven days or more become Monday to Sunday and a
// time range covering the day the whole day.
void DaySpanUnion(DayTimeSpan& a, const DayTimeSpan& b);

// Moves a date into the span's kept time: forward to the next kept moment
// or backward to the last kept millisecond before it. False for a value
// that is not a date or a result outside the day range.
bool SnapIntoDaySpan(const DayTimeSpan& span, DateTimeVal& date, bool forward);

// Makes `x` the finest calendar whose periods both `x` and `y` are made of:
// the greatest common length of their periods and of the offset between
// their starts, with the union of their day spans. The ratios receive the
// periods of the common calendar in one period of each (-1 where a month
// based calendar had to be measured in days). False when either has no
// unit or the common period does not fit a calendar (x is then emptied),
// or when one is undated and the other dated.
bool CommonCalendar(Calendar& x, const Calendar& y, double& ratioX, double& ratioY);

// The greatest common divisor of two positive lengths; exact for whole
// numbers below 2^53.
double PeriodGcd(double a, double b);
