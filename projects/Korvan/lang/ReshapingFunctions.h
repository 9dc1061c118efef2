#pragma once

// The @-functions that rearrange a matrix's elements without computing new
// values: @RESHAPE and @UNVEC (a new shape in storage order), @UNVECH (a
// sym from its stacked lower triangle), and the extractions @VEC, @VECH,
// @GETMAINDIAGONAL, @COLUMNEXTRACT, @ROWEXTRACT and @SUBEXTRACT, whose
// copies are the matrix objects' own (MatrixReshape.h).

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, chosen by the node's code.
ObjectRef EvalReshapingFamily(ExprNode& node);

// Installs EvalReshapingFamily for its family.
void InstallReshapingFunctions();
