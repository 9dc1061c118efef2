#pragma once

// Comparisons, the logical operators and the small logical functions of
// expressions. Logical values are numbers: 1 true, 0 false, NA a missing
// truth value; among texts the empty string plays the part of NA.
//
// The comparisons and NOT, AND, OR are ExprNode members (EvalCompare and,
// for the "=" and "<>" the parser makes, EvalEquality, which rewrites the
// node at its first evaluation into an NA test or a plain comparison).

#include "ObjectBase.h"

class ExprNode;

// Node codes of comparisons and logical functions besides those of the
// grammar (ExprNode.h).
enum LogicalNodeCode : int {
    kNodeIsNA = 1204,           // @ISNA, and "= NA" after rewriting
    kNodeNotNA = 1704,          // "<> NA" after rewriting
    kNodeIsEmpty = 1730,        // @ISEMPTY
    kNodeEqualNA = 1727,        // @EQNA
    kNodeNotEqualNA = 1728,     // @NEQNA
    kNodeEqualRewritten = 296,  // "=" after rewriting
    kNodeNotEqualRewritten = 297,
    kNodeIif = 1729,            // @IIF, @RECODE
    kNodeInList = 1743,         // @INLIST
    kNodeBetween = 1744,        // @BETWEEN
};

// Error codes of comparisons.
constexpr int kErrNoLogicalFunctions = 130; // "Logical functions are not available for this object"

// @BETWEEN(x, lo, hi): 1 when lo <= x <= hi, else 0 (an NA anywhere gives 0).
ObjectRef EvalBetween(ExprNode& node);
// @IIF(condition, a, b): a when the condition is exactly 1, else b; only
// the chosen child is evaluated. A text result is a new string value, any
// other a number.
ObjectRef EvalIif(ExprNode& node);
// @INLIST(item, list): 1 when the item (a number, or else a text) is a
// word of the list, else 0.
ObjectRef EvalInList(ExprNode& node);

// The family evaluator of the codes above and of the comparison, NOT, AND
// and OR nodes, and of @KRONECKER.
ObjectRef EvalLogicalFamily(ExprNode& node);
