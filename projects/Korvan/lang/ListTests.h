#pragma once

// Tests and small conversions on the operands of the comparison, list and
// date opcodes: membership of a number or a text in a list text (@INLIST),
// the locale order of two texts, the NA test of an operand pair, and the
// conversions of date-time values to day numbers and differences.

#include "DateTimeVal.h"
#include "vstring.h"

// 1 when a word of the list, read as a number, equals x (NA never
// matches); 0 otherwise and for an empty list. Words are read as the
// command reader splits them.
int NumInList(double x, const vstring& list);

// 1 when a word of the list equals s byte for byte, else 0; an empty s
// never matches. A word starts at a byte not below "!" and ends before the
// next byte below "!" outside quotes; each quote character toggles the
// quoted state. A word that starts and ends with a quote character matches
// on its inside.
int StrInList(const vstring& s, const vstring& list);

// -1, 0 or 1: the order of a and b by the user's locale comparison; NA
// when either text is empty and force is 0.
double CompareStringsLocale(const vstring& a, const vstring& b, int force);

// Whether either of the two adjacent cells is NA.
bool EitherIsNA(const double* cells);

// The day number of a date-time value (days from 0001-01-01 plus the
// fraction of the day); NA for a value without a usable day.
double DateTimeToDayNumber(const DateTimeVal& value);

// first - second in whole units of `unit` (a frequency code of
// FrequencyUnit.h), the remainder truncated; a non-zero option counts a
// weekend value like a business day. NA when the difference cannot be
// formed.
double DateTimeDiff(const DateTimeVal& first, const DateTimeVal& second, int unit, int option);
