#pragma once

// Display texts for numbers, times and plain strings. Every text comes back
// as a slot of the calling thread's ring of 96 result strings, so callers
// allocate nothing and may nest calls in one expression; a result must be
// copied when it is needed after 96 further results on the same thread.
// Work space is the thread's scratch text buffer; a second, process-wide
// scratch buffer serves callers outside the per-thread world.
//
// Only the number-format routines set the error record (1082, "Bad number
// format"); every other routine answers the empty text, 0 or -1 for input
// it cannot handle.

#include <cstdint>

#include "vstring.h"

constexpr int kErrBadNumberFormat = 1082;

// The process-wide scratch buffer: 131,040 bytes at first (plus 8 spare),
// made on first use, grown by ReserveSharedScratch. It has no lock: only
// one thread at a time may use it.
char* SharedScratchBuffer();
int SharedScratchSize();
// As ReserveThreadScratch, for the shared buffer: 1 when it already holds
// more than `needed` bytes; else it grows by `growth`, at least a quarter
// of its size, to at most 64,000,000 bytes, keeping its contents, and the
// answer is 1 when it then holds more than `needed`.
int ReserveSharedScratch(int needed, int growth);

// ---- numbers ----

// The value by a number format text (none: "g.10") in at most 79
// characters; NA gives "NA". A text that is no number format sets error
// 1082 with the text after the message and gives the empty text.
vstring& FormatNumberText(double value, const char* format);
// The same without the 79-character limit (written in the thread's scratch
// buffer); NA gives the empty text.
vstring& FormatNumberTextLong(double value, const char* format);
// The value by a printf format that holds exactly one floating-point
// conversion (and "%%" escapes); NA gives "NA". A format with any other
// conversion, or none, gives the empty text rather than reading an
// argument that was never passed.
vstring& FormatNumberPrintf(double value, const char* format);
// digits < 0: |digits| significant characters in column form; otherwise
// fixed notation with min(digits, 9) decimals; blanks trimmed at both ends.
vstring& FormatNumberDigits(double value, int digits);
// 1 when the text, after leading blanks, is "NA" in any case followed only
// by blanks, or a number (general reading) that is neither NaN nor
// infinite; else 0.
int IsNumberOrNA(const char* text);

// ---- times (Unix seconds, local time zone; 0 means now) ----

int64_t UnixTimeNow();
// "%m/%d/%y", or "%d/%m/%y" with the day-first date setting.
vstring& ShortDateText(int64_t unixTime);
// "Date: %m/%d/%y   Time: %H:%M" (day first by the setting).
vstring& TimeStampText(int64_t unixTime);
// "%H:%M" and "%H:%M:%S".
vstring& ClockText(int64_t unixTime);
vstring& ClockTextSeconds(int64_t unixTime);
// "Last updated: %m/%d/%y - %H:%M" (always month first) for an object's
// last-update time, taken as given; "Last updated: unknown" when it cannot
// be converted.
vstring& LastUpdatedText(int64_t unixTime);
// The Unix time of the local time named by the first five numbers of the
// text: month (1-12), day, year (above 1900 as is, else counted from 1900),
// hour and minute, at second 1; -1 when the text lacks them or the time
// cannot be represented.
int64_t ParseDateTimeText(const char* text);
// The first run of digits of `text` as an int (0 when there is none; runs
// beyond the int range saturate); the text loses everything up to and
// including the character after the run (all of it when there is none).
int NextNumberFromText(vstring& text);

// ---- other texts ----

// The decimal text of `value` with leading zeros to at least `digits`
// digits (a negative value is written as it is).
vstring& ZeroPaddedIntText(int value, int digits);
// `count` copies of the character (empty for 0 or less; at most
// 64,000,000); SpacesText: `count` blanks.
vstring& RepeatCharText(char c, int count);
vstring& SpacesText(int count);
// A copy with the first character of every word upper-case and the others
// lower-case; words are separated by characters below "!". Bytes of 0x80
// and above are left as they are.
vstring& TitleCaseText(const char* text);
