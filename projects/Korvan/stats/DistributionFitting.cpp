// Maximum-likelihood fits of the members: closed forms with closed-form
// covariances for the normal, exponential, Pareto and uniform members;
// moment or regression starting values handed to the iterative maximiser
// (LikelihoodMaximizer.h) for the others, with their analytic scores and
// information terms.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "ArgumentChecks.h"
#include "DistributionMembers.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "LikelihoodMaximizer.h"
#include "Reductions.h"
#include "krvcommon.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Sum, count, mean and n - 1 variance of the listed values, no skipping.
struct ListMoments {
    int n = 0;
    double sum = 0.0;
    int count = 0;
    double mean = 0.0;
    double var = 0.0;

    ListMoments(const DblVector& data, const IntVector& obs) : n(obs.Length())
    {
        sum = VecSumNA(n, data.Data(), data.Stride(), obs.Data(), obs.Stride(), false, &count);
        int used = 0;
        var = VecMeanVarNA(n, data.Data(), data.Stride(), obs.Data(), obs.Stride(), false, &used, nullptr, &mean);
    }
    double average() const { return sum / count; }
};

// Smallest (largest) non-NA value over the list; NA when there is none.
double ListExtreme(const DblVector& data, const IntVector& obs, bool largest)
{
    double best = dNA;
    for (int t = 0; t < obs.Length(); ++t) {
        const double x = data[obs[t]];
        if (ISNA(x))
            continue;
        if (ISNA(best) || (largest ? x > best : x < best))
            best = x;
    }
    return best;
}

// The listed values in ascending order.
std::vector<double> SortedValues(const DblVector& data, const IntVector& obs)
{
    std::vector<double> values(static_cast<size_t>(obs.Length()));
    for (int t = 0; t < obs.Length(); ++t)
        values[t] = data[obs[t]];
    std::sort(values.begin(), values.end());
    return values;
}

// The current values of the estimated parameters in estimated-index order.
std::vector<double> StartVector(const basic_dist& d, const double* values)
{
    std::vector<double> start(static_cast<size_t>(d.num_estimated()), dNA);
    int j = 0;
    for (int i = 0; i < d.num_params(); ++i)
        if (d.param_estimated(i))
            start[j++] = values ? values[i] : d.param_value(i);
    return start;
}

// Steps common to the iterative members once their starting values are set.
void RunIterativeFit(basic_dist& d, const DblVector& data, const IntVector& obs, const std::vector<double>& start)
{
    if (ErrorCode() != 0)
        return;
    const bool userStart = d.has_option("S");
    d.fit_status = MaximizeLikelihood(d, data, obs, userStart ? nullptr : start.data());
}

// False, with error 612 naming the observation, unless every listed value
// is above `floor` (and not NA).
bool ValuesAbove(const DblVector& data, const IntVector& obs, double floor, const char* text)
{
    for (int t = 0; t < obs.Length(); ++t) {
        const double x = data[obs[t]];
        if (ISNA(x) || !(x > floor)) {
            SetObservationError(obs[t] + 1, text);
            return false;
        }
    }
    return true;
}

bool FitEntryOk(const basic_dist& d) { return ErrorCode() == 0 && d.valid != 1 && d.has_estimated(); }

void ExactNote(basic_dist& d, bool dfCorrected)
{
    d.add_note(dfCorrected ? "Method: Maximum Likelihood - d.f. corrected (Exact Solution)"
                           : "Method: Maximum Likelihood (Exact Solution)");
    if (ErrorCode() == 0)
        d.fit_status = 0;
}

// Excess-kurtosis estimate of the t degrees of freedom: 6/G2 + 4.
double TDofFromKurtosis(const std::vector<double>& x, double c, double w)
{
    const double n = static_cast<double>(x.size());
    double s4 = 0.0;
    for (double v : x)
        s4 += std::pow(v - c, 4);
    const double g2 = ((n + 1.0) * s4 / ((1.0 - 1.0 / n) * w * w) - 3.0 * (n - 1.0) * (n - 1.0)) / ((n - 2.0) * (n - 3.0));
    return 6.0 / g2 + 4.0;
}

} // namespace

