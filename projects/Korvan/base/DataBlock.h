#pragma once

// Reference-counted storage of every numeric container.
//
// A block is measured in 32-byte units: the header fills the first unit and
// the payload starts at the second, so n payload bytes take ceil(n / 32) + 1
// units. One request may take at most 67,108,863 units, so a block holds at
// most 2,147,483,584 payload bytes; a larger request is a size error
// (MatrixError kind 1) that never reaches the allocator. The header holds the reference count
// (changed only atomically, since handles on different threads may share a
// block), the byte count asked for and the allocator that made the block and
// must free it. Every thread has one empty block (count never reaching 0,
// capacity 0, no allocator) that all its empty containers share, so an
// empty container costs no allocation; a handle to it must not outlive the
// thread.

#include <atomic>
#include <cstdint>

class IAllocator;

// ceil(n / 32): 32-bit words for n bits, or 32-byte units for n bytes.
constexpr uint32_t BitWordCount(uint32_t n) { return n / 32 + (n % 32 != 0 ? 1 : 0); }

struct DataBlock {
    static constexpr int kUnitBytes = 32;

    std::atomic<int32_t> refCount;
    int32_t capacity;       // bytes asked for, not the rounded size
    IAllocator* allocator;  // null only for a thread's empty block

    char* Payload() { return reinterpret_cast<char*>(this) + kUnitBytes; }
    bool IsEmptyBlock() const { return allocator == nullptr; }
    void Acquire() { refCount.fetch_add(1, std::memory_order_relaxed); }

    // The calling thread's empty block, without taking a reference.
    static DataBlock* ThreadEmpty();
    // The same with a reference taken for the caller.
    static DataBlock* AcquireThreadEmpty();

    // Stores a new block of `bytes` bytes from `allocator` (not null) in
    // `holder`, whose previous value is not released. Zero or fewer bytes
    // store the thread's empty block and succeed. A request above the unit
    // limit raises the size error, and a refusal of the allocator the
    // out-of-memory error; either stores the empty block and fails. The
    // payload bytes are not initialised.
    static bool Allocate(DataBlock*& holder, int bytes, IAllocator* allocator);
    // Releases the held block and allocates anew (contents not kept) on the
    // given allocator, else the old block's, else the default allocator.
    static bool Reset(DataBlock*& holder, int bytes, IAllocator* allocator);
    // Moves the contents to a new block of `newBytes` bytes, shifted by
    // `shift` bytes: for shift >= 0, min(new - shift, old) bytes go to
    // payload offset shift (the first shift bytes stay unset); for shift < 0,
    // min(new, old + shift) bytes are taken from oldData - shift (the first
    // -shift old bytes are dropped). New bytes below 1 take the empty block.
    // On failure raises the out-of-memory error (or the size error above
    // the unit limit) and leaves the holder, its block and its contents as
    // they were.
    static bool Reallocate(DataBlock*& holder, const void* oldData, int oldBytes, int newBytes, int shift,
                           IAllocator* allocator);
    // Drops one reference; the last one gives the block back to its
    // allocator. Answers the count left.
    static int Release(DataBlock* block);
    static void ReleaseRef(DataBlock* block) { Release(block); }
};

// A handle's one reference to a block: copying shares the block (count + 1),
// destruction releases it. A new BlockRef refers to the thread's empty block.
class BlockRef {
public:
    BlockRef() : m_block(DataBlock::AcquireThreadEmpty()) {}
    BlockRef(const BlockRef& other) : m_block(other.m_block) { m_block->Acquire(); }
    BlockRef& operator=(const BlockRef& other)
    {
        other.m_block->Acquire();
        DataBlock::Release(m_block);
        m_block = other.m_block;
        return *this;
    }
    ~BlockRef() { DataBlock::Release(m_block); }

    DataBlock* Get() const { return m_block; }
    bool IsEmptyBlock() const { return m_block->IsEmptyBlock(); }
    bool IsShared() const { return m_block->refCount.load(std::memory_order_relaxed) > 1; }
    // The payload, or null on the empty block.
    char* Payload() const { return m_block->IsEmptyBlock() ? nullptr : m_block->Payload(); }

    bool Reset(int bytes, IAllocator* allocator) { return DataBlock::Reset(m_block, bytes, allocator); }
    bool Reallocate(const void* oldData, int oldBytes, int newBytes, int shift, IAllocator* allocator)
    {
        return DataBlock::Reallocate(m_block, oldData, oldBytes, newBytes, shift, allocator);
    }
    // The allocator that made the block (null for the empty block).
    IAllocator* Allocator() const { return m_block->allocator; }

private:
    DataBlock* m_block;
};
