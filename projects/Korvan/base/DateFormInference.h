#pragma once

// Deciding the written form of the dates in a column from statistics about
// their fields: which field is the year, the month and the day; year and
// period forms (half-years, quarters, months, weeks, days of the year);
// packed numbers such as YYYYMMDD; a time of day. The values are added one
// by one (as texts, or as one to seven numbers an observation) and the
// decision is a count of violations read against a threshold, giving the
// flag word of the date parser (DateParser.h) and a date encoding code
// (DateEncodings.h). Nothing here sets the error record: a value that does
// not fit is counted and weighs in the decision.

#include <cstdint>

#include "DateTimeVal.h"
#include "DisplayFormatCode.h"

// The flag word shared with the column type decision. The order and form
// bits are those of ParseDateTimeText, which reads the values with it.
constexpr uint32_t kFormMonthFirst = 0x2;
constexpr uint32_t kFormDayFirst = 0x4;
constexpr uint32_t kFormYearFirst = 0x8;
constexpr uint32_t kFormHalfYear = 0x40;
constexpr uint32_t kFormQuarter = 0x80;
constexpr uint32_t kFormMonth = 0x100;
constexpr uint32_t kFormWeek = 0x200;
constexpr uint32_t kFormDayOfYear = 0x400;
constexpr uint32_t kFormYearSecond = 0x800;
constexpr uint32_t kFormTime = 0x10000;
constexpr uint32_t kFormSeconds = 0x20000;
constexpr uint32_t kFormMilliseconds = 0x40000;
constexpr uint32_t kFormDecimalComma = 0x100000;
constexpr uint32_t kFormIntegerWidth = 0x200000;
constexpr uint32_t kFormText = 0x1000000;
constexpr uint32_t kFormNumber = 0x2000000;
constexpr uint32_t kFormDate = 0x4000000;
constexpr uint32_t kFormTimeOnly = 0x8000000;
constexpr uint32_t kFormRawIntegers = 0x10000000;
constexpr uint32_t kFormNotDate = 0x80000000;

// The default order words of the date setting: month first or day first.
constexpr uint32_t kFormDefaultMonthFirst = 0x4000012;
constexpr uint32_t kFormDefaultDayFirst = 0x4000024;

// Positions of the year, the month (or period) and the day among the fields
// of a value; -1 when the form has none.
struct DateFieldOrder {
    int year = -1;
    int period = -1;
    int day = -1;
};

// Kinds of decided form.
constexpr int kDateKindNone = 0;
constexpr int kDateKindOneNumber = 1;
constexpr int kDateKindYearPeriod = 2;
constexpr int kDateKindThreeFields = 3;

// Statistics of the date fields of a column. Index i = 0, 1, 2 is the
// position of a field in the written value; field values are unsigned and
// compared as such. The members start as InitDateFieldStats leaves them.
struct DateFieldStats {
    int maxFieldCount = 0;                  // fields of one value, before packed numbers are split
    uint32_t singleMax = 0;                 // range of the values that had one field
    uint32_t singleMin = 0xFFFFFFFFu;
    int nonNumeric[3] = {};                 // field i was a month name or missing
    int notMonth[3] = {};                   // field i cannot be a month
    int notDay[3] = {};                     // field i cannot be a day
    int monthName[3] = {};                  // field i was a month name
    uint32_t last[3] = {};
    uint32_t max[3] = {};
    uint32_t min[3] = {};
    int changes[3] = {};                    // the first value counts as a change
    bool nonDecreasing[3] = {true, true, true};
    bool nonIncreasing[3] = {true, true, true};
    int scale = 1;                          // 10, 100 or 1000 for years with a fractional period
    int packedCount = 0;                    // values that were one packed number split into fields
    int timeCount = 0;                      // values with a valid time of day
    int secondsCount = 0;                   // ... with non-zero seconds
    int msCount = 0;                        // ... with non-zero milliseconds
    int count = 0;                          // values added
    int failures = 0;                       // values that did not read as date fields
    bool letterSeparator = false;           // 2024Q3, 2024M05
    char separator = 0;                     // the one separator of every value, else 0
    uint32_t flags = kFormNotDate;          // the decision
    int encoding = 43;
    int kind = kDateKindNone;
    DateFieldOrder order;
    // The date setting: ambiguous dates read day first. Set by the owner;
    // InitDateFieldStats keeps it.
    bool dayFirst = false;

    // One value as read by TokeniseDateText: up to three date fields, then
    // hour, minute, second and millisecond; a digit count of -1 marks a
    // month name.
    void AddFields(const int values[7], const int digitCounts[3], int fieldCount, char separator);
    // A text (length -1: up to its NUL); true when it was blank or read as
    // date fields.
    bool AddText(const char* text, int length);
    // One observation given as n numbers (n <= 7).
    void AddNumbers(const double values[], int n);
    // Decides the form. `badCount`, `flagsOut` and `encodingOut` may be
    // null. True when the values are dates in the decided form at the
    // share `threshold`.
    bool DecideDateForm(bool allowRawIntegers, double threshold, int* badCount, uint32_t* flagsOut,
                        int* encodingOut);
};

// Resets every counter, keeping the date setting.
void InitDateFieldStats(DateFieldStats& stats);

// The date encoding of a decided form; fills `order`.
int DateEncodingForForm(uint32_t flags, int kind, int scale, int packedCount, DateFieldOrder& order);

// A date from n numbers (n <= 7) of an observation in the decided
// encoding and order; NA when they do not make one.
void DateFromNumberFields(DateTimeVal& out, int encoding, int n, const DateFieldOrder& order, const double values[]);

// The display code of a new date column of the decided form; other forms
// leave the code alone.
void SetDateDisplayFromFlags(uint32_t flags, DisplayFormatCode* code);
