#pragma once

// The @-functions that factorise one matrix inside an expression and hand
// back one factor as their value, writing the other factors into matrix
// objects named as further arguments: @LU (P = @LU(A, L, U)), @QR
// (Q = @QR(A [, R [, P]])), @SVD (U = @SVD(A [, w [, V]])) and @SVDFULL
// (U = @SVDFULL(A [, W [, V]])).
//
// Every argument check comes before the first output is resized, so a
// failed check leaves the outputs as they were; only a singular value
// iteration that does not converge (error 122) leaves NA in them.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, chosen by the node's code.
ObjectRef EvalDecompositionFunctionsFamily(ExprNode& node);

// Installs EvalDecompositionFunctionsFamily for its family.
void InstallDecompositionFunctions();
