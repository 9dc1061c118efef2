#include "Allocators.h"

#include <cstdlib>

#include "BlockHeap.h"
#include "MatrixError.h"

void* CrtHeapAllocator::Allocate(int bytes)
{
    // A negative count is an impossible size: it fails like exhaustion.
    return bytes < 0 ? nullptr : std::malloc(static_cast<std::size_t>(bytes));
}

void CrtHeapAllocator::Free(void* block) { std::free(block); }

void* KorvanHeapAllocator::Allocate(int bytes) { return BlockHeap::Allocate(bytes); }

void KorvanHeapAllocator::Free(void* block) { BlockHeap::Free(block); }

namespace {

constinit CrtHeapAllocator g_crtHeap;
constinit KorvanHeapAllocator g_korvanHeap;

} // namespace

IAllocator* const DefaultAllocator = &g_korvanHeap;
IAllocator* const CrtAllocator = &g_crtHeap;

int CheckedBlockUnits(int units)
{
    constexpr int kMaxUnits = 0x3FFFFFF;
    if (static_cast<unsigned>(units) > static_cast<unsigned>(kMaxUnits)) {
        MatrixError(kMatrixErrorSize);
        return 0;
    }
    return units * 32;
}
