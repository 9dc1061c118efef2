#pragma once

// The k-class (limited-information) instrumental-variables estimator
// solved from a moment matrix, without the data.
//
// S (order n) holds the cross products of, in this order: the c included
// exogenous regressors X1, the n - c - m excluded instruments Z, and the m
// columns (y, Y): the dependent variable followed by the m - 1 endogenous
// regressors. With W1 the moments of (y, Y) with X1 partialled out and W0
// those with every instrument (X1 and Z) partialled out, the k-class
// coefficients of Y solve
//     (W1 - k W0)_YY b = (W1 - k W0)_Yy,
// so that k = 0 is least squares, k = 1 two-stage least squares and k the
// smallest eigenvalue of W0^-1 W1 the limited-information maximum
// likelihood estimator. The coefficients of X1 follow from
//     X1'X1 g = X1'(y - Y b).

#include "DblVector.h"
#include "PackedSym.h"

// coefficients (made of length c + m - 1): those of X1 and then those of
// Y, for the k given, or for the limited-information value when k is NA
// (then written back to k). S is left partly factorised. A regressor of
// X1 or an instrument that is collinear with those before it is dropped
// (its coefficient 0). Returns 0, or the 1-based column (within the
// trailing m) at which W0 is not positive definite; then, as when the
// system has no unique solution (status m + 1) or the shapes do not fit
// (internal error, status -1), the coefficients are NA.
int KClassFromMoments(DblVector& coefficients, PackedSym& s, int m, int c, double& k);
