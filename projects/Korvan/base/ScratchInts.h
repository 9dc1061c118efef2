#pragma once

// `count` ints from the calling thread's scratch stack for the life of the
// object (LAPACK's integer work arrays and pivot lists); null, with the
// size or out-of-memory error raised, when they cannot be had. Like
// ScratchDoubles, objects must be destroyed in the reverse order of their
// making.

#include "TempStackAllocator.h"

class ScratchInts {
public:
    explicit ScratchInts(long long count) : m_doubles(count > 0 ? (count + 1) / 2 : 1) {}

    int* Data() const { return reinterpret_cast<int*>(m_doubles.Data()); }
    explicit operator bool() const { return static_cast<bool>(m_doubles); }

private:
    ScratchDoubles m_doubles;
};
