#pragma once

// Reading a date whose written form is known: the date format text (the
// language of DateFormat.h) and the input are walked side by side, token
// by token, each field remembered, and the value built at the end from the
// most specific period field that was read.
//
// Upper-case number tokens read at the current position, lower-case ones
// skip blanks first; "k digits" means at most k. A year read with at most
// two digits is widened by the two-digit-year rule. The walk stops at the
// end of the format or of the input, so fields never reached keep their
// starting values (year 1, month 1, day 1, midnight): "2024-03" read by
// "YYYY-MM-DD" is 1 March 2024.
//
// Only a format letter that is no token sets an error (1083, "Bad date
// format"); input that does not fit fails with NA and no error.

#include "ObservationCalendar.h"

// Reads `length` bytes of `text` (-1: up to its NUL) by `format`. With
// `consumed` the bytes used are reported and anything may follow; without
// it only blanks may follow. The calendar (may be null) serves the period
// tokens "P", "PP", "PPP". False with NA (-1, -1) on failure.
bool ParseDateByFormat(int& day, int& ms, const char* format, const char* text, int length, int* consumed,
                       const Calendar* calendar);
