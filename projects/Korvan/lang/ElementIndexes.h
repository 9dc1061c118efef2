#pragma once

// The row and column numbers of element assignments and references: the
// language counts from 1, the objects from 0. For matrix-family objects a
// text that is no number names a row or column label instead.

class ExprNode;
class object;

// Error codes of element indexes.
constexpr int kErrNAIndex = 2102;      // "NA used as index"
constexpr int kErrStringElement = 137; // "Attempt to access individual elements of string"

// Row (child 2) and column (child 3, else 0) of an element assignment,
// read as integers; for a matrix-family target a text that is no number
// is looked up among its labels. False with the error set.
bool ReadAssignmentIndexes(ExprNode& node, object& target, int& row, int& col);

// Row (child 1, required) and column (child 2, else 0) of an element
// reference, truncated toward zero; a text that is no number is looked up
// among the labels of `labelled` when it is given. An NA index is error
// 2102. False with the error set.
bool ReadReferenceIndexes(ExprNode& node, object* labelled, int& row, int& col);
