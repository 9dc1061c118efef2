#pragma once

// Stephens' approximations and critical-value tables for EDF statistics
// when parameters were estimated from the tested sample (D'Agostino and
// Stephens, "Goodness-of-Fit Techniques", 1986, chapter 4). Statistic rows
// are those of EdfResults: 5 W2, 6 U2, 7 A2.

#include "EdfResults.h"

// The 15-number p-value formulas for rows 5 to 7: break points z1 < z2 <
// z3, then (b0, b1, b2) for x < z1, z1 <= x < z2, z2 <= x < z3, x >= z3.
// Null for any other row.
const double* ExponentialPValueFormula(int row);
const double* NormalPValueFormula(int row);

// p = exp(b0 + b1 x + b2 x^2) from a formula table, taken as 1 - p below
// the second break point; 1 for x < 1e-5, 0 for x > 1 in rows 5 and 6 and
// x > 10 in row 7; NA for NA x, a null table or while an error is pending.
double FormulaPValue(const double* formula, double x, int row);

// Writes the row's p-value range from a statistic and a table of critical
// values at descending levels: upper = the level of the last critical
// value that s reaches, 1 when none; lower = the level of the first
// critical value at or above s, 0 when none. NA s gives [0, 1].
void CriticalValueRange(EdfResults& out, int row, double s, const double* levels, const double* values, int count);

// The table lookups by member and pattern; each writes out's row range.
// The extreme-value and logistic lookups read the adjusted column, the
// normal lookup the statistic itself; false for a pattern with no table.
bool ExtremeTablePValue(EdfResults& out, int row, int pattern);
bool LogisticTablePValue(EdfResults& out, int row, int pattern);
bool NormalTablePValue(EdfResults& out, int row, int pattern);
// The gamma lookup interpolates in the shape over the grid 1, 2, 3, 4, 5,
// 6, 8, 10, 12, 15, 20 (the row of 20 above it); a shape below 1 gives the
// range [0, 1].
bool GammaTablePValue(EdfResults& out, int row, int pattern, double shape);
