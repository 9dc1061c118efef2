#pragma once

// Names, declarations and sizing in statement lines. A name node yields
// the page object, program variable or declared object it stands for; a
// declaration (a type word before the name) creates the object in the
// current page when it does not exist; a sized declaration also gives the
// object its dimensions. The evaluators themselves are ExprNode members
// (ResolveName, CreateDeclared, EvalSize, EvalStringLiteral).

#include "ObjectBase.h"

class ExprNode;

// Type-word codes of declarations (the object-type keyword table).
enum DeclarationTypeCode : int {
    kDeclCoef = 1401,
    kDeclVector = 1402,
    kDeclMatrix = 1406,
    kDeclRowVector = 1413,
    kDeclScalar = 1414,
    kDeclSeries = 1415,
    kDeclSym = 1418,
    kDeclTable = 1420,
    kDeclString = 1428,
    kDeclSvector = 1429,
};

// Error codes of names and declarations.
constexpr int kErrDifferentType = 72;       // "already exists and is a different type"
constexpr int kErrNotDefinedCommand = 169;  // "is not defined or is an illegal command"
constexpr int kErrInvalidType = 178;        // "can not be created with the invalid type"
constexpr int kErrEmptySubstitution = 239;  // "Substitutes to an empty string"

// 1 when the object fits the type word. A null object fits every code but
// a plain reference (261: error 6); for the type words the evaluator
// creates, the object's kind (and a vector's orientation) must match, else
// error 72 with the object's name and 0. Other type words fit any object.
int CheckDeclaredKind(int code, object* target);

// The family evaluator of sized declarations (node code 279).
ObjectRef EvalSizingFamily(ExprNode& node);
