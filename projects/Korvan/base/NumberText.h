#pragma once

// Numbers read from text, the inverse of the number format engine. The
// decimal mark is "." whatever the process locale; a format may ask for ","
// instead. krvCommon compiles its own copy of this code (it must not depend
// on the main program's per-thread state) and the main program uses that
// copy.
//
// The format record, its text form and the writer live in
// NumberFormatSpec.h and NumberFormatEngine.h; this header brings them in
// with the reader.

#include <cstdint>

#include "NumberFormatEngine.h"
#include "NumberFormatSpec.h"

// Statuses of ParseNumberText: how faithfully the text follows the record.
constexpr int kParseFaithful = 0;   // a number written in the record's form
constexpr int kParseOtherForm = 1;  // a number, written differently from the record
constexpr int kParseBadKind = 3;    // the record's kind cannot be read: NA, detail 1
constexpr int kParseNotNumber = 4;  // not a number: NA, detail 1
// Earlier names of the two number statuses, still used by callers.
constexpr int kParseWhole = kParseFaithful;
constexpr int kParseMore = kParseOtherForm;

// Whether a status of ParseNumberText means a number was read, faithful
// to the record or not.
constexpr bool IsParsedNumber(int status) { return status == kParseFaithful || status == kParseOtherForm; }

// Reads a number under `format` from at most `length` bytes of `text` (a
// zero byte ends it sooner). The kind letter (either case) picks the form:
// b o i h an integer of any size in base 2, 8, 10 or 16; r a fraction
// ("3 1/4"); c e f g p s a decimal number (e requires an exponent, p
// expects "%", s without a point, exponent or "%" implies `decimals`
// decimals). Around the digits: leading white space, a sign ("+", "-" or
// "(" closed by ")"), "$", and after a decimal number an exponent ("D", "d",
// "E" or "e", a sign, digits) and "%" (the value divided by 100).
//
// Flags of the record that matter: kNumParentheses, kNumCurrency and
// kNumPercent say what is expected (anything else gives kParseOtherForm);
// kNumDecimalComma makes "," the point and "." the group separator;
// kNumThousands allows group separators before the point, which must then
// stand every three digits (missing ones give kParseOtherForm, misplaced
// ones kParseNotNumber); 0x100 reads a blank between digits as "0".
//
// With `consumed` given, reading stops after the number and `consumed`
// receives the offset reached; without it only white space may follow.
// `value` receives the number (plus or minus infinity beyond the double
// range, with errno set to ERANGE), NA for kParseBadKind and
// kParseNotNumber, which also set `detail` to 1 and `consumed` to 0.
int ParseNumberText(const NumberFormatSpec& format, const char* text, int length, int* consumed, double* value,
                    int* detail);

// Reads white space, an optional sign and the digits of an unsigned
// magnitude of any size in `base` (2 to 36; letters of either case for 10
// to 35) as a double. Returns the offset after the last digit, 0 when there
// is no digit (the value is then zero, negative after "-").
int ParseRealInBase(double* value, const char* text, int length, int base);

// Reads white space, with flag kNumCurrency one "$", then the digits of an
// unsigned integer in `base`. With kNumThousands commas group the digits by
// three. Returns the offset after the digits, 0 when a comma group is
// malformed (nothing read). More digits than the type holds saturate the
// value to all ones.
int ParseUInt32Text(uint32_t* value, const char* text, int length, int base, uint32_t flags);
int ParseUInt64Text(uint64_t* value, const char* text, int length, int base, uint32_t flags);

// Reads white space, a sign ("+", "-", or "(" with kNumParentheses, whose
// ")" is consumed when present) and an unsigned integer as ParseUInt32Text,
// clamped to the int range. Returns the offset after the number, 0 when no
// digit was read.
int ParseIntText(int32_t* value, const char* text, int length, int base, uint32_t flags);

// Reads a fraction "whole numerator/denominator", "numerator/denominator",
// a whole number alone or a decimal number ("1.5"). The fraction takes the
// sign of the whole part ("-1 1/2" is -1.5); a zero denominator gives NA.
// Returns the characters consumed, 0 (value NA) when nothing was read.
int ParseFractionText(double* value, const char* text, int length);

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
