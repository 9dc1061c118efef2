#pragma once

// The label provider of a statistic dimension: one category per member of
// a group, labelled by the member's name and, with kLabelStatPrefix, the
// statistic ("Mean of X", "25 Quantile of X"); the header is "series", or
// with the prefix flag the statistic's plural name ("Means"). The group
// must outlive the provider.

#include "CellStatistics.h"
#include "DimensionLabels.h"

class var_list;

class NvMatrixColumnLabels final : public DimLabelInfo {
public:
    NvMatrixColumnLabels(const var_list& group, const AggregationSpec& spec) : m_group(group), m_spec(spec) {}

    int Header(char* buffer, int capacity, int flags) const override;
    int Label(char* buffer, int capacity, int category, int flags) const override;
    // Always the statistic dimension; a lone one keeps its header except
    // for raw data.
    bool IsStatisticDimension(int question) const override { return question == 1 || m_spec.code != kStatRawData; }
    bool ShowsHeaderByDefault() const override { return false; }
    const char* Separator() const override { return "="; }
    int SeparatorLength() const override { return 1; }

    const AggregationSpec& Spec() const { return m_spec; }

private:
    // The quantile probability in percent and a blank, for code 10.
    int AppendProbability(char* buffer, int capacity, int length) const;

    const var_list& m_group;
    AggregationSpec m_spec;
};
