#pragma once

// The argument checks that every probability function runs first, and the
// small numeric helpers that the gamma-function family and the normal
// quantile are built from.
//
// Calling protocol of the checks: a function checks each argument in turn
// and returns NA as soon as a check answers true. An NA argument (any NaN or
// infinity) answers true quietly; an argument outside the domain answers
// true and reports its code only when no error is pending, so the first
// failing argument of an expression decides the message (606, the integer
// check, is the one code written over a pending error).

// Error codes of the checks.
constexpr int kErrNonNegativeArg = 603; // "Positive or non-negative argument to function expected"
constexpr int kErrProbabilityArg = 605; // "Probabilities must be between 0 and 1"
constexpr int kErrIntegerArg = 606;     // "Integer argument expected"

// True (the caller returns NA) for NA, for x < 0 (603), and, with
// integerRequired, for an x >= 0 with a fractional part (606).
bool CheckNonNegativeArg(double x, bool integerRequired);
// True for NA and for x <= 0 (603).
bool CheckPositiveArg(double x);
// True for NA and outside [0, 1] (605).
bool CheckProbabilityArg(double x);

// c0/2 + sum over k = 1..n of c[k] T_k(t), by Clenshaw's recurrence; c holds
// n + 1 coefficients.
double ChebyshevSum(int n, double t, const double* c);

// (1/Gamma(1 + x) - 1) / (x (x - 1)): a Chebyshev expansion on [0, 1] and
// the upward recurrence below 0 (NaN for non-finite x and below -1e6, where
// the recurrence only overflows).
double RecipGamma1pCore(double x);

// log Gamma(1 + x) / (x (1 - x)) for x >= -1, accurate near 0 and 1 where
// log Gamma(1 + x) vanishes; 1.7976931348623156e305 below -1 as a guard, NaN
// for non-finite x.
double LogGamma1pCore(double x);

// Gautschi's bound alpha(x): the incomplete gamma ratio takes the series
// for P when the shape exceeds it, else the continued fraction for Q.
double IncGammaAlpha(double x);

// A rational function of degree 7 over degree 7: numerator coefficients
// p0..p7, then denominator coefficients q0..q7, in ascending powers.
struct RationalCoefs {
    double p[8];
    double q[8];

    // scale * P(r)/Q(r), both by Horner's rule.
    double Evaluate(double scale, double r) const;
};

// log x when lambda is exactly 0, else (x^lambda - 1)/lambda; no domain
// check, the results are those of the floating-point operations.
double BoxCox(double x, double lambda);
// exp(y) when lambda is exactly 0, else (lambda y + 1)^(1/lambda).
double BoxCoxInverse(double y, double lambda);
