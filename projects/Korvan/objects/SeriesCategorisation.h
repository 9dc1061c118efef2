#pragma once

// Categorising the observations of a table by a numeric series: one
// dimension of its distinct values, quantile bins or value ranges, labelled
// by the series (SeriesDimensionLabels.h).

#include "Categorisation.h"
#include "CellStatistics.h"

class series;
class var_list;

// Adds one dimension from the series' values at offset + list[i] (the list
// has one entry per observation of the table), by the bin type (kBinAutomatic,
// kBinQuantile, kBinValue, kBinNone), bin count, optional cut points and
// dimension flag word of NdCategorisation::AddValuesDimension. Series have
// plain numeric display, which bounds the distinct values of automatic
// binning. False when the dimension is refused.
bool AddSeriesDimension(NdCategorisation& table, const series& s, int offset, const IntVector& list, int binType,
                        int binCount, const DblVector* cuts, int flags);

// Adds a dimension of one category per member of the group, labelled by
// the members and the statistic of the record (StatisticDimensionLabels.h).
// False, with nothing added, for an empty group or a cell count past
// 2^31 - 1.
bool AddStatisticDimension(NdStructure& table, const var_list& group, const AggregationSpec& spec, int flags);
