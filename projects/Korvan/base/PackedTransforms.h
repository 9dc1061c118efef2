#pragma once

// Transforms of packed symmetric and packed lower-triangular matrices in
// place: correlations from covariances, L L' from a factor, products and
// row scalings of triangular factors, the Cholesky differential, functions
// of a symmetric matrix through its eigen decomposition and eigenvalue
// bounds. A packed lower-triangular matrix uses the packed symmetric
// layout (its lower triangle by columns). Operands whose orders do not fit
// raise the internal error (500) and change nothing; matrices without
// values change nothing.

#include <functional>

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// S(i, j) *= q[i] q[j], q[i] = 1 / sqrt(|S(i, i)|). A diagonal that is NA
// (any NaN or infinity) or 0 becomes NA, any other its sign (1 or -1).
// With `tolerant`, a row whose diagonal is NA or 0 is left unscaled (q = 1)
// and keeps its diagonal.
void ToCorrelation(PackedSym& s, bool tolerant);
// L := L L' in place (from the last column to the first).
void LowerTimesTranspose(PackedSym& l);
// A := L A for packed lower-triangular L and A of one order, in place in A.
void PackedLowerMultiply(const PackedSym& l, PackedSym& a);
// Row i of a packed lower-triangular matrix *= v[i].
void PackedLowerScaleRows(PackedSym& l, const DblVector& v);
// Given Q symmetric in q, overwrites it with the lower-triangular X that
// solves X L' + L X' = Q (rows forward); a zero L(j, j) gives 0 for the
// elements that would be divided by it.
void CholeskyDifferential(PackedSym& q, const PackedSym& l);

// Decomposes S (values in descending order, vectors in their columns,
// both made when their shapes differ), then rebuilds S as the sum of
// lambda_i^x v_i v_i' over the pairs in that order, stopping at the first
// power that is NaN or infinite. Returns 0 when every pair was used, the
// stopping pair's position + 1 otherwise, and -1 when the decomposition
// failed (S then as it left it).
int FromEigenPower(PackedSym& s, DblMatrix& vectors, DblVector& values, double x);
// The same with f(lambda_i) in place of the power.
int FromEigenFunction(PackedSym& s, DblMatrix& vectors, DblVector& values, const std::function<double(double)>& f);

// Bounds on the eigenvalues of the trailing principal block of S from row
// `start`: the Gershgorin interval, narrowed at its two ends by the
// two-by-two bounds around the rows that give them. Nothing for a start
// outside the matrix.
void EigenBounds(const PackedSym& s, int start, double& lower, double& upper);
