#include "ThreadState.h"

#include <cstring>
#include <new>

ThreadState& CurrentThreadState()
{
    thread_local ThreadState state;
    return state;
}

void InitThreadState()
{
    ThreadState& state = CurrentThreadState();
    if (!state.ring)
        state.ring = std::make_unique<vstring[]>(kThreadRingSize);
    if (!state.error) {
        if (!state.ownError)
            state.ownError = std::make_unique<ErrorState>();
        state.error = state.ownError.get();
    }
    InitThreadScratch(kThreadScratchBytes, DefaultAllocator);
}

void FreeThreadState()
{
    ThreadState& state = CurrentThreadState();
    state.error = nullptr;
    state.ownError.reset();
    state.ring.reset();
    state.ringIndex = 0;
    state.text.reset();
    state.textSize = kThreadTextSize;
    FreeThreadScratch();
}

char* ThreadTextBuffer()
{
    ThreadState& state = CurrentThreadState();
    if (!state.text)
        state.text = std::make_unique<char[]>(static_cast<size_t>(state.textSize) + 8);
    return state.text.get();
}

int ThreadTextSize() { return CurrentThreadState().textSize; }

int GrowScratchText(std::unique_ptr<char[]>& text, int& size, int needed, int step)
{
    const int length = size;
    if (needed < length)
        return 1;
    if (step < length / 4)
        step = length / 4;
    if (step <= 0)
        return 0;
    const long long wanted = static_cast<long long>(needed) + step;
    const int grown = wanted > kThreadTextLimit ? kThreadTextLimit : static_cast<int>(wanted);
    if (grown < needed)
        return 0;
    std::unique_ptr<char[]> block(new (std::nothrow) char[static_cast<size_t>(grown) + 8]);
    if (!block)
        return 0;
    if (text)
        std::memcpy(block.get(), text.get(), static_cast<size_t>(length) + 8);
    else
        block[0] = 0;
    text = std::move(block);
    size = grown;
    return needed < grown ? 1 : 0;
}

int ReserveThreadScratch(int needed, int step)
{
    ThreadState& state = CurrentThreadState();
    return GrowScratchText(state.text, state.textSize, needed, step);
}

vstring& NextRingString()
{
    ThreadState& state = CurrentThreadState();
    if (!state.ring)
        state.ring = std::make_unique<vstring[]>(kThreadRingSize);
    if (++state.ringIndex >= kThreadRingSize)
        state.ringIndex = 0;
    return state.ring[state.ringIndex];
}
