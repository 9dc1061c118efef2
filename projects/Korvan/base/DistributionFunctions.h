#pragma once

// Distribution functions with argument checks, as the estimators, the test
// output tables and the expression language use them for probabilities and
// p-values: F, Student t, chi-square, binomial (with the binomial
// coefficient and its logarithm), exponential, extreme value (minimum),
// gamma and the generalized error distribution (GED), and two quantile
// searches that invert a distribution function by bracketing and
// bisection.
//
// Tail selectors: false for the lower tail P(X <= x), true for the upper
// tail P(X > x). An NA first argument gives NA without an error; argument
// errors are those of ArgumentChecks.h (603, 605, 606), each with NA as the
// result. Stateless and re-entrant: only the calling thread's error record
// is touched.

// Error codes raised here besides the argument checks.
constexpr int kErrIllegalFunctionCall = 61; // k > n in the binomial coefficients
constexpr int kErrPrecisionLoss = 63;       // a quantile search failed to bracket or converge

// F(df1, df2) probability. Both degrees of freedom at least 1e6: a normal
// approximation with the exact mean and variance. Otherwise each degree is
// capped at 1e5 times the other and a capped probability is moved towards
// its chi-square limit in proportion to the capped share.
double FCdf(double x, double df1, double df2, bool upper);
// FCdf with the upper tail, the p-value of an F statistic.
double FCdfUpper(double x, double df1, double df2);

// Student t probability. |t| < 0.01 takes the linear form 0.5 +- f0 t with
// f0 the density at 0; otherwise the incomplete beta with df capped at
// 1e5 t^2 and the capped value mixed with the normal limit.
double TCdf(double t, double df, bool upper);
// 2 TCdf(|t|, df, upper).
double TTwoSidedPValue(double t, double df);

// Chi-square probability: the incomplete gamma ratio with shape df/2 at
// x/2, and the normal approximation from df = 1e14 on.
double ChiSquareCdf(double x, double df, bool upper);

// P(X <= x) for X binomial(n, p), n a non-negative integer.
double BinomialCdf(double x, double n, double p);
// log of n choose k for non-negative integers; k > n is error 61.
double BinomialLogCoef(double n, double k);
// n choose k as the nearest integer to exp(BinomialLogCoef(n, k)).
double BinomialCoef(double n, double k);

// Exponential probability with the given mean.
double ExponentialCdf(double x, double mean, bool upper);
// exp(-x/mean), 1 for x <= 0 and 0 once x/mean exceeds 709.
double ExponentialUpper(double x, double mean);

// Minimum extreme-value (Gumbel) probability: lower 1 - exp(-e^x).
double ExtremeValueCdf(double x, bool upper);
// exp(-e^x), 0 once x exceeds 709.
double ExtremeValueUpper(double x);

// Gamma probability with the given scale and shape; the incomplete gamma
// ratio checks the shape and the scaled argument.
double GammaCdf(double x, double scale, double shape, bool upper);

// P(X > x) for x >= 0 and a unit-variance GED with shape r (r = 2 is the
// standard normal): half the upper incomplete gamma ratio with shape 1/r at
// (x sqrt(Gamma(3/r)/Gamma(1/r)))^r, that power bounded by sqrt of the
// largest double; 0.5 - f(x) x from the density f where the power is 0.
// No argument checks.
double GedUpperTail(double x, double r);
// GED probability with shape r > 0.
double GedCdf(double x, double r, bool upper);

// The lower-tail distribution function that a quantile search inverts:
// (x, param1, param2) -> P(X <= x). It must be re-entrant.
using QuantileCdf = double (*)(double x, double param1, double param2);

// The smallest integer whose cdf reaches p, searched from the bracket
// [lo, hi]: a bracket that misses p is widened (hi doubled upwards, lo
// stepped down by max(|lo|, 1)) up to 100 times, then bisected for at most
// 100 steps. A lo of 0 that lies above p gives 0. Error 63 and NA when p
// cannot be bracketed or the bisection does not end on two neighbouring
// integers; NA for NA arguments, an NA cdf value or a pending error.
double DiscreteQuantileSearch(QuantileCdf cdf, double p, double hi, double lo, double param1, double param2);
// The x with cdf(x) = p within 1e-8: the bracket is widened by the
// starting |hi| upwards or |lo| downwards, then bisected while its
// half-width exceeds 1e-8, each for at most 100 steps; failures as above.
double ContinuousQuantileSearch(QuantileCdf cdf, double p, double hi, double lo, double param1, double param2);
