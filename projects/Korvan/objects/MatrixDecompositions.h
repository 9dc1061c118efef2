#pragma once

// The numerical linear algebra the matrix objects carry out on themselves:
// symmetric eigenvalues and eigenvectors, singular value decompositions in
// three shapes, rank, singularity, norms, condition numbers, determinants,
// linear solves (LU, Cholesky, least squares, Gauss-Jordan), symmetric
// pseudo-inverses, an eigenvalue square-root factor and a tolerance test
// for symmetry. Behind them the @-functions @EIGENVALUES, @EIGENVECTORS,
// @SVD, @SVDFULL, @RANK, @NORM, @COND, @ISSINGULAR, @DET, @PINVERSE and
// the language's solve and inverse.
//
// Operations that differ by class dispatch on it: a vector answers its own
// rank and norms, a symmetric object works on its full form unless stated.
// Every operation returns at once (null, 0 or NA) while an error is
// pending. Errors: 15 near singular (reciprocal condition below 2^-52 for
// the LU forms, the Cholesky pivot tolerance 1e-11 for the symmetric
// ones), 16 size mismatch, 121 invalid or empty matrix, 122 a
// decomposition that did not converge (the routine named after the
// message), 126 not square, 127 sizes that do not fit, 205 solve without
// vectors.

#include <vector>

#include "MatrixObject.h"

class Matrix;
class TriangularMatrix;
class Vector;

// 2^-52.
double MachineEpsilon();

// ---- eigenvalues ----

// A new column vector of the n eigenvalues of S in ascending order. On a
// failed decomposition (error 122) the vector is still answered, NA.
Vector* SymEigenvalues(TriangularMatrix& s);
// A new n x n matrix whose column k is the unit eigenvector of the k-th
// smallest eigenvalue (same error rule).
Matrix* SymEigenvectors(TriangularMatrix& s);
// The eigenvalues and eigenvectors of the lower triangle of a square
// matrix, assigned to the two targets (resizing allowed).
void EigenDecomposition(BaseMatrix& source, BaseMatrix& values, BaseMatrix& vectors);
// The eigenvalues of S (order n, largest first) at or above n x lambda_max
// x x: target (n x n zeros) column i := eigenvector i times
// 1/sqrt(lambda_i) (inverse set) or sqrt(lambda_i). Answers the number
// kept; -1 with an error pending at entry; the error code after a failed
// decomposition (122).
int EigenFactor(TriangularMatrix& source, Matrix& target, bool inverse, double x);
// target (resized to S's order, NA first) := the sum of v v' / lambda over
// the eigenvalues that are not 0 and at least n x lambda_max x x in
// magnitude. With checkNA a source holding NA leaves the target NA.
void SymPseudoInverse(TriangularMatrix& source, TriangularMatrix& target, double x, bool checkNA);

// ---- singular values ----

// target := a column of ColumnCount entries, the min(rows, cols) singular
// values (descending) first, zeros after.
void SingularValues(BaseMatrix& m, Vector& target);
// @SVD: U (m x k), s (k), V (n x k), k = min(m, n), from the object's own
// values, which are overwritten.
void SVDThin(Matrix& a, Matrix& u, Vector& s, Matrix& v);
// @SVDFULL: U (m x m), S (m x n, the singular values on its diagonal), V
// (n x n); the object's values are overwritten.
void SVDFull(Matrix& a, Matrix& u, Matrix& sigma, Matrix& v);
// The object becomes U (m x n), s a column of n, V n x n; m < n is error
// 16 with "- number of columns cannot exceed number of rows".
void SVDInPlace(Matrix& a, Vector& s, Matrix& v);

// ---- rank, singularity, norms, condition ----

// @RANK: the number of singular values above the tolerance (a negative
// tolerance means 1e-12 times the largest). A vector answers 1 (error 121
// and 0 when empty).
int Rank(BaseMatrix& m, double tol);
// @ISSINGULAR: 1 when an error is pending or the rank is below min(rows,
// cols); 126 and 0 when not square.
int IsSingular(BaseMatrix& m);
// @NORM. Matrices: 0 Frobenius, 1 largest absolute column sum, 2 the
// largest singular value, -1 largest absolute row sum (sums holding NA
// never win); other types error 122 and 0. Vectors: -1 the largest
// magnitude, 0 and 2 Euclidean, p > 0 the p-norm; below -1 error 122.
double Norm(BaseMatrix& m, int type);
// @COND: type 2 the ratio of the extreme singular values; other types
// Norm (inverse) x Norm (matrix), 2^52 for a matrix too near singular to
// invert (no error left pending).
double ConditionNumber(BaseMatrix& m, int type);
// @DET: by LU for a full matrix (126 and NA when not square), by Cholesky
// for a symmetric one, through its indefinite factors when it is not
// positive definite.
double Determinant(BaseMatrix& m);
// The determinant of a positive definite S: orders 1 and 2 in closed form,
// larger ones the squared product of the Cholesky diagonal (factorised in
// `work` when given); 0 when S is not positive definite (no error left).
double PackedDeterminant(TriangularMatrix& s, TriangularMatrix* work);
// 1 when square and every pair differs by at most (|a(j, i)| + 1) 1e-10
// (pairs holding NA pass).
int IsSymmetric(BaseMatrix& m);

// ---- solves and inverses ----

// x := A^-1 b by LU: b a vector, x a vector or coefficient vector (205),
// A square (126), lengths fitting (127); near singular is 15.
void Solve(BaseMatrix& a, object& b, object& x);
// x := A^-1 b through the Cholesky factor of the lower triangle of A (15
// when not positive definite).
void SolveSymmetric(BaseMatrix& a, BaseMatrix& x, BaseMatrix& b);
// The matrix replaced by its inverse through LU (126 when not square; 15,
// the values left factorised, when near singular).
void InvertLU(Matrix& m);
// The square matrix replaced by the inverse of its lower triangle read as
// a symmetric matrix.
void InvertAsSymmetric(Matrix& m);
// Minimum-norm least-squares x for A x = b (singular values below machine
// precision times the largest count as 0); A is overwritten. m, n >= 1, b
// of m and x of n elements, else error 16.
void LeastSquaresSVD(Matrix& a, BaseMatrix& b, BaseMatrix& x);
// Gauss-Jordan elimination with column pivoting in place for A (m x n, m
// <= n) and b (m values); perm receives the column order. 1 when every
// pivot was non-zero, else 0 (singular).
int GaussJordanSolve(Matrix& a, BaseMatrix& b, std::vector<int>& perm);
