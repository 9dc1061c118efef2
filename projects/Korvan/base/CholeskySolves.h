#pragma once

// Solves and transforms with a factor of a symmetric matrix A in packed
// storage: L from Cholesky or CholeskyTol (A = L L'), or the factors and
// pivots of IndefiniteFactor. Operands must agree in shape as each routine
// states; when they do not, the internal error (500) is raised and nothing
// changes. Routines given no values (a failed allocation, its error
// pending) do nothing.

#include "DblMatrix.h"
#include "DblVector.h"
#include "IntVector.h"
#include "PackedSym.h"

// ---- vectors ----

// x := A^-1 x for x of A's order (LAPACK DPPTRS); nothing for an empty x.
void SolveCholesky(DblVector& x, const PackedSym& l);
// The first k elements of x := A_k^-1 times them, A_k = L_k L_k' being the
// leading k x k block (k = n: SolveCholesky); x has at least k elements.
void SolveCholeskyLeading(DblVector& x, const PackedSym& l, int k);
// The first k elements of x := L_k^-1 (forward substitution) or L_k^-T
// (back substitution) times them, L_k the leading k x k block of L.
void SolveLowerLeading(DblVector& x, const PackedSym& l, int k);
void SolveUpperLeading(DblVector& x, const PackedSym& l, int k);
// x := A^-1 x from the factors of IndefiniteFactor (LAPACK DSPTRS). Returns
// its status.
int SolveIndefinite(DblVector& x, const PackedSym& factors, const IntVector& pivots);

// x := S^-1 x and S := S^-1 through the Cholesky factorisation of S. With a
// scale vector, S is first equilibrated (D S D with D = diag(scale), the
// scale filled by EquilibrationScale), which fails when a diagonal element
// is infinite. Fails when S holds NA, is not positive definite or has a
// reciprocal condition number below minRcond; then x is filled with NA, S
// is left unusable and the result is false.
bool SolveAndInvert(DblVector& x, PackedSym& s, DblVector* scale, double minRcond);

// ---- dense matrices ----

// B := A^-1 B for B of A's order in rows (DPPTRS, all columns at once).
void SolveCholesky(DblMatrix& b, const PackedSym& l);
// B := B A^-1 for B of A's order in columns: each row is solved by L' and
// then by L.
void DivRightCholesky(DblMatrix& b, const PackedSym& l);

// ---- packed symmetric matrices ----

// S := L^-1 S L^-T and S := L^-T S L^-1, S of L's order.
void SolveLowerBothSides(PackedSym& s, const PackedSym& l);
void SolveUpperBothSides(PackedSym& s, const PackedSym& l);
// S := A^-1 S A^-1 (both transforms in turn).
void InverseSandwich(PackedSym& s, const PackedSym& l);
// result (made of order B.Cols() when it has another) := factor B' A^-1 B
// for B with A's order in rows.
void InverseQuadForm(PackedSym& result, const PackedSym& l, const DblMatrix& b, double factor);
