#pragma once

// Two small services over the number engine and the decimal splitting of
// the packed value arrays: whether a set of values share a common decimal
// scale (so a column can show exactly the decimals it needs), and the
// shortest label that separates two values (a number at most the larger
// value and still above the smaller one, as threshold outputs label the
// gap between neighbouring observations).

#include <cstdint>

#include "vstring.h"

// Call for every value, starting with low = high = exponent = 0 and the flag
// clear. While every call returns true, every finite value equals an integer
// of [low, high] times 10^exponent within `tolerance` (callers use 3 x
// 2^-52). NaN and infinity set the flag and return true.
bool AccumulateDecimalScale(bool& nonFinite, int32_t& low, int32_t& high, int& exponent, double x, double tolerance);

// The label of max(a, b) rounded towards minus infinity with the fewest
// significant digits from `fewestDigits` to `mostDigits` whose value lies
// above min(a, b); a label standing for the larger value itself (not a
// short binary fraction) is written again from just below it with one more
// digit. Into a caller's buffer of `length` bytes (NUL-terminated when room
// is left).
void FormatSeparatingLabelInto(char* buffer, int length, double a, double b, int fewestDigits, int mostDigits);
// The same as a slot of the calling thread's ring of results, built in its
// scratch text buffer.
vstring& FormatSeparatingLabel(double a, double b, int fewestDigits, int mostDigits);

// True for 0, and for 1 <= |x| < 2^53 when x is a whole multiple of 2^-15.
bool IsShortBinaryFraction(double x);
