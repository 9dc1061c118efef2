#pragma once

// Plane-rotation updates of an upper-triangular factor R of order n, as
// recursive least squares uses them: add an observation row, remove one,
// or apply a rank-one change. R is held in the packed symmetric layout with
// its row i stored where the layout keeps column i (diagonal first), so
// R(i, j), j >= i, is element (j, i) of the PackedSym. An optional
// right-hand side b (length n) is rotated with R. Sizes that do not fit
// raise the internal error (500) and change nothing. The plane rotations
// are GivensRotation's (MatrixAlgebra.h), whose new diagonal is never
// negative.

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// Appends the observation row w x with right-hand side w beta: each
// non-zero element i of the row is rotated into row i of R (zero elements
// are skipped), the same rotation combining b[i] with beta.
void TriangularAddRow(PackedSym& r, const DblVector& x, double w, DblVector* b, double* beta);
// Removes the observation row w x (right-hand side w beta) by hyperbolic
// rotations. At the first i where |R(i, i)| <= |x_i| the rest would not be
// positive definite: rows i.. of R, b[i..] and beta are set to 0 and i + 1
// is returned. Returns 0 when the row was removed.
int TriangularRemoveRow(PackedSym& r, const DblVector& x, double w, DblVector* b, double* beta);
// R := the triangular factor of R + u v' (so that R'R becomes
// (R + u v')'(R + u v')), with every rotation applied to b and to the
// columns of Q (n columns), so that Q R is updated to Q (R + u v').
void TriangularRankOneUpdate(PackedSym& r, const DblVector& u, const DblVector& v, DblVector* b, DblMatrix* q);
