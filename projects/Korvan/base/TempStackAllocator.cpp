#include "TempStackAllocator.h"

#include <omp.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "MatrixError.h"
#include "ThreadState.h"

namespace {

constexpr int kUnit = TempStackAllocator::kUnitBytes;

// Whole units for a byte count (0 for 0).
long long UnitsFor(long long bytes) { return (bytes + kUnit - 1) / kUnit; }

int* HeaderOf(void* payload) { return reinterpret_cast<int*>(static_cast<char*>(payload) - kUnit); }

} // namespace

TempStackAllocator::TempStackAllocator(int stackBytes, IAllocator* parent) : m_parent(parent)
{
    const long long units = stackBytes > 0 ? UnitsFor(stackBytes) : 0;
    if (units == 0)
        return;
    if (parent) {
        // One unit more than the stack, so that the base can be moved up to
        // the next multiple of 32 inside the block.
        const int bytes = CheckedBlockUnits(static_cast<int>(units + 1));
        if (bytes == 0)
            return;
        m_raw = parent->Allocate(bytes);
        if (!m_raw)
            return;
        const auto address = reinterpret_cast<std::uintptr_t>(m_raw);
        m_base = static_cast<char*>(m_raw) + (kUnit - address % kUnit) % kUnit;
    } else {
        if (units > 0x3FFFFFF)
            return;
        m_raw = std::aligned_alloc(kUnit, static_cast<std::size_t>(units) * kUnit);
        m_base = static_cast<char*>(m_raw);
        if (!m_raw)
            return;
    }
    m_capacity = static_cast<int>(units);
}

TempStackAllocator::~TempStackAllocator()
{
    if (!m_raw)
        return;
    if (m_parent)
        m_parent->Free(m_raw);
    else
        std::free(m_raw);
}

void* TempStackAllocator::Allocate(int bytes)
{
    if (bytes < 0)
        return nullptr;
    const long long count = UnitsFor(bytes) + 1;
    if (m_top + count <= m_capacity) {
        char* header = m_base + static_cast<long long>(m_top) * kUnit;
        *reinterpret_cast<int*>(header) = static_cast<int>(count);
        m_top += static_cast<int>(count);
        return header + kUnit;
    }
    const int overflowBytes = CheckedBlockUnits(static_cast<int>(count));
    if (overflowBytes == 0)
        return nullptr;
    char* header = static_cast<char*>(DefaultAllocator->Allocate(overflowBytes));
    if (!header)
        return nullptr;
    *reinterpret_cast<int*>(header) = -static_cast<int>(count);
    return header + kUnit;
}

void TempStackAllocator::Free(void* block)
{
    if (!block)
        return;
    int* header = HeaderOf(block);
    if (*header < 0)
        DefaultAllocator->Free(header);
    else
        m_top -= *header;
}

// ---- per-thread scratch ----

void InitThreadScratch(int stackBytes, IAllocator* parent)
{
    std::unique_ptr<TempStackAllocator>& scratch = CurrentThreadState().scratch;
    if (!scratch)
        scratch = std::make_unique<TempStackAllocator>(stackBytes, parent);
}

void FreeThreadScratch() { CurrentThreadState().scratch.reset(); }

TempStackAllocator* ThreadScratchIfAny() { return CurrentThreadState().scratch.get(); }

TempStackAllocator& ThreadScratch()
{
    // A thread that never ran InitThreadState (an OpenMP worker of another
    // library, a test thread) gets its stack here.
    std::unique_ptr<TempStackAllocator>& scratch = CurrentThreadState().scratch;
    if (!scratch)
        InitThreadScratch(kThreadScratchBytes, nullptr);
    return *scratch;
}

void InitScratchAllOmpThreads(int stackBytes, IAllocator* parent)
{
#pragma omp parallel num_threads(omp_get_max_threads())
    InitThreadScratch(stackBytes, parent);
}

void FreeScratchAllOmpThreads()
{
#pragma omp parallel num_threads(omp_get_max_threads())
    FreeThreadScratch();
}

// ---- scratch arrays ----

ScratchDoubles::ScratchDoubles(long long count)
{
    const long long bytes = count > 0 ? count * static_cast<long long>(sizeof(double)) : 0;
    // The block with its header must be countable in 32-bit bytes.
    if (bytes > 0x7FFFFFFFLL - 2 * kUnit) {
        MatrixError(kMatrixErrorSize);
        return;
    }
    m_stack = &ThreadScratch();
    m_data = static_cast<double*>(m_stack->Allocate(static_cast<int>(bytes)));
    if (!m_data)
        MatrixError(kMatrixErrorMemory);
}

ScratchDoubles::~ScratchDoubles()
{
    if (m_stack)
        m_stack->Free(m_data);
}
