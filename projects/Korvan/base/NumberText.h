#pragma once

// Numbers read from and written to text. The decimal mark is "." whatever
// the process locale; a format may ask for "," instead. krvCommon compiles
// its own copy of this code and the main program uses that copy.
//
// The format record, its text form and the writer live in
// NumberFormatSpec.h and NumberFormatEngine.h; this header brings them in
// with the reader.

#include <cstdint>

#include "NumberFormatEngine.h"
#include "NumberFormatSpec.h"

// Statuses of ParseNumberText.
constexpr int kParseWhole = 0;     // a number, only white space after it
constexpr int kParseMore = 1;      // a number, and the text goes on after it
constexpr int kParseBlank = 2;     // nothing but white space: NA, no failure
constexpr int kParseBadKind = 3;   // the kind letter is not one of c e f g p s (either case)
constexpr int kParseNotNumber = 4; // no number: NA and the failure flag set

// Reads a number from at most `length` bytes of `text` (a zero byte ends it
// sooner): leading white space, an optional sign ("+", "-", or "(" closed by
// ")"), an optional "$", digits with at most one decimal mark, an optional
// exponent ("D", "d", "E" or "e", an optional sign and at least one digit)
// and an optional "%" (the value divided by 100). Under kNumDecimalComma
// the decimal mark is "," and the separator "."; under kNumThousands a
// separator between digits before the decimal mark is skipped; otherwise it
// ends the number. `value` receives the number (plus or minus infinity
// beyond the double range), NA when there is none. With `end` given it
// receives the offset just past the number and text may follow it (status
// kParseMore); without it only white space may follow. `failed`, when
// given, is set to 1 for kParseNotNumber and to 0 otherwise.
int ParseNumberText(const NumberFormatSpec& format, const char* text, int length, int* end, double* value, int* failed);

// Reads the longest prefix of the form digits[.digits][(e|E)[sign]digits]
// (a leading "." needs a digit after it; no sign, no white space) from at
// most `length` bytes. Returns the bytes read, 0 when there is no number
// (then `value` is untouched). Beyond the double range the value is
// infinity, below it zero.
int ReadDecimal(const char* text, int length, double* value);

// x * 10^n from the table of powers of ten (ScaleByPowerOfTen): the name
// krvCommon's callers know it by.
inline double ScalePow10(double x, int n) { return ScaleByPowerOfTen(x, n); }

// Follows the values of a column to find the common number of decimals. For
// a finite, non-zero value that is k * 10^e for an integer k of at most 15
// digits, within `tolerance` relative to its size, `decimals` becomes the
// smallest such e over every value seen (a negative e: that many decimals),
// `leadExponent` the largest power of ten of a leading digit, and `seen`
// counts the value; both state ints start at 0. Returns true for such
// values, for zero and for NaN and infinities (which change nothing), and
// false for a value that needs more digits.
bool ScanDecimals(double value, double tolerance, int& decimals, int& seen, int& leadExponent);
