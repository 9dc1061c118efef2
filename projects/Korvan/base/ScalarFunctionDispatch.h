#pragma once

// Evaluation of the scalar built-in functions by keyword code
// (ScalarFunctionCodes.h), one operation per number of arguments, for the
// expression evaluator and the element-wise matrix functions. Each returns
// NA and leaves the calling thread's error record set when it fails: 281
// ("Bad distribution requested") for a code it does not list, 110, 111 and
// 64 for domain failures of the elementary functions, otherwise the error of
// the routine called. A tail flag passed as a double selects the upper tail
// when it is not 0; where a function takes its flag from the last argument
// an NA flag gives NA. Draws use the calling thread's current generator.

double EvalScalarFunction0(int code);
double EvalScalarFunction1(double x, int code);
double EvalScalarFunction2(double a, double b, int code);
double EvalScalarFunction3(double a, double b, double c, int code);
double EvalScalarFunction4(double a, double b, double c, double d, int code);

// x limited to [lo, hi]: NA when any argument is NA; lo > hi sets 1584.
double Bounds(double x, double lo, double hi);
