#pragma once

// The operators of expressions applied to matrix operands (symmetric
// matrices, matrices, vectors, coefficient vectors, series and links),
// carried out by the matrix objects' own arithmetic.

#include "ObjectBase.h"
#include "vstring.h"

struct Operand;

// Each element with the number: '*' (also @KRONECKER) and '+' in either
// order, '-' and '/' with the number on the right. A new object, owned;
// empty with the error set on failure.
ObjectRef MatrixWithNumber(const Operand& matrix, double number, int op);
// The matrix product ('*'), the element-wise sum or difference ('+', '-')
// or the Kronecker product (@KRONECKER) of two matrix operands; owned.
ObjectRef MatrixWithMatrix(const Operand& left, const Operand& right, int op);
// Error 265 and true when the matrix operand holds an NA element.
bool MatrixHoldsNA(const Operand& matrix);
// The whole-object comparison of a matrix operand with another matrix
// operand or a number under the comparison node code (>=, <=, >, <, =,
// <>): 1 when the relation holds for every pair of elements, else 0;
// "<>" is the negation of "=". NA with the error set on failure.
double MatrixRelation(const Operand& left, const Operand& right, int code);
// The 0-based position of the row (or column) label equal to the text
// without regard to case; -1 with error 182 and the text when none is.
int FindMatrixLabel(object& matrix, const vstring& text, bool row);
