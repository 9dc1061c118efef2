#pragma once

// Dense matrices (m x c, stored by columns) multiplied in place by a square
// dense or packed symmetric matrix from either side, folded sums of
// columns and column fills. Each product works row by row or column by
// column through a copy on the thread's scratch stack, with plain loops
// for fewer than 16 rows and BLAS level 2 from there (the two differ only
// in rounding). Operands whose shapes do not fit raise the internal error
// (500) and change nothing; matrices without values change nothing.

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// X := alpha X B and X := alpha X B' for B of order c.
void MulRight(DblMatrix& x, const DblMatrix& b, double alpha);
void MulRightT(DblMatrix& x, const DblMatrix& b, double alpha);
// X := alpha B X and X := alpha B' X for B of order m.
void MulLeft(DblMatrix& x, const DblMatrix& b, double alpha);
void MulLeftT(DblMatrix& x, const DblMatrix& b, double alpha);
// X := alpha X S (S of order c) and X := alpha S X (S of order m).
void MulSymRight(DblMatrix& x, const PackedSym& s, double alpha);
void MulSymLeft(DblMatrix& x, const PackedSym& s, double alpha);

// Column i of X := b column i + a (column i of A folded), folding adding
// A's column in consecutive segments of X's row count (A's rows need not
// be X's; a longer column wraps round). b = 0 overwrites X without reading
// it. A has X's column count.
void AddScaledFolded(DblMatrix& x, const DblMatrix& a, double alpha, double beta);
// Every column of X := v (v of length m).
void FillColumnsWith(DblMatrix& x, const DblVector& v);
// Every element of column j of X := v[j] (v of length c).
void FillColumnsBy(DblMatrix& x, const DblVector& v);
