#pragma once

// The @-functions that return a transformed copy of one matrix-like
// argument: sorts (@SORT, @COLSORT, @ROWSORT), ranks and percentiles
// (@RANKS, @PCTILES and their column and row forms), standardising
// (@STDIZE, @STDIZEP, @COLSTDIZE, @COLSTDIZEP), @LAG, @TRANSPOSE (@T) and
// NA replacement (@NAN).
//
// The argument is never changed: every function works on a copy owned by
// the result (a temporary argument of @TRANSPOSE is transposed in place and
// handed on). Option texts are read without regard to case: order "D" is
// descending, anything else ascending; ties "I" ignore (consecutive ranks
// in sorted order), "F" first (lowest rank of the group), "L" last
// (highest), "R" random, anything else the mean rank of the group.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, by the node's code.
ObjectRef EvalSortingRankingFamily(ExprNode& node);

// Installs EvalSortingRankingFamily for its family.
void InstallSortingRanking();
