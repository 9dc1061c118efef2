#pragma once

// Packed symmetric blocks written into dense matrices; the operations that
// read and write parts of a packed matrix in place are members of
// PackedSym (PackedSym.h). Blocks that do not fit raise the internal
// error (500) and change nothing.

#include "DblMatrix.h"
#include "PackedSym.h"

// M(r + j, c + i) := scale src(j, i) for j >= i (src of order d); when the
// block lies wholly below the diagonal (r >= c + d - 1) also
// M(r + i, c + j) := M(r + j, c + i) for j > i.
void SetSymBlock(DblMatrix& m, int r, int c, const PackedSym& src, double scale);
// M(r + j, c + i) += scale src(j, i) for j >= i: the lower triangle of a
// diagonal block (r = c), the only kind its callers add.
void AddSymBlock(DblMatrix& m, int r, int c, const PackedSym& src, double scale);
