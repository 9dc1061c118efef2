#pragma once

// Evaluation of the expression trees of statement lines. Every node yields
// one object: a scalar, a string value, a matrix or vector, a table, or a
// named object of the current page; the parent decides what to do with it.
// Series expressions are not computed here: series are compiled and
// evaluated per observation elsewhere, and assigning to a series is refused.
//
// Results are ObjectRef pairs (ObjectBase.h). An owned result was made for
// the caller, who releases it (ReleaseObjectRef) or passes it on as its own
// result; a borrowed one (a named object of the page, the value object of a
// program variable, a temporary scalar) is never released. An empty result
// means that an error is pending or that the node yields nothing.
//
// Every evaluator tests the calling thread's error record on entry and
// after each child, and returns the empty result once an error is pending;
// none throws. Evaluation runs on the user-interface thread.
//
// Scalar results come from one process-wide ring of 64 scalar objects made
// once: a temporary scalar stays valid until 64 further ones have been
// taken, so an evaluator that keeps a number copies the double. Texts of
// arguments go to the thread's ring of 96 result strings.

#include "ExprNode.h"
#include "ObjectBase.h"
#include "ObjectTypes.h"
#include "vstring.h"

class Scalar;

// Error codes of the evaluators.
constexpr int kErrEvalInternal = 200;     // a child that should have made an object made none
constexpr int kErrInvalidNode = 150;      // "Matrix parse tree contains invalid node"
constexpr int kErrNonNumeric = 193;       // "Non numeric argument"
constexpr int kErrArgumentMissing = 214;  // "missing"
constexpr int kErrMoreArguments = 215;    // "More arguments required"
constexpr int kErrTooManyArguments = 216; // "Too many arguments"
constexpr int kErrNotAString = 283;       // "cannot be converted to a string"
constexpr int kErrNoStringObject = 284;   // "No object provided for required string argument"
constexpr int kErrIntegerRange = 2028;    // " is out of integer range"
// Shows its texts alone: for services that are not part of this build.
constexpr int kErrTextOnly = 998;

// ---- temporary scalars ----

// The next slot of the ring holding `value`; the slot after the 64th is the
// first again.
Scalar* TempScalar(double value);
// 1 when the object is a slot of the ring.
int IsTempScalar(const object* target);
// A borrowed result holding TempScalar (value).
ObjectRef ScalarResult(double value);

// ---- results ----

// Lets an owned result go (a shared temporary through ReleaseOrDelete, any
// other object by deleting it) and clears the pair.
inline void ReleaseObjectRef(ObjectRef& result) { DropObjectRef(result); }
// The value of a result whose kind the caller has tested to be a scalar.
double ResultScalarValue(const ObjectRef& result);
// The text held by a string value (kind 50) or a string object (kind 11),
// null for any other object.
const vstring* StringResultText(object* target);
// With an error pending, an emptied ring string. A string value gives its
// own text (so that a caller may change a string variable in place), a
// string object a copy in a ring string. Any other object is error 283 with its name (or "An
// unnamed object") before the message, no object error 284; both give an
// emptied ring string.
vstring& ResultToString(const ObjectRef& result);
// With an error pending NA. A scalar gives its value, a string that reads
// as a number that number ("NA" reads as NA); a string that is no number
// is error 193, another object error 193 with its name after the message,
// no object error 200; each gives NA.
double ResultToNumber(const ObjectRef& result);
// 1 for a scalar and for a string that reads as a number; 0 otherwise and
// while an error is pending. Never sets an error.
int IsNumericResult(const ObjectRef& result);
// An owned copy of a vector, row vector, matrix, numeric series or
// symmetric matrix (its own class, shape and values). Any other kind gets
// the type error of a function argument that should be a matrix.
ObjectRef CopyValueObject(const ObjectRef& source);
// NAME(expression) with the expression evaluated to an integer n, as the
// ring string NAME(n); any other text comes back as it is.
vstring& IndexedMemberText(const vstring& text);

// After the values of an object changed: a named object is stamped, its
// page told and the page's window marked for refresh (unless refreshes are
// suspended).
void NotifyValueChanged(object* target);

// ---- windows and status notes ----

// 0 while a batch refresh runs; otherwise 1 for a command typed by the
// user or with the verbose mode of programs on, else 1 only while an error
// is pending (so that it can still be shown).
int CanUpdateWindows();
// The name followed by `note` (" successfully created" ...) on the status
// line, when a command is typed or programs run verbosely, this thread
// shows status text, a user-interface host is installed and
// CanUpdateWindows allows.
void ShowStatusNote(const vstring& name, const char* note);

// ---- the evaluator's place in the interpreter ----

// The entry the execution handler evaluates statement trees through.
ObjectRef EvaluateTree(ExprNode& node);
// Installs EvaluateTree as the interpreter's node evaluator. It is
// installed when the program starts; tests that replace it put it back.
void InstallExpressionEvaluator();
