// Names, validity, distribution functions, draws and moments of the
// members; fitting is in DistributionFitting.cpp and the EDF tests in
// EdfStatistics.cpp and EdfEstimatedTests.cpp.
#include "DistributionMembers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ArgumentChecks.h"
#include "DistributionFunctions.h"
#include "ErrorState.h"
#include "GammaFunctions.h"
#include "InverseIncompleteGamma.h"
#include "LogisticFamily.h"
#include "NormalDistribution.h"
#include "ParametricDensities.h"
#include "QuantileFunctions.h"
#include "RandomDraws.h"
#include "RandomGenerators.h"
#include "ThreadState.h"
#include "krvcommon.h"

namespace {

constexpr double kPi = std::numbers::pi;

// "name = value" in the twelve-digit form.
void CatNamedValue(vstring& text, const char* name, double value)
{
    text.cat(name);
    text.cat(" = ");
    text.cat(DistValueTextG12(value));
}

// Location-scale plotting range around the mean, for the symmetric members.
double SymmetricPlotEnd(const basic_dist& d, double data_min, double data_max, bool lowerEnd)
{
    const double q = d.quantile(lowerEnd ? 0.005 : 0.995);
    if (ISNA(data_min) || ISNA(data_max))
        return q;
    const double m = d.mean();
    const double spread = std::max(data_max - m, m - data_min);
    return lowerEnd ? std::min(m - spread - std::fabs(0.1 * spread), q)
                    : std::max(m + spread + std::fabs(0.1 * spread), q);
}

// The index among the estimated ones of a two-parameter member.
int TwoParamIndex(int pattern, int i)
{
    if (i == 0)
        return (pattern & 1) ? 0 : -1;
    if (i == 1)
        return pattern == 2 ? 0 : pattern == 3 ? 1 : -1;
    return -1;
}

} // namespace

// ---------------------------------------------------------------- exponential

exponential_dist::exponential_dist(double loc, double sc, int tagValue) : location_scale_dist(loc, sc, tagValue)
{
    finish_construction();
}

const char* exponential_dist::raw_param_name(int i) const { return i == 0 ? "a" : i == 1 ? "mu" : nullptr; }

double exponential_dist::mean() const { return location + scale; }
double exponential_dist::variance() const { return scale * scale; }
double exponential_dist::median() const { return location + scale * std::numbers::ln2; }
double exponential_dist::cdf(double x) const { return ExponentialCdf(x - location, scale, false); }
double exponential_dist::survival(double x) const { return ExponentialUpper(x - location, scale); }
double exponential_dist::pdf(double x) const { return ExponentialPdf(x - location, scale); }
double exponential_dist::quantile(double p) const { return location + ExponentialQuantile(p, scale); }
double exponential_dist::draw() const { return location + ExponentialDraw(scale); }
double exponential_dist::location_floor(double x) const { return ISNA(x) ? location : std::min(x, location); }

// ------------------------------------------------------------------- logistic

logistic_dist::logistic_dist(double loc, double sc, int tagValue) : location_scale_dist(loc, sc, tagValue)
{
    finish_construction();
}

const char* logistic_dist::raw_param_name(int i) const { return i == 0 ? "mu" : i == 1 ? "s" : nullptr; }

double logistic_dist::mean() const { return location; }
double logistic_dist::variance() const { return kPi * kPi * scale * scale / 3.0; }
double logistic_dist::cdf(double x) const { return LogisticCdf(standardized(x), 0); }
double logistic_dist::survival(double x) const { return LogisticCdf(standardized(x), 1); }
double logistic_dist::pdf(double x) const { return LogisticPdf(standardized(x)) / scale; }
double logistic_dist::quantile(double p) const { return location + scale * Logit(p); }
double logistic_dist::draw() const { return location + scale * LogisticDraw(); }
double logistic_dist::plot_lower(double lo, double hi) const { return SymmetricPlotEnd(*this, lo, hi, true); }
double logistic_dist::plot_upper(double hi, double lo) const { return SymmetricPlotEnd(*this, lo, hi, false); }
double logistic_dist::log_density_slope(double x) const { return 1.0 - 2.0 * cdf(x); }
double logistic_dist::log_density_curvature(double x) const
{
    const double z = standardized(x);
    return ISNA(z) ? dNA : -2.0 * LogisticPdf(z);
}

// --------------------------------------------------------------------- normal

