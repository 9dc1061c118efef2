// The standard least-squares statistics: R-squared to Hannan-Quinn, the
// F-statistic and its probability, Durbin-Watson and the log likelihood,
// for the fit's own weighting and, after a weighted fit, for its unweighted
// companion.

#include "RegressionStatistics.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "DistributionFunctions.h"
#include "EqHandler.h"
#include "Equation.h"
#include "ErrorState.h"
#include "EstimationColumns.h"
#include "InformationCriteria.h"
#include "IntVector.h"
#include "MatrixObject.h"
#include "Sample.h"
#include "SeriesList.h"
#include "SummaryStatList.h"
#include "krvcommon.h"

namespace {

// 1 + log 2 pi: the constant of the Gaussian log likelihood per
// observation.
constexpr double kGaussianConstant = 2.8378770664093453;
constexpr int kWeightedMeanCode = 132;
constexpr int kRootMseCode = 390;
// The force flag of an entry that is kept but never shown.
constexpr int kHiddenEntry = 2;

using Extended = long double;

const double* LastMemberValues(const series_list* list, bool last)
{
    if (!list || list->Count() == 0)
        return nullptr;
    const int i = last ? list->Count() - 1 : 0;
    const auto* member = dynamic_cast<const BaseMatrix*>(list->GetMember(i));
    return member && member->Values() ? member->Values() + list->MemberElementIndex(i) : nullptr;
}

// The Durbin-Watson numerator: squared differences of adjacent residuals
// summed in extended precision over the pairs of observations that are
// both in the sample, in observation order.
struct AdjacentDifferences {
    Extended sum = 0;
    int pairs = 0;
};

inline Extended SquaredDifference(const double* e, int t)
{
    const Extended diff = static_cast<Extended>(e[t]) - e[t - 1];
    return diff * diff;
}

AdjacentDifferences DifferencesOf(const sample& range, const double* e)
{
    AdjacentDifferences dw;
    const unsigned char* mask = range.Mask();
    for (int t = std::max(range.first, 0) + 1; mask && t <= range.last; ++t) {
        if (mask[t] && mask[t - 1]) {
            dw.sum += SquaredDifference(e, t);
            ++dw.pairs;
        }
    }
    return dw;
}

// Moments of z_t = sqrt(scale(t)) y_t over the sample's observations with
// case weights f(t) a(t) (each factor 1 when absent), in one pass of
// extended-precision sums of z shifted by its first value (which keeps the
// sums small); sd from the frequency count. Without factors and with `dw`,
// the differences of the residuals e are summed in the same pass: the
// sample's observation list holds the included observations in order, so
// a pair of adjacent included observations is a pair of neighbours in the
// list that differ by one, met in the order of DifferencesOf. The three
// sums are independent, and one pass costs about what one of them does.
DependentMoments MomentsOf(sample& range, const double* y, const double* frequency, const double* weight,
                           const double* scaleBy, const double* e = nullptr, AdjacentDifferences* dw = nullptr)
{
    const std::shared_ptr<IntVector> rows = range.ObsIndex();
    const int n = rows ? rows->Length() : 0;
    const int* list = rows ? rows->Data() : nullptr;
    auto value = [&](int t) -> Extended {
        return scaleBy ? std::sqrt(static_cast<Extended>(scaleBy[t])) * y[t] : static_cast<Extended>(y[t]);
    };
    const Extended z0 = n > 0 ? value(list[0]) : 0.0L;
    Extended count = 0, total = 0, sum = 0, squares = 0;
    if (!frequency && !weight && !scaleBy) {
        // Every factor 1: the same sums without the multiplications by 1,
        // which change no bit, and with the counts added once. The
        // differences are summed in locals, which stay in registers.
        Extended differences = 0;
        int pairs = 0;
        for (int i = 0; i < n; ++i) {
            const int t = list[i];
            const Extended d = static_cast<Extended>(y[t]) - z0;
            sum += d;
            squares += d * d;
            if (dw && i > 0 && list[i - 1] == t - 1) {
                differences += SquaredDifference(e, t);
                ++pairs;
            }
        }
        if (dw) {
            dw->sum = differences;
            dw->pairs = pairs;
        }
        count = n;
        total = n;
    } else {
        for (int i = 0; i < n; ++i) {
            const int t = list[i];
            const Extended f = frequency ? frequency[t] : 1.0;
            const Extended fa = weight ? f * weight[t] : f;
            const Extended d = value(t) - z0;
            count += f;
            total += fa;
            sum += fa * d;
            squares += fa * d * d;
        }
    }
    DependentMoments m{static_cast<double>(count), dNA, dNA, dNA};
    if (!(total > 0))
        return m;
    const Extended shifted = sum / total;
    const Extended tss = std::max(squares - shifted * sum, 0.0L);
    m.mean = static_cast<double>(z0 + shifted);
    m.tss = static_cast<double>(tss);
    m.sd = count > 1 ? static_cast<double>(std::sqrt(tss / (count - 1))) : dNA;
    return m;
}

bool WeightsApply(unsigned flags) { return (flags & 5) != 0 && (flags & 4) == 0; }

} // namespace

