#pragma once

// How an opcode moves the evaluation stack, for the passes and queries
// that walk a stream without evaluating it: each opcode takes `pops`
// values and leaves `pushes` (0 or 1) in their place.

#include "Opcodes.h"

struct StackEffect {
    int pops = 0;
    int pushes = 0;
};

inline StackEffect StackEffectOf(int code)
{
    switch (code) {
    case RPN_SERIES_MULADD:
        // top := below + top x series
        return {2, 1};
    case RPN_SERIES_ADD:
    case RPN_SERIES_MUL:
    case RPN_SERIES_DIV:
    case RPN_MULCONST:
    case RPN_SCALAR_SERIES_MULADD:
    case RPN_COEF_SERIES_MULADD:
        // They combine with the top.
        return {1, 1};
    case RPN_STOREREG:
        return {1, 0};
    default:
        break;
    }
    if (code >= RPN_SERIES && code <= RPN_DAYCOUNT0)
        return {0, 1};
    const int arguments = OpcodeArgumentCount(code);
    return arguments >= 0 ? StackEffect{arguments, 1} : StackEffect{};
}
