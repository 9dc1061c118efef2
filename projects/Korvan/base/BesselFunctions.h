#pragma once

// Modified Bessel functions I_nu(x) and K_nu(x) of real order nu >= 0 for
// x > 0, optionally exponentially scaled (exp(-x) I(x), exp(x) K(x)).
//
// The kernels follow W. J. Cody's algorithms for Bessel functions of
// fractional order (RIBESL and RKBESL, ACM TOMS 3 (1977) and Cody,
// "Algorithm 597", ACM TOMS 9 (1983)): they compute the run of orders
// alpha, alpha + 1, ..., alpha + n - 1 (0 <= alpha < 1, n the vector's
// length) at once, writing entry k (with the vector's stride) for order
// alpha + k, and return ncalc: n when every order is accurate, fewer when
// the later orders lost precision, negative when the arguments were refused.

#include "DblVector.h"

// I by backward recurrence normalised with the sum rule. x above 709
// (unscaled) or 10000 (scaled), a negative or NA x, or alpha outside [0, 1)
// fill the vector with NA and give -1.
int BesselIOrders(double alpha, double x, bool scaled, DblVector& out);

// K by Temme's series (x <= 1), Miller's backward recurrence (x <= 4) or
// Steed's continued fraction (x > 4), then the forward recurrence. The
// entries start as NA; x is checked by CheckPositiveArg and alpha by
// CheckProbabilityArg.
int BesselKOrders(double alpha, double x, bool scaled, DblVector& out);

// I or K (kind 'I' or 'K') of order nu at x; scaledFlag != 0 selects the
// scaled form. NA while an error is pending, for an NA or negative nu and a
// non-positive x (603); error 63 when the run of orders up to nu was not all
// accurate (the computed value is still returned).
double BesselValue(double nu, double x, double scaledFlag, char kind);
double BesselI(double nu, double x, double scaledFlag);
double BesselK(double nu, double x, double scaledFlag);
