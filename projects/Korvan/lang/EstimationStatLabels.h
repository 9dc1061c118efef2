#pragma once

// The labels of the scalar statistics of an estimation, as the standard
// estimation output shows them, with the kind of number each one is and
// whether the summary block of the output may list it. A statistic's code
// is its member code in the estimation statistics keyword table (@R2 is 0,
// @RMSE 390), and the code under which estimates keep it (SummaryStat reads
// its descriptors here).
//
// The rows for codes 0 to 18 stand first and in order, so that such a code
// is its row's position (code 18 has a row with an empty label); the others
// follow in the order the output lists them, not by code. The table ends
// with the row of code 391, whose label is empty.

#include <cstdint>

enum EstimationStatKind : uint8_t {
    // An ordinary real number.
    kStatReal = 0,
    // A ratio or a probability.
    kStatRatio = 1,
    // An integer count.
    kStatCount = 2,
};

struct EstimationStatLabel {
    int16_t code;
    uint8_t kind;
    // 1 when the summary block may list the statistic.
    uint8_t summary;
    const char* label;
};

extern const EstimationStatLabel EstimationStatLabels[];

// Codes below this one are their row's position.
constexpr int kEstimationStatDirectCodes = 19;
// The code of the end row.
constexpr int kEstimationStatEndCode = 391;

// The row of a statistic, or null when no row holds the code (the end row
// holds none, and neither does a negative code).
const EstimationStatLabel* FindEstimationStat(int code);

// The number format code of a statistic's cell for a column of `digits`
// characters, in the compact width.decimals form of table cells: a count
// gets `digits` (fixed, no decimals); a ratio wider than 3 gets
// digits + (digits - 3) / 10 (9 gives 9.6: width 9, six decimals); anything
// else, and a ratio of 3 or fewer, gets -digits (general of that width).
float EstimationStatNumberFormat(int kind, int digits);
