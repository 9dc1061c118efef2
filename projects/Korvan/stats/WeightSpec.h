#pragma once

// Observation weights of an estimation resolved against its sample. The
// option texts name a variance weight series, a frequency weight series and
// a scale; the series are read, observations with unusable weights leave
// the sample, and the weights are brought to the inverse-variance form the
// estimators multiply by (WeightColumn does the arithmetic).
//
// The weights list holds unnamed series over the page: its first member is
// the weight that enters the cross products (the variance weight times the
// frequency weight when frequency weights are combined), its last member
// the variance weight alone, which scales the weighted residuals. Without
// a variance weight but with combined frequency weights the list holds the
// frequency weights. The frequency-weight list holds the frequency weight
// series as named.
//
// Flags: 1 a variance weight series is in use; 2 frequency weights are
// combined into the weights; 4 the weights were multiplied by a second
// weight series.

#include <memory>

#include "vstring.h"

class sample;
class series;
class series_list;

class WeightSpec {
public:
    static constexpr unsigned kVarianceWeights = 1;
    static constexpr unsigned kFrequencyCombined = 2;
    static constexpr unsigned kSecondSeries = 4;

    // Builds the weights over the sample, narrowing it. `code` is a weight
    // code of StatWeightTransfer (0: no variance weights); requestFlags 2
    // asks for the frequency weights to be combined. A second weight series
    // text (null or empty for none) multiplies the weights. Failures set
    // the error record (6 for an unknown series, 29 when no observation is
    // left, 706 for fractional frequency weights, 1912 for an unusable
    // scale) and leave the weights empty.
    WeightSpec(sample& range, const char* weightText, const char* frequencyText, const char* scaleText, int code,
               unsigned requestFlags, const char* secondWeightText);
    ~WeightSpec();
    WeightSpec(const WeightSpec&) = delete;
    WeightSpec& operator=(const WeightSpec&) = delete;

    unsigned flags = 0;
    double scale;
    // The sum of the frequency weights over the sample, else its count.
    double effectiveObservations = 0;
    // Null when there is nothing to hold.
    std::unique_ptr<series_list> weightsList;
    std::unique_ptr<series_list> frequencyList;
    // The weight code the weights were built with.
    int code = 0;

private:
    // A new unnamed series of the page, a temporary member of the list.
    static series* AppendColumn(series_list& list, const char* caption);
};
