#pragma once

// The one report of an operand or argument of the wrong object kind, shared
// by every evaluator of expression trees and by the matrix arithmetic.
//
// The message names the offending kind (capitalised, followed by the
// object's name when it has one), the operator's text, and the kind that
// was expected (lower case, followed by the extra text):
//   Series X sent to function which operates on a matrix.
// For a subtraction the roles swap, so that the expected kind comes first
// and the offending object last:
//   Scalar subtracted from matrix m.

#include "vstring.h"

// Operator codes with a message of their own (besides the operator
// characters '(' ')' '*' '+' '-' '/' '=' '^' and the comparison codes 269 to
// 276).
constexpr int kOpKronecker = 1300;
constexpr int kOpConvert = 604;
// An argument given to a function ('('), or to a function that expects one
// fixed kind (')').
constexpr int kOpFunctionArgument = '(';
constexpr int kOpExpectedArgument = ')';

// Sets the error of the operator `op` with the texts described above.
// `expectedKind` below 0 means none; `name` and `extra` may be empty. An
// operator without a message sets nothing.
void RaiseTypeError(int op, int gotKind, int expectedKind, const vstring& name, const vstring& extra);

// The error code of the operator's message, 0 for none.
int TypeErrorCode(int op);