normal_dist::normal_dist(double loc, double sc, int tagValue) : location_scale_dist(loc, sc, tagValue)
{
    finish_construction();
}

const char* normal_dist::raw_param_name(int i) const { return i == 0 ? "mu" : i == 1 ? "sigma" : nullptr; }

double normal_dist::cdf(double x) const { return NormalCdf(standardized(x), 0); }
double normal_dist::survival(double x) const { return NormalCdf(standardized(x), 1); }
double normal_dist::pdf(double x) const { return NormalPdf(standardized(x)) / scale; }
double normal_dist::quantile(double p) const { return location + scale * NormalQuantile(p); }
double normal_dist::draw() const { return location + scale * CurrentRndGen().Normal(); }
double normal_dist::plot_lower(double lo, double hi) const { return SymmetricPlotEnd(*this, lo, hi, true); }
double normal_dist::plot_upper(double hi, double lo) const { return SymmetricPlotEnd(*this, lo, hi, false); }

// -------------------------------------------------------------- extreme value

const char* extreme_dist::raw_param_name(int i) const { return i == 0 ? "m" : i == 1 ? "s" : nullptr; }

double extreme_dist::variance() const { return kPi * kPi * scale * scale / 6.0; }

extreme_max_dist::extreme_max_dist(double loc, double sc, int tagValue) : extreme_dist(loc, sc, tagValue)
{
    finish_construction();
}

double extreme_max_dist::mean() const { return location - scale * GammaDer(1.0); }
double extreme_max_dist::median() const { return location - scale * std::log(std::numbers::ln2); }
double extreme_max_dist::cdf(double x) const { return ExtremeValueUpper(-standardized(x)); }
double extreme_max_dist::survival(double x) const { return ExtremeValueCdf(-standardized(x), false); }
double extreme_max_dist::pdf(double x) const { return ExtremePdf(-standardized(x)) / scale; }
double extreme_max_dist::quantile(double p) const { return location - scale * CLogLog(1.0 - p); }
double extreme_max_dist::draw() const { return location - scale * ExtremeDraw(); }
double extreme_max_dist::log_density_slope(double x) const { return std::exp(-standardized(x)) - 1.0; }
double extreme_max_dist::log_density_curvature(double x) const { return -std::exp(-standardized(x)); }

void extreme_max_dist::moment_start(double m, double sd)
{
    if (scale_estimated)
        scale = std::sqrt(6.0) * sd / kPi;
    if (location_estimated)
        location = m + GammaDer(1.0) * scale;
}

extreme_min_dist::extreme_min_dist(double loc, double sc, int tagValue) : extreme_dist(loc, sc, tagValue)
{
    finish_construction();
}

double extreme_min_dist::mean() const { return location + scale * GammaDer(1.0); }
double extreme_min_dist::median() const { return location + scale * std::log(std::numbers::ln2); }
double extreme_min_dist::cdf(double x) const { return ExtremeValueCdf(standardized(x), false); }
double extreme_min_dist::survival(double x) const { return ExtremeValueUpper(standardized(x)); }
double extreme_min_dist::pdf(double x) const { return ExtremePdf(standardized(x)) / scale; }
double extreme_min_dist::quantile(double p) const { return location + scale * CLogLog(p); }
double extreme_min_dist::draw() const { return location + scale * ExtremeDraw(); }
double extreme_min_dist::log_density_slope(double x) const { return 1.0 - std::exp(standardized(x)); }
double extreme_min_dist::log_density_curvature(double x) const { return -std::exp(standardized(x)); }

void extreme_min_dist::moment_start(double m, double sd)
{
    if (scale_estimated)
        scale = std::sqrt(6.0) * sd / kPi;
    if (location_estimated)
        location = m - GammaDer(1.0) * scale;
}

// ---------------------------------------------------------------------- gamma

gamma_dist::gamma_dist(double loc, double sc, double sh, int tagValue) : location_shape_base_dist(loc, sc, sh, tagValue)
{
    finish_construction();
}

const char* gamma_dist::raw_param_name(int i) const
{
    static const char* const names[] = {"m", "s", "r"};
    return i >= 0 && i < 3 ? names[i] : nullptr;
}

