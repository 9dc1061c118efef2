#pragma once

// The scalar mathematical, special and probability functions of one to
// four numeric arguments in expression trees, unary minus among them.
//
// One evaluator per argument count. A scalar first argument gives a
// temporary scalar computed by the scalar function dispatch of the node's
// code; any other first argument (vector, row vector, matrix, sym or
// series) is copied and the function is applied to every element of the
// copy, the further arguments being scalars or objects of the first
// argument's kind read element by element. The formula, domain checks and
// errors of each code belong to the scalar dispatch: a domain error of a
// scalar argument leaves NA in the result with the error pending, every
// other failure leaves the result empty.
//
// The evaluators are also called directly by the element-wise matrix
// functions of other families and by the argument-count routing of the
// distribution functions (DistributionRouting.h).

#include "ObjectBase.h"
#include "vstring.h"

class ExprNode;

ObjectRef EvalFunction1(ExprNode& node);
ObjectRef EvalFunction2(ExprNode& node);
ObjectRef EvalFunction3(ExprNode& node);
ObjectRef EvalFunction4(ExprNode& node);

// The family evaluator: the evaluator of the node code's argument count.
ObjectRef EvalElementFunctionFamily(ExprNode& node);

// Installs EvalElementFunctionFamily for its family.
void InstallElementFunctions();
