#pragma once

// Variance weights prepared over one column of observations: the sample is
// narrowed, the weights are brought to the inverse-variance form, scaled,
// and combined with integer frequency weights. The estimators multiply
// each observation by Multipliers() (the inverse standard deviations).
//
// A weight that is NA leaves the sample; so does a weight that is not
// positive, except under code 1 (inverse standard deviations with the
// default scaling), where a zero weight keeps its observation and a
// negative one enters squared.

#include <vector>

#include "vstring.h"

class WeightColumn {
public:
    // `code` is a weight code of StatWeightTransfer; `values` the variance
    // weight column (null for none), `freq` the frequency weight column
    // (null for none), each of `rows` values; `included` the sample, which
    // is narrowed in place. With `checkFrequency` the frequency weights
    // must be positive whole numbers. Returns false with an error pending:
    // 29 when no observation is left, 706 for fractional frequency weights,
    // 1912 when no usable scale results.
    bool Prepare(int code, const double* values, const double* freq, int rows, std::vector<char>& included,
                 const vstring& scaleText, bool checkFrequency);

    // The inverse standard deviations at the sample's rows, in order.
    std::vector<double> Multipliers() const;

    // The weights in inverse-variance form at every row (NA where unusable).
    std::vector<double> weights;
    // The weights times the frequency weights over the sample's first to
    // last row (NA elsewhere); empty without frequency weights.
    std::vector<double> combined;
    double scale = 0;
    double effectiveObs = 0;

private:
    int m_code = 0;
    std::vector<double> m_values;
    std::vector<char> m_included;
};