// ------------------------------------------------------- set_from_coefs

void location_scale_base_dist::set_from_coefs(const double* coefs)
{
    if (ErrorCode() != 0)
        return;
    if (location_estimated && location_index() >= 0)
        location = coefs[location_index()];
    if (scale_estimated && scale_index() >= 0)
        scale = coefs[scale_index()];
}

void chisq_dist::set_from_coefs(const double* coefs)
{
    if (ErrorCode() != 0)
        return;
    const int pattern = estimated_pattern();
    if (pattern == 1)
        nu = coefs[0];
    else if (pattern != 0)
        SetError(kErrInternal);
}

void pareto_dist::set_from_coefs(const double* coefs)
{
    if (ErrorCode() != 0)
        return;
    if (k_estimated)
        k = coefs[k_index()];
    if (a_estimated)
        a = coefs[a_index()];
}

void uniform_dist::set_from_coefs(const double* coefs)
{
    if (ErrorCode() != 0)
        return;
    if (a_estimated)
        a = coefs[estimated_index(0)];
    if (b_estimated)
        b = coefs[estimated_index(1)];
}

// ---------------------------------------------------------- closed forms

void normal_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    const ListMoments m(data, obs);
    const double n = m.n;
    if (location_estimated)
        location = m.mean;
    if (scale_estimated) {
        scale = location_estimated ? std::sqrt(m.var)
                                    : std::sqrt((m.mean - location) * (m.mean - location) + (n - 1.0) * m.var / n);
    }
    const double v = variance();
    set_param_cov(0, 0, location_estimated ? v / n : 0.0);
    set_param_cov(1, 1, !scale_estimated ? 0.0 : location_estimated ? v / (2.0 * n - 2.0) : v / (2.0 * n));
    set_param_cov(0, 1, 0.0);
    ExactNote(*this, location_estimated && scale_estimated);
}

void exponential_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    const ListMoments m(data, obs);
    const double n = m.n;
    if (location_estimated)
        location = ListExtreme(data, obs, false);
    if (scale_estimated)
        scale = m.average() - location;
    const double v = variance();
    set_param_cov(0, 0, location_estimated ? v / (n * n) : dNA);
    set_param_cov(1, 1,
                  !scale_estimated     ? dNA
                  : location_estimated ? v * (1.0 / n + 1.0 / (n * n) + 1.0 / (n * n * n))
                                       : v / n);
    set_param_cov(0, 1, 0.0);
    ExactNote(*this, false);
}

void pareto_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    const double n = obs.Length();
    if (k_estimated)
        k = ListExtreme(data, obs, false);
    if (a_estimated) {
        double sum = 0.0;
        int count = 0;
        for (int t = 0; t < obs.Length(); ++t) {
            const double x = data[obs[t]];
            if (ISNA(x) || x < k || !(k > 0.0)) {
                SetObservationError(obs[t] + 1,
                                    ": possible domain error for data or parameters from assumed distribution");
                return;
            }
            sum += std::log(x / k);
            ++count;
        }
        a = count / sum;
    }
    if (k_estimated) {
        const double e1 =
            std::exp(LogGamma(n - 1.0 / a) + LogGamma(n + 1.0) - LogGamma(n + 1.0 - 1.0 / a) - LogGamma(n));
        const double e2 =
            std::exp(LogGamma(n - 2.0 / a) + LogGamma(n + 1.0) - LogGamma(n) - LogGamma(n + 1.0 - 2.0 / a));
        set_param_cov(0, 0, k * k * (e2 - e1 * e1));
    } else {
        set_param_cov(0, 0, dNA);
    }
    set_param_cov(1, 1, a_estimated ? a * a * n * n / ((n - 2.0) * (n - 2.0) * (n - 3.0)) : dNA);
    set_param_cov(0, 1, 0.0);
    ExactNote(*this, false);
}

