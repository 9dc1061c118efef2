#pragma once

// What the function families of the expression tree share: the results
// they hand back (a new object owned by the caller, a text, a number) and
// an evaluated argument that is released when it goes out of scope.

#include "ObjectBase.h"

class ExprNode;
class BaseMatrix;
class vstring;

// A new object handed to the caller as owned; deleted (and an empty
// result) when an error is pending or nothing was made.
ObjectRef OwnedResult(object* made);
// A new string object holding the text; empty while an error is pending.
ObjectRef TextResult(const vstring& text);
// A null text reads as empty.
ObjectRef TextResult(const char* text);
// A number result; empty while an error is pending.
ObjectRef NumberResult(double value);

// Child i of a node evaluated, released with the holder.
class EvaluatedArgument {
public:
    EvaluatedArgument() = default;
    EvaluatedArgument(ExprNode& node, int i, int required = 1);
    ~EvaluatedArgument();
    EvaluatedArgument(const EvaluatedArgument&) = delete;
    EvaluatedArgument& operator=(const EvaluatedArgument&) = delete;

    // Child i evaluated in place of what this held.
    void Evaluate(ExprNode& node, int i, int required = 1);

    object* get() const { return m_ref.target; }
    // 0 when nothing is held.
    int Kind() const;
    BaseMatrix* Matrix() const;
    // The held object's name, empty when nothing is held.
    vstring Name() const;

private:
    ObjectRef m_ref;
};
