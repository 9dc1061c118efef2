#pragma once

// Eigenvalues and eigenvectors: symmetric matrices in packed storage
// (LAPACK DSPEVD, divide and conquer, or DSPEV, the QR algorithm), the
// pseudo-inverse rebuilt from them, the eigenvalues of a general square
// matrix (DGEEV) and the closed form for a symmetric 2 x 2 matrix.
//
// Symmetric eigenvalues come in descending order with the eigenvector
// columns in the same order. On failure the outputs are NA and the LAPACK
// status (k > 0) is returned; a matrix holding NA is not passed to LAPACK
// and fails with status n. Work arrays come from the thread's scratch stack
// (-1 when they cannot be had, the error then pending).

#include <utility>

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// values (length n) and vectors (n x n, column j the unit eigenvector of
// values[j]), each made anew when its shape differs or it is not
// contiguous. S is destroyed. `divide` chooses DSPEVD over DSPEV.
int SymEigen(DblVector& values, DblMatrix& vectors, PackedSym& s, bool divide);
// The eigenvalues alone.
int SymEigenValues(DblVector& values, PackedSym& s, bool divide);

// result (made of order n = the length of e) := the sum of v_i v_i' / e_i
// over the eigenvalues e_i that are not 0 and whose magnitude is at least
// n x e_0 x tolerance, v_i being column i of v. Returns the number used
// (the numerical rank).
int PseudoInverseFromEigen(PackedSym& result, const DblVector& e, const DblMatrix& v, double tolerance);

// The eigenvalues of a square matrix: real parts into re, imaginary parts
// into im and, when asked, their moduli, ordered by descending modulus
// (each output made of length n when its length differs or it is not
// contiguous). An empty matrix gives 0 at once. When DGEEV fails the first
// `status` values of re and im are NA (all n for a matrix holding NA) and
// the moduli are NA.
int GeneralEigenvalues(DblVector& re, DblVector& im, const DblMatrix& a, DblVector* moduli);

// The eigenvalues of [a b; b c], the larger first; with `vector`, the unit
// eigenvector of the larger one into vector[0] and vector[1].
std::pair<double, double> SymEigen2x2(double a, double b, double c, double* vector = nullptr);
