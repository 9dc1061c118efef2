#pragma once

// Dense matrices (m x c, stored by columns) multiplied or divided in place
// by a packed lower-triangular factor L (the packed symmetric layout, its
// lower triangle by columns) or multiplied by the upper triangle of a
// dense square matrix. The right-hand forms work on blocks of rows that
// fit in cache, column by column, with plain loops for small matrices and
// BLAS level 2 for larger ones (the two differ only in rounding). Factors
// whose order does not fit raise the internal error (500) and change
// nothing; matrices without values change nothing.

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// X := X L and X := X L' (L of order c).
void MulRightLower(DblMatrix& x, const PackedSym& l);
void MulRightLowerT(DblMatrix& x, const PackedSym& l);
// X := X L^-1. With `skipZero`, a column whose L(j, j) is 0 is left as it
// is; without it the division is done as it stands. Returns the number of
// zero pivots met with the flag set (0 without it).
int DivRightLower(DblMatrix& x, const PackedSym& l, bool skipZero);
// X := X L'^-1. With `zeroSingular`, a column whose L(h, h) is 0 is set to
// zeros. Returns the number of such columns (0 without the flag).
int DivRightLowerT(DblMatrix& x, const PackedSym& l, bool zeroSingular);
// X := L X and X := L' X (L of order m).
void MulLowerLeft(DblMatrix& x, const PackedSym& l);
void MulLowerLeftT(DblMatrix& x, const PackedSym& l);
// y (made of U's order when it has another length) := U x, U the upper
// triangle of the dense square matrix u.
void MulUpper(DblVector& y, const DblMatrix& u, const DblVector& x);
