#pragma once

// The number format record and its short text form.
//
// A NumberFormatSpec says how the number format engine (NumberFormatEngine.h)
// writes one double: a kind letter, an alignment character, flag bits, a
// field width and a digit count. Callers fill it directly or read it from a
// format text such as "f.2", "g.10", "ft(12.3)", "e.4" or "p.1%".
//
//   kind  f  fixed notation, `decimals` digits after the point
//         e  scientific notation, `decimals` + 1 significant digits
//         g  general: `decimals` significant digits, fixed notation unless
//            the exponent is below -3 or above `decimals` or the integer
//            part does not fit; trailing zeros dropped
//         z  as g, trailing zeros kept
//         c  column form: as z in at most `decimals` characters, a blank
//            before non-negative values and the point kept
//         p  percent: the value shown times 100, then as f
//         s  the value times 10^decimals as a whole number
//         r  whole part and proper fraction, denominators below 10^decimals
//         i h o b  integer in base 10, 16, 8 or 2, `decimals` digits at least
//   An upper-case kind letter writes an upper-case exponent letter.
//   align '<'  no padding, the text limited to the width
//         '='  exactly the width
//         other (normally '>', 0 counts as '>'): right-aligned in the width

#include <cstdint>

enum NumberFormatFlag : uint32_t {
    kNumSign = 0x1,               // "+" before non-negative values
    kNumBlankSign = 0x2,          // a blank before non-negative values
    kNumParentheses = 0x4,        // negatives in parentheses; others get a trailing blank
    kNumCurrency = 0x8,           // "$" after the sign
    kNumZeroPad = 0x10,           // pad with zeros after the sign and "$"
    kNumDecimalComma = 0x20,      // point character ",", group separator "."
    kNumKeepPoint = 0x40,         // keep the point when no fraction digit follows
    kNumOrdinal = 0x80,           // unsigned integer text only: English ordinal suffix
    kNumFixedDenominator = 0x200, // kind r only: the largest denominator is the denominator
    kNumReduceFraction = 0x400,   // kind r only: reduce that fixed fraction
    kNumBlankGroups = 0x800,      // group separator is a blank
    kNumPercent = 0x1000,         // append "%" (no scaling)
    kNumPadRight = 0x2000,        // pad on the right with blanks
    kNumTrailingZeros = 0x4000,   // keep trailing zeros up to the requested digits
    kNumThousands = 0x8000,       // thousands separators in the integer part
    kNumTruncate = 0x10000,       // never round up
    kNumRoundUp = 0x20000,        // round up whenever anything is left over
    // Set by the engine while it works; callers leave them clear.
    kNumModeScientific = 0x100000,
    kNumModeInteger = 0x200000,
    kNumModeFraction = 0x400000,
    kNumModeGeneral = 0x800000,
};

// `decimals` when the format gives no digit count.
constexpr int kDecimalsNotGiven = 999;

struct NumberFormatSpec {
    char kind = 'g';
    char align = '>';
    uint32_t flags = 0;
    int width = 0;
    int decimals = kDecimalsNotGiven;
};

// Reads a format text into `spec`, its flags starting as `initialFlags`:
//   [kind][t|T][+| ][(][$][#][<|=|>][0...][width][.|..][decimals][%][)]
// Without a kind letter the kind is g; without alignment it is '>';
// without a point `decimals` is 999. A kind letter is b c e f g h i o p r s
// y z in either case (y reads as c, keeping its case). Returns 1 when the
// whole text is a format, 0 when it is not (the record then holds what was
// read); "g.0" (g given by its letter, no digits) is not a format.
int ParseNumberFormatSpec(const char* text, NumberFormatSpec& spec, uint32_t initialFlags);
