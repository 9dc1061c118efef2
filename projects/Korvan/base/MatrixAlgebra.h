#pragma once

// The constant matrices of matrix calculus (commutation, duplication and
// elimination), Kronecker products of dense and packed operands, column
// equilibration, plane and hyperbolic rotations, directed rounding to a
// number of decimal digits and Fourier twiddle factors.
//
// vech(A) is the lower triangle of a symmetric A stacked by columns, the
// packed layout of PackedSym: element (i, j), i >= j, of order n sits at
// j n - j(j + 1)/2 + i. vec(A) stacks the columns of A.

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// ---- constant matrices (the matrix keeps its shape; every element is
// first set to 0; a shape that does not fit raises the internal error 500
// and changes nothing) ----

// mn x mn: K vec(A) = vec(A') for A of m x n.
void SetCommutation(DblMatrix& k, int m, int n);
// n^2 x n(n + 1)/2, n from the row count: D vech(A) = vec(A).
void SetDuplication(DblMatrix& d);
// n(n + 1)/2 x n^2, n from the column count: the Moore-Penrose inverse of
// D, so that D+ vec(A) = vech(A) for a symmetric A.
void SetDuplicationInverse(DblMatrix& d);
// n(n + 1)/2 x n^2, n from the column count: L vec(A) = vech(A).
void SetElimination(DblMatrix& l);

// ---- Kronecker products ----

// R := beta R + x (A (x) B), R of (A rows x B rows) x (A cols x B cols).
// beta 0 writes the blocks without reading R.
void AddKronecker(DblMatrix& r, const DblMatrix& a, const DblMatrix& b, double x, double beta);
// result (order M's cols, rows i to end of each column i) := alpha M'
// (A (x) B) M + beta result, for packed A of order nA, B of order nB and M
// of nA nB rows. Each column of M is taken as the nB x nA matrix T and
// turned into B T A, which is (A (x) B) vec(T) for symmetric A.
void KroneckerSandwich(PackedSym& result, const PackedSym& a, const PackedSym& b, const DblMatrix& m, double alpha,
                       double beta);

// ---- scaling and rotations ----

// For each column its Euclidean norm; scale[j] := 1 / norm when the norm
// is finite and positive, else 1 (scale made of the column count when its
// length differs). smallest and largest receive the extreme norms.
void ColumnScale(const DblMatrix& a, DblVector& scale, double& smallest, double& largest);
// The plane rotation [c s; -s c] that takes (a, b) to (r, 0), with the
// signs chosen so that r >= 0; returns r.
double GivensRotation(double a, double b, double& c, double& s);
// The hyperbolic rotation of (a, b): a = 0 gives c = 1, s = 0; |b| > |a|:
// t = a/b, c = 1/sqrt(1 - t^2), s = t c; |b| < |a|: t = b/a,
// s = 1/sqrt(1 - t^2), c = t s; |a| = |b| gives c = s = 0 (no rotation
// exists).
void HyperbolicRotation(double a, double b, double& c, double& s);

// ---- scalars ----

// Ceiling (floor) of x at d decimal places: d > 0 scales by 10^d first,
// d < 0 divides by 10^-d first, d = 0 is the plain ceiling (floor).
double RoundUpDigits(double x, int d);
double RoundDownDigits(double x, int d);
// NA when x or d is NA, else the rounding with d truncated towards 0.
double RoundUpDigitsNA(double x, double d);
double RoundDownDigitsNA(double x, double d);
// 1 / sqrt(x).
double InvSqrt(double x);

// For a vector of length 2m: element i := cos(2 pi i / m) and element
// m + i := sin(2 pi i / m), i < m. An odd length leaves the last element.
void FillTwiddles(DblVector& v);
