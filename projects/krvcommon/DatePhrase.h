#pragma once

// The date-phrase reader behind the command reader's date words: decides
// whether a piece of command text names a date ("2020-01-15", "15 Jan 2020",
// "1/15/2020 10:30", "2020Q3", "@NOW", ...) and which one. The command
// reader passes it the process-wide date-order hint.

#include "CDateMin.h"

// Flags of the date-order hint (SetCommonDateHint).
constexpr unsigned DATEHINT_MONTH_FIRST = 0x2;            // month before day in all-numeric dates
constexpr unsigned DATEHINT_DAY_FIRST = 0x4;              // day before month (two-digit years, 5-8 digit numbers)
constexpr unsigned DATEHINT_YEAR_FIRST = 0x8;             // yymmdd numbers; "yy Mon dd"
constexpr unsigned DATEHINT_MONTH_FIRST_LONG_YEAR = 0x10; // month before day when the year is long
constexpr unsigned DATEHINT_DAY_FIRST_LONG_YEAR = 0x20;   // set with DATEHINT_DAY_FIRST; day first is the default there
constexpr unsigned DATEHINT_SEMIANNUAL = 0x40;            // context: half-years
constexpr unsigned DATEHINT_QUARTERLY = 0x80;             // context: quarters
constexpr unsigned DATEHINT_MONTHLY = 0x100;              // context: months
constexpr unsigned DATEHINT_WEEKLY = 0x200;               // context: weeks
constexpr unsigned DATEHINT_DAILY = 0x400;                // context: days of the year
constexpr unsigned DATEHINT_YEAR_SECOND = 0x800;          // in a pair of numbers the year is the second
constexpr unsigned DATEHINT_DAY_NUMBER = 1u << 26;        // a 5-6 digit number that is no date is a day number
constexpr unsigned DATEHINT_TIME_OF_DAY = 1u << 27;       // a lone 1-24 and "h:mm" are times of day

// Reads `length` bytes of `text` (-1: up to its terminating zero) as a date
// phrase under `hint`. Text that is no date gives the invalid value; a time
// without a date lies on day 0.
CDateMin ReadDatePhrase(const char* text, int length, unsigned hint);

// Whether the reader's answer names something: a day of 0 or more, or a time.
inline bool NamesDate(const CDateMin& value) { return value.gregday >= 0 || value.tics != -1; }

// A time-zone abbreviation that may end a date text, with its offset east of
// UTC in minutes. One table serves every date reader of the system.
struct TimeZoneAbbreviation {
    const char* name; // upper case
    int minutesEast;
};

// The table of abbreviations and, in `count`, its length.
const TimeZoneAbbreviation* TimeZoneAbbreviations(int& count);
