#pragma once

// Element-by-element evaluation of a scalar @-function over matrix
// objects: the target (the object the function is applied to) receives
// f(...) at each of its elements, the arguments being matrices read at the
// same row and column and scalars. With inPlace the target's own element
// is the first argument; without it the target is overwritten from the
// other arguments only. The function is chosen by its code and evaluated
// by the scalar function evaluators (an unknown code is error 281, "Bad
// distribution requested").
//
// Matrix arguments must have the target's row and column counts (error
// 127, nothing computed). A symmetric argument of a full target (or the
// reverse) is read at the target element's row and column, so a packed
// element serves both (i, j) and (j, i). The loop stops at the first error
// an evaluation raises; the target is marked changed at the end. Nothing
// happens while an error is pending.

#include <vector>

#include "MatrixObject.h"

// f(x...) for the function `code`, by the scalar evaluator for the number
// of arguments (none to four; arguments past the fourth are not read).
double EvaluateScalarFunction(int code, const std::vector<double>& x);

// The code that the four-argument forms accept: @BETAINCDER.
constexpr int kBetaIncDerivativeCode = 715;

void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, double x);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, double x, double y);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, double x);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, double x, BaseMatrix& a);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, BaseMatrix& b);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, BaseMatrix& b, double x);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, double x, double y);
// @BETAINCDER only: f(t, a, b, c), and the derivative at (t, x, y) of
// order k; the target's own element is always the first argument. Any
// other code is error 281 with "distribution" and the code after it.
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, BaseMatrix& a, BaseMatrix& b, BaseMatrix& c);
void ApplyElementFunction(BaseMatrix& target, int code, bool inPlace, double x, double y, int k);
