#pragma once

// Label providers of the dimensions that categorise a numeric series: the
// header is the series' name (its display name with kLabelDisplayName),
// and the categories are its distinct values, its quantile bins or its
// value ranges. The series must outlive the provider.

#include "DimensionLabels.h"

class series;

// Distinct values: each category is labelled by the series' value at one
// of its observations ("NA" and "All" for those categories). When every
// value shares a common decimal scale they are written with the decimals
// that scale needs, else in the general display of numbers.
class SeriesOffsetLabels final : public DimLabelByOffsets {
public:
    SeriesOffsetLabels(const series& s, int k, const unsigned char* groupEnds, int observations, const int* order,
                       int baseOffset, int flags);

    int Header(char* buffer, int capacity, int flags) const override;
    int Label(char* buffer, int capacity, int category, int flags) const override;

    bool PlainNumbers() const { return m_plain; }
    // The common power of ten of the values (negative: decimals).
    int DecimalExponent() const { return m_exponent; }

private:
    const series& m_series;
    bool m_plain = true;
    int m_exponent = 0;
};

class SeriesQuantileLabels final : public QuantileDimLabels {
public:
    SeriesQuantileLabels(const series& s, int bins, int flags) : QuantileDimLabels(bins, flags), m_series(s) {}
    int Header(char* buffer, int capacity, int flags) const override;

private:
    const series& m_series;
};

class SeriesRangeLabels final : public RangeDimLabels {
public:
    SeriesRangeLabels(const series& s, const DblVector& innerLimits, double lower, double upper, int flags)
        : RangeDimLabels(innerLimits, lower, upper, flags), m_series(s)
    {
    }
    int Header(char* buffer, int capacity, int flags) const override;

private:
    const series& m_series;
};
