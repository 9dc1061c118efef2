#include "LikelihoodMaximizer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "ErrorState.h"
#include "IntToStr.h"
#include "PackedSym.h"
#include "PackedSymFactor.h"
#include "krvcommon.h"

namespace {

constexpr const char* kDomainText = ": possible domain error for data or parameters from assumed distribution";

// The log likelihood at coefficients theta, or nothing (false) when it
// cannot be evaluated; the error it raised stays pending.
bool EvaluateAt(basic_dist& dist, const DblVector& data, const IntVector& obs, const double* theta, double& ll)
{
    dist.set_from_coefs(theta);
    if (ErrorCode() != 0)
        return false;
    if (dist.params_valid() != 1) {
        SetErrorText(kErrInvalidParam, vstring(), vstring("distribution"));
        return false;
    }
    ll = dist_log_likelihood(dist, data, obs);
    return ErrorCode() == 0 && !ISNA(ll);
}

// Summed scores g and information H (packed lower, estimated indexes) at
// the object's current parameters; false when a term is NA.
bool Derivatives(const basic_dist& dist, const DblVector& data, const IntVector& obs, bool bhhh, std::vector<double>& g,
                 PackedSym& h)
{
    const int k = static_cast<int>(g.size());
    std::fill(g.begin(), g.end(), 0.0);
    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j)
            h(i, j) = 0.0;
    double s[3];
    for (int t = 0; t < obs.Length(); ++t) {
        const double x = data[obs[t]];
        if (ISNA(x))
            continue;
        for (int j = 0; j < k; ++j) {
            s[j] = dist.score(j, x);
            g[j] += s[j];
        }
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= i; ++j)
                h(i, j) += bhhh ? s[i] * s[j] : dist.info_term(j, i, x);
        if (ErrorCode() != 0)
            return false;
    }
    for (int i = 0; i < k; ++i) {
        if (ISNA(g[i]))
            return false;
        for (int j = 0; j <= i; ++j)
            if (ISNA(h(i, j)))
                return false;
    }
    return true;
}

void AddMethodNotes(basic_dist& dist, const double* start, int k, bool bhhh)
{
    dist.add_note(bhhh ? "Method: Maximum Likelihood (BHHH)" : "Method: Maximum Likelihood (Marquardt)");
    if (!dist.has_option("SHOWOPTS"))
        return;
    vstring settings("Estimation settings: tol=");
    settings.cat(DistValueTextG12(kFitTolerance));
    dist.add_note(settings);
    vstring initial("Initial Values: ");
    for (int j = 0; j < k; ++j) {
        if (j > 0)
            initial.cat(", ");
        initial.cat("C(");
        initial.cat(IntToStr(j + 1));
        initial.cat(")=");
        initial.cat(DistValueTextG12(start[j]));
    }
    dist.add_note(initial);
}

} // namespace

void SetObservationError(int observation, const char* text)
{
    vstring suffix(IntToStr(observation));
    suffix.cat(text);
    SetErrorText(kErrNonPositiveLikelihood, vstring(), suffix);
}

double dist_log_likelihood(basic_dist& dist, const DblVector& data, const IntVector& obs)
{
    if (ErrorCode() != 0)
        return -DBL_MAX;
    if (dist.params_valid() != 1)
        return dNA;
    double sum = 0.0;
    for (int t = 0; t < obs.Length(); ++t) {
        const double f = dist.pdf(data[obs[t]]);
        if (ISNA(f) || f <= 0.0) {
            ClearError();
            SetObservationError(obs[t] + 1, kDomainText);
            return dNA;
        }
        sum += std::log(f);
    }
    return ErrorCode() != 0 ? dNA : sum;
}

