#pragma once

// The discrete Lyapunov (Stein) equation X = A X A' + Q of a stable
// first-order system through the real Schur form of A, the stationary
// covariance of a linear transition, the long-run covariance of a VAR from
// its stacked coefficients and the classic multivariate test statistics
// from a partitioned cross-product matrix.

#include "DblMatrix.h"
#include "DblVector.h"
#include "PackedSym.h"

// Solves Y - T Y T' = C in place (C on entry, Y on return) for T upper
// quasi-triangular (2 x 2 diagonal blocks, marked by a non-zero element
// below the diagonal, for complex pairs). Works from the last diagonal
// block of T to the first; each pair of row and column blocks is a linear
// system of order at most 4 solved by elimination with partial pivoting.
// The solution exists when no product of two eigenvalues of T is 1.
void SolveSteinTriangular(PackedSym& c, const DblMatrix& t);

// X = A X A' + Q for A = U T U' (T quasi-triangular, U orthogonal): Q on
// entry, X on return, through U'QU, the triangular solve and U Y U'.
void SolveStein(PackedSym& q, const DblMatrix& t, const DblMatrix& u);

// x := the solution of X = A X A' + Q for a stable A; wr and wi receive
// the eigenvalues of A. When the Schur form fails or an eigenvalue has a
// modulus of 1 or more (no stationary covariance exists) x is filled with
// NA and the result is false.
bool StationaryCovariance(PackedSym& x, const DblMatrix& a, const PackedSym& q, DblVector& wr, DblVector& wi);

// Flag bits of the VAR coefficient layout.
constexpr int kVarConstant = 1;        // bit 0: a constant row
constexpr int kVarLagZero = 2;         // bit 1: lags 0 .. p - 1 in place of 1 .. p
constexpr int kVarOwnLags = 4;         // bit 2: each equation on its own lags only
constexpr int kVarTrend = 8;           // bit 3: a trend row
constexpr int kVarDifferences = 0x100; // bit 8: the lag blocks act on first differences
constexpr int kVarLevelBlock = 0x400;  // bit 10: a leading block of one row per column
constexpr int kVarPresample = 0x20000; // bit 17: observations before the sample may be used

// out := M^-T Sigma M^-1 with M = I - (the sum of the k x k lag blocks of
// the coefficient matrix, k its column count), the blocks starting after
// the constant and trend rows that the flags name. Each block holds a lag
// matrix transposed, so out = (I - sum A_i)^-1 Sigma (I - sum A_i)^-T.
// Returns 0, or the LU status of a singular M (out filled with NA then).
int VarLongRunCovariance(PackedSym& out, const PackedSym& sigma, const DblMatrix& coefficients, int flags);

// The statistics of the multivariate linear hypothesis from the cross
// products S (order n) of c conditioning regressors, then n - p - c tested
// regressors, then p dependent variables. With E the error cross products
// of the dependent variables after all regressors and E + H those after
// the conditioning ones alone, lambda_i are the eigenvalues of
// E^-1 (E + H) in descending order: wilks = prod 1/lambda_i,
// pillai = p - sum 1/lambda_i, hotelling = sum lambda_i - p,
// roy = lambda_first - 1, smallest = lambda_last - 1. When the partial
// factorisations or E's factor fail every output is NA. S is left partly
// factorised.
void MultivariateTestStatistics(double& wilks, double& pillai, double& hotelling, double& roy, double& smallest,
                                PackedSym& s, int p, int c);

// The coefficient matrix seen as blocks C_0, C_1, ... of k rows (k its
// column count) and `other` as blocks O_0, O_1, ... of k rows and k
// columns: this (made k x k) := sum over i of (a O_(p-1-i)' C_i + b C_i),
// p the number of coefficient blocks, so that the last block of other's
// first p meets the first coefficient block. Shapes that do not fit (rows
// not whole blocks, other with fewer than p blocks or not k columns) raise
// the internal error and leave this unchanged.
void LagCrossSum(DblMatrix& out, const DblMatrix& other, const DblMatrix& coefficients, double a, double b);

// this := (b I + a sum_i C_i)'^-1 times LagCrossSum (other, coefficients,
// a, b); work (made k x k) holds the inverse afterwards. When b I + a
// sum_i C_i is singular this is filled with +infinity and the result is
// false; the internal error of a shape that does not fit gives false too.
bool LagSumInverse(DblMatrix& out, DblMatrix& work, const DblMatrix& other, const DblMatrix& coefficients, double a,
                   double b);
