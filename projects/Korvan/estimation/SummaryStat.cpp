// The descriptors of the summary statistics, the code of a label, and the
// display of one entry. The descriptors are the rows of the estimation
// statistics table, the one table of labels, kinds and visibility.
#include "SummaryStat.h"

#include <cstring>

#include "krvcommon.h"
#include "vstring.h"

namespace {

// Labels under which older workfiles stored statistics; matched on their
// first 13 characters.
struct LegacyLabel {
    int code;
    const char* text;
};
constexpr LegacyLabel kLegacyLabels[] = {
    {103, "LR statistic "},
    {104, "Probability(L"},
    {kStatEnd, ""},
};
constexpr int kLegacyLabelLength = 13;
// Labels are searched from the "Hannan-Quinn criter." row on; the labels of
// the rows before it do not name a statistic.
constexpr int kFirstSearchedLabel = 9;

} // namespace

const EstimationStatLabel* SummaryStatDescriptor(int code) { return FindEstimationStat(code); }

float SummaryStatFormat(const EstimationStatLabel& descriptor, int width)
{
    return EstimationStatNumberFormat(descriptor.kind, width);
}

int SummaryStatCodeByLabel(const char* text)
{
    if (!text)
        return kStatEnd;
    for (const EstimationStatLabel* row = EstimationStatLabels + kFirstSearchedLabel; row->code != kStatEnd; ++row)
        if (std::strcmp(row->label, text) == 0)
            return row->code;
    for (const LegacyLabel& legacy : kLegacyLabels) {
        if (legacy.code == kStatEnd)
            break;
        if (std::strncmp(legacy.text, text, kLegacyLabelLength) == 0)
            return legacy.code;
    }
    return kStatEnd;
}

int SummaryStat::VisibleEntry(const SummaryStat& entry, double& value, float& format, vstring& label, int width)
{
    const EstimationStatLabel* descriptor = SummaryStatDescriptor(entry.labelCode);
    if (!descriptor)
        return 0;
    bool shown = false;
    if (entry.force == 1)
        shown = true;
    else if (entry.force == 0)
        shown = descriptor->summary && !ISNA(entry.value);
    if (!shown)
        return 0;
    value = entry.value;
    format = SummaryStatFormat(*descriptor, width);
    label = descriptor->label;
    return 1;
}
