#pragma once

// The allocator interface of the numeric containers and its process-wide
// implementations. A storage block remembers the allocator that made it and
// goes back to that same allocator, so containers can live on the block
// heap, on the runtime heap or on a thread's scratch stack without change.
// The allocators hold no state: one instance serves every thread.

class IAllocator {
public:
    virtual ~IAllocator() = default;
    // A block of at least `bytes` bytes, or null when the memory cannot be
    // had (no error is set).
    virtual void* Allocate(int bytes) = 0;
    // Gives back a block that Allocate of this same allocator returned.
    virtual void Free(void* block) = 0;
};

// The runtime library's heap (malloc and free; 16-byte aligned).
class CrtHeapAllocator final : public IAllocator {
public:
    void* Allocate(int bytes) override;
    void Free(void* block) override;
};

// The program's block heap (8-byte aligned, an 8-byte length header in
// front of each block).
class KorvanHeapAllocator final : public IAllocator {
public:
    void* Allocate(int bytes) override;
    void Free(void* block) override;
};

// The allocator of every container made without one: the block heap. It is
// fixed at load time and never changes.
extern IAllocator* const DefaultAllocator;
// The runtime heap, for blocks handed to code that frees them with free().
extern IAllocator* const CrtAllocator;

// Bytes in `units` whole 32-byte units. A count above 67,108,863, whose
// byte size would not fit in a signed 32-bit count, raises the size error
// (MatrixError kind 1) and gives 0.
int CheckedBlockUnits(int units);