int MaximizeLikelihood(basic_dist& dist, const DblVector& data, const IntVector& obs, const double* start)
{
    const int k = dist.num_estimated();
    if (ErrorCode() != 0 || dist.valid == 1 || k == 0)
        return 3;
    const bool bhhh = dist.has_option("B");
    std::vector<double> theta(static_cast<size_t>(k), dNA);
    if (start)
        std::copy(start, start + k, theta.begin());
    else if (static_cast<int>(dist.start_coefs.size()) >= k)
        std::copy(dist.start_coefs.begin(), dist.start_coefs.begin() + k, theta.begin());
    dist.start_coefs.assign(theta.begin(), theta.end());
    AddMethodNotes(dist, theta.data(), k, bhhh);

    double ll = 0.0;
    if (!EvaluateAt(dist, data, obs, theta.data(), ll)) {
        if (ErrorCode() == kErrInvalidParam || ErrorCode() == 0) {
            vstring prefix(dist.name());
            prefix.cat(" distribution. Unable to evaluate likelihood at starting values");
            ClearError();
            SetErrorText(kErrInvalidParam, prefix, vstring());
        }
        return kFitNotConverged;
    }

    std::vector<double> g(static_cast<size_t>(k));
    std::vector<double> trial(static_cast<size_t>(k));
    PackedSym h(k);
    PackedSym a(k);
    double lambda = 1e-3;
    bool converged = false;
    int iteration = 0;
    while (iteration < kFitMaxIterations && !converged) {
        ++iteration;
        dist.set_from_coefs(theta.data());
        if (!Derivatives(dist, data, obs, bhhh, g, h))
            break;
        bool improved = false;
        double largestMove = 0.0;
        for (int attempt = 0; attempt < 60 && !improved; ++attempt, lambda *= 10.0) {
            for (int i = 0; i < k; ++i) {
                for (int j = 0; j < i; ++j)
                    a(i, j) = h(i, j);
                a(i, i) = h(i, i) + lambda * std::max(std::fabs(h(i, i)), 1e-10);
            }
            if (Cholesky(a) != 0 || InvertFromCholesky(a) != 0)
                continue;
            largestMove = 0.0;
            for (int i = 0; i < k; ++i) {
                double step = 0.0;
                for (int j = 0; j < k; ++j)
                    step += (i >= j ? a(i, j) : a(j, i)) * g[j];
                trial[i] = theta[i] + step;
                largestMove = std::max(largestMove, std::fabs(step) / std::max(std::fabs(theta[i]), 1.0));
            }
            double trialLl = 0.0;
            const bool ok = EvaluateAt(dist, data, obs, trial.data(), trialLl);
            ClearError();
            if (ok && trialLl >= ll) {
                improved = true;
                theta = trial;
                ll = trialLl;
            } else if (largestMove <= kFitTolerance) {
                // Rounding in the likelihood hides a step this small.
                improved = true;
            }
        }
        lambda = std::max(lambda / 100.0, 1e-12);
        if (!improved)
            break;
        converged = largestMove <= kFitTolerance;
    }

    dist.set_from_coefs(theta.data());
    dist.start_coefs.assign(theta.begin(), theta.end());
    int status = converged ? kFitConverged : kFitNotConverged;
    vstring line(converged ? "Convergence achieved after " : "Convergence not achieved after ");
    line.cat(IntToStr(iteration));
    line.cat(iteration == 1 ? " iteration" : " iterations");
    dist.add_note(line);

    for (int i = 0; i < k; ++i)
        for (int j = 0; j <= i; ++j)
            a(i, j) = dNA;
    if (Derivatives(dist, data, obs, false, g, h)) {
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= i; ++j)
                a(i, j) = h(i, j);
        if (Cholesky(a) != 0 || InvertFromCholesky(a) != 0) {
            for (int i = 0; i < k; ++i)
                for (int j = 0; j <= i; ++j)
                    a(i, j) = dNA;
            if (status == kFitConverged)
                status = kFitNotUnique;
            dist.add_note("WARNING: Singular covariance - coefficients are not unique");
        }
    }
    ClearError();
    dist.add_note("Covariance matrix computed using second derivatives");
    dist.store_estimated_cov(a);
    return status;
}

void estimate(basic_dist& dist, const DblVector& data, const IntVector& obs)
{
    if (ErrorCode() != 0 || dist.fitted == 1)
        return;
    for (int t = 0; t < obs.Length(); ++t) {
        if (ISNA(data[obs[t]])) {
            SetError(kErrMissingData);
            return;
        }
    }
    dist.nobs = obs.Length();
    if (dist.num_estimated() >= dist.nobs) {
        SetError(kErrTooFewObs);
        return;
    }
    dist.fit(data, obs);
    if (ErrorCode() != 0)
        return;
    dist.valid = dist.params_valid() == 1 ? 1 : 0;
    dist.fitted = 1;
    dist.check_valid();
}
