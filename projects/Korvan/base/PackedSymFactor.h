#pragma once

// Factorisations of symmetric matrices in packed storage (lower triangle by
// columns) and what is read from a factor: inverses, determinants and
// condition estimates.
//
// Every factorisation works in place and reports a LAPACK-style status: 0
// on success, k > 0 for the 1-based column at which it failed. None of them
// sets an error; -1 means that the work arrays could not be had from the
// thread's scratch stack, and then the size or out-of-memory error is
// pending. A matrix without values (its allocation failed) is left alone
// and gives 0, its error being pending already. Work arrays come from the
// calling thread's scratch stack and go back before the call returns.
//
// Pivot lists of the pivoted factorisations are interchanges: entry k is
// the 0-based position that was swapped into place k at step k (k itself
// when nothing moved); PivotPermutation turns them into a permutation.

#include "DblVector.h"
#include "IntVector.h"
#include "PackedSym.h"

// The relative pivot tolerance that the kernels pass to CholeskyTol.
constexpr double CholeskyPivotTolerance = 1e-12;

// ---- factorisations ----

// A = L L' in place (LAPACK DPPTRF). Returns 0 when A is positive definite,
// else the order k of the first leading minor that is not (a column whose
// pivot is not positive or not finite, so that NA never factorises). With
// rcond, the reciprocal one-norm condition number (DPPCON on the one-norm
// taken before factorising), 0 when the status is not 0.
int Cholesky(PackedSym& s, double* rcond = nullptr);

// Left-looking Cholesky factorisation A = L L' in place, with a pivot test:
// column i is accepted when its updated diagonal b satisfies b > 0 and
// b > a x tolerance, a being reference[i] when a reference diagonal is given,
// else the diagonal of column i before its update (so NA pivots are
// rejected). A rejected column stops the factorisation and the result is
// the 1-based column, unless `drop` is set: then the column is zeroed and
// counted and the loop goes on. The last `trailing` columns are only
// updated, into the Schur complement A22 - L21 L21', not factorised.
// Returns 0, or the number of dropped columns, or the failing column; a
// matrix without values gives 0 and stays as it is. After a stop the
// columns before it are factorised and the rest partly updated.
int CholeskyTol(PackedSym& s, int trailing, bool drop, double tolerance, const DblVector* reference);
// The same over packed storage of order n held elsewhere (the trailing
// block of a packed matrix, for one, is packed storage of its own order).
int CholeskyTol(int n, double* packed, int trailing, bool drop, double tolerance, const DblVector* reference);

// The pivot step of CholeskyTol and of the bordered factorisation, on a
// column whose update is done: its pivot column[0] is accepted when it is
// positive and greater than before x tolerance (so NA is rejected); it
// then becomes its square root, and the `below` elements under it and the
// `borderLength` elements of a border column (null for none) are divided
// by that root. A rejected pivot changes nothing, unless `drop` is set:
// then the pivot, the elements below it and the border are zeroed.
enum class PivotOutcome { Accepted, Dropped, Rejected };
PivotOutcome CholeskyPivotStep(double* column, int below, double* border, int borderLength, double before,
                               double tolerance, bool drop);

// P A P' = L L' with diagonal pivoting: each step takes the largest
// remaining diagonal element (the first among equals). Returns 0 at full
// rank, else the 1-based step whose largest remaining diagonal was not
// positive; the trailing block from that step on then holds the Schur
// complement, unfactorised. `pivots` (made of order n when it has another
// length) receives the interchanges. rcond: DPPCON of the factor, 0 when
// rank deficient.
int CholeskyPivoted(PackedSym& s, IntVector& pivots, double* rcond = nullptr);

// The modified Cholesky factorisation of Gill, Murray and Wright with
// diagonal pivoting: P (A + E) P' = L L' for a diagonal E >= 0 that is 0
// when A is safely positive definite. `added` receives E and `pivots` the
// interchanges, both in step order (each made of order n when its length
// differs). Returns the last diagonal element of L (0 for order 0).
double ModifiedCholesky(PackedSym& s, DblVector& added, IntVector& pivots);

