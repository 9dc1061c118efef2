#pragma once

// Dates and observation numbers read from text against a date axis. A
// text that names no date is error 39 ("Illegal date") with the text after
// the message. Every function does nothing (and answers 0, leaving NA)
// while an error is pending on entry.

#include "BaseDate.h"

// The date the text names, read with the axis calendar; with the end flag
// the last moment of the period it names.
bool ParseDateOnAxis(const Calendar& calendar, DateTimeVal& date, const char* text, bool dayFirst, bool periodEnd);
// The same, then moved to the start (start flag) or the end of the axis
// period that holds it.
bool ParseDateSnapped(const Calendar& calendar, DateTimeVal& date, const char* text, bool start, bool dayFirst);
// The axis observation of the (unquoted) text's date, snapped as above; 0
// when an error is pending.
int ParseObsOnAxis(const basedate& axis, const char* text, bool start, bool dayFirst);
