#pragma once

// The @-functions that answer a collection of values of one argument:
// @MAXES and @MINS (the n largest values, largest first, or the n smallest
// in ascending order, as a new column vector) and @UNIQUEVALS (the
// distinct values in order of first appearance, NA counting as one value,
// as a new column vector) and @MINDIF (the words of a list whose pair of
// series, named by two patterns with "*" standing for the word, differ by
// at least a percentage at some observation of the current sample).
//
// @MAXES and @MINS read every stored element of a matrix, vector or sym
// (a sym's packed triangle) or every observation of a series, NA values
// included: NA values sort behind the numbers, so they are the last to be
// taken. @UNIQUEVALS reads a matrix or vector whole and a series over the
// page's current sample.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, by the node's code.
ObjectRef EvalExtremesFamily(ExprNode& node);

// Installs EvalExtremesFamily for its family.
void InstallExtremes();
