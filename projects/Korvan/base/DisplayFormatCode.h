#pragma once

// The 16-bit display format code of tables, spreadsheets, date axes and
// statistics views, and the 16-byte cell display format that carries five
// of them.
//
// A code holds the digits in its low nibble (decimals, significant digits,
// column width, or the variant of a date kind), the kind in the next nibble
// and flags above:
//
//   0x000F  digits, 0 to 15
//   0x00F0  kind: 0x10 column (c), 0x20 general (g), 0x30 fixed (f),
//           0x40 scientific (e), 0x50 percent (p), 0x60 fraction (r);
//           0x70 period of a year, 0x80 date, 0x90 date with time, 0xA0
//           time of day (the date kinds, shown by the date engine)
//   0x0100  date kinds: two-digit year
//   0x0800  numbers: "+" before non-negative values
//   0x1000  numbers: thousands separators
//   0x2000  numbers: decimal comma; date kinds but time of day: day first
//   0x4000  numbers: negatives in parentheses
//   0x8000  numbers: "%" after the value
//
// A CellDisplayFormat is the 16-byte display format of a table cell, a
// spreadsheet column or the table display defaults: five display codes,
// the column width, the justification, the value class that picks one of
// codes 0 to 2, and one byte of owner option bits for each of codes 0 to 2.
// Two owner texts ride along but are never copied or stored.

#include <cstdint>

#include "NumberFormatSpec.h"
#include "vstring.h"

using DisplayFormatCode = uint16_t;

constexpr DisplayFormatCode kDisplayDigits = 0x000F;
constexpr DisplayFormatCode kDisplayKind = 0x00F0;
constexpr DisplayFormatCode kDisplayTwoDigitYear = 0x0100;
constexpr DisplayFormatCode kDisplaySign = 0x0800;
constexpr DisplayFormatCode kDisplayThousands = 0x1000;
constexpr DisplayFormatCode kDisplayDecimalComma = 0x2000;
constexpr DisplayFormatCode kDisplayDayFirst = 0x2000;
constexpr DisplayFormatCode kDisplayParentheses = 0x4000;
constexpr DisplayFormatCode kDisplayPercent = 0x8000;

constexpr DisplayFormatCode kDisplayColumn = 0x10;
constexpr DisplayFormatCode kDisplayGeneral = 0x20;
constexpr DisplayFormatCode kDisplayFixed = 0x30;
constexpr DisplayFormatCode kDisplayScientific = 0x40;
constexpr DisplayFormatCode kDisplayPercentKind = 0x50;
constexpr DisplayFormatCode kDisplayFraction = 0x60;
constexpr DisplayFormatCode kDisplayPeriod = 0x70;
constexpr DisplayFormatCode kDisplayDate = 0x80;
constexpr DisplayFormatCode kDisplayDateTime = 0x90;
constexpr DisplayFormatCode kDisplayTimeOfDay = 0xA0;

// Error codes of ParseDisplayFormatCode.
constexpr int kErrFormatPadWidth = 1520;
constexpr int kErrIncompleteFormat = 998;

// Small accessors.
constexpr DisplayFormatCode DisplayCodeWithoutDigits(DisplayFormatCode code) { return code & 0xFFF0; }
constexpr DisplayFormatCode DisplayCodeKind(DisplayFormatCode code) { return code & kDisplayKind; }
constexpr int DisplayCodeDigits(DisplayFormatCode code) { return code & kDisplayDigits; }
constexpr bool IsDateDisplayCode(DisplayFormatCode code) { return DisplayCodeKind(code) >= kDisplayPeriod; }
// Everything but the digits from `rest`.
constexpr DisplayFormatCode ReplaceDisplayCodeAllButDigits(DisplayFormatCode code, DisplayFormatCode rest)
{
    return static_cast<DisplayFormatCode>((code & kDisplayDigits) | (rest & 0xFFF0));
}
constexpr DisplayFormatCode ReplaceDisplayCodeKind(DisplayFormatCode code, DisplayFormatCode kind)
{
    return static_cast<DisplayFormatCode>((code & ~kDisplayKind) | (kind & kDisplayKind));
}
constexpr DisplayFormatCode ReplaceDisplayCodeHighByte(DisplayFormatCode code, DisplayFormatCode high)
{
    return static_cast<DisplayFormatCode>((code & 0x00FF) | (high & 0xFF00));
}

