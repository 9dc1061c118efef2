#pragma once

// The inverse of the regularised incomplete gamma ratio: given the shape a
// and a probability p, the x with P(a, x) = p; and the gamma quantile built
// on it. The inversion follows A. Gil, J. Segura and N. M. Temme,
// "Efficient and accurate algorithms for the computation and inversion of
// the incomplete gamma function ratios", SIAM J. Sci. Comput. 34 (2012): a
// closed-form start (small-x series, large-q expansion, median form, the
// a = 1 and small-a forms, or Temme's uniform asymptotic inversion through
// eta and lambda(eta)), refined by a fourth-order Schroeder step on
// IncGammaPQ. When that refinement does not settle, a bracketed Newton
// search on the smaller tail takes over.
//
// Errors: 603 and 605 from the argument checks, 60 for p = 1. Doubles in
// and out, NA as any NaN or infinity. Re-entrant.

// Stand-in for an infinite intermediate; a Schroeder step whose log factor
// exceeds its log gives up.
constexpr double kInvGammaGiant = 1.7976931348623156e305;

// x with P(a, x) = p. a not positive (603), p outside [0, 1] (605), NA or an
// error already pending give NA; p = 1 sets 60 ("Overflow") and gives NA;
// p = 0 gives 0.
double GammaIncInv(double a, double p);
// scale * GammaIncInv(shape, p), scale and shape positive (603).
double GammaQuantile(double p, double scale, double shape);
// The inverse for a > 0 and 0 < p < 1 with q = 1 - p given separately, so
// that an upper tail near 0 keeps its precision; no checks. Clears the
// thread's error record when the refinement falls back to the search.
double InvIncGamma(double a, double p, double q);

// y with erfc y = x, for 0 < x < 2: a start from NormalTailStart and one
// fifth-order correction.
double InverseErfc(double x);
// Abramowitz and Stegun 26.2.23: the upper normal quantile of x, 0 < x <= 0.5,
// to about 4.5e-4.
double NormalTailStart(double x);
// lambda with lambda - 1 - log lambda = eta^2/2 and lambda - 1 of the sign
// of eta.
double LambdaEta(double eta);
// The correction terms eta = eta0 + Eps1/a + Eps2/a^2 + Eps3/a^3 of the
// uniform inversion.
double Eps1(double eta);
double Eps2(double eta);
double Eps3(double eta);

// Coefficients c0..c4 of a quartic, ascending powers.
using Quartic = double[5];
// (a0 + a1 x + ... + a4 x^4)/(b0 + b1 x + ... + b4 x^4).
double Ratio44(double x, const Quartic& a, const Quartic& b);
