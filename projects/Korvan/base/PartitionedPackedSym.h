#pragma once

// A packed symmetric matrix of order n seen as a 2 x 2 block matrix: the
// leading block A11 of order k, the off-diagonal block A21 ((n - k) x k,
// below A11) and the trailing block A22 of order n - k.
//
// In the standard packed layout (lower triangle by columns) the first k
// columns interleave A11 and A21: column j holds A11 rows j .. k - 1, then
// A21 rows k .. n - 1. The partitioned layout keeps the same storage and
// order but holds [A11 packed][A21 dense by columns, leading dimension
// n - k][A22 packed], so that A11 and A22 are ordinary packed matrices and
// A21 an ordinary dense one. A22 occupies the last (n - k)(n - k + 1)/2
// elements in both layouts, and for k <= 1 or k = n the layouts coincide.
//
// Block orders outside 0 .. n (and blocks of shapes that do not fit) are
// refused with error 119 ("Matrix-Vector index is out of range") unless an
// error is pending; nothing changes then.

#include "DblMatrix.h"
#include "PackedSym.h"

// ---- blocks of the standard layout ----
// out := A11 for k = out's order.
void PackedSymGetLeadingBlock(const PackedSym& s, PackedSym& out);
// A11 := source for k = the source's order.
void PackedSymSetLeadingBlock(PackedSym& s, const PackedSym& source);
// The leading m x m block into the leading m x m block of dest (of order
// at least m).
void PackedSymCopyLeadingBlockTo(const PackedSym& s, PackedSym& dest, int m);
// Every element of A11 := value.
void PackedSymFillLeadingBlock(PackedSym& s, int k, double value);
// out := A21 for k = out's columns (out has n - k rows).
void PackedSymGetLowerLeftBlock(const PackedSym& s, DblMatrix& out);
// A21 := source ((n - k) x k).
void PackedSymSetLowerLeftBlock(PackedSym& s, const DblMatrix& source);
// Every element of A21 times factor (0 writes zeros over anything).
void PackedSymScaleLowerLeftBlock(PackedSym& s, int k, double factor);
// Every element of A21 := value.
void PackedSymFillLowerLeftBlock(PackedSym& s, int k, double value);

// ---- changing the layout in place ----
// Standard -> partitioned, and back. Each buffers the smaller of A11 and
// A21 on the calling thread's scratch stack; without it (error pending)
// nothing changes.
void PackedSymSplitLeadingBlock(PackedSym& s, int k);
void PackedSymJoinLeadingBlock(PackedSym& s, int k);

// ---- the in-place steps of the split and the join (k = 2 .. n - 1) ----
// Standard layout: copies A11 into out (order k) and moves A21 to its dense
// place, from the last column back.
void PackedSymExtractLeadingCompactLowerLeft(PackedSym& s, PackedSym& out);
// Standard layout: copies A21 into out ((n - k) x k) and moves A11 to its
// packed place at the front.
void PackedSymExtractLowerLeftCompactLeading(PackedSym& s, DblMatrix& out);
// Standard layout: moves A11 to its packed place at the front, over A21.
void PackedSymCompactLeadingBlock(PackedSym& s, int k);
// Moves a front-packed A11 back to its interleaved places, last column
// first; the A21 places keep stale values.
void PackedSymSpreadLeadingBlock(PackedSym& s, int k);
// Moves a dense A21 stored after a front-packed A11 back to its interleaved
// places, first column first; the A11 places keep stale values.
void PackedSymSpreadLowerLeftBlock(PackedSym& s, int k);
