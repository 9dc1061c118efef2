#pragma once

// Dates as plain numbers: the numbered encodings of DateFormatMin (day
// numbers, Julian days, spreadsheet serials, packed YYYYMMDD, year and week,
// seconds since an epoch, times of day, the clock) read into and written
// from a DateTimeVal, and the short format texts ("YYYYMM", "HHMI") that
// name an encoding.
//
// The codes and the forms they share with krvCommon are CDateMin's; what is
// the main program's own: code 7 stays within year B, codes 16 to 18 count
// simple weeks, code 26 and the packed week, half-year and quarter forms
// follow the two-digit flag as listed below, codes 37 and 38 give a bare
// time day 0, code 42 reads the clock to the millisecond and code 45 reads
// UTC, and the writing side covers every code that has a single reading.
// Conversions never set the error record: a number out of range leaves NA
// (or, for the time codes, the time at midnight) and answers false.

#include "DateTimeVal.h"

// Reads A, B and C in the encoding `code` (0..45) into `value`. A value
// without a time is taken at midnight first, so codes that set only the
// day leave a midnight time; the time codes 35 to 40 change the time and
// keep the day, and 36 to 38 make a value without a day the bare time of
// day 0. With `twoDigitYear` a year below 100 in codes 9 to 13, 16, 19, 22
// and 24 is widened (below 30: 20xx, else 19xx); codes 14 and 15 always
// widen their six-digit forms. The result must be a date (code 41, the raw
// integer A, excepted), else it is NA and the answer false.
bool DateTimeFromEncoded(DateTimeVal& value, int code, int a, int b, int c, bool twoDigitYear);

// The same from doubles. Day counts (0, 3 to 6, 8) take the fraction of x
// as the time of day; 26 to 29 read YYYY.DDD, YYYY.MM (day a), YYYY.Q and
// YYYY.H; 30 to 32 and 34 are seconds from 0001-01-01, 1960-01-01,
// 1970-01-01 and 1 January of year a; 33 is a clock value in local time.
// Every other code floors x, a and b (each must be finite and within 32
// bits) and reads them as above with the two-digit flag set.
bool DateTimeFromEncodedDouble(DateTimeVal& value, int code, double x, double a, double b);

// Writes the value in the encoding into the outputs it uses (null outputs
// are skipped). NA and values without a date write zeros (code 41 writes
// the raw integer of an undated value); codes that have no single reading
// (7, 12, 17, 20, 22 to 29, 34, 42 to 45) leave the outputs untouched.
void DateTimeToEncoded(int day, int ms, int code, int* out1, int* out2, int* out3);

// One double: day counts with the time as a fraction of the day, seconds
// counts in whole seconds, other codes their first integer output; NA for
// a value without a date (code 41 excepted) and for codes with no single
// output.
double DateTimeToEncodedDouble(int day, int ms, int code);

// The encoding that a format text names for `count` numbers (1 to 3), and
// in `isDate` (may be null) 1 for date forms, 0 for time forms. Letters are
// compared without regard to case; leading and trailing blanks are allowed.
// 43 when the text or the count fits no encoding, which also sets error
// 1083 with the text in single quotes (unless an error is pending).
int DateEncodingFromFormat(const char* format, int count, int* isDate);
