#pragma once

// @QFORM, the quadratic form of a sym A with a vector (the number x'Ax), a
// matrix (the sym x'Ax) or a sym of A's order (the sym xAx), and @INNER,
// the inner product of an object with itself or with a second one: the
// sum of products of two series over a sample (observations where either
// is NA left out), x*x of a scalar, the cross products of a group's
// series, X'X of a matrix, SS of a sym and the dot product of vectors.
// Both need an open workfile with a data page, even for matrix arguments.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, by the node's code.
ObjectRef EvalQuadraticFormsFamily(ExprNode& node);

// Installs EvalQuadraticFormsFamily for its family.
void InstallQuadraticForms();
