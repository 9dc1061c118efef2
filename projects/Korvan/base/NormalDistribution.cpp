#include "NormalDistribution.h"

#include <cmath>
#include <numbers>

#include "ArgumentChecks.h"
#include "ErrorFunction.h"
#include "VectorKernels.h"
#include "krvcommon.h"

namespace {

constexpr double kInvSqrt2 = 1.0 / std::numbers::sqrt2;
constexpr double kInvSqrt2Pi = 0.3989422804014327;
constexpr double kInvTwoPi = 0.5 * 0.3183098861837907;

// M. J. Wichura, "Algorithm AS 241: The percentage points of the normal
// distribution", Applied Statistics 37 (1988), PPND16.
// Central region |p - 1/2| <= 0.425, in r = 0.180625 - (p - 1/2)^2.
constexpr RationalCoefs kCentral = {
    {3.3871328727963666080e0, 1.3314166789178437745e+2, 1.9715909503065514427e+3, 1.3731693765509461125e+4,
     4.5921953931549871457e+4, 6.7265770927008700853e+4, 3.3430575583588128105e+4, 2.5090809287301226727e+3},
    {1.0, 4.2313330701600911252e+1, 6.8718700749205790830e+2, 5.3941960214247511077e+3, 2.1213794301586595867e+4,
     3.9307895800092710610e+4, 2.8729085735721942674e+4, 5.2264952788528545610e+3}};
// Near tail, r = sqrt(-log min(p, 1 - p)) <= 5, in r - 1.6.
constexpr RationalCoefs kNearTail = {
    {1.42343711074968357734e0, 4.63033784615654529590e0, 5.76949722146069140550e0, 3.64784832476320460504e0,
     1.27045825245236838258e0, 2.41780725177450611770e-1, 2.27238449892691845833e-2, 7.74545014278341407640e-4},
    {1.0, 2.05319162663775882187e0, 1.67638483018380384940e0, 6.89767334985100004550e-1, 1.48103976427480074590e-1,
     1.51986665636164571966e-2, 5.47593808499534494600e-4, 1.05075007164441684324e-9}};
// Far tail, r > 5, in r - 5.
constexpr RationalCoefs kFarTail = {
    {6.65790464350110377720e0, 5.46378491116411436990e0, 1.78482653991729133580e0, 2.96560571828504891230e-1,
     2.65321895265761230930e-2, 1.24266094738807843860e-3, 2.71155556874348757815e-5, 2.01033439929228813265e-7},
    {1.0, 5.99832206555887937690e-1, 1.36929880922735805310e-1, 1.48753612908506148525e-2, 7.86869131145613259100e-4,
     1.84631831751005468180e-5, 1.42151175831644588870e-7, 2.04426310338993978564e-15}};

} // namespace

double NormalCdf(double x, int upper)
{
    if (ISNA(x))
        return kNaValue;
    return 0.5 * Erfc(upper ? x * kInvSqrt2 : -x * kInvSqrt2);
}

double NormalPdf(double x)
{
    if (ISNA(x))
        return kNaValue;
    const double c = -(x * x) / 2.0;
    return c > -708 ? std::exp(c) * kInvSqrt2Pi : 0.0;
}

double NormalQuantile(double p)
{
    if (CheckProbabilityArg(p) || p == 0 || p == 1)
        return kNaValue;
    const double q = p - 0.5;
    if (std::fabs(q) <= 0.425)
        return kCentral.Evaluate(q, 0.180625 - q * q);
    const double r = std::sqrt(-std::log(std::fmin(p, 1.0 - p)));
    const double value = r <= 5 ? kNearTail.Evaluate(1.0, r - 1.6) : kFarTail.Evaluate(1.0, r - 5.0);
    return q < 0 ? -value : value;
}

double NormalPdfDeriv(double x) { return -(x * NormalPdf(x)); }

double NormalPdfDeriv2(double x) { return -(x * NormalPdfDeriv(x) + NormalPdf(x)); }

double BivariateNormalPdf(double x, double y, double rho)
{
    if (ISNA(x) || ISNA(y) || ISNA(rho) || rho <= -1 || rho >= 1)
        return kNaValue;
    const double e = 1.0 - rho * rho;
    const double form = x * x + y * y - 2.0 * rho * x * y;
    // The form is positive definite, so it only fails to be a number when
    // its terms overflowed (|x| or |y| above about 1e154), where the
    // density is 0 in every case.
    if (std::isnan(form))
        return 0.0;
    return std::exp(-0.5 * form / e) * kInvTwoPi / std::sqrt(e);
}
