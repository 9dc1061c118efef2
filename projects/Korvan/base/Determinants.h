#pragma once

// Determinants, eigenvalues and condition numbers as values, each computed
// on a copy so that the input is left as it is.
//
// A determinant comes as mantissa x 2^exponent so that it stays finite far
// outside the range of a double (use it as m 2^e or log|m| + e log 2).
// m = 0 with e = 0 stands for a zero determinant and for a factorisation
// that failed: the determinants never set an error (beyond a failed
// allocation of the copy, whose error the storage layer raises).

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// det(S): by the Cholesky factor when S is positive definite, else by the
// symmetric-indefinite factorisation (the 1 x 1 pivots and the 2 x 2 pivot
// blocks of D).
void Determinant(const PackedSym& s, double& mantissa, int& exponent);
// det(A) of a square A by its LU factors: the product of U's diagonal,
// negated once for every row interchange. A matrix that is not square
// raises the internal error (500) and gives 0, 0.
void Determinant(const DblMatrix& a, double& mantissa, int& exponent);

// target := a copy of the source factorised in place as L L' (LAPACK
// DPPTRF). When the factorisation fails, or the reciprocal one-norm
// condition number is below tol, error 15 "Near singular matrix" is
// raised; the target keeps what the factorisation left in it either way.
// Returns the target.
PackedSym& CholeskyChecked(PackedSym& target, const PackedSym& source, double tol);

// The n eigenvalues of S in ascending order. When the decomposition fails,
// error 122 with " (Eigenvalue Decomposition)" is raised and every value
// is NA.
DblVector Eigenvalues(const PackedSym& s);
// The eigenvalues of S in descending order with their unit eigenvectors
// in the columns of `vectors` (made n x n when it has another shape); on
// failure as Eigenvalues, the vectors NA too.
DblVector EigenDecompose(const PackedSym& s, DblMatrix& vectors);

// The 2-norm condition number of A: its largest singular value over its
// smallest (+infinity when the smallest is 0). When the singular values
// cannot be computed, error 122 with " (Singular Value Decomposition)" is
// raised and the result is NA.
double Cond2(const DblMatrix& a);
