#pragma once

// Numbers read from and written to text. The decimal mark is "." whatever
// the process locale; a format may ask for "," instead. krvCommon compiles
// its own copy of this code and the main program uses that copy.
//
// A NumberFormat record describes one layout: a kind letter, an alignment
// character, a flag word, a minimum width and a digit count.
//
//   kind  'f'  fixed notation, `digits` decimals
//         'c'  fixed notation with thousands separators, `digits` decimals
//         'e'  scientific notation, `digits` decimals in the mantissa
//         'g'  `digits` significant digits, fixed or scientific as printf's
//              %g chooses, lower-case exponent letter
//         'E'  as 'g' with an upper-case exponent letter
//   align '<'  no padding; the width caps the length
//         '='  exactly the width
//         other: padded to the width (on the left unless kNumLeftAlign)
//   width minimum field width; 0 or less: none
//   digits  decimals or significant digits as the kind says; kAllDigits
//         means as many as the value needs to read back unchanged, cut to
//         what fits
//
// Trailing zeros of the decimals are dropped unless kNumTrailingZeros is set.

#include <cstdint>

enum NumberFormatFlag : uint32_t {
    kNumSign = 0x0001,          // "+" before numbers that are not negative
    kNumTrailingZeros = 0x0002, // keep the trailing zeros of the decimals
    kNumParentheses = 0x0004,   // negative numbers in parentheses, no "-"
    kNumCurrency = 0x0008,      // "$" after the sign, before the digits
    kNumZeroPad = 0x0010,       // pad with zeros after the sign and "$"
    kNumDecimalComma = 0x0020,  // "," as the decimal mark, "." between thousands
    kNumThousands = 0x0040,     // thousands separators in fixed notation
    kNumLeftAlign = 0x0080,     // padding after the number
    kNumRounding = 0x1000,      // digits dropped to fit are expected: status 0, not 8
};

constexpr int kAllDigits = 999;

struct NumberFormat {
    char kind = 'g';
    char align = 0;
    uint32_t flags = 0;
    int width = 0;
    int digits = kAllDigits;
};

// Statuses of ParseNumberText.
constexpr int kParseWhole = 0;     // a number, only white space after it
constexpr int kParseMore = 1;      // a number, and the text goes on after it
constexpr int kParseBlank = 2;     // nothing but white space: NA, no failure
constexpr int kParseBadKind = 3;   // the kind letter is not one of c e E f g
constexpr int kParseNotNumber = 4; // no number: NA and the failure flag set

// Reads a number from at most `length` bytes of `text` (a zero byte ends it
// sooner): leading white space, an optional sign ("+", "-", or "(" closed by
// ")"), an optional "$", digits with at most one decimal mark, an optional
// exponent ("D", "d", "E" or "e", an optional sign and at least one digit)
// and an optional "%" (the value divided by 100). Under kNumThousands a
// separator between digits before the decimal mark is skipped; otherwise it
// ends the number. `value` receives the number (plus or minus infinity
// beyond the double range), NA when there is none. With `end` given it
// receives the offset just past the number and text may follow it (status
// kParseMore); without it only white space may follow. `failed`, when
// given, is set to 1 for kParseNotNumber and to 0 otherwise.
int ParseNumberText(const NumberFormat& format, const char* text, int length, int* end, double* value, int* failed);

// Statuses of FormatNumber.
constexpr int kFormatOk = 0;
constexpr int kFormatBadKind = 3;       // empty text
constexpr int kFormatNoFit = 5;         // the field is filled with "#"
constexpr int kFormatPlusInfinity = 7;  // the field is filled with blanks
constexpr int kFormatMinusInfinity = 8; // the field is filled with blanks
constexpr int kFormatDigitsDropped = 8; // the text has fewer digits than asked
constexpr int kFormatNA = 9;            // the field is filled with blanks

// Writes `value` in `format` and a terminating zero into `out`, which holds
// `size` bytes; the width is capped at size - 1. `status` and `length`, when
// given, receive the status and the length of the text. Returns the status.
int FormatNumber(double value, const NumberFormat& format, char* out, int size, int* status, int* length);

// Reads the longest prefix of the form digits[.digits][(e|E)[sign]digits]
// (a leading "." needs a digit after it; no sign, no white space) from at
// most `length` bytes. Returns the bytes read, 0 when there is no number
// (then `value` is untouched). Beyond the double range the value is
// infinity, below it zero.
int ReadDecimal(const char* text, int length, double* value);

// x * 10^n from a table of the powers of ten (n beyond 308 in steps); NA,
// infinite x and n = 0 give x unchanged.
double ScalePow10(double x, int n);

// Follows the values of a column to find the common number of decimals. For
// a finite, non-zero value that is k * 10^e for an integer k of at most 15
// digits, within `tolerance` relative to its size, `decimals` becomes the
// smallest such e over every value seen (a negative e: that many decimals),
// `leadExponent` the largest power of ten of a leading digit, and `seen`
// counts the value; both state ints start at 0. Returns true for such
// values, for zero and for NaN and infinities (which change nothing), and
// false for a value that needs more digits.
bool ScanDecimals(double value, double tolerance, int& decimals, int& seen, int& leadExponent);
