#pragma once

// Integer, ordinal and fraction text in bases 2 to 36 (digits 0-9 then
// A-Z). Each writer fills a caller's buffer of `room` characters, writes no
// NUL unless it says so, and returns the number of characters written, 0
// when the text does not fit (or the base is outside 2 to 36).
//
// Flags are those of NumberFormatSpec: kNumSign, kNumBlankSign, kNumZeroPad;
// kNumOrdinal for the unsigned writer only; kNumFixedDenominator and
// kNumReduceFraction for the fraction writers only.

#include <cstdint>

// The digits of `value`, led by zeros (kNumZeroPad) or blanks up to
// min(minDigits, room) digits, then with kNumOrdinal the English suffix
// (1st, 2nd, 3rd, 4th, 11th, 12th, 13th, 111th). When the text exceeds the
// room the whole room becomes "#" and the result is 0.
int UnsignedIntText(char* buffer, int room, uint32_t value, int base, int minDigits, uint32_t flags);

// A sign ("-", or "+" with kNumSign, or a blank with kNumBlankSign), then
// the digits of |value| in at least `minWidth` characters. Without zero
// fill the sign stands just before the first digit. When the text exceeds
// the room the whole room becomes "#" and the result is 0.
int SignedIntText(char* buffer, int room, int32_t value, int base, int minWidth, uint32_t flags);

// The integer part of x (truncated toward zero) of any size, with a sign as
// SignedIntText, in at least `minWidth` characters. Writes nothing and
// returns 0 when the digits do not fit or x is not finite.
int IntegerTextInBase(char* buffer, int room, double x, int base, int minWidth, uint32_t flags);

// Approximates x as whole + numerator / denominator with a proper fraction
// whose denominator is at most min(largestDenominator, 2^53) (and at least
// 1): by continued fractions, or with kNumFixedDenominator over exactly
// that denominator (reduced with kNumReduceFraction). Returns the error
// x - (whole + numerator / denominator).
double ApproximateFraction(double* whole, double* numerator, double* denominator, double x, double largestDenominator,
                           uint32_t flags);

// Writes x as "-", the whole part, a blank and "numerator/denominator" (or
// the whole part alone, or the fraction alone). When the approximation's
// error is not below `errorLimit` or some of it does not fit, x is written by
// the number format engine as kind g with 16 significant digits instead and
// the engine's status is the result; otherwise the result is 0. `written`
// receives the length; a NUL follows when it is below the room.
int FractionText(char* buffer, int room, int* written, double x, double largestDenominator, uint32_t flags,
                 double errorLimit);