StandardStatistics ComputeStandardStatistics(const RegressionSummary& in)
{
    StandardStatistics a;
    a.fill(dNA);
    const double s = in.ssr;
    const double n = in.n;
    a[15] = in.k;
    a[16] = n;
    a[6] = s;
    const double d = n - in.dfCoefficients;
    if (!ISNA(d) && d >= 0)
        a[4] = std::sqrt(s / d);
    a[1] = in.q.mean;
    a[3] = in.q.sd;
    const double tss = in.p.tss;
    if (!ISNA(in.p.count) && in.p.count != 0 && !ISNA(tss) && tss > 0 && !in.robust) {
        double r2 = 1 - s / tss;
        if (r2 > -1e-13 && r2 < 0)
            r2 = 0;
        a[0] = r2;
        if (d != 0) {
            double adjusted = 1 - (s / tss) * (in.p.count - 1) / d;
            if (adjusted > -1e-15 && adjusted < 0)
                adjusted = 0;
            a[2] = adjusted;
        }
    }
    if (ISNA(s) || !(s > 0) || in.robust)
        return a;
    if (!ISNA(in.dwSum) && in.dwSum != 0)
        a[11] = in.dwSum * n / ((1 + in.dwPairs) * s);
    if (in.companion)
        return a;
    const double u = in.fSsr;
    if (!ISNA(u))
        a[17] = u;
    if (in.hasConstant && !ISNA(tss) && !ISNA(u) && d != 0) {
        const double f = (tss - u) * d / ((in.k - 1) * s);
        if (!ISNA(f) && f > 0) {
            a[10] = f;
            a[12] = FCdfUpper(f, in.k - 1, d);
        }
    }
    if (s > 1e-22 && in.gaussianLikelihood)
        a[8] = -(n / 2) * (std::log(s / n) + kGaussianConstant);
    if (!ISNA(a[8])) {
        a[5] = AkaikeCriterion(a[8], in.k, n);
        a[7] = SchwarzCriterion(a[8], in.k, n);
        a[9] = HannanQuinnCriterion(a[8], in.k, n);
    }
    return a;
}

int EqHandler::ConstantCoefficientIndex() const
{
    if (compiledSpec || !dataList || !estSample || ErrorCode() != 0)
        return -1;
    const EstimationColumns columns(*dataList, estSample->obsCount, false);
    const std::shared_ptr<IntVector> rows = estSample->ObsIndex();
    const int c = rows ? columns.ConstantMember(rows->Data(), rows->Length()) : 0;
    if (ErrorCode() != 0)
        return -1;
    return c > 0 ? c - 1 : -1;
}

void EqHandler::ComputeRegressionStatistics(SummaryStatList* stats, nobject* residuals, series_list* weights,
                                            double ssr)
{
    if (ErrorCode() != 0 || !stats || !estSample || !dataList || dataList->Count() == 0)
        return;
    const bool weightedFit = weightsList && WeightsApply(weightFlags);
    const bool weighted = weightedFit && weights == weightsList;
    const bool companion = weightedFit && weights != weightsList;
    const int method = static_cast<int>(methodCode);

    double s = ssr;
    if (s == 0)
        s = Residuals(residuals, weights, 0);
    if (ErrorCode() != 0)
        return;

    // Only the dependent is read.
    const EstimationColumns columns(*dataList, estSample->obsCount, false);
    if (ErrorCode() != 0)
        return;
    const double* y = columns.Columns().Column(0);
    const double* frequency = LastMemberValues(freqWeightList, false);
    const double* varianceWeight = LastMemberValues(weightsList, true);

    // Durbin-Watson from the residuals as stored, over adjacent pairs of
    // the sample only.
    auto* target = dynamic_cast<BaseMatrix*>(residuals);
    const double* e = !frequency && target && residuals->IsSeriesLike() ? target->Values() : nullptr;
    AdjacentDifferences dw;

    RegressionSummary in{};
    if (frequency || weighted) {
        in.p = MomentsOf(*estSample, y, frequency, weighted ? varianceWeight : nullptr, nullptr);
        in.q = weighted ? MomentsOf(*estSample, y, frequency, nullptr, varianceWeight)
                        : MomentsOf(*estSample, y, frequency, nullptr, nullptr);
    } else {
        in.p = MomentsOf(*estSample, y, nullptr, nullptr, nullptr, e, e ? &dw : nullptr);
        in.q = in.p;
    }
    in.n = effectiveObsCount;
    in.k = coefCount;
    in.dfCoefficients = method == kEqMethodMIDAS ? coefCount : (reportedCoefCount > 0 ? reportedCoefCount : coefCount);
    in.ssr = s;
    in.hasConstant = ConstantCoefficientIndex() >= 0;
    in.robust = method == kEqMethodROBUSTLS;
    in.companion = companion;
    in.gaussianLikelihood = method == kEqMethodLS || method == kEqMethodSTEPLS || method == kEqMethodROBUSTLS ||
                            method == kEqMethodBREAKLS || method == kEqMethodARDL ||
                            method == kEqMethodTHRESHOLD || method == kEqMethodMIDAS;
    const bool ownSsr = method == kEqMethodLS || method == kEqMethodSTEPLS || method == kEqMethodROBUSTLS ||
                        method == kEqMethodBREAKLS || method == kEqMethodARDL || method == kEqMethodTHRESHOLD;
    in.fSsr = ownSsr ? s : dNA;

    in.dwSum = dNA;
    in.dwPairs = 0;
    if (e) {
        if (weighted)
            dw = DifferencesOf(*estSample, e);
        in.dwSum = static_cast<double>(dw.sum);
        in.dwPairs = dw.pairs;
    }

    const StandardStatistics a = ComputeStandardStatistics(in);
    for (int j = 0; j < kStandardStatisticCount; ++j)
        if (!ISNA(a[static_cast<size_t>(j)]))
            stats->Set(a[static_cast<size_t>(j)], j, j, 0);
    if (!ISNA(s) && s > 0 && !in.robust && !companion) {
        if (weighted && !ISNA(in.p.mean))
            stats->Set(in.p.mean, kWeightedMeanCode, kWeightedMeanCode, 0);
        stats->Set(in.n > 0 ? std::sqrt(s / in.n) : dNA, kRootMseCode, kRootMseCode, kHiddenEntry);
    }
}