void uniform_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    const double n = obs.Length();
    const double lo = ListExtreme(data, obs, false);
    const double hi = ListExtreme(data, obs, true);
    const double v = (hi - lo) * (hi - lo) / ((n + 1.0) * (n + 1.0) * (n + 2.0));
    if (a_estimated)
        a = lo;
    if (b_estimated)
        b = hi;
    set_param_cov(0, 0, a_estimated ? n * v : dNA);
    set_param_cov(1, 1, b_estimated ? n * v : dNA);
    set_param_cov(0, 1, a_estimated && b_estimated ? v : dNA);
    ExactNote(*this, false);
}

// ------------------------------------------------------------ iterative

void chisq_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    if (!ValuesAbove(data, obs, 0.0, ": data must be positive for Chi-Square distribution"))
        return;
    const ListMoments m(data, obs);
    nu = m.average();
    if (ISNA(nu) || nu <= 0.0)
        nu = m.var * (m.n - 1.0) / (2.0 * m.n);
    RunIterativeFit(*this, data, obs, StartVector(*this, nullptr));
}

void extreme_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    const ListMoments m(data, obs);
    moment_start(m.average(), std::sqrt(m.var));
    RunIterativeFit(*this, data, obs, StartVector(*this, nullptr));
}

void logistic_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    const ListMoments m(data, obs);
    if (location_estimated)
        location = m.average();
    if (scale_estimated)
        scale = std::sqrt(m.var) * std::sqrt(3.0) / kPi;
    RunIterativeFit(*this, data, obs, StartVector(*this, nullptr));
}

void gamma_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    if (!has_option("S")) {
        const ListMoments m(data, obs);
        // The mean of x - location, whose distribution is the unshifted gamma.
        const double mean = m.average() - location;
        const double v = m.var * (m.n - 1.0) / m.n;
        if (CheckPositiveArg(mean)) {
            ClearError();
            SetError(kErrNoLikelihood);
            return;
        }
        if (shape_estimated)
            shape = std::sqrt(v / mean);
        if (scale_estimated)
            scale = mean / shape;
    }
    if (location_estimated) {
        SetError(kErrInternal);
        return;
    }
    if (!ValuesAbove(data, obs, location, ": data must be greater than location parameter for Gamma distribution"))
        return;
    RunIterativeFit(*this, data, obs, StartVector(*this, nullptr));
}

void weibull_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    if (location_estimated) {
        SetError(kErrInternal);
        return;
    }
    if (!ValuesAbove(data, obs, location, ": data must be greater than location parameter for Weibull distribution"))
        return;
    if (!has_option("S") && (scale_estimated || shape_estimated)) {
        // Regression of ln(-ln(1 - i/(n + 1))) on the log of the ordered
        // values of x - location: slope = shape, intercept = -shape ln scale.
        const std::vector<double> sorted = SortedValues(data, obs);
        const double n = static_cast<double>(sorted.size());
        std::vector<double> ys(sorted.size()), xs(sorted.size());
        double yBar = 0.0, xBar = 0.0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            ys[i] = std::log(-std::log(1.0 - static_cast<double>(i + 1) / (n + 1.0)));
            xs[i] = std::log(sorted[i] - location);
            yBar += ys[i];
            xBar += xs[i];
        }
        yBar /= n;
        xBar /= n;
        bool ok = false;
        double scale0 = dNA, shape0 = dNA;
        if (!ISNA(yBar) && !ISNA(xBar)) {
            double sxy = 0.0, sxx = 0.0;
            for (size_t i = 0; i < sorted.size(); ++i) {
                sxy += (ys[i] - yBar) * (xs[i] - xBar);
                sxx += (xs[i] - xBar) * (xs[i] - xBar);
            }
            const double slope = sxy / sxx;
            ok = !(slope <= 0.0);
            shape0 = slope;
            scale0 = std::exp(xBar - yBar / slope);
        }
        if (scale_estimated)
            scale = ok ? scale0 : 0.1;
        if (shape_estimated)
            shape = ok ? shape0 : 0.1;
    }
    RunIterativeFit(*this, data, obs, StartVector(*this, nullptr));
}

