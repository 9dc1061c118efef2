#pragma once

// Weekday ranges as users type them: "Mon-Fri", "1-5", "Mon Fri", "Sun",
// "Sat-Mon" (wrapping past Sunday when the last weekday comes before the
// first). Weekdays are 1 = Monday .. 7 = Sunday.

// The error of the page functions for a range they cannot read; its text
// is followed by the range.
constexpr int kErrInvalidWeekdayRange = 1690;

// Reads a range: a weekday (digit 1..7 or name), then after blanks an
// optional "-" and blanks, and a second weekday; at the end of the text the
// range is the one day. Something (a "-" or a blank) must separate two
// weekdays. On failure both outputs are -1. Without `consumed` only blanks
// may follow; `length` -1 reads up to the NUL.
bool ParseWeekdayRange(int& first, int& last, const char* text, int length, int* consumed);

// ParseWeekdayRange for a whole text, reporting error 1690 with the text
// when it cannot be read.
bool ReadWeekdayRangeOrReport(int& first, int& last, const char* text);