// The symmetric-indefinite factorisation A = L D L' (LAPACK DSPTRF 'L'),
// pivots in LAPACK's convention (1-based, negative for 2 x 2 blocks).
// Returns DSPTRF's status (k > 0: D(k, k) is exactly 0). rcond: DSPCON on
// the one-norm taken before factorising, 0 when the status is not 0.
int IndefiniteFactor(PackedSym& s, IntVector& pivots, double* rcond = nullptr);

// The permutation p (new position k holds old row p[k]) that a list of
// interchanges from CholeskyPivoted or ModifiedCholesky stands for.
IntVector PivotPermutation(const IntVector& pivots);

// ---- inverses from a factor ----

// A^-1 in place from its Cholesky factor (LAPACK DPPTRI). Returns its status
// (k > 0: L(k, k) is 0).
int InvertFromCholesky(PackedSym& l);

// Inverts the leading k x k block of a Cholesky factor in place into the
// inverse of that block of A, and sets every other element to 0; then,
// with a permutation p, moves element (i, j) to (p[i], p[j]), which undoes
// a pivoted factorisation: with the rank and the permutation of
// CholeskyPivoted the result is a generalised inverse of A. Returns the
// status of DPPTRI on the block.
int InvertLeading(PackedSym& l, int k, const IntVector* permutation);

// M := M'M for a packed lower-triangular M, in place; the second form for
// packed storage of order n held elsewhere.
void TransposeTimesSelf(PackedSym& m);
void TransposeTimesSelf(int n, double* packed);

// A^-1 in place from the factors of IndefiniteFactor (LAPACK DSPTRI).
// Returns its status (k > 0: D(k, k) is 0, no inverse).
int InvertIndefinite(PackedSym& factors, const IntVector& pivots);

// ---- determinants ----

// det(A) = mantissa x 2^exponent from A's Cholesky factor, over its first
// `count` diagonal elements (-1: all). The squared product of the diagonal
// is accumulated in groups of 32 with each group's binary exponent moved
// out, so thousands of elements neither overflow nor underflow unless a
// group's own product does; then, with `careful`, a mantissa of 0 is
// recomputed element by element from the positive diagonal elements.
void DetFromCholesky(const PackedSym& l, double& mantissa, int& exponent, int count = -1, bool careful = false);

// det(A) = mantissa x 2^exponent from the factors of IndefiniteFactor, the
// 1 x 1 and 2 x 2 blocks of D multiplied in one at a time.
void DetFromIndefinite(const PackedSym& factors, const IntVector& pivots, double& mantissa, int& exponent);

// ---- condition and scaling ----

// An estimate of the smallest eigenvalue of A = L L' from its factor: the
// LINPACK estimator chooses a right-hand side of +-1 that makes L y = e
// grow the most, then inverse iteration with L and L' refines y until the
// relative change of the norm falls below `tolerance` or `iterationLimit`
// passes are made. `work` (made of order n when its length differs) ends as
// the unit vector of the last iterate, its largest element positive. A
// diagonal element of L that is not positive raises error 15 ("Near
// singular matrix") and gives NA. `iterations` receives the passes made
// minus 1.
double CholeskyConditionEstimate(const PackedSym& l, DblVector& work, double tolerance, int iterationLimit,
                                 int* iterations);

// L(a, a) / z'z (1-based a), where z solves L_a' z = e_a with the leading
// a x a block of L whose last diagonal element is taken as 1. NA for a
// outside 1 to n.
double ScaledPivot(const PackedSym& l, int a);

// scale[i] := 1 / sqrt(|S(i, i)|) for every diagonal element that is finite
// and not 0, else 1 (scale made of order n when its length differs);
// smallest and largest receive the extremes of |S(i, i)| over the diagonal
// (an infinite element counts, a NaN one does not).
void EquilibrationScale(const PackedSym& s, double& smallest, double& largest, DblVector& scale);
