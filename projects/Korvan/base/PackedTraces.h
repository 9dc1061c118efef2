#pragma once

// Traces of products without forming the products, the zero-diagonal-first
// ordering of a packed matrix's positions, and additions to a block of a
// packed integer matrix.

#include "DblMatrix.h"
#include "IntVector.h"
#include "PackedSym.h"

// trace(A B) for packed A and B of one order (NA, with the internal error
// 500, when the orders differ).
double PackedTraceProduct(const PackedSym& a, const PackedSym& b);
// trace(A B) for A r x c and B c x r.
double TraceProduct(const DblMatrix& a, const DblMatrix& b);
// trace(S M) for packed S and square M of its order.
double TraceWithDense(const PackedSym& s, const DblMatrix& m);
// order := the positions of the diagonal elements of S that are 0, in
// ascending order, then every other position in ascending order (made of
// length n when it has another). Returns the number of zero diagonals.
int ZeroDiagonalFirst(IntVector& order, const PackedSym& s);
// Adds a to every element (i, j) of the packed int symmetric matrix of
// order n with i and j in the ascending position list.
void AddToPackedIntBlock(int n, int* packed, const IntVector& positions, int a);