double gamma_dist::mean() const { return location + scale * shape; }
double gamma_dist::variance() const { return ErrorCode() != 0 ? dNA : scale * scale * shape; }
double gamma_dist::cdf(double x) const { return GammaCdf(x - location, scale, shape, false); }
double gamma_dist::survival(double x) const { return GammaCdf(x - location, scale, shape, true); }
double gamma_dist::pdf(double x) const { return GammaPdf(x - location, scale, shape); }
double gamma_dist::quantile(double p) const { return location + GammaQuantile(p, scale, shape); }
double gamma_dist::draw() const { return location + GammaDraw(scale, shape); }

// -------------------------------------------------------------------- Weibull

weibull_dist::weibull_dist(double loc, double sc, double sh, int tagValue)
    : location_shape_base_dist(loc, sc, sh, tagValue)
{
    finish_construction();
}

const char* weibull_dist::raw_param_name(int i) const
{
    static const char* const names[] = {"m", "s", "a"};
    return i >= 0 && i < 3 ? names[i] : nullptr;
}

double weibull_dist::mean() const { return location + scale * GammaFunction(1.0 + 1.0 / shape); }
double weibull_dist::variance() const
{
    if (ErrorCode() != 0)
        return dNA;
    const double g1 = GammaFunction(1.0 + 1.0 / shape);
    return scale * scale * (GammaFunction(1.0 + 2.0 / shape) - g1 * g1);
}
double weibull_dist::cdf(double x) const { return WeibullCdf(x - location, scale, shape, 0); }
double weibull_dist::survival(double x) const { return WeibullSurvival(x - location, scale, shape); }
double weibull_dist::pdf(double x) const { return WeibullPdf(x - location, scale, shape); }
double weibull_dist::quantile(double p) const { return location + WeibullQuantile(p, scale, shape); }
double weibull_dist::draw() const { return location + WeibullDraw(scale, shape); }

// ---------------------------------------------------------- scaled-shifted t

shiftedt_dist::shiftedt_dist(double loc, double sc, double v, int tagValue)
    : location_shape_base_dist(loc, sc, v, tagValue)
{
    finish_construction();
}

const char* shiftedt_dist::raw_param_name(int i) const
{
    static const char* const names[] = {"mu", "sigma", "v"};
    return i >= 0 && i < 3 ? names[i] : nullptr;
}

double shiftedt_dist::variance() const { return shape > 2.0 ? scale * scale * shape / (shape - 2.0) : dNA; }
double shiftedt_dist::cdf(double x) const { return TCdf((x - location) / scale, shape, false); }
double shiftedt_dist::survival(double x) const { return TCdf((x - location) / scale, shape, true); }
double shiftedt_dist::pdf(double x) const { return TPdf((x - location) / scale, shape) / scale; }
double shiftedt_dist::quantile(double p) const { return location + scale * TQuantile(p, shape); }
double shiftedt_dist::draw() const { return location + scale * TDraw(shape); }

// ----------------------------------------------------------------- chi-square

chisq_dist::chisq_dist(double nuValue, int tagValue)
    : basic_dist(tagValue), nu(nuValue), nu_estimated(ISNA(nuValue) ? 1 : 0)
{
    finish_construction();
}

vstring& chisq_dist::param_text() const { return ParamListText(*this); }

int chisq_dist::params_valid() const
{
    const bool bad = CheckPositiveArg(nu);
    ClearError();
    return bad ? 0 : 1;
}

vstring& chisq_dist::bad_param_text() const
{
    vstring text("(");
    if (CheckPositiveArg(nu))
        CatNamedValue(text, "nu", nu);
    ClearError();
    text.cat(")");
    return NextRingString() = text;
}

double chisq_dist::cdf(double x) const { return ChiSquareCdf(x, nu, false); }
double chisq_dist::survival(double x) const { return ChiSquareCdf(x, nu, true); }
double chisq_dist::pdf(double x) const { return ChiSquarePdf(x, nu); }
double chisq_dist::quantile(double p) const { return ChiSquareQuantile(p, nu); }
double chisq_dist::draw() const { return ChiSquareDraw(nu); }
double chisq_dist::lower_hint(double x) const { return ISNA(x) ? quantile(0.001) : std::min(x, quantile(0.001)); }
double chisq_dist::upper_hint(double x) const
{
    return ISNA(x) ? quantile(0.95) : std::min(x + 0.1 * std::fabs(x), quantile(0.95));
}

// --------------------------------------------------------------------- Pareto

