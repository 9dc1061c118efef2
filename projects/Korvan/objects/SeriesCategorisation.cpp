#include "SeriesCategorisation.h"

#include "Series.h"
#include "SeriesDimensionLabels.h"
#include "StatisticDimensionLabels.h"
#include "VarList.h"

bool AddSeriesDimension(NdCategorisation& table, const series& s, int offset, const IntVector& list, int binType,
                        int binCount, const DblVector* cuts, int flags)
{
    const DblVector values = DblVector::View(s.Data(), s.ObservationCount());
    ClassifyingValues classifying;
    classifying.numbers = &values;
    classifying.plainNumeric = true;
    const DimLabelMaker makeLabels = [&s, offset](const DimensionBinning& b) -> DimLabelInfo* {
        switch (b.binType) {
        case kBinQuantile:
            return new SeriesQuantileLabels(s, b.groups - ((b.flags & kDimHasNA) ? 1 : 0), b.flags);
        case kBinValue:
            return new SeriesRangeLabels(s, b.limits, b.lower, b.upper, b.flags);
        default:
            return new SeriesOffsetLabels(s, b.categories, b.groupEnds, b.orderedCount, b.order, offset, b.flags);
        }
    };
    return table.AddValuesDimension(classifying, offset, list, binType, binCount, cuts, flags, makeLabels);
}

bool AddStatisticDimension(NdStructure& table, const var_list& group, const AggregationSpec& spec, int flags)
{
    return table.AddDimension(group.Count(), flags, new NvMatrixColumnLabels(group, spec));
}
