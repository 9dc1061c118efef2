#pragma once

// A date column made from identifier columns: one text column, or up to
// seven numeric columns (a year and a period, a year, a month and a day,
// and a time of day) of which one may be a text column of month names.
// The form of the dates is decided from all observations first
// (DateFieldStats) and every observation is then read in that form. This is
// the column side of making a date series from identifier series; the
// series side (creating and naming the series on a page) belongs to its
// caller.

#include <cstdint>
#include <vector>

#include "DisplayFormatCode.h"

// One identifier column of `count` observations: numbers, or texts (a null
// text is a missing observation).
struct IdentifierColumn {
    const double* values = nullptr;
    const char* const* texts = nullptr;
};

struct DateColumnOptions {
    bool allowRawIntegers = false;
    double threshold = 0.95;
    bool dayFirst = false; // the date setting: ambiguous dates read day first
    bool testOnly = false; // decide only; the output is not written
};

// Decides the date form of the columns and, unless `testOnly`, fills `out`
// with one day number (the time as a fraction) or NA per observation and
// sets `display` (may be null) for the new column. False when the columns
// hold no dates in one form, when more than seven columns or more than one
// text column are given, or when there are no columns.
bool MakeDateColumn(const IdentifierColumn* columns, int columnCount, int count, const DateColumnOptions& options,
                    std::vector<double>& out, DisplayFormatCode* display);
