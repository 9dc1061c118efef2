#pragma once

// The values the flow steps read from the tree of a FOR, IF, WHILE or CALL
// line: each child is evaluated by the expression evaluator's argument
// readers (ExprNode::EvalArg, ArgNumber, ArgString) and read as a number,
// a text or an object. Failures set the calling thread's error record.

#include "ExprNode.h"
#include "ObjectBase.h"
#include "ObjectTypes.h"
#include "vstring.h"


// Child i evaluated; a missing child is the empty result, with error 214
// ("Required argument " and i + 1) when `required`.
ObjectRef ChildResult(ExprNode& tree, int i, bool required = true);

// Child i read as a number: a scalar's value, or the number a string
// holds ("NA" reads as NA). A string that is no number is error 193, any
// other object error 193 with its name after the message, no object at all
// error 200. A missing child gives `fallback` (error 214 when required);
// on error the fallback is returned.
double ChildNumber(ExprNode& tree, int i, double fallback, bool required);

// Child i read as a text (a ring temporary): a string's text; any other
// object is error 283 with its name (or "An unnamed object"), no object
// error 284. A missing child gives the empty text.
vstring& ChildText(ExprNode& tree, int i);

// NaN and the infinities.
bool IsNaValue(double value);
