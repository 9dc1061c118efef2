#pragma once

// What an operator sees of an operand: a number (a scalar, or a text that
// reads as a number, "NA" reading as NA), a text (a string value or string
// object; a string object counts as a string value), a matrix operand
// (symmetric matrix, matrix, vector, coefficient vector, series, link), an
// svector, or anything else.

#include "ObjectBase.h"
#include "vstring.h"

struct Operand {
    // The evaluated operand; the caller releases it.
    ObjectRef ref;
    // The kind code, 50 for both kinds of string; 0 for no object.
    int kind = 0;
    bool scalar = false;
    // A scalar or a text that reads as a number, with its value.
    bool numeric = false;
    double number = 0.0;
    // The text of a string operand, null for others.
    const vstring* text = nullptr;
    bool matrix = false;
    bool svector = false;

    bool IsText() const { return text != nullptr; }
    // The object's name for messages (empty when unnamed).
    vstring Name() const;
};

Operand ClassifyOperand(const ObjectRef& ref);
