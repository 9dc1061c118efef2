#pragma once

// Summary statistics of an estimation: coded entries, read through the
// process-wide table of the estimation statistics (EstimationStatLabels),
// which gives each code its label, its display kind and whether it shows by
// default. Estimators store their statistics under these codes; readers
// (the output table, data members) ask by code.

#include <cstdint>

#include "EstimationStatLabels.h"

class vstring;

// Codes of the standard regression statistics (0 to 18 sit at the index of
// their code in the table).
enum SummaryStatCode : int {
    kStatRSquared = 0,
    kStatMeanDependent = 1,
    kStatAdjustedRSquared = 2,
    kStatSDDependent = 3,
    kStatSERegression = 4,
    kStatAkaike = 5,
    kStatSumSquaredResid = 6,
    kStatSchwarz = 7,
    kStatLogLikelihood = 8,
    kStatHannanQuinn = 9,
    kStatFStatistic = 10,
    kStatDurbinWatson = 11,
    kStatProbF = 12,
    kStatJStatistic = 13,
    kStatUnconditionalVar = 14,
    kStatCoefficients = 15,
    kStatObservations = 16,
    kStatSecondStageSSR = 17,
    kStatStandardCount = kEstimationStatDirectCodes,
    kStatHacBandwidth = 127,
    kStatWaldF = 138,
    kStatProbWaldF = 139,
    kStatRootMSE = 390,
    // Ends the descriptor table; "no such label".
    kStatEnd = kEstimationStatEndCode,
    // Made with this label code, an entry carries its own code as label.
    kStatOwnLabel = 392,
};

// One entry of a list (plain data, copied as a whole).
struct SummaryStat {
    int16_t code = 0;
    // The code whose descriptor gives label, kind and visibility.
    int16_t labelCode = 0;
    // 1: always shown; 0: shown by the descriptor when not NA; other: never.
    uint8_t force = 0;
    double value = 0.0;

    // 1 when the entry is shown: then its value, the number format code of
    // its descriptor for the width and its label; 0 otherwise.
    static int VisibleEntry(const SummaryStat& entry, double& value, float& format, vstring& label, int width);
};

// The descriptor of a code, its row of the estimation statistics table:
// code, display kind (kStatReal a general number, kStatRatio a fraction or
// probability, kStatCount an integer), visible flag (`summary`) and label.
// Below 19 by index, else searched up to the end code; null when there is
// none.
const EstimationStatLabel* SummaryStatDescriptor(int code);
// The number format code (compact float form, 9.6 = width 9, six decimals;
// negative = general of that width) of a descriptor for a column width.
float SummaryStatFormat(const EstimationStatLabel& descriptor, int width);
// The code of a label (from the Hannan-Quinn entry on, then the legacy
// labels by their first 13 characters); 391 when none matches.
int SummaryStatCodeByLabel(const char* text);
