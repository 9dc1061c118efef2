#pragma once

// A per-thread scratch stack from which the numeric kernels take their row
// blocks, gathered columns and private partial results without touching a
// heap in their inner loops.
//
// The stack is measured in 32-byte units. Every block handed out has one
// header unit followed by its payload rounded up to whole units; the caller
// gets the payload, so a block carved from the stack is 32-byte aligned. The
// first 32-bit word of the header holds the block's unit count, header
// included: positive for a block carved from the stack, minus the count for
// a block that did not fit and came from DefaultAllocator instead (its
// payload then has DefaultAllocator's alignment). Blocks are given back last
// in, first out; freeing a stack block lowers the top by its count without
// checking that it is the topmost one.
//
// A stack belongs to one thread and is used without locks: only that thread
// takes and gives back its blocks.

#include "Allocators.h"

// The size of every thread's scratch stack: 8,192 units.
constexpr int kThreadScratchBytes = 262144;

class TempStackAllocator final : public IAllocator {
public:
    static constexpr int kUnitBytes = 32;

    // A stack of stackBytes rounded up to whole units. With a parent the
    // memory comes from it (one unit more, for the alignment); without one
    // from the runtime library's aligned allocation. When no memory comes
    // back the capacity is 0 and every block goes to DefaultAllocator.
    TempStackAllocator(int stackBytes, IAllocator* parent);
    TempStackAllocator(const TempStackAllocator&) = delete;
    TempStackAllocator& operator=(const TempStackAllocator&) = delete;
    // Gives the stack memory back; blocks still out are not checked.
    ~TempStackAllocator() override;

    // A block of `bytes` bytes: from the stack when top + units fit in the
    // capacity, else from DefaultAllocator (null when that fails, or for a
    // negative or impossibly large count).
    void* Allocate(int bytes) override;
    // Gives back a block of this allocator; null is ignored.
    void Free(void* block) override;

    // Units in the stack and units in use.
    int Capacity() const { return m_capacity; }
    int Top() const { return m_top; }

private:
    IAllocator* m_parent;
    void* m_raw = nullptr;
    char* m_base = nullptr;
    int m_capacity = 0;
    int m_top = 0;
};

// ---- per-thread scratch ----
//
// Each thread that does numeric work has one scratch stack of
// kThreadScratchBytes, held in its per-thread state (ThreadState). It is
// made by InitThreadScratch (InitThreadState does so on DefaultAllocator),
// or on the thread's first request through ThreadScratch, and lives until
// FreeThreadScratch (FreeThreadState) or the end of the thread.

// Makes the calling thread's scratch stack on `parent` (null: the runtime
// library's aligned memory) unless the thread has one.
void InitThreadScratch(int stackBytes, IAllocator* parent);
// Destroys the calling thread's scratch stack, if any.
void FreeThreadScratch();
// The calling thread's scratch stack, or null when it has none yet.
TempStackAllocator* ThreadScratchIfAny();
// The calling thread's scratch stack, made on first use.
TempStackAllocator& ThreadScratch();

// One OpenMP region with the runtime's current maximum of threads; every
// thread of it without a scratch stack makes one (InitThreadScratch).
void InitScratchAllOmpThreads(int stackBytes, IAllocator* parent);
// One region of the same size; every thread of it frees its scratch stack.
void FreeScratchAllOmpThreads();

// `count` doubles from the calling thread's scratch stack for the life of
// the object; null (with the size or out-of-memory error raised) when they
// cannot be had. Objects are destroyed in the reverse order of their
// making, so the stack is given back last in, first out.
class ScratchDoubles {
public:
    explicit ScratchDoubles(long long count);
    ScratchDoubles(const ScratchDoubles&) = delete;
    ScratchDoubles& operator=(const ScratchDoubles&) = delete;
    ~ScratchDoubles();

    double* Data() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    TempStackAllocator* m_stack = nullptr;
    double* m_data = nullptr;
};
