#pragma once

// Factorisations of packed symmetric matrix objects and what estimators do
// with them: the Cholesky factor with a relative pivot tolerance (failing,
// or dropping near-collinear columns), solves and inverses from the
// factor, inverses of symmetric matrices, the normal-equation solvers, the
// lower factor as a full matrix (@CHOLESKY) and the pseudo-inverse
// through a singular value decomposition (@PINVERSE of a full matrix).
//
// A packed matrix is, between these operations, a symmetric matrix, its
// factor L (A = L L', in the same storage) or its inverse; nothing records
// which. An augmented matrix of order n + 1 holds (c, b) in its first row
// and column and the normal-equation matrix in its trailing n x n block;
// factorising it with the first row skipped leaves the first column alone.
//
// Every operation does nothing while an error is pending; a user break
// (code 1) is looked for before the factorisations and solves start and
// between their phases. Near singularity is error 15 ("Near singular
// matrix").

#include <vector>

#include "MatrixObject.h"

class Matrix;
class TriangularMatrix;

// Relative pivot tolerance of the factorisations behind inverses and
// solves, and of the dropping factorisation of the normal-equation solvers.
constexpr double kCholeskyTolerance = 1e-11;
constexpr double kCollinearTolerance = 1e-9;

// L L' = S in place, from column 1 with skipFirst. A pivot that is NA, not
// positive or not above tol times its diagonal before factorisation stops
// the work with error 15: the answer is its column in the full order;
// success (and a user break) answer -1. The columns before a failing
// pivot are factorised, the rest partly updated.
int CholeskyPacked(TriangularMatrix& s, bool skipFirst, double tol);

// As CholeskyPacked from column `start`, but a failing pivot drops its
// column (treated as absent) and the work goes on. marks gets one entry
// per column of the full order, 1 for a dropped column; the object then
// shrinks to the kept rows and columns (in order). Answers the number
// dropped.
int CholeskyDropping(TriangularMatrix& s, int start, std::vector<int>& marks, double tol);

// Solves L L' x = b with this factor. With a right-hand side b holds k
// values (the factor's order) and is overwritten by L^-1 b; without one
// the factor is an augmented matrix factorised with its first row skipped
// and b is its first column below the top (overwritten the same way). x
// goes to the target: element (0, i) of each column i when it has k
// columns, else its first column when it has k rows, else error 125
// ("Matrix size error").
void CholeskySolvePacked(TriangularMatrix& factor, BaseMatrix& target, BaseMatrix* rhs);

// target := (L L')^-1 of the factor (of its trailing block with
// skipFirst). A target without room for that order is error 16 ("Matrix
// size mismatch") and keeps its order.
void InvertFromCholesky(TriangularMatrix& factor, TriangularMatrix& target, bool skipFirst);

// S := S^-1: closed forms for orders 1 and 2; a Cholesky factorisation
// (tolerance 1e-11) above, with the LU inverse of the full form when S is
// not positive definite.
void InvertSymmetric(TriangularMatrix& s);
// The same without the LU fallback, factorising in the workspace.
void InvertWithWorkspace(TriangularMatrix& s, TriangularMatrix& workspace);
// A new object holding the inverse: a matrix through the LU inverse
// (error 126 when it is not square), a symmetric one by InvertSymmetric.
// Null on any error.
BaseMatrix* Inverse(BaseMatrix& m);
// S := the inverse of its independent part, dropped rows and columns 0
// (CholeskyDropping with tol). Answers the rank.
int InverseByDropping(TriangularMatrix& s, double tol);

// Normal equations A b = rhs of order n: the coefficients into the target
// (as CholeskySolvePacked places them) and (A)^-1 into the covariance
// target; A is left holding its factor. With dropCollinear the columns
// that CholeskyDropping (1e-9) drops get coefficient 0 and zero rows and
// columns in the covariance. kept, when given, lists the kept indices.
// Answers the number of kept columns (0 on error).
int SolveNormalEquations(TriangularMatrix& a, BaseMatrix& rhs, BaseMatrix& coefficients, TriangularMatrix& covariance,
                         bool dropCollinear, std::vector<int>* kept);
// The same for an augmented matrix (the right-hand side in its first
// column); kept lists index 0 followed by the kept coefficients' indices
// in the augmented order. Answers the number of kept coefficients.
int SolveAugmentedNormalEquations(TriangularMatrix& a, BaseMatrix& coefficients, TriangularMatrix& covariance,
                                  bool dropCollinear, std::vector<int>* kept);

// vector[i] := S(i, i) for the vector's elements within S's order; with
// clampNegative a negative value becomes 0, otherwise it (and NA) is NA.
void DiagonalToVector(TriangularMatrix& s, BaseMatrix& vector, bool clampNegative);

// @CHOLESKY: the lower factor L of S as a full n x n matrix (upper
// triangle 0) in the target (resized) or a new Matrix; null on error.
Matrix* CholeskyFactorMatrix(TriangularMatrix& s, Matrix* target);

// @PINVERSE of a full m x n matrix (m >= n; a wider one is error 16):
// V diag(1/s) U' from its singular values s, those not above the
// tolerance counting as 0. With useDefaultTol the tolerance is max(m, n)
// x 2.22e-16 x the largest singular value; a given one must not be
// negative (error 603; NA keeps no value). The target takes n rows and m
// columns. A decomposition that fails is error 122.
void PseudoInverse(BaseMatrix& m, Matrix& target, double tol, bool useDefaultTol);
