#pragma once

// What a thread keeps for evaluating compiled expressions, made on its
// first evaluation and kept for the thread's life: the evaluation stack,
// the pool of string temporaries and the eight expression registers. The
// thread's random generator, which the draw opcodes use, is its current
// generator (CurrentRndGen). Compiled expressions themselves are only read
// while they are evaluated, so any number of threads may evaluate the same
// one at once.
//
// Also here: the option "Intel Op Code" of the "Options" section of the
// main settings file; the settings object writes it at start-up and when
// the user changes it. ("Permissive Math Errors" belongs to the condition
// settings, ConditionEvaluator.h.)

#include <cstdint>
#include <memory>

#include "vstring.h"

// One eight-byte cell of the evaluation stack: a number, a string (a slot
// of the thread's string pool), or one of the two cells of a reference (the
// operand record of a series or group below its lag).
union StackCell {
    double value;
    vstring* text;
    const void* operand;
    int32_t lag;
};

constexpr int kEvaluationStackCells = 256;
constexpr int kStringTemporaries = 24;
constexpr int kExpressionRegisters = 8;

// "Stack overflow - String expression is too complicated"
constexpr int kErrStringPoolFull = 2118;

class EvaluationContext {
public:
    // The stack: cell 0 is never a value; the first push writes cell 1, so
    // a stream may hold at most 255 values at once.
    StackCell* Stack();

    // The next string temporary: the in-use count goes up by one and the
    // slot of that number is handed out. The 25th temporary in use sets
    // error 2118 and hands out the last slot again.
    vstring& TakeString();
    // A string operand consumed.
    void ReleaseString() { --m_stringCount; }
    // Callers set the count to -1 before every evaluation, so that the
    // first temporary is slot 0.
    void ResetStrings() { m_stringCount = -1; }
    int StringCount() const { return m_stringCount; }

    // Written by RPN_STOREREG, read by RPN_LOADREG; kept between
    // evaluations.
    double registers[kExpressionRegisters] = {};

private:
    std::unique_ptr<StackCell[]> m_stack;
    std::unique_ptr<vstring[]> m_strings;
    int m_stringCount = -1;
};

// The calling thread's context.
EvaluationContext& CurrentEvaluationContext();

// "Intel Op Code" (default on): compiled expressions may use generated
// native code.
bool NativeCodeEnabled();
void SetNativeCodeEnabled(bool on);

// True for the math errors that "Permissive Math Errors" silences: 60, 64,
// 66, 67 and 111.
bool IsPermissiveMathError(int code);
