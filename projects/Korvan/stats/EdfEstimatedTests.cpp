// EDF tests when parameters were estimated from the tested sample. A
// member either keeps its statistics and applies Stephens' modifications
// with p-value formulas or critical-value tables for its pattern of
// estimated parameters, or transforms the sample to another member and
// runs the whole procedure on a nested object, copying its record back.
#include <cmath>
#include <vector>

#include "DistributionMembers.h"
#include "EdfCriticalValues.h"
#include "EdfPValues.h"
#include "EdfStatistics.h"
#include "ErrorState.h"
#include "LikelihoodMaximizer.h"
#include "krvcommon.h"

namespace {

// The values of the sorted list, transformed, as a fresh vector with the
// list 0 .. n - 1, ready for a nested run.
struct NestedSample {
    std::vector<double> values;
    std::vector<int> list;

    template <class Transform>
    NestedSample(const DblVector& data, const IntVector& sorted, Transform transform)
    {
        for (int t = 0; t < sorted.Length(); ++t) {
            values.push_back(transform(data[sorted[t]]));
            list.push_back(t);
        }
    }
    DblVector Data() { return DblVector::View(values.data(), static_cast<int>(values.size())); }
    IntVector List() { return IntVector::View(list.data(), static_cast<int>(list.size())); }
};

// Runs the nested test and copies its record when `accept` holds.
template <class Accept>
void RunNested(basic_dist& nested, NestedSample& sample, EdfResults& out, Accept accept)
{
    EdfResults fresh;
    run_edf_test(nested, fresh, sample.Data(), sample.List());
    if (accept())
        copy_edf_results(out, fresh);
}

void RunNestedIfValid(basic_dist& nested, NestedSample& sample, EdfResults& out)
{
    RunNested(nested, sample, out, [&] { return nested.check_valid(); });
}

double LogOrNA(double x) { return !ISNA(x) && x > 0.0 ? std::log(x) : dNA; }

void ScaleRows(EdfResults& out, double w2, double u2, double a2)
{
    out.at(kEdfCvm, kEdfAdjusted) = out.at(kEdfCvm, kEdfValue) * w2;
    out.at(kEdfWatson, kEdfAdjusted) = out.at(kEdfWatson, kEdfValue) * u2;
    out.at(kEdfAd, kEdfAdjusted) = out.at(kEdfAd, kEdfValue) * a2;
}

constexpr int kTableRows[] = {kEdfAd, kEdfCvm, kEdfWatson};

} // namespace

// ------------------------------------------------------- formula p-values

double location_scale_dist::formula_pvalue(double x, int row) const
{
    if (ErrorCode() != 0)
        return dNA;
    return FormulaPValue(pvalue_formula(row), x, row);
}

// ------------------------------------------------------------ exponential

void exponential_dist::edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs)
{
    if (ErrorCode() != 0)
        return;
    const int p = estimated_pattern();
    if (p == 2) {
        basic_dist::edf_estimated(out, data, sorted_obs);
        return;
    }
    // Location estimated: the smallest value maps to 0.
    NestedSample sample(data, sorted_obs, [&](double x) { return x - location; });
    exponential_dist nested(0.0, scale, 0);
    if (scale_estimated)
        nested.mark_scale_estimated();
    RunNestedIfValid(nested, sample, out);
}

void exponential_dist::edf_adjust(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const double n = nobs;
    const double r = std::sqrt(n);
    const double d = out.at(kEdfD, kEdfValue);
    out.at(kEdfLilliefors, kEdfValue) = d;
    out.at(kEdfD, kEdfAdjusted) = (r + 0.26 + 0.5 / r) * (d - 0.2 / n);
    out.at(kEdfKuiper, kEdfAdjusted) = (r + 0.24 + 0.35 / r) * (out.at(kEdfKuiper, kEdfValue) - 0.2 / n);
    ScaleRows(out, 1.0 + 0.16 / n, 1.0 + 0.16 / n, 1.0 + 0.6 / n);
}

void exponential_dist::edf_pvalues(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const int p = estimated_pattern();
    if (p == 1)
        return;
    if (p != 2 && p != 3) {
        SetError(kErrInternal);
        return;
    }
    for (int row : {kEdfCvm, kEdfWatson, kEdfAd})
        out.at(row, kEdfPValue) = formula_pvalue(out.at(row, kEdfAdjusted), row);
}

const double* exponential_dist::pvalue_formula(int row) const { return ExponentialPValueFormula(row); }

