#pragma once

// In-place reorderings of a packed symmetric matrix, where a permutation
// always moves rows and columns together: S_new(k, l) = S_old(p[k], p[l])
// for the forward form. Permutations and interchange lists as
// Permutations.h describes (refused with error 119 when invalid); index
// arguments outside the order are refused the same way.

#include "IndexRange.h"
#include "IntVector.h"
#include "PackedSym.h"

// Exchanges rows and columns a and b; nothing when a = b.
void PackedSymSwapIndices(PackedSym& s, int a, int b);
// S_new(k, l) = S_old(p[k], p[l]).
void PackedSymPermute(PackedSym& s, IntVector& p);
// Row and column k move to p[k]; undoes PackedSymPermute.
void PackedSymInversePermute(PackedSym& s, IntVector& p);
// Exchanges i and q[i] symmetrically for i from the last position down to 0.
void PackedSymUndoInterchanges(PackedSym& s, const IntVector& q);
// Reverses the order of the indices min(a, b) .. max(a, b).
void PackedSymReverseRange(PackedSym& s, int a, int b);
// Moves the indices range.first .. range.last so that they begin at index
// `to`, the indices between shifting to fill the gap; nothing when last <
// first or to = first. The moved run must end inside the matrix.
void PackedSymMoveRange(PackedSym& s, const IndexRange& range, int to);
// Moves index `from` to position `to`, the indices between shifting by one.
void PackedSymMoveIndex(PackedSym& s, int from, int to);
// Reorders the L indices of the range (L = range.last - range.first + 1)
// from the column-major order of a count x a array (a = L / count) to that
// of its transpose: new k holds old k / a + count (k mod a). Switches a
// vectorised matrix between vec(A) and vec(A') order. Nothing unless count
// divides L.
void PackedSymCommutationPermute(PackedSym& s, int count, const IndexRange& range);