void shiftedt_dist::fit(const DblVector& data, const IntVector& obs)
{
    if (!FitEntryOk(*this))
        return;
    double start[3] = {location, scale, shape};
    if (!has_option("S")) {
        const ListMoments m(data, obs);
        const double n = m.n;
        const double s2 = m.var;
        if (location_estimated)
            start[0] = m.mean;
        double t = shape;
        if (shape_estimated && scale_estimated) {
            const std::vector<double> sorted = SortedValues(data, obs);
            t = TDofFromKurtosis(sorted, m.mean, s2);
            if (t < 4.0) {
                bool found = false;
                for (int k = static_cast<int>(n) / 2; k >= 0 && !found; --k) {
                    const double c = (sorted[k] + sorted[static_cast<size_t>(n) - 1 - k]) / 2.0;
                    t = TDofFromKurtosis(sorted, c, s2);
                    if (!(t > 4.0))
                        t = TDofFromKurtosis(sorted, c, s2 * (n - 1.0) / n);
                    found = t > 4.0;
                }
                if (!found)
                    t = 4.0;
            }
        } else if (shape_estimated) {
            t = 2.0 * s2 / (s2 - scale * scale);
            if (t <= 2.0) {
                SetError(kErrInternal);
                return;
            }
        }
        if (scale_estimated) {
            const double d = shape_estimated ? t : shape;
            if (!(d >= 2.0)) {
                SetError(kErrInternal);
                return;
            }
            start[1] = std::sqrt((d - 2.0) * s2 / d);
        }
        start[2] = t;
    }
    RunIterativeFit(*this, data, obs, StartVector(*this, start));
}

// ------------------------------------------------------ derivative callbacks

double chisq_dist::score(int j, double x) const
{
    if (j != 0)
        return dNA;
    if (CheckPositiveArg(x) || CheckPositiveArg(nu)) {
        ClearError();
        return dNA;
    }
    return 0.5 * std::log(x) - 0.5 * std::numbers::ln2 - 0.5 * Digamma(nu / 2.0);
}

double chisq_dist::info_term(int a, int b, double x) const
{
    if (a != 0 || b != 0 || CheckPositiveArg(x) || CheckPositiveArg(nu)) {
        ClearError();
        return dNA;
    }
    return 0.25 * Trigamma(nu / 2.0);
}

double gamma_dist::score(int j, double x) const
{
    const double y = x - location;
    if (!(y > 0.0) || !(scale > 0.0))
        return dNA;
    if (j == scale_index() && j >= 0)
        return (y / scale - shape) / scale;
    if (j == shape_index() && j >= 0)
        return std::log(y) - std::log(scale) - Digamma(shape);
    return dNA;
}

double gamma_dist::info_term(int a, int b, double x) const
{
    const double y = x - location;
    if (!(y > 0.0) || !(scale > 0.0))
        return dNA;
    const int si = scale_index(), hi = shape_index();
    const bool aScale = a == si && si >= 0, bScale = b == si && si >= 0;
    const bool aShape = a == hi && hi >= 0, bShape = b == hi && hi >= 0;
    if (aScale && bScale)
        return (2.0 * y / scale - shape) / (scale * scale);
    if ((aScale && bShape) || (aShape && bScale))
        return 1.0 / scale;
    if (aShape && bShape)
        return Trigamma(shape);
    return dNA;
}

