#pragma once

// The @-functions of expression trees that move between word lists and
// objects: @WFIND and @WFINDNC find a word's position in a list, @WEXPAND
// turns series into the list of their distinct value combinations.
//
// @WEXPAND writes one word per distinct combination of the series' values
// over the sample, each "NAME=value" for every series in argument order
// joined by " AND " (the value a decimal integer or "NA"); words are
// separated by one blank and a word holding a blank is double-quoted.
// Combinations come in ascending order of the first series' value, then
// the second's ..., NA after every number.
//
// @WSPLIT and @WJOIN work on string vectors, which this build does not
// have; they answer as a function without an evaluator does.

#include "ObjectBase.h"

class ExprNode;

// The family evaluator, by the node's code.
ObjectRef EvalWordListObjectsFamily(ExprNode& node);

// Installs EvalWordListObjectsFamily for its family.
void InstallWordListObjects();
