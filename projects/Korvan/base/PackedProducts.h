#pragma once

// Products that make or update a packed symmetric matrix: B'AB and BAB'
// sandwiches, products of two packed matrices, weighted sums of outer
// products, symmetric scalings and the packed matrix times a vector.
//
// Every product follows result := beta result + alpha product, and beta 0
// writes the result without reading it. A result whose order differs from
// the one the product gives is made anew (values not kept, so only beta 0
// makes sense then). Operands whose shapes do not fit raise the internal
// error (500) and change nothing; operands without values (their
// allocation failed, its error pending) change nothing either. Small
// problems run plain loops, larger ones BLAS level 2; the two differ only
// in rounding.

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// result (order B.Cols()) := alpha B'AB + beta result, A of order B.Rows().
void Sandwich(PackedSym& result, const PackedSym& a, const DblMatrix& b, double alpha, double beta);
// result (order B.Rows()) := alpha BAB' + beta result, A of order B.Cols().
void SandwichT(PackedSym& result, const PackedSym& a, const DblMatrix& b, double alpha, double beta);
// G := alpha BAB + beta G, all of one order.
void PackedSymProduct(PackedSym& g, const PackedSym& a, const PackedSym& b, double alpha, double beta);
// G (n x n) := alpha A S + beta G for packed A and S of order n.
void PackedSymProductDense(DblMatrix& g, const PackedSym& a, const PackedSym& s, double alpha, double beta);
// S (order Z.Rows()) := beta S + f Z diag(w) Z', w of length Z.Cols().
void WeightedOuterSum(PackedSym& s, const DblMatrix& z, const DblVector& w, double f, double beta);
// result (order of S) := beta result + p S diag(v) S.
void WeightedSquare(PackedSym& result, const PackedSym& s, const DblVector& v, double p, double beta);
// result (order of S) := beta result + x (M S + S M') for M square of S's
// order; the sum is symmetric, so only its lower triangle is formed.
void SymmetricProductSum(PackedSym& result, const DblMatrix& m, const PackedSym& s, double x, double beta);
// result (order of A) := diag(v) A diag(v).
void DiagSandwich(PackedSym& result, const PackedSym& a, const DblVector& v);
// S(i, j) *= v[i]^p v[j]^p in place (the powers 1, -1, 2, -2, 0.5, -0.5
// and 0 by their fast forms).
void ScaleSymmetric(PackedSym& s, const DblVector& v, double p);
// y (length n, made when it has another) := S x, x of length k <= n read
// as zero beyond k.
void MulVector(DblVector& y, const PackedSym& s, const DblVector& x);
