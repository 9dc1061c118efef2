#include "EdfStatistics.h"

#include <algorithm>
#include <cmath>

#include "EdfPValues.h"
#include "ErrorState.h"
#include "LikelihoodMaximizer.h"
#include "Reductions.h"
#include "krvcommon.h"

namespace {

// Floor under the logarithms of A2, so that a value where the cdf is
// exactly 0 or 1 keeps the statistic finite.
constexpr double kLogFloor = 1e-300;

} // namespace

void run_edf_test(basic_dist& dist, EdfResults& out, const DblVector& data, const IntVector& obs)
{
    if (ErrorCode() != 0)
        return;
    const int n = obs.Length();
    out.nobs = n;
    if (dist.num_estimated() >= n) {
        SetError(kErrTooFewObs);
        return;
    }
    int used = 0;
    const double s2 =
        VecMeanVarNA(n, data.Data(), data.Stride(), obs.Data(), obs.Stride(), false, &used, nullptr, nullptr);
    if (ISNA(s2) || s2 == 0.0) {
        SetErrorText(kErrZeroVariance, vstring(), vstring("- unable to compute EDF test statistics."));
        return;
    }
    estimate(dist, data, obs);
    if (ErrorCode() != 0)
        return;
    IntVector sorted = obs.Clone();
    if (ErrorCode() != 0)
        return;
    SortIndexByKeys(n, sorted.Data(), data.Data(), 0);
    dist.edf_compute(out, data, sorted);
}

void basic_dist::edf_compute(EdfResults& out, const DblVector& data, const IntVector& sorted_obs)
{
    if (ErrorCode() != 0 || !check_valid())
        return;
    out.nobs = nobs;
    if (has_estimated()) {
        edf_estimated(out, data, sorted_obs);
        return;
    }
    edf_statistics(out, data, sorted_obs);
    edf_known_adjust(out);
    edf_known_pvalues(out);
}

void basic_dist::edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs)
{
    if (ErrorCode() != 0)
        return;
    edf_statistics(out, data, sorted_obs);
    edf_adjust(out);
    edf_pvalues(out);
}

void basic_dist::edf_statistics(EdfResults& out, const DblVector& data, const IntVector& sorted_obs) const
{
    const double n = nobs;
    double dPlus = 0.0, dMinus = 0.0, w2 = 1.0 / (12.0 * n), zSum = 0.0, adSum = 0.0;
    int j = 0;
    for (int t = 0; t < sorted_obs.Length(); ++t) {
        const double x = data[sorted_obs[t]];
        if (ISNA(x))
            continue;
        ++j;
        const double z = cdf(x);
        dPlus = std::max(dPlus, j / n - z);
        dMinus = std::max(dMinus, z - (j - 1) / n);
        const double dev = z - (2.0 * j - 1.0) / (2.0 * n);
        w2 += dev * dev;
        zSum += z;
        adSum += (2.0 * j - 1.0) * std::log(std::max(z, kLogFloor)) +
                 (2.0 * n + 1.0 - 2.0 * j) * std::log(std::max(1.0 - z, kLogFloor));
        if (ISNA(z))
            adSum = dNA;
    }
    const double zBar = zSum / n;
    out.at(kEdfDPlus, kEdfValue) = dPlus;
    out.at(kEdfDMinus, kEdfValue) = dMinus;
    out.at(kEdfD, kEdfValue) = std::max(dPlus, dMinus);
    out.at(kEdfKuiper, kEdfValue) = dPlus + dMinus;
    out.at(kEdfCvm, kEdfValue) = w2;
    out.at(kEdfWatson, kEdfValue) = w2 - n * (zBar - 0.5) * (zBar - 0.5);
    out.at(kEdfAd, kEdfValue) = ISNA(adSum) ? dNA : -n - adSum / n;
}

// Stephens' modifications for fully specified parameters.
void basic_dist::edf_known_adjust(EdfResults& out) const
{
    const double n = nobs;
    const double r = std::sqrt(n);
    for (int row : {kEdfDPlus, kEdfDMinus, kEdfD})
        out.at(row, kEdfAdjusted) = out.at(row, kEdfValue) * (r + 0.12 + 0.11 / r);
    out.at(kEdfKuiper, kEdfAdjusted) = out.at(kEdfKuiper, kEdfValue) * (r + 0.155 + 0.24 / r);
    out.at(kEdfCvm, kEdfAdjusted) = (out.at(kEdfCvm, kEdfValue) - 0.4 / n + 0.6 / (n * n)) * (1.0 + 1.0 / n);
    out.at(kEdfWatson, kEdfAdjusted) = (out.at(kEdfWatson, kEdfValue) - 0.1 / n + 0.1 / (n * n)) * (1.0 + 0.8 / n);
    out.at(kEdfAd, kEdfAdjusted) = out.at(kEdfAd, kEdfValue);
}

void basic_dist::edf_known_pvalues(EdfResults& out) const
{
    out.at(kEdfDPlus, kEdfPValue) = SmirnovOneSidedP(out.at(kEdfDPlus, kEdfAdjusted));
    out.at(kEdfDMinus, kEdfPValue) = SmirnovOneSidedP(out.at(kEdfDMinus, kEdfAdjusted));
    out.at(kEdfD, kEdfPValue) = KolmogorovPValue(out.at(kEdfD, kEdfAdjusted));
    out.at(kEdfKuiper, kEdfPValue) = KuiperPValue(out.at(kEdfKuiper, kEdfAdjusted));
    const double w2 = CramerVonMisesCdfN(out.at(kEdfCvm, kEdfValue), nobs);
    out.at(kEdfCvm, kEdfPValue) = ISNA(w2) ? dNA : 1.0 - w2;
    out.at(kEdfWatson, kEdfPValue) = WatsonPValueN(out.at(kEdfWatson, kEdfValue), nobs);
    const double a2 = AndersonDarlingCdf(out.at(kEdfAd, kEdfValue));
    out.at(kEdfAd, kEdfPValue) = ISNA(a2) ? dNA : 1.0 - a2;
}
