#pragma once

// Null distributions of the EDF statistics when every parameter of the
// hypothesised distribution is given: the Kolmogorov, Kuiper and Watson
// series, the asymptotic Anderson-Darling distribution (Marsaglia and
// Marsaglia, "Evaluating the Anderson-Darling distribution", J. Stat.
// Software 9 (2004), by a 100-point Gauss-Hermite rule), the asymptotic and
// finite-sample Cramer-von Mises distribution (Csorgo and Faraway, "The
// exact and asymptotic distributions of Cramer-von Mises statistics",
// JRSS B 58 (1996)), and the Dallal-Wilkinson approximation of the
// Lilliefors p-value.
//
// The series end after a term that is NA or not above 1e-32 in size; a
// series that has not ended within its term limit sets error 603 and gives
// NA. Arguments that fail CheckNonNegativeArg give NA (603 unless an error
// is pending). Pure and re-entrant.

// exp(-2 x^2).
double SmirnovOneSidedP(double x);
// sqrt(2 pi)/x sum exp(-(2j - 1)^2 pi^2 / (8 x^2)); 0 at x = 0.
double KolmogorovLowerCdf(double x);
// 2 sum (-1)^(j-1) exp(-2 j^2 x^2); 1 at x = 0.
double KolmogorovUpperSeries(double x);
// P(K > x) of the Kolmogorov distribution.
double KolmogorovPValue(double x);
// P(V > x) of the asymptotic Kuiper distribution; 1 below 0.4, 0 above 5.
double KuiperPValue(double x);
// P(A2 <= x), asymptotic; 0 at x = 0, 1 above 8; not clamped.
double AndersonDarlingCdf(double x);
// P(W2 <= x), asymptotic.
double CramerVonMisesCdf(double x);
// The i-th term of the 1/n correction of the W2 distribution.
double CramerVonMisesCorrectionTerm(int i, double x);
// P(W2 <= x) for n observations.
double CramerVonMisesCdfN(double x, int n);
// P(U2 > x), asymptotic: KolmogorovPValue(pi sqrt(x)).
double WatsonUpperP(double x);
// P(U2 > x) for n observations.
double WatsonPValueN(double x, int n);
// Lilliefors p-value of D for n observations.
double DallalWilkinsonP(double d, int n);
