#pragma once

// The @-functions that invert a matrix in whole or in part: the
// Moore-Penrose inverse @PINVERSE, the square linear system @SOLVESYSTEM
// and the sweep operator @SWEEP with its reverse @RSWEEP. Each answers a
// new object and leaves its arguments unchanged.
//
// @PINVERSE of a full matrix (rows >= columns) goes through its thin
// singular value decomposition with an absolute tolerance (by default
// max(m, n) x 2.22e-16 x the largest singular value); of a sym through its
// eigenvalues, the tolerance then relative to n x the largest eigenvalue.
// @SOLVESYSTEM factorises A by LU with partial pivoting and refuses a
// reciprocal condition number below 2^-52 ("Near singular matrix").
// @SWEEP of a matrix pivots on one element (forward, or reverse for
// @RSWEEP); of a sym it sweeps a range of diagonal pivots, always forward.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, chosen by the node's code.
ObjectRef EvalPseudoInverseSolveFamily(ExprNode& node);

// Installs EvalPseudoInverseSolveFamily for its family.
void InstallPseudoInverseSolve();
