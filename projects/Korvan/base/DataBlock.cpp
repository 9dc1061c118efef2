#include "DataBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Allocators.h"
#include "MatrixError.h"
#include "SizeGuards.h"

static_assert(sizeof(DataBlock) <= DataBlock::kUnitBytes, "the header must fit in one unit");

namespace {

// The thread's own reference keeps the count above 0 for the thread's life.
constinit thread_local DataBlock t_emptyBlock{1, 0, nullptr};

// A fresh block of `bytes` (> 0) bytes, or null. A size error is raised by
// the unit guard; a refused allocation raises the out-of-memory error.
DataBlock* NewBlock(int bytes, IAllocator* allocator)
{
    const int total = CheckedBlockUnits(static_cast<int>(BitWordCount(static_cast<uint32_t>(bytes))) + 1);
    if (total == 0)
        return nullptr;
    void* memory = allocator->Allocate(total);
    if (!memory) {
        MatrixError(kMatrixErrorMemory);
        return nullptr;
    }
    return new (memory) DataBlock{1, bytes, allocator};
}

IAllocator* ChooseAllocator(const DataBlock* held, IAllocator* given)
{
    if (given)
        return given;
    if (held && held->allocator)
        return held->allocator;
    return DefaultAllocator;
}

} // namespace

DataBlock* DataBlock::ThreadEmpty() { return &t_emptyBlock; }

DataBlock* DataBlock::AcquireThreadEmpty()
{
    t_emptyBlock.Acquire();
    return &t_emptyBlock;
}

bool DataBlock::Allocate(DataBlock*& holder, int bytes, IAllocator* allocator)
{
    if (bytes <= 0) {
        holder = AcquireThreadEmpty();
        return true;
    }
    DataBlock* block = NewBlock(bytes, allocator);
    holder = block ? block : AcquireThreadEmpty();
    return block != nullptr;
}

bool DataBlock::Reset(DataBlock*& holder, int bytes, IAllocator* allocator)
{
    IAllocator* chosen = ChooseAllocator(holder, allocator);
    Release(holder);
    return Allocate(holder, bytes, chosen);
}

bool DataBlock::Reallocate(DataBlock*& holder, const void* oldData, int oldBytes, int newBytes, int shift,
                           IAllocator* allocator)
{
    DataBlock* fresh = nullptr;
    if (newBytes < 1) {
        fresh = AcquireThreadEmpty();
    } else {
        fresh = NewBlock(newBytes, ChooseAllocator(holder, allocator));
        if (!fresh)
            return false;
        if (oldData) {
            // Offsets into the old data and the new payload, and the count.
            const long long from = shift >= 0 ? 0 : -static_cast<long long>(shift);
            const long long to = shift >= 0 ? shift : 0;
            const long long count = std::min<long long>(newBytes - to, oldBytes - from);
            if (count > 0)
                std::memmove(fresh->Payload() + to, static_cast<const char*>(oldData) + from,
                             static_cast<std::size_t>(count));
        }
    }
    Release(holder);
    holder = fresh;
    return true;
}

int DataBlock::Release(DataBlock* block)
{
    const int32_t left = block->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0 && block->allocator)
        block->allocator->Free(block);
    return left;
}
