#pragma once

// The @-functions that build a new matrix object from sizes and values:
// filled and constant matrices, vectors and syms (@FILLEDMATRIX, @ONES,
// @ZEROS, @IDENTITY ...), unit vectors, the commutation, duplication and
// elimination matrices of matrix calculus, vectors listed element by
// element (@FILL), random matrices (@MRND, @MNRND) and arithmetic or
// geometric sequences (@SEQ, @SEQM).
//
// Every member needs an open workfile with a data page. Sizes are the
// numeric arguments truncated toward zero; a missing optional argument
// counts as 0. The result is a new object owned by the caller; nothing is
// made while an error is pending.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, chosen by the node's code.
ObjectRef EvalMatrixConstructionFamily(ExprNode& node);

// Installs EvalMatrixConstructionFamily for its family.
void InstallMatrixConstruction();
