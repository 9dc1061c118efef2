#pragma once

// The one door from the interpreter into the evaluation of expression
// trees: every statement line, loop bound, condition and CALL argument is
// evaluated through EvaluateNode. The expression evaluator installs itself
// at start-up; until one is installed a statement line fails with a clear
// error and command lines run as usual.

#include "ObjectBase.h"

class ExprNode;

// Evaluates a node into its result (owned or borrowed, see ObjectRef); an
// empty result with the error record set on failure.
using NodeEvaluator = ObjectRef (*)(ExprNode& node);

// Installs the evaluator (null removes it); returns the one installed before.
NodeEvaluator InstallNodeEvaluator(NodeEvaluator evaluator);

// The installed evaluator's result; with an error pending the empty result.
// Without an evaluator: error 998 "Statement lines cannot be evaluated: no
// expression evaluator is installed".
ObjectRef EvaluateNode(ExprNode& node);
