#pragma once

// Draws from the multivariate normal distribution N(0, Sigma) given a
// triangular factor, draws from the matrix normal distribution, and the
// log density of N(0, Sigma) at a vector with Sigma given in four forms:
// itself, its inverse (the precision P), its lower Cholesky factor L
// (L L' = Sigma), or the lower Cholesky factor of the precision
// (L L' = P). The matrix @-functions exponentiate the log densities.
//
// Errors: 127 "Sizes do not match in matrix function" when a matrix's order
// does not fit the vector (the draws then draw nothing, the densities give
// NA); 15 "Near singular matrix" for a covariance or precision that is not
// positive definite, or a factor with a zero or NA diagonal element (NA,
// nothing drawn). Draws take their deviates from the generator passed in,
// in element order; the densities are re-entrant.

#include "DblVector.h"
#include "PackedSym.h"
#include "RandomGenerators.h"

// x := L z, z standard normal, so that x ~ N(0, L L').
void DrawCorrelatedNormal(DblVector& x, const PackedSym& l, RndGen& generator);
// x := (L')^-1 z, so that x ~ N(0, (L L')^-1).
void DrawNormalByInverseFactor(DblVector& x, const PackedSym& l, RndGen& generator);
// x, read as an r x c matrix X by columns (r = R's order, c = C's order,
// x of length r c), := R Z C' with Z standard normal drawn column by
// column, so that vec(X) ~ N(0, (C C') kron (R R')).
void DrawMatrixNormal(DblVector& x, const PackedSym& c, const PackedSym& r, RndGen& generator);

// log density of N(0, Sigma) at x.
double MvNormalLogPdf(const DblVector& x, const PackedSym& sigma);
// The same with P = Sigma^-1 given.
double MvNormalLogPdfPrecision(const DblVector& x, const PackedSym& p);
// The same with L, L L' = Sigma.
double MvNormalLogPdfChol(const DblVector& x, const PackedSym& l);
// The same with L, L L' = Sigma^-1.
double MvNormalLogPdfPrecisionChol(const DblVector& x, const PackedSym& l);