// Reads a number format text ("f.2", "ft..2", "p.1%", "e.4", "g") or a date
// format word of the table and spreadsheet format commands ("YYYY:Q",
// "Mon dd YYYY", "HH:MI:SS") into `code` and returns `code`. Number texts
// are read without surrounding quotes and without regard to case. A pad
// width sets error 1520 and a number format without a c g f e p r (or y)
// kind letter sets error 998, "Incomplete format specified", leaving the
// digits and flags with kind 0; callers test the error record and do not
// use the code then. A text that is neither leaves the code unchanged.
DisplayFormatCode& ParseDisplayFormatCode(DisplayFormatCode& code, const char* text);

// The format text of `code` as a ring temporary: the number format text
// that ParseDisplayFormatCode reads back to the same code, or the date
// format word; empty when the code has none.
vstring& DisplayCodeFormatText(DisplayFormatCode code);

// The number format record of a numeric code: the kind letter in upper
// case (j and i for the period and date kinds, the letter left as it was
// for the other date kinds), width 0, decimals = digits, a blank before
// non-negative values and the code's flags.
void DisplayCodeToSpec(DisplayFormatCode code, NumberFormatSpec& spec);

// n < 0: column with min(|n|, 15) digits; n >= 0: fixed with min(n, 15)
// decimals; no flags.
void MakeDisplayFormatCode(DisplayFormatCode& code, int n);
// Digits := min(|n|, 15), everything else kept.
void SetDisplayFormatDigits(DisplayFormatCode& code, int n);
// Date with time (variant 0) for column kind 2, else date (variant 0); day
// first when `dayFirst` (the date setting) is on.
void DefaultDateDisplayFormat(DisplayFormatCode& code, int columnKind, bool dayFirst);

struct CellDisplayFormat {
    DisplayFormatCode codes[5] = {};
    uint8_t width = 0;
    uint8_t justification = 0; // 0, 1, 2 or 4 as the owner defines
    uint8_t valueClass = 0;
    uint8_t options[3] = {};
    vstring ownerTexts[2];

    CellDisplayFormat() = default;
    // A copy takes the 16 bytes; the destination's texts end up empty.
    CellDisplayFormat(const CellDisplayFormat& other);
    CellDisplayFormat& operator=(const CellDisplayFormat& other);

    // The 16 stored bytes: codes as 16-bit integers (little-endian), then
    // width, justification, value class and the three option bytes.
    void ToBytes(uint8_t bytes[16]) const;
    void FromBytes(const uint8_t bytes[16]);
};

// The table display defaults (process-wide, loaded and changed by the
// settings); InitCellDisplayFormat copies them for n = 0.
CellDisplayFormat& DefaultCellDisplayFormat();

// n != 0: codes 0, 1 and 2 := MakeDisplayFormatCode(n); n = 0: the 16
// bytes of the defaults.
void InitCellDisplayFormat(CellDisplayFormat& format, int n);

// The code that applies to a value class: classes 1 and 2 use code 1 when
// code 0 is a date kind, else code 0; classes 3 to 5 code 2; classes 6 and
// 7 code 1; every other class code 0.
DisplayFormatCode* CodeForClass(CellDisplayFormat& format, int valueClass);

// The option byte of code p (0 to 2; 0 for any other p), and option byte p
// := (byte | set) & ~clear (p in 0 to 2 only).
uint8_t CellOptionByte(const CellDisplayFormat& format, int p);
void SetCellOptions(CellDisplayFormat& format, int p, uint8_t set, uint8_t clear);

// Whether the first codes of two formats differ.
inline bool DisplayCodesDiffer(const CellDisplayFormat& a, const CellDisplayFormat& b)
{
    return a.codes[0] != b.codes[0];
}
