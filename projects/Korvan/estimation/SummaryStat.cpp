// The descriptor table of the summary statistics and the display of one
// entry.
#include "SummaryStat.h"

#include <cstring>
#include <iterator>

#include "krvcommon.h"
#include "vstring.h"

namespace {

// Codes 0 to 18 sit at the index of their code; the rest are searched. The
// order of the rest is the order in which lists by label are matched.
constexpr SummaryStatDescriptorEntry kDescriptors[] = {
    {0, kStatKindFraction, 1, "R-squared"},
    {1, kStatKindNumber, 1, "Mean dependent var"},
    {2, kStatKindFraction, 1, "Adjusted R-squared"},
    {3, kStatKindNumber, 1, "S.D. dependent var"},
    {4, kStatKindNumber, 1, "S.E. of regression"},
    {5, kStatKindNumber, 1, "Akaike info criterion"},
    {6, kStatKindNumber, 1, "Sum squared resid"},
    {7, kStatKindNumber, 1, "Schwarz criterion"},
    {8, kStatKindNumber, 1, "Log likelihood"},
    {9, kStatKindNumber, 1, "Hannan-Quinn criter."},
    {10, kStatKindNumber, 1, "F-statistic"},
    {11, kStatKindNumber, 1, "Durbin-Watson stat"},
    {12, kStatKindFraction, 1, "Prob(F-statistic)"},
    {13, kStatKindNumber, 1, "J-statistic"},
    {14, kStatKindNumber, 0, "Unconditional Var"},
    {15, kStatKindInteger, 0, "Coefficients"},
    {16, kStatKindInteger, 0, "Observations"},
    {17, kStatKindNumber, 1, "Second-Stage SSR"},
    {18, kStatKindNumber, 0, ""},
    {101, kStatKindNumber, 1, "Restr. log likelihood"},
    {102, kStatKindNumber, 1, "Avg. log likelihood"},
    {103, kStatKindNumber, 1, "LR statistic"},
    {104, kStatKindFraction, 1, "Prob(LR statistic)"},
    {107, kStatKindInteger, 1, "Instrument rank"},
    {106, kStatKindFraction, 1, "McFadden R-squared"},
    {108, kStatKindNumber, 1, "Quantile dependent var"},
    {109, kStatKindFraction, 1, "Pseudo R-squared"},
    {125, kStatKindNumber, 1, "Quasi-log likelihood"},
    {110, kStatKindNumber, 1, "Quasi-LR statistic"},
    {111, kStatKindFraction, 1, "Prob(Quasi-LR stat)"},
    {126, kStatKindNumber, 1, "Restr. quasi-logl"},
    {112, kStatKindNumber, 1, "Sparsity"},
    {113, kStatKindNumber, 1, "Objective"},
    {114, kStatKindNumber, 1, "Restr. objective"},
    {115, kStatKindInteger, 0, "Model rank"},
    {116, kStatKindNumber, 1, "Deviance"},
    {119, kStatKindNumber, 1, "Deviance statistic"},
    {117, kStatKindNumber, 1, "Restr. deviance"},
    {118, kStatKindNumber, 1, "Pearson SSR"},
    {120, kStatKindNumber, 1, "Pearson statistic"},
    {121, kStatKindNumber, 1, "Dispersion"},
    {122, kStatKindInteger, 0, "Fixed Dispersion"},
    {123, kStatKindNumber, 0, "Weight scale"},
    {127, kStatKindNumber, 0, "HAC bandwidth"},
    {124, kStatKindInteger, 0, "Number of cases"},
    {128, kStatKindNumber, 0, "K-class K value"},
    {129, kStatKindNumber, 1, "LIML min. eigenvalue"},
    {130, kStatKindNumber, 1, "Long-run variance"},
    {131, kStatKindFraction, 1, "Prob(J-statistic)"},
    {132, kStatKindNumber, 1, "Weighted mean dep."},
    {135, kStatKindNumber, 1, "Scale"},
    {133, kStatKindFraction, 1, "Rw-squared"},
    {134, kStatKindFraction, 1, "Adjust Rw-squared"},
    {136, kStatKindNumber, 1, "Rn-squared statistic"},
    {137, kStatKindFraction, 1, "Prob(Rn-squared stat.)"},
    {138, kStatKindNumber, 1, "Wald F-statistic"},
    {139, kStatKindFraction, 1, "Prob(Wald F-statistic)"},
    {390, kStatKindNumber, 1, "Root MSE"},
    {kStatEnd, kStatKindNumber, 0, ""},
};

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
constexpr int kFirstSearchedLabel = 9;

} // namespace

const SummaryStatDescriptorEntry* SummaryStatDescriptor(int code)
{
    if (code < 0)
        return nullptr;
    if (code < kStatStandardCount)
        return &kDescriptors[code];
    for (size_t i = kStatStandardCount; i < std::size(kDescriptors); ++i) {
        if (kDescriptors[i].code == kStatEnd)
            break;
        if (kDescriptors[i].code == code)
            return &kDescriptors[i];
    }
    return nullptr;
}

float SummaryStatFormat(const SummaryStatDescriptorEntry& descriptor, int width)
{
    if (descriptor.kind == kStatKindInteger)
        return static_cast<float>(width);
    if (descriptor.kind == kStatKindFraction && width > 3)
        return static_cast<float>(width) + static_cast<float>(width - 3) / 10.0f;
    return -static_cast<float>(width);
}

int SummaryStatCodeByLabel(const char* text)
{
    if (!text)
        return kStatEnd;
    for (size_t i = kFirstSearchedLabel; i < std::size(kDescriptors) && kDescriptors[i].code != kStatEnd; ++i)
        if (std::strcmp(kDescriptors[i].label, text) == 0)
            return kDescriptors[i].code;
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
    const SummaryStatDescriptorEntry* descriptor = SummaryStatDescriptor(entry.labelCode);
    if (!descriptor)
        return 0;
    bool shown = false;
    if (entry.force == 1)
        shown = true;
    else if (entry.force == 0)
        shown = descriptor->visible && !ISNA(entry.value);
    if (!shown)
        return 0;
    value = entry.value;
    format = SummaryStatFormat(*descriptor, width);
    label = descriptor->label;
    return 1;
}
