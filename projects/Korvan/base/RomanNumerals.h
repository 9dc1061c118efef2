#pragma once

// Roman numerals for the quarter tokens of the date formats.

// Writes `value` (0 to 3999) as upper-case Roman numerals, lower-case when
// `lowerCase` is set, into `buffer` without a NUL. Returns the number of
// letters, 0 when they do not fit in `room`, for zero (the empty numeral)
// and for values outside 0 to 3999, which have no Roman form here and
// write nothing.
int RomanText(char* buffer, int room, int value, bool lowerCase);

// Reads Roman numerals (either case) after leading white space from at most
// `length` bytes of `text` (a NUL ends it sooner): at most MMM, then for
// hundreds, tens and units the longest of one to three ones, one-five,
// one-ten and five followed by up to three ones. `value` receives the sum
// (0 when there are none). Returns the offset after the last letter read,
// or after the white space when none was read.
int ParseRomanText(int* value, const char* text, int length);
