#pragma once

// Matrix operations that can fail numerically, each with one behaviour:
// work on copies, factorise with LAPACK, compare the reciprocal condition
// number with the caller's tolerance, and either produce the result or
// raise a matrix error and fill the result with NA. Callers test the
// thread's error record afterwards.
//
// Errors: 15 "Near singular matrix" for a failed tolerance test or
// factorisation (MatrixError kind 3) and for a spectral function that is
// not finite at some eigenvalue (kind 4); 122 with " (Eigenvalue
// Decomposition)" for an eigen-decomposition that did not converge
// (kind 5). Operands whose shapes do not fit raise the internal error
// (500) and give NA. Inputs are left unchanged.

#include <functional>

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"
#include "RandomGenerators.h"

// ---- inverses ----

// target := source^-1 through LU (DGETRF, DGECON, DGETRI) when the
// reciprocal condition number is at least tol.
void InvertTol(DblMatrix& target, const DblMatrix& source, double tol);
// target := source^-1 for a symmetric source: through Cholesky (DPPTRF,
// DPPCON, DPPTRI) when it is positive definite, else through the
// symmetric-indefinite factors (DSPTRF, DSPCON, DSPTRI); either way when
// the reciprocal condition number is at least tol.
void InvertTol(PackedSym& target, const PackedSym& source, double tol);
// x'A^-1 x: by L y = x and y'y when A is positive definite and its
// reciprocal condition number exceeds tol, else by A z = x with the
// indefinite factors (rcond >= tol) and x'z. NA on failure.
double InverseQuadForm(const PackedSym& a, const DblVector& x, double tol);

// ---- projections on the columns of A (by QR; rcond of R must exceed tol) ----

// target := B minus its least-squares projection on A's columns.
void ProjectOut(DblMatrix& target, const DblMatrix& b, const DblMatrix& a, double tol);
// target := the projection of B (or y) on A's columns.
void ProjectOnto(DblMatrix& target, const DblMatrix& b, const DblMatrix& a, double tol);
void ProjectOnto(DblVector& target, const DblVector& y, const DblMatrix& a, double tol);

// target := b minimising |y - X b|^2 by QR of X with its columns scaled to
// unit length. With ssr, the residual sum of squares; with covariance
// (made of order k when it has another), (X'X)^-1. All NA (no error) when
// X or y hold NA or infinities; all NA with error 15 when the reciprocal
// condition number of R is below tol or X has fewer rows than columns.
void LeastSquaresByQR(DblVector& target, const DblVector& y, const DblMatrix& x, double* ssr, PackedSym* covariance,
                      double tol);

// target := an orthonormal basis (columns) of the null space of A (r x c):
// the last c - q columns of Q from the pivoted QR of A', q being the
// numerical rank at tol.
void NullSpace(DblMatrix& target, const DblMatrix& a, double tol);

// ---- spectral functions of a symmetric matrix ----

// target := V f(L) V' for the eigen-decomposition V L V' of the source.
void ApplyFunction(PackedSym& target, const PackedSym& source, const std::function<double(double)>& f);
// target := V L^p V'.
void Power(PackedSym& target, const PackedSym& source, double p);
// The pseudo-inverse: the sum of v v' / l over the eigenvalues l that are
// not 0 and whose magnitude is at least n l1 tol (l1 the largest). The
// result is made on the calling thread's scratch stack, so the caller
// lets it go before anything taken from that stack earlier.
PackedSym PseudoInverse(const PackedSym& source, double tol);
// The number of eigenvalues that are not 0 and whose magnitude is at least
// tol l1; 0 after a failed decomposition.
int Rank(const PackedSym& s, double tol);

// Replaces the square matrix by a random orthogonal one: uniform draws
// from the generator, then the Q of their QR factorisation.
void RandomOrthogonal(DblMatrix& m, RndGen& generator);
