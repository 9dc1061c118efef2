#pragma once

// Narrowing to the 32-bit signed lengths and positions used throughout the
// libraries. A value outside the int range is a programming error: no input
// that the string limits admit reaches it, so it stops the program.

#include <cassert>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace convert64 {

[[noreturn]] inline void NarrowingFailed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::abort();
}

inline int ToInt(int64_t val, const char* file = __FILE__, int line = __LINE__)
{
    if (!(val <= INT_MAX))
        NarrowingFailed("val <= INT_MAX", file, line);
    if (!(val >= INT_MIN))
        NarrowingFailed("val >= INT_MIN", file, line);
    return static_cast<int>(val);
}

inline int ToInt(uint64_t val, const char* file = __FILE__, int line = __LINE__)
{
    if (!(val <= static_cast<uint64_t>(INT_MAX)))
        NarrowingFailed("val <= INT_MAX", file, line);
    return static_cast<int>(val);
}

inline int ToInt(uint32_t val, const char* file = __FILE__, int line = __LINE__)
{
    if (!(val <= static_cast<uint32_t>(INT_MAX)))
        NarrowingFailed("val <= INT_MAX", file, line);
    return static_cast<int>(val);
}

} // namespace convert64

// Narrow a size or unsigned value to int, stopping the program when it does
// not fit.
#define KRV_TO_INT(v) ::convert64::ToInt((v), __FILE__, __LINE__)
