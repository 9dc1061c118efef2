#pragma once

// The gamma function and its relatives. The auxiliary functions follow the
// gamma routines of A. Gil, J. Segura and N. M. Temme, "Efficient and
// accurate algorithms for the computation and inversion of the incomplete
// gamma function ratios", SIAM J. Sci. Comput. 34 (2012); digamma and
// trigamma are algorithms AS 103 (Bernardo 1976) and AS 121 (Schneider
// 1978).
//
// Errors: 603 and 606 from the argument checks and 998 from MvLogGamma;
// every other failure gives NA without an error. Pure and re-entrant.

#include <cstdint>

// Stand-ins for an infinite result and a floor against underflow.
constexpr double kGammaGiant = 1.7976931348623156e305;
constexpr double kGammaDwarf = 2.2250738585072014e-307;

// Gamma(x): NA while an error is pending, at the poles (non-positive
// integers, -infinity) and for NaN, all without an error; +infinity at
// +infinity.
double GammaFunction(double x);
// log Gamma(x) for x > 0 (603 otherwise); exactly 0 at 1 and 2; NA without
// an error from 2.5599833278516387e305 on.
double LogGamma(double x);
// Gamma'(x) = Digamma(x) Gamma(x); NA while an error is pending.
double GammaDer(double x);
// psi(x) for x > 0 (603 otherwise).
double Digamma(double x);
// psi'(x) for x > 0 (603 otherwise).
double Trigamma(double x);
// n! for integer n >= 0 (603 negative, 606 fractional).
double Factorial(double n);
// log n! under the same checks.
double LogFactorial(double n);
// log of the multivariate gamma function Gamma_n(x), n a positive integer
// and x > (n - 1)/2 (else 998).
double MvLogGamma(double n, double x);
// n choose k as a 64-bit integer; -1 when it would overflow; 0 for k < 0 or
// k > n.
int64_t BinomialCoefficient(int n, int k);

// Gamma(x) for any x; +-kGammaGiant at the poles.
double GammaGst(double x);
// Gamma(x) / (sqrt(2 pi) x^(x-1/2) e^(-x)); kGammaGiant for x <= 0.
double GammaStar(double x);
// log Gamma(x) - ((x - 1/2) log x - x + log sqrt(2 pi)), for x >= 3.
double StirlingSeries(double x);
// log Gamma(x) for x > 0; kGammaGiant for x <= 0.
double LogGammaGst(double x);

// Shown as the whole message of error 998 from MvLogGamma.
constexpr const char* kMvGammaRelationText = "Multivariate gamma parameters must satisfy the relation n < 2x + 1";
