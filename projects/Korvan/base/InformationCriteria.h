#pragma once

// Information criteria per observation from a log likelihood logL, k
// estimated parameters and n observations:
//   Akaike        (2k - 2 logL) / n
//   Schwarz       (k log n - 2 logL) / n
//   Hannan-Quinn  (2k log log n - 2 logL) / n
// NA when an argument is NA, when n is not positive, and for Hannan-Quinn
// when n is not above 1 (log log n is undefined or negative infinity).

double AkaikeCriterion(double logL, double k, double n);
double SchwarzCriterion(double logL, double k, double n);
double HannanQuinnCriterion(double logL, double k, double n);
