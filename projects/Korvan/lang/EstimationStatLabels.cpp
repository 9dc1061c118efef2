#include "EstimationStatLabels.h"

#include <iterator>

constexpr EstimationStatLabel EstimationStatLabels[] = {
    {0, kStatRatio, 1, "R-squared"},
    {1, kStatReal, 1, "Mean dependent var"},
    {2, kStatRatio, 1, "Adjusted R-squared"},
    {3, kStatReal, 1, "S.D. dependent var"},
    {4, kStatReal, 1, "S.E. of regression"},
    {5, kStatReal, 1, "Akaike info criterion"},
    {6, kStatReal, 1, "Sum squared resid"},
    {7, kStatReal, 1, "Schwarz criterion"},
    {8, kStatReal, 1, "Log likelihood"},
    {9, kStatReal, 1, "Hannan-Quinn criter."},
    {10, kStatReal, 1, "F-statistic"},
    {11, kStatReal, 1, "Durbin-Watson stat"},
    {12, kStatRatio, 1, "Prob(F-statistic)"},
    {13, kStatReal, 1, "J-statistic"},
    {14, kStatReal, 0, "Unconditional Var"},
    {15, kStatCount, 0, "Coefficients"},
    {16, kStatCount, 0, "Observations"},
    {17, kStatReal, 1, "Second-Stage SSR"},
    {18, kStatReal, 0, ""},
    {101, kStatReal, 1, "Restr. log likelihood"},
    {102, kStatReal, 1, "Avg. log likelihood"},
    {103, kStatReal, 1, "LR statistic"},
    {104, kStatRatio, 1, "Prob(LR statistic)"},
    {107, kStatCount, 1, "Instrument rank"},
    {106, kStatRatio, 1, "McFadden R-squared"},
    {108, kStatReal, 1, "Quantile dependent var"},
    {109, kStatRatio, 1, "Pseudo R-squared"},
    {125, kStatReal, 1, "Quasi-log likelihood"},
    {110, kStatReal, 1, "Quasi-LR statistic"},
    {111, kStatRatio, 1, "Prob(Quasi-LR stat)"},
    {126, kStatReal, 1, "Restr. quasi-logl"},
    {112, kStatReal, 1, "Sparsity"},
    {113, kStatReal, 1, "Objective"},
    {114, kStatReal, 1, "Restr. objective"},
    {115, kStatCount, 0, "Model rank"},
    {116, kStatReal, 1, "Deviance"},
    {119, kStatReal, 1, "Deviance statistic"},
    {117, kStatReal, 1, "Restr. deviance"},
    {118, kStatReal, 1, "Pearson SSR"},
    {120, kStatReal, 1, "Pearson statistic"},
    {121, kStatReal, 1, "Dispersion"},
    {122, kStatCount, 0, "Fixed Dispersion"},
    {123, kStatReal, 0, "Weight scale"},
    {127, kStatReal, 0, "HAC bandwidth"},
    {124, kStatCount, 0, "Number of cases"},
    {128, kStatReal, 0, "K-class K value"},
    {129, kStatReal, 1, "LIML min. eigenvalue"},
    {130, kStatReal, 1, "Long-run variance"},
    {131, kStatRatio, 1, "Prob(J-statistic)"},
    {132, kStatReal, 1, "Weighted mean dep."},
    {135, kStatReal, 1, "Scale"},
    {133, kStatRatio, 1, "Rw-squared"},
    {134, kStatRatio, 1, "Adjust Rw-squared"},
    {136, kStatReal, 1, "Rn-squared statistic"},
    {137, kStatRatio, 1, "Prob(Rn-squared stat.)"},
    {138, kStatReal, 1, "Wald F-statistic"},
    {139, kStatRatio, 1, "Prob(Wald F-statistic)"},
    {390, kStatReal, 1, "Root MSE"},
    {391, kStatReal, 1, ""},
};

namespace {

constexpr bool DirectCodesStandInOrder()
{
    for (int i = 0; i < kEstimationStatDirectCodes; ++i) {
        if (EstimationStatLabels[i].code != i)
            return false;
    }
    return true;
}

} // namespace

static_assert(std::size(EstimationStatLabels) == 58 + 1, "every statistic has its row");
static_assert(DirectCodesStandInOrder(), "a code below 19 is its row's position");
static_assert(std::end(EstimationStatLabels)[-1].code == kEstimationStatEndCode, "the table keeps its end row");

const EstimationStatLabel* FindEstimationStat(int code)
{
    if (code < 0)
        return nullptr;
    if (code < kEstimationStatDirectCodes)
        return &EstimationStatLabels[code];
    for (const EstimationStatLabel* row = EstimationStatLabels + kEstimationStatDirectCodes;
         row->code != kEstimationStatEndCode; ++row) {
        if (row->code == code)
            return row;
    }
    return nullptr;
}

float EstimationStatNumberFormat(int kind, int digits)
{
    // The fraction is the decimal count: it must not be lost to integer
    // division, or a ratio would show without decimals.
    if (kind == kStatCount)
        return static_cast<float>(digits);
    if (kind == kStatRatio && digits > 3)
        return static_cast<float>(digits) + static_cast<float>(digits - 3) / 10.0f;
    return -static_cast<float>(digits);
}
