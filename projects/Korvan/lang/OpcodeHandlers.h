#pragma once

// The interpreter's view of one evaluation, shared by the files that run
// the opcode families. A handler finds its arguments on the stack (the last
// argument on top), replaces them by its result and reads no inline
// operands: the opcodes that carry operands are run by the interpreter's
// own loop.
//
// String values are slots of the thread's string pool. A handler that makes
// a string from numbers takes a new slot (PushNewText); one that transforms
// strings writes its result into the slot of its first string argument and
// releases one slot for each further string it consumes (PopText); one that
// turns strings into a number releases one slot per string.

#include <span>

#include "EvaluationContext.h"
#include "RPNequation.h"

struct EvalFrame {
    RPNequation& expression;
    EvaluationContext& context;
    // The top cell; cell 0 of the stack lies below every value.
    StackCell* top;
    int obs;
    // Draws taken so far in this evaluation: the position of the next one
    // in the recorded draws.
    int draws = 0;

    double& Top() { return top->value; }
    double Pop() { return (top--)->value; }
    void Push(double value) { (++top)->value = value; }

    vstring& TopText() { return *top->text; }
    // Consumes the top string; its slot is released but keeps its text
    // until the next slot is taken.
    vstring& PopText()
    {
        context.ReleaseString();
        return *(top--)->text;
    }
    // Takes the top string off the stack keeping its slot in use: it
    // becomes the result slot of a string argument further down.
    vstring& PopTextKept() { return *(top--)->text; }
    // Replaces the top string by a number, releasing its slot.
    void TextToNumber(double value)
    {
        context.ReleaseString();
        top->value = value;
    }
    // Pushes a new string slot and answers it.
    vstring& PushNewText()
    {
        vstring& text = context.TakeString();
        (++top)->text = &text;
        return text;
    }
};

// A handler runs one opcode; `code` is the opcode it was registered for.
using OpcodeRun = void (*)(EvalFrame& frame, int code);

struct OpcodeHandler {
    int code;
    OpcodeRun run;
};

// The handlers of each family of function opcodes.
std::span<const OpcodeHandler> NumericFunctionHandlers();
std::span<const OpcodeHandler> StringFunctionHandlers();
std::span<const OpcodeHandler> DateFunctionHandlers();
std::span<const OpcodeHandler> RandomDrawHandlers();
std::span<const OpcodeHandler> WindowFunctionHandlers();

// The calendar opcodes of the page (PageCalendarOpcodes.cpp), some with
// inline operands after the code at pc; false for any other code.
bool PageCalendarStep(EvalFrame& frame, const int32_t* pc);

// Sets error 500 with the text "invalid opcode".
void SetInvalidOpcodeError();
