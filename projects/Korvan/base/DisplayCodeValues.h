#pragma once

// Values shown and read by display code: a table cell, a spreadsheet
// column, a date axis or a statistics view holds a double and a
// DisplayFormatCode; these functions turn the double into its text
// (numbers through the number format engine, the date kinds through the
// date format engine) and read a typed text back by the same code. The two
// short number formatters serve output tables and dialogs that carry a
// plain number spec in place of a code.
//
// Texts are returned in the calling thread's 31-byte number buffer (30
// characters and a NUL), valid until the next such call on the thread;
// texts that may be longer (value labels, a page calendar's own date text)
// come from the thread's ring of result strings.
//
// Edit form shows the full value of a cell being edited: numbers with 16
// significant digits whatever the code, dates with every non-zero part of
// their time.

#include <cstdint>

#include "DisplayFormatCode.h"
#include "ObservationCalendar.h"

// The labels a series' value map gives its values. A series that carries a
// value map hands one of these to the display functions.
class IValueLabels {
public:
    virtual ~IValueLabels() = default;
    // The label of a value; null when the map has none for it.
    virtual const char* LabelOf(double value) const = 0;
    // The value of a label (`length` bytes of `text`); false when the label
    // is not known.
    virtual bool ValueOf(const char* text, int length, double& value) const = 0;
};

// The room of the number buffer: 30 characters and a NUL.
constexpr int kDisplayTextRoom = 30;

// Date parse flags of DisplayCodeDateParseFlags for the number kinds.
constexpr int kParseAsNumber = 0x2000000;
constexpr int kParseDecimalComma = 0x100000;
// Date texts followed by a time.
constexpr int kParseWithTime = 0x10000;

// The active page's calendar, which the period codes, edit form and date
// reading by code follow. The workfile layer sets it when the active page
// changes and clears it (null) when no page is open; without one, period
// codes of variant 0 fall back to the default date text.
void SetDisplayPageCalendar(const Calendar* calendar);
bool DisplayPageCalendar(Calendar& calendar);

// The text of x under `code`: " NA" for an NA number, "NA" for an NA date,
// "#" repeated decimals + 1 times when a number does not fit in 30
// characters, "######" (period codes) or "########" (other date codes) for
// a value that is no date.
const char* FormatValueByDisplayCode(double x, DisplayFormatCode code, bool editForm);

// The label of x when `labels` maps it (a ring slot), else
// FormatValueByDisplayCode.
const char* FormatValueWithValueMap(double x, DisplayFormatCode code, bool editForm, const IValueLabels* labels);

// The short number spec: 0 is "%.12g"; below 0 a code of
// FormatNumberFixedOrSci; above 1 width.decimals in fixed notation (12.3:
// width 12, 3 decimals); in (0, 1] scientific with the hundredths as
// decimals (0.04: 4 decimals). `flags` are number format flags; a blank
// before non-negative values is always added. NA gives "NA".
const char* FormatNumberShort(double x, float spec, uint32_t flags);

// n >= 0: fixed with n decimals; -999 <= n < 0: column form of |n|
// characters; n < -999: scientific with -1000 - n decimals. NA gives "NA".
const char* FormatNumberFixedOrSci(double x, int n, uint32_t flags);

// The flags the date parser takes for texts typed under `code` (0x4000012
// month first, 0x4000024 day first, ...); kParseAsNumber (with
// kParseDecimalComma) for the number kinds.
int DisplayCodeDateParseFlags(DisplayFormatCode code);

// Reads a NUL-terminated text typed under `code`: a date or time against
// the active page's calendar for the date kinds (a day number with the
// time as its fraction), else a number (thousands separators allowed, a
// decimal comma when the code has one). NA when the text cannot be read.
double ParseTextByDisplayCode(const char* text, DisplayFormatCode code);

// Reads `length` bytes of a cell's text: a label of `labels` first, then a
// date by `dateFlags` (when they ask for a date or a time) against
// `calendar`, else a number with thousands separators allowed. NA when
// nothing reads.
double ParseCellText(const char* text, int length, int dateFlags, const Calendar* calendar,
                     const IValueLabels* labels);