// ---------------------------------------------------------- extreme value

void extreme_dist::edf_adjust(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const double n = nobs;
    const double r = std::sqrt(n);
    switch (estimated_pattern()) {
    case 1:
        ScaleRows(out, 1.0 + 0.16 / n, 1.0 + 0.16 / n, 1.0 + 0.3 / n);
        break;
    case 2:
        ScaleRows(out, 1.0, 1.0 + 0.15 / r, 1.0);
        break;
    case 3:
        ScaleRows(out, 1.0 + 0.2 / r, 1.0 + 0.2 / r, 1.0 + 0.2 / r);
        break;
    default:
        break;
    }
}

void extreme_dist::edf_pvalues(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const int p = estimated_pattern();
    if (p == 1) {
        for (int row : {kEdfCvm, kEdfWatson, kEdfAd})
            out.at(row, kEdfPValue) = formula_pvalue(out.at(row, kEdfAdjusted), row);
    } else if (p == 2 || p == 3) {
        for (int row : {kEdfCvm, kEdfWatson, kEdfAd})
            ExtremeTablePValue(out, row, p);
    }
}

// With only the location estimated the exponential formulas apply.
const double* extreme_dist::pvalue_formula(int row) const
{
    return estimated_pattern() == 1 ? ExponentialPValueFormula(row) : nullptr;
}

// --------------------------------------------------------------- logistic

void logistic_dist::edf_adjust(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const double n = nobs;
    const double w2 = out.at(kEdfCvm, kEdfValue);
    const double u2 = out.at(kEdfWatson, kEdfValue);
    const double a2 = out.at(kEdfAd, kEdfValue);
    double w2a = dNA, u2a = dNA, a2a = dNA;
    switch (estimated_pattern()) {
    case 1:
        w2a = (1.9 * n * w2 - 0.15) / (1.9 * n - 1.0);
        u2a = (1.9 * n * u2 - 0.15) / (1.9 * n - 1.0);
        a2a = a2 + 0.15 / n;
        break;
    case 2:
        w2a = (0.95 * n * w2 - 0.45) / (0.95 * n - 1.0);
        u2a = (1.6 * n * u2 - 0.16) / (1.6 * n - 1.0);
        // Stephens' scale-only modification, (0.6 n A2 - 1.8)/(0.6 n - 1):
        // increasing in A2 and tending to A2, the scale of the
        // asymptotic points it is compared with.
        a2a = (0.6 * n * a2 - 1.8) / (0.6 * n - 1.0);
        break;
    case 3:
        w2a = (n * w2 - 0.08) / (n - 1.0);
        u2a = (n * u2 - 0.08) / (n - 1.0);
        a2a = a2 * (1.0 + 0.25 / n);
        break;
    default:
        return;
    }
    out.at(kEdfCvm, kEdfAdjusted) = w2a;
    out.at(kEdfWatson, kEdfAdjusted) = u2a;
    out.at(kEdfAd, kEdfAdjusted) = a2a;
}

void logistic_dist::edf_pvalues(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    for (int row : kTableRows)
        LogisticTablePValue(out, row, estimated_pattern());
}

// ----------------------------------------------------------------- normal

void normal_dist::edf_adjust(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const int p = estimated_pattern();
    if (p == 1 || p == 2)
        return;
    if (p != 3) {
        SetError(kErrInternal);
        return;
    }
    const double n = nobs;
    const double r = std::sqrt(n);
    const double d = out.at(kEdfD, kEdfValue);
    out.at(kEdfLilliefors, kEdfValue) = d;
    out.at(kEdfD, kEdfAdjusted) = d * (r - 0.01 + 0.85 / r);
    out.at(kEdfKuiper, kEdfAdjusted) = out.at(kEdfKuiper, kEdfValue) * (r + 0.05 + 0.82 / r);
    ScaleRows(out, 1.0 + 0.5 / n, 1.0 + 0.5 / n, 1.0 + 0.75 / n + 2.25 / (n * n));
}

void normal_dist::edf_pvalues(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const int p = estimated_pattern();
    if (p == 1 || p == 2) {
        for (int row : kTableRows)
            NormalTablePValue(out, row, p);
        return;
    }
    if (p != 3)
        return;
    for (int row : kTableRows)
        out.at(row, kEdfPValue) = formula_pvalue(out.at(row, kEdfAdjusted), row);
    // Lilliefors: a p-value above 0.1 is shown as the range "> 0.1".
    const double lilliefors = DallalWilkinsonP(out.at(kEdfLilliefors, kEdfValue), out.nobs);
    if (lilliefors > 0.1)
        out.SetRange(kEdfLilliefors, 1.0, 0.1);
    else
        out.at(kEdfLilliefors, kEdfPValue) = lilliefors;
}

