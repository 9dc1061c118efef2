#pragma once

// The record of one empirical-distribution-function (EDF) goodness-of-fit
// test: eight statistic rows by five columns, NA until written, and one
// range flag per row. The table view that prints it reads the row labels
// below; a row is shown only when its p-value is not NA or its range flag
// is set. A range prints as "< " upper when the lower end is 0, "> " lower
// when the upper end is 1, and "[" lower ", " upper ")" otherwise.

#include <array>
#include <cstdint>

#include "krvcommon.h"

enum EdfRow : int {
    kEdfDPlus = 0,      // Kolmogorov D+
    kEdfDMinus = 1,     // Kolmogorov D-
    kEdfD = 2,          // Kolmogorov D
    kEdfLilliefors = 3, // D with the Lilliefors p-value
    kEdfKuiper = 4,     // Kuiper V
    kEdfCvm = 5,        // Cramer-von Mises W2
    kEdfWatson = 6,     // Watson U2
    kEdfAd = 7,         // Anderson-Darling A2
    kEdfRowCount = 8
};

enum EdfColumn : int {
    kEdfValue = 0,      // the statistic
    kEdfAdjusted = 1,   // the modified statistic ("Adj. Value")
    kEdfPValue = 2,     // the p-value
    kEdfRangeUpper = 3, // upper end of a p-value range
    kEdfRangeLower = 4, // lower end of a p-value range
    kEdfColumnCount = 5
};

// Row labels in row order.
extern const char* const kEdfRowLabels[kEdfRowCount];

struct EdfResults {
    int32_t nobs = 0;
    std::array<uint8_t, kEdfRowCount> rangeFlags{};
    // Column-major, the row count as stride.
    std::array<double, static_cast<size_t>(kEdfRowCount) * static_cast<size_t>(kEdfColumnCount)> table;

    EdfResults() { table.fill(dNA); }

    double& at(int row, int column) { return table[row + column * kEdfRowCount]; }
    double at(int row, int column) const { return table[row + column * kEdfRowCount]; }
    // Marks the row's p-value as the range [lower, upper).
    void SetRange(int row, double upper, double lower)
    {
        rangeFlags[row] = 1;
        at(row, kEdfRangeUpper) = upper;
        at(row, kEdfRangeLower) = lower;
    }
};

// Copies nobs, the flags and every table element.
inline void copy_edf_results(EdfResults& target, const EdfResults& source) { target = source; }
