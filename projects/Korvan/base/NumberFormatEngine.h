#pragma once

// The number format engine: writes a double into a caller's buffer under a
// NumberFormatSpec, choosing fixed or scientific notation, fitting the
// digits into the room, rounding half up on the decimal digits, and adding
// signs, "$", separators, "%", parentheses and padding. The status says how
// faithful the text is. No allocation: powers of ten come from tables.
//
// The engine works with P significant digits taken from the value at once:
// 17 when the record's `decimals` is 17 or more (999, not given, included),
// else 15; digits beyond P come from the fraction of the scaled value, and
// no more than 17 significant digits are ever written.

#include "NumberFormatSpec.h"

// Statuses of FormatNumber.
constexpr int kFormatOk = 0;
constexpr int kFormatBadKind = 3;       // detail 1, empty text
constexpr int kFormatNoFit = 5;         // "#" over the available width
constexpr int kFormatDigitsDropped = 8; // fewer digits than requested; callers treat it as 0
constexpr int kFormatNotFinite = 9;     // blanks over the padding width

// Details of FormatNumber.
constexpr int kDetailNone = 0;
constexpr int kDetailBadKind = 1;
constexpr int kDetailNoFitPositive = 5;
constexpr int kDetailNoFitNegative = 6;
constexpr int kDetailPlusInfinity = 7;
constexpr int kDetailMinusInfinity = 8;
constexpr int kDetailNaN = 9;

// Writes x under `spec` into `buffer`: at most `length` characters, and a
// NUL when fewer were written. `detail` and `written`, when given, receive
// the detail code and the written length. The NA value is not special:
// callers test for NA first. Returns the status.
int FormatNumber(double x, const NumberFormatSpec& spec, char* buffer, int length, int* detail, int* written);

// FormatNumber with a record of alignment 0 made from the arguments;
// returns the written length.
int FormatNumberFields(char* buffer, int length, double x, char kind, uint32_t flags, int decimals, int width);

// Splits x into a mantissa of exactly `precision` integer digits with its
// fraction kept (sign of x) and the exponent E with |x| = 0.d1d2... 10^E.
// Zero and subnormal values give 0 and 0. Returns 0, or 1 for a NaN or
// infinity (mantissa x, exponent 1).
int DecomposeDecimal(double x, int precision, double* mantissa, int* exponent);

// x * 10^n by one multiplication or division with an exactly rounded table
// value (10^0 to 10^308), stepping by 10^308 beyond that. NaN, infinity and
// n = 0 give x.
double ScaleByPowerOfTen(double x, int n);

// 10^n for |n| < 512 from sixteen small powers and the products of 10^16,
// 10^32, 10^64, 10^128 and 10^256; infinity for n >= 512 and 0 for n <= -512.
double PowerOfTen(int n);

// The k with 10^k <= |x| < 10^(k+1); 309 for NaN and infinities, -309 for
// zero and subnormal values.
int DecimalExponent(double x);
