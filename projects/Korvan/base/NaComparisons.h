#pragma once

// Comparisons of values that may be missing, and a few scalar functions of
// the command language built on them.
//
// A value is NA when its exponent bits are all ones (ISNA: every NaN and
// both infinities). The language forms return doubles: 1 for true, 0 for
// false, or the NA value; the comparison and logical operators propagate
// NA, while the @EQNA and @NEQNA forms treat NA as a value of its own. The
// boolean forms answer the same questions as plain ints for the kernels.

// ---- language forms: 1, 0 or NA ----

// =, <>, >, >=, <, <=: NA when either operand is NA.
double CmpEqual(double a, double b);
double CmpNotEqual(double a, double b);
double CmpGreater(double a, double b);
double CmpGreaterEq(double a, double b);
double CmpLess(double a, double b);
double CmpLessEq(double a, double b);
// AND: NA whenever an operand is NA (even when the other is 0).
double LogicalAnd(double a, double b);
// OR: both NA gives NA; one NA gives 1 when the other is non-zero, else NA.
double LogicalOr(double a, double b);
// @EQNA: both NA 1, one NA 0, else a = b.
double EqualWithNA(double a, double b);
// @NEQNA: both NA 0, one NA 1, else a != b.
double NotEqualWithNA(double a, double b);

// ---- boolean forms: 1 or 0 ----

// Neither is NA and the ordered comparison holds.
int IsGreater(double a, double b);
int IsGreaterEq(double a, double b);
int IsLess(double a, double b);
int IsLessEq(double a, double b);
// Both NA, or neither NA and a = b.
int IsEqualWithNA(double a, double b);
// Exactly one NA, or neither NA and a != b.
int IsNotEqualWithNA(double a, double b);

// ---- scalar functions ----

// x rounded half away from zero to `digits` significant decimal digits,
// for display. NA comes back unchanged; |x| <= tol gives 0; digits <= 0
// gives x. The digit count of |x| is trunc(log10 |x| + 1.000000025), with
// truncation toward zero, so an exact power of ten counts as one digit
// more and a value below 1 counts as having no leading digit:
// (0.0012345, 3) gives 0.0012.
double RoundToSignificant(double x, int digits, double tol);

// @ASEC: acos(1/x) for x <= -1 or x >= 1; any other x, NA included,
// raises error 110 (unless an error is pending already) and gives NA.
double ArcSecant(double x);
// @ACSC: asin(1/x) under the same test.
double ArcCosecant(double x);
// @ACOT: atan(1/x) without a test (0 gives pi/2, NA gives NA).
double ArcCotangent(double x);
