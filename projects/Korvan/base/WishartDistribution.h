#pragma once

// Draws from the Wishart distribution W(df, S) of symmetric positive
// definite k x k matrices by Bartlett's decomposition, and the densities
// of the Wishart and inverse Wishart distributions with the scale given
// as itself, as its inverse, by its lower Cholesky factor L (L L' the
// scale) or by the lower Cholesky factor of its inverse.
//
// Bartlett factor A: lower triangular, column j with A(j, j) =
// sqrt(ChiSquareQuantile(U, df - j)) and A(i, j) = Z below the diagonal,
// U one uniform and Z one normal deviate of the generator, drawn column by
// column, the diagonal's U before the column's Z in row order. A A' is
// W(df, I). Matrices and factors are packed (lower triangle by columns).
//
// Checks, in order: the matrix argument's order must be the result's (the
// point's) order, else error 127 "Sizes do not match in matrix function";
// df must exceed k - 1, else error 998 with kWishartDfText
// (kInvWishartDfText for the inverse Wishart densities). Then a scale that
// is not positive definite, or a factor with a zero or NA diagonal
// element, raises error 15 "Near singular matrix"; so does a point that is
// not positive definite, outside the support of both distributions. Draws
// that fail leave the result unchanged and draw nothing; densities give
// NA. A density too large for a double raises error 60 ("Overflow"); one
// too small gives 0.

#include "PackedSym.h"
#include "RandomGenerators.h"

constexpr const char* kWishartDfText =
    "Wishart degrees-of-freedom must be greater than the number of matrix rows/columns minus one";
constexpr const char* kInvWishartDfText =
    "Inverse Wishart degrees-of-freedom must be greater than the number of matrix rows/columns minus one";

// ---- draws (the result of order k, the generator passed in) ----

// result := L A, a lower-triangular factor whose product with its
// transpose is a draw from W(df, L L').
void WishartFactorDraw(PackedSym& result, const PackedSym& l, double df, RndGen& generator);
// result := (M A)(M A)', a draw from W(df, M M').
void WishartDrawFromFactor(PackedSym& result, const PackedSym& m, double df, RndGen& generator);
// result := (L'^-1 A)(L'^-1 A)', a draw from W(df, (L L')^-1).
void WishartDrawFromInverseFactor(PackedSym& result, const PackedSym& l, double df, RndGen& generator);

// ---- densities at the point X ----

// |X|^((df-k-1)/2) exp(-tr(S^-1 X)/2) / (2^(df k/2) |S|^(df/2) Gamma_k(df/2)).
double WishartPdf(const PackedSym& x, const PackedSym& s, double df);
double WishartPdfInverse(const PackedSym& x, const PackedSym& sInverse, double df);
double WishartPdfChol(const PackedSym& x, const PackedSym& l, double df);
double WishartPdfInverseChol(const PackedSym& x, const PackedSym& l, double df);

// |Psi|^(df/2) |X|^(-(df+k+1)/2) exp(-tr(Psi X^-1)/2) / (2^(df k/2) Gamma_k(df/2)).
double InvWishartPdf(const PackedSym& x, const PackedSym& psi, double df);
double InvWishartPdfInverse(const PackedSym& x, const PackedSym& psiInverse, double df);
double InvWishartPdfChol(const PackedSym& x, const PackedSym& l, double df);
double InvWishartPdfInverseChol(const PackedSym& x, const PackedSym& l, double df);
