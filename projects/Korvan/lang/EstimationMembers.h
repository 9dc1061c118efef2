#pragma once

// The data members of objects in expression trees: a member after an
// object name (eq1.@r2, eq1.@coefs, eq1.c(2), m.@sub(1, 2)) or alone (@r2,
// @coefs), which asks the page's default equation. The member nodes 263,
// 264, 265 and 298 carry the member's name in their symbol entry and have
// either no children (member alone) or the object first and up to two
// index arguments after it.
//
// The object is asked first through its member operation with the index
// arguments as evaluated objects (matrices answer @ROW, @COL, @SUB ...
// there); when that gives nothing, through the member's text: the name,
// and with index arguments "(" the arguments ")" separated by "," (a
// number truncated to an integer, a string as its text), so that an
// equation answers C(2) or @COEFS by the same text a command would use.

#include "ObjectBase.h"

class ExprNode;

constexpr int kErrNoEquation = 25; // "No equation in memory"

// The member node's value: an owned object made by the member operation,
// or empty with the error record set.
ObjectRef EvalResultMember(ExprNode& node);

// Installs EvalResultMember for the estimation-member family.
void InstallEstimationMembers();