pareto_dist::pareto_dist(double kValue, double aValue, int tagValue)
    : basic_dist(tagValue), k(kValue), a(aValue), k_estimated(ISNA(kValue) ? 1 : 0),
      a_estimated(ISNA(aValue) ? 1 : 0)
{
    finish_construction();
}

const char* pareto_dist::raw_param_name(int i) const { return i == 0 ? "k" : i == 1 ? "a" : nullptr; }
double pareto_dist::param_value(int i) const { return i == 0 ? k : i == 1 ? a : dNA; }
bool pareto_dist::param_estimated(int i) const { return i == 0 ? k_estimated != 0 : i == 1 && a_estimated != 0; }
int pareto_dist::estimated_index(int i) const { return TwoParamIndex(estimated_pattern(), i); }

vstring& pareto_dist::param_text() const
{
    vstring text("(");
    for (int i = 0; i < 2; ++i) {
        if (i > 0)
            text.cat(", ");
        if (param_estimated(i)) {
            text.cat(DistValueText(param_value(i)));
            text.cat("*");
        } else {
            text.cat(DistValueTextG12(param_value(i)));
        }
    }
    text.cat(")");
    return NextRingString() = text;
}

int pareto_dist::params_valid() const
{
    const bool bad = CheckPositiveArg(k) || CheckPositiveArg(a);
    ClearError();
    return bad ? 0 : 1;
}

vstring& pareto_dist::bad_param_text() const
{
    vstring text("(");
    if (CheckPositiveArg(k))
        CatNamedValue(text, "k", k);
    else if (CheckPositiveArg(a))
        CatNamedValue(text, "a", a);
    ClearError();
    text.cat(")");
    return NextRingString() = text;
}

double pareto_dist::mean() const
{
    if (CheckPositiveArg(k))
        return dNA;
    return a > 1.0 ? a * k / (a - 1.0) : dNA;
}

double pareto_dist::variance() const
{
    if (CheckPositiveArg(k))
        return dNA;
    return a > 2.0 ? k * k * a / ((a - 1.0) * (a - 1.0) * (a - 2.0)) : dNA;
}

double pareto_dist::median() const { return k * std::pow(2.0, 1.0 / a); }
double pareto_dist::cdf(double x) const { return ParetoCdf(x, k, a, 0); }
double pareto_dist::pdf(double x) const { return ParetoPdf(x, k, a); }
double pareto_dist::quantile(double p) const { return ParetoQuantile(p, k, a); }
double pareto_dist::draw() const { return ParetoDraw(k, a); }

double pareto_dist::tail_probability(double x) const
{
    if (!(k > 0.0) || !(a > 0.0) || ISNA(k) || ISNA(a))
        return dNA;
    return x < k ? 1.0 : std::pow(k / x, a);
}

// -------------------------------------------------------------------- uniform

uniform_dist::uniform_dist(double aValue, double bValue, int tagValue)
    : basic_dist(tagValue), a(aValue), b(bValue), a_estimated(ISNA(aValue) ? 1 : 0),
      b_estimated(ISNA(bValue) ? 1 : 0)
{
    finish_construction();
}

const char* uniform_dist::raw_param_name(int i) const { return i == 0 ? "a" : i == 1 ? "b" : nullptr; }
double uniform_dist::param_value(int i) const { return i == 0 ? a : i == 1 ? b : dNA; }
bool uniform_dist::param_estimated(int i) const { return i == 0 ? a_estimated != 0 : i == 1 && b_estimated != 0; }
int uniform_dist::estimated_index(int i) const { return TwoParamIndex(estimated_pattern(), i); }

vstring& uniform_dist::param_text() const { return ParamListText(*this); }

int uniform_dist::params_valid() const { return !ISNA(a) && !ISNA(b) && b > a ? 1 : 0; }

vstring& uniform_dist::bad_param_text() const
{
    vstring text("(");
    if (ISNA(a))
        CatNamedValue(text, "a", a);
    else if (ISNA(b))
        CatNamedValue(text, "b", b);
    else if (b <= a)
        CatNamedValue(text, "a", a);
    text.cat(")");
    return NextRingString() = text;
}

double uniform_dist::cdf(double x) const { return UniformCdf(x, a, b); }
double uniform_dist::pdf(double x) const { return UniformPdf(x, a, b); }
double uniform_dist::quantile(double p) const { return ScaleUniform(p, a, b); }
double uniform_dist::draw() const { return UniformDraw(a, b); }