double weibull_dist::score(int j, double x) const
{
    const double z = (x - location) / scale;
    if (!(z > 0.0) || ISNA(z))
        return dNA;
    const double za = std::pow(z, shape);
    if (j == scale_index() && j >= 0)
        return -(shape / scale) * (1.0 - za);
    if (j == shape_index() && j >= 0)
        return std::log(z) * (1.0 - za) + 1.0 / shape;
    return dNA;
}

// log f = ln a - ln s + (a - 1) ln z - z^a with z = (x - m)/s.
double weibull_dist::info_term(int a, int b, double x) const
{
    const double z = (x - location) / scale;
    if (CheckPositiveArg(x - location) || ISNA(z) || !(z > 0.0)) {
        ClearError();
        return dNA;
    }
    const double za = std::pow(z, shape);
    const double lz = std::log(z);
    const int si = scale_index(), hi = shape_index();
    const bool aScale = a == si && si >= 0, bScale = b == si && si >= 0;
    const bool aShape = a == hi && hi >= 0, bShape = b == hi && hi >= 0;
    if (aScale && bScale)
        return -(shape / (scale * scale)) * (1.0 - (1.0 + shape) * za);
    if ((aScale && bShape) || (aShape && bScale))
        return (1.0 - za) / scale - shape * za * lz / scale;
    if (aShape && bShape)
        return lz * lz * za + 1.0 / (shape * shape);
    return dNA;
}

double shiftedt_dist::score(int j, double x) const
{
    const double v = shape, s = scale;
    const double d = x - location;
    const double h = v * s * s + d * d;
    if (ISNA(h) || !(s > 0.0) || !(v > 0.0))
        return dNA;
    if (j == location_index() && j >= 0)
        return (v + 1.0) * d / h;
    if (j == scale_index() && j >= 0)
        return ((v + 1.0) * d * d / h - 1.0) / s;
    if (j == shape_index() && j >= 0)
        return 0.5 * (Digamma((v + 1.0) / 2.0) - Digamma(v / 2.0) - 1.0 / v - std::log(h / (v * s * s)) +
                      (v + 1.0) * d * d / (h * v));
    return dNA;
}

// With A = v + 1, d = x - m and h = v s^2 + d^2, the negated second
// derivatives of log f = const(v) - ln s - (A/2) ln(h / (v s^2)).
double shiftedt_dist::info_term(int a, int b, double x) const
{
    const double v = shape, s = scale, A = v + 1.0;
    const double d = x - location;
    const double h = v * s * s + d * d;
    if (ISNA(h) || !(s > 0.0) || !(v > 0.0))
        return dNA;
    const int li = location_index(), si = scale_index(), hi = shape_index();
    auto which = [&](int j) { return j == li && li >= 0 ? 0 : j == si && si >= 0 ? 1 : j == hi && hi >= 0 ? 2 : -1; };
    int p = which(a), q = which(b);
    if (p < 0 || q < 0)
        return dNA;
    if (p > q)
        std::swap(p, q);
    const double h2 = h * h;
    if (p == 0 && q == 0)
        return A * (h - 2.0 * d * d) / h2;
    if (p == 0 && q == 1)
        return 2.0 * A * v * s * d / h2;
    if (p == 0 && q == 2)
        return d * (s * s - d * d) / h2;
    if (p == 1 && q == 1)
        return A * d * d * (h + 2.0 * v * s * s) / (s * s * h2) - 1.0 / (s * s);
    if (p == 1 && q == 2)
        return d * d * (s * s - d * d) / (s * h2);
    // v, v: minus the derivative in v of the v score.
    const double dRatio = (h * v - A * (s * s * v + h)) / (h2 * v * v);
    const double second = 0.5 * (0.5 * Trigamma(A / 2.0) - 0.5 * Trigamma(v / 2.0) + 1.0 / (v * v) - s * s / h +
                                 1.0 / v + d * d * dRatio);
    return -second;
}
