#pragma once

// The standard normal distribution: distribution function with a tail
// selector, density and its first two derivatives, quantile, and the
// density of the standard bivariate normal with correlation rho.
//
// Doubles in and out; an argument counts as NA when it is any NaN or an
// infinity. Tail selectors: 0 for the lower tail P(X <= x), any other value
// for the upper tail P(X > x). The functions report only through their
// result, except the probability check of NormalQuantile (605). Re-entrant
// and allocation-free.

// Phi(x), or 1 - Phi(x) when `upper` is non-zero, as 0.5 erfc(-+x/sqrt 2).
double NormalCdf(double x, int upper);
// phi(x) = exp(-x^2/2)/sqrt(2 pi); exactly 0 once x^2/2 reaches 708.
double NormalPdf(double x);
// Phi^-1(p) by Wichura's AS 241 (PPND16): NA with 605 outside [0, 1], NA
// without an error at 0 and 1.
double NormalQuantile(double p);
// phi'(x) = -x phi(x).
double NormalPdfDeriv(double x);
// phi''(x) = (x^2 - 1) phi(x).
double NormalPdfDeriv2(double x);
// The standard bivariate normal density with correlation rho; NA (no
// error) unless -1 < rho < 1.
double BivariateNormalPdf(double x, double y, double rho);