const double* normal_dist::pvalue_formula(int row) const { return NormalPValueFormula(row); }

// ------------------------------------------------------------------ gamma

void gamma_dist::edf_adjust(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    const double n = nobs;
    const int p = estimated_pattern();
    if (p == 1) {
        if (shape == 1.0)
            ScaleRows(out, 1.0 + 0.16 / n, 1.0 + 0.16 / n, 1.0 + 0.6 / n);
        else if (shape >= 2.0)
            ScaleRows(out, 1.0 + 0.5 / n, 1.0 + 0.5 / n, 1.0 + 0.75 / n + 2.25 / (n * n));
    } else if (p == 2 || p == 3) {
        ScaleRows(out, 1.0, 1.0, 1.0);
    } else {
        SetError(kErrInternal);
    }
}

void gamma_dist::edf_pvalues(EdfResults& out)
{
    if (ErrorCode() != 0)
        return;
    for (int row : kTableRows)
        GammaTablePValue(out, row, estimated_pattern(), shape);
}

// ----------------------------------------------------- nested-run members

void chisq_dist::edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs)
{
    if (ErrorCode() != 0)
        return;
    NestedSample sample(data, sorted_obs, [](double x) { return x; });
    gamma_dist nested(0.0, 2.0, nu / 2.0, 0);
    if (nu_estimated)
        nested.mark_shape_estimated();
    RunNestedIfValid(nested, sample, out);
}

void pareto_dist::edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs)
{
    if (ErrorCode() != 0)
        return;
    NestedSample sample(data, sorted_obs, LogOrNA);
    exponential_dist nested(ISNA(k) ? dNA : LogOrNA(k), 1.0 / a, 0);
    if (k_estimated)
        nested.mark_location_estimated();
    if (a_estimated)
        nested.mark_scale_estimated();
    RunNestedIfValid(nested, sample, out);
}

// -ln(x - location) of a Weibull variable is extreme-value (maximum); the
// nested object estimates both of its parameters afresh.
void weibull_dist::edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs)
{
    if (ErrorCode() != 0)
        return;
    NestedSample sample(data, sorted_obs, [&](double x) {
        const double y = LogOrNA(x - location);
        return ISNA(y) ? dNA : -y;
    });
    extreme_max_dist nested(dNA, dNA, 0);
    RunNested(nested, sample, out, [&] { return nested.valid == 1; });
}

void uniform_dist::edf_estimated(EdfResults& out, const DblVector& data, const IntVector& sorted_obs)
{
    if (ErrorCode() != 0)
        return;
    NestedSample sample(data, sorted_obs, [](double x) { return x; });
    std::vector<double>& u = sample.values;
    const int n = static_cast<int>(u.size());
    double lo = dNA, hi = dNA;
    // Drop the observations at an estimated endpoint: every value equal to
    // the first (last) non-NA value.
    if (a_estimated) {
        int first = 0;
        while (first < n && ISNA(u[first]))
            ++first;
        if (first < n) {
            lo = u[first];
            for (int i = first; i < n; ++i)
                if (u[i] == lo)
                    u[i] = dNA;
        }
    }
    if (b_estimated) {
        int last = n - 1;
        while (last >= 0 && ISNA(u[last]))
            --last;
        if (last >= 0) {
            hi = u[last];
            for (int i = last; i >= 0; --i)
                if (u[i] == hi)
                    u[i] = dNA;
        }
    }
    std::vector<int> kept;
    for (int i = 0; i < n; ++i)
        if (!ISNA(u[i]))
            kept.push_back(i);
    if (kept.empty()) {
        SetErrorText(kErrTooFewObs, vstring(), vstring("after adjusting endpoints for estimated parameters"));
        return;
    }
    if (!a_estimated)
        lo = a;
    if (!b_estimated)
        hi = b;
    const double w = hi - lo;
    const int p = estimated_pattern();
    if (p < 1 || p > 3) {
        SetError(kErrInternal);
        return;
    }
    for (int i : kept)
        u[i] = p == 2 ? (hi - u[i]) / w : (u[i] - lo) / w;
    sample.list = kept;
    uniform_dist nested(0.0, 1.0, 0);
    RunNestedIfValid(nested, sample, out);
}
