#pragma once

// What the multivariate normal and Wishart densities need of a positive
// definite matrix that the caller gives either as itself or as its lower
// Cholesky factor L (L L' the matrix): its log determinant and, on
// request, its inverse. A matrix that is not positive definite, or a
// factor with a zero or NA diagonal element, has neither: error 15 "Near
// singular matrix" is raised and false returned. An indefinite matrix is
// refused even when it is invertible, since its determinant is negative
// and no normal or Wishart density has it as a scale.
//
// Also the two checks that every draw and density runs first, each
// reporting its code only when no error is pending (the first failing
// check decides the message).

#include "DblVector.h"
#include "PackedSym.h"

// Reciprocal condition number below which a plain matrix counts as
// singular: the machine epsilon.
constexpr double kCovarianceTolerance = 2.220446049250313e-16;

constexpr int kErrMatrixSizes = 127; // "Sizes do not match in matrix function"
constexpr int kErrWishartDf = 998;   // the text is given with the code

// log|S| of a positive definite S and, with `inverse`, S^-1 (made of S's
// order). The factorisation must pass `tol` on the reciprocal one-norm
// condition number (0: positive definiteness alone).
bool PositiveDefiniteLogDet(const PackedSym& s, double tol, double& logDet, PackedSym* inverse);
// log|L L'| and, with `inverse`, (L L')^-1 for a lower-triangular factor.
bool FactorLogDet(const PackedSym& l, double& logDet, PackedSym* inverse);
// L L' as a new packed matrix.
PackedSym ProductWithTranspose(const PackedSym& l);
// True when every diagonal element of the factor is finite and not 0;
// otherwise error 15 and false.
bool FactorIsRegular(const PackedSym& l);

// False, with error 127 when none is pending, when the orders differ.
bool CheckMatrixSizes(long expected, long given);
// False, with error 998 and `text` when none is pending, unless df is a
// number greater than k - 1.
bool CheckWishartDf(double df, int k, const char* text);
