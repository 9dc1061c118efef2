#pragma once

// The words of a compiled stream from word 5 up to (not including) the end
// code, for comparing streams with the expected opcodes and operands.

#include <cstring>
#include <vector>

#include "Opcodes.h"
#include "RPNequation.h"

inline std::vector<int> BodyWords(const RPNequation& e)
{
    std::vector<int> words;
    const int32_t* w = e.Stream();
    if (!w)
        return words;
    for (int i = 5; i < w[0]; ++i)
        words.push_back(w[i]);
    return words;
}

// The two words of a double operand, low word first.
inline std::vector<int> DoubleWords(double value)
{
    uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return {static_cast<int>(static_cast<uint32_t>(bits)), static_cast<int>(static_cast<uint32_t>(bits >> 32))};
}
