#pragma once

// A test allocator on the runtime heap that counts its live blocks, keeps
// the last size asked for and can be told to refuse.

#include <atomic>
#include <cstdlib>

#include "Allocators.h"

class CountingAllocator final : public IAllocator {
public:
    void* Allocate(int bytes) override
    {
        lastRequest = bytes;
        if (refuse)
            return nullptr;
        ++live;
        return std::malloc(static_cast<size_t>(bytes));
    }
    void Free(void* block) override
    {
        --live;
        std::free(block);
    }

    std::atomic<int> live{0};
    int lastRequest = -1;
    bool refuse = false;
};
