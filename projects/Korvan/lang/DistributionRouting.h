#pragma once

// Functions whose last argument is optional, served by the element-wise
// evaluator of the count actually written (ElementFunctions.h), and
// @REPLACE. A wrong count is reported with the function's name after the
// message ("in @CNORM"); the node's code travels unchanged to the
// element-wise evaluator.

#include "ObjectBase.h"

class ExprNode;

constexpr int kErrNumericPassedToString = 857; // "Numeric argument passed to string"

// One or two arguments: @CEILING, @CEXTREME, @CLAPLACE, @CLOGISTIC, @CNORM,
// @FLOOR, @LOGCNORM, @ROUND.
ObjectRef RouteUnaryOrBinary(ExprNode& node);
// Two or three: @CCHISQ, @CEXP, @CGED, @CTDIST, @GAMMAINC.
ObjectRef RouteBinaryOrTernary(ExprNode& node);
// Three or four: @BETAINC, @CBETA, @CFDIST, @CGAMMA, @CLOGNORM, @CPARETO,
// @CWEIB.
ObjectRef RouteTernaryOrQuaternary(ExprNode& node);

// @REPLACE(s, old, new [, n]): a new string with up to n (default 999999)
// occurrences of old, found from the left and matched case-sensitively,
// replaced by new. @REPLACE(A, old, new): a copy of the vector, matrix,
// row vector, series or sym A with every element equal to old (NA equal
// to NA only) set to new.
ObjectRef EvalReplace(ExprNode& node);

// The family evaluator of the codes above.
ObjectRef EvalDistributionRoutingFamily(ExprNode& node);

// Installs EvalDistributionRoutingFamily for its family.
void InstallDistributionRouting();
