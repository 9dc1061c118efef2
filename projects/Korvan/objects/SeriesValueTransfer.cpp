#include "SeriesValueTransfer.h"

#include <cmath>
#include <vector>

#include "DependencySpec.h"
#include "ErrorState.h"
#include "MatrixAssignment.h"
#include "PageStructure.h"
#include "Series.h"
#include "ValueTransfer.h"

namespace {

// Positions of one side paired run for run with those of the other: the
// observations of each side that take part, and a mark on the last
// position of every run or span.
struct PairedRuns {
    std::vector<int> destMap;
    std::vector<unsigned char> destEnds;
    std::vector<int> sourceMap;
    std::vector<unsigned char> sourceEnds;
};

// Walks the observations of `many`, each mapped to the observation of
// `few` that holds its start date; consecutive observations with the same
// image form one run. Observations mapped outside `few` take no part.
void PairRuns(const WFStructure& many, int manyCount, const WFStructure& few, int fewCount, std::vector<int>& manyMap,
              std::vector<unsigned char>& manyEnds, std::vector<int>& fewMap)
{
    for (int i = 0; i < manyCount; ++i) {
        const DateTimeVal date = many.DateOfObs(i, false);
        if (date.IsNA())
            continue;
        const int image = few.ObsForDate(date);
        if (image < 0 || image >= fewCount)
            continue;
        if (!fewMap.empty() && fewMap.back() == image) {
            manyEnds.back() = 0;
        } else {
            fewMap.push_back(image);
        }
        manyMap.push_back(i);
        manyEnds.push_back(1);
    }
}

// Whether source observations are shorter than destination ones (several
// meet one destination observation). Undated against dated pages pair one
// to one.
bool Contracts(const WFStructure& destPage, const WFStructure& sourcePage)
{
    const double perDest = sourcePage.calendar.PeriodsPer(destPage.calendar.unit, destPage.calendar.multiple);
    return std::isnan(perDest) || perDest >= 1.0;
}

} // namespace

void TransferAcrossPages(DblVector& dest, const WFStructure& destPage, const DblVector& source,
                         const WFStructure& sourcePage, const PageTransferOptions& options)
{
    if (ErrorCode() || !dest.Readable() || !source.Readable())
        return;
    PairedRuns runs;
    if (Contracts(destPage, sourcePage))
        PairRuns(sourcePage, source.Length(), destPage, dest.Length(), runs.sourceMap, runs.sourceEnds, runs.destMap);
    else
        PairRuns(destPage, dest.Length(), sourcePage, source.Length(), runs.destMap, runs.destEnds, runs.sourceMap);
    TransferMapping mapping;
    mapping.destMap = runs.destMap.data();
    mapping.destMapLength = static_cast<int>(runs.destMap.size());
    mapping.destGroupEnds = runs.destEnds.empty() ? nullptr : runs.destEnds.data();
    mapping.sourceMap = runs.sourceMap.data();
    mapping.sourceMapLength = static_cast<int>(runs.sourceMap.size());
    mapping.sourceRunEnds = runs.sourceEnds.empty() ? nullptr : runs.sourceEnds.data();
    mapping.contraction = options.contraction;
    mapping.expansion = options.expansion;
    mapping.flags = options.flags;
    TransferToNumeric(dest, source, mapping);
}

void TransferSeriesValues(series& dest, const WFStructure& destPage, const series& source,
                          const WFStructure& sourcePage, const PageTransferOptions& options)
{
    if (!MayWriteValues(dest))
        return;
    DblVector to = DblVector::View(dest.Data(), dest.ObservationCount());
    const DblVector from = DblVector::View(source.Data(), source.ObservationCount());
    TransferAcrossPages(to, destPage, from, sourcePage, options);
    if (!ErrorCode())
        PropagateChange(dest, true, true);
}
