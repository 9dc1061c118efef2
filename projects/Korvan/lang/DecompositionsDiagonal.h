#pragma once

// The @-functions that factorise or transform one matrix object into a new
// one: the Cholesky factor, the eigenvalues and eigenvectors of a sym, the
// inverse, the element-wise reciprocal, diagonal matrices made from a
// vector and the complex roots of a polynomial; and the two table
// statements SETLINE and SETCOLWIDTH, which reach the same evaluator.
//
// The numerical work is that of the matrix objects (SymMatrixSolves.h,
// MatrixDecompositions.h, MatrixArithmetic.h) and of the general
// eigenvalue routine (SymmetricEigen.h); this family checks the argument
// count and kinds, refuses NA where a decomposition cannot take it (error
// 265) and shapes the results.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, chosen by the node's code.
ObjectRef EvalDecompositionsDiagonalFamily(ExprNode& node);

// Installs EvalDecompositionsDiagonalFamily for its family.
void InstallDecompositionsDiagonal();
