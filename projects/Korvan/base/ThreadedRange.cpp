#include "ThreadedRange.h"

#include <omp.h>

#include <algorithm>
#include <atomic>

#include "ErrorState.h"
#include "TempStackAllocator.h"
#include "ThreadedTaskOmp.h"

namespace {

// Written on the user-interface thread, read by the kernels of any thread.
std::atomic<int> g_threadMode{-1};

} // namespace

const double ThreadCostThresholds[7] = {6000.0, 15000.0, 26000.0, 38000.0, 50000.0, 62000.0, 74000.0};

int ThreadMode() { return g_threadMode.load(std::memory_order_relaxed); }

void SetThreadMode(int mode) { g_threadMode = mode; }

void SetOmpThreads(int n)
{
    omp_set_num_threads(std::max(n, 1));
    if (n > 1) {
        g_threadMode = 0;
        InitScratchAllOmpThreads(kThreadScratchBytes, nullptr);
    } else {
        g_threadMode = -1;
    }
}

int SplitRows(int rows, int parts, IndexRange* out, int grain)
{
    parts = std::clamp(parts, 1, kMaxRangeParts);
    if (grain < 1)
        grain = 1;
    if (rows < parts * grain)
        parts = rows < grain ? 1 : rows / grain;
    const int size = rows / parts;
    const int extra = rows % parts;
    int first = 0;
    for (int i = 0; i < parts; ++i) {
        const int count = size + (i < extra ? 1 : 0);
        out[i] = {first, first + count - 1, 1};
        first += count;
    }
    return parts;
}

ThreadedRange::ThreadedRange(int rows, int grain, double cost, const double* thresholds)
{
    const int mode = ThreadMode();
    if ((cost < thresholds[0] && mode <= 0) || omp_in_parallel() || mode < 0) {
        m_parts[0] = {0, rows - 1, 1};
        return;
    }
    Partition(rows, cost, thresholds, grain);
}

void ThreadedRange::Partition(int rows, double cost, const double* thresholds, int grain)
{
    for (IndexRange& part : m_parts)
        part = IndexRange{};
    int wanted = 1;
    for (int i = 0; i < 7; ++i) {
        if (cost > thresholds[i])
            ++wanted;
    }
    if (ThreadMode() > 0) {
        wanted = ThreadMode();
        grain = 1;
    }
    m_count = SplitRows(rows, std::min(wanted, omp_get_max_threads()), m_parts, grain);
}

void ForkRangePartsImpl(const ThreadedRange& range, void (*run)(void* body, int part), void* body)
{
    ErrorState& master = CurrentError();
    const int parts = range.PartCount();
#pragma omp parallel num_threads(parts)
    {
        ThreadContextGuard guard(master);
        ThreadScratch();
        // The runtime may grant fewer threads than asked; every part still
        // runs once.
        for (int part = omp_get_thread_num(); part < parts; part += omp_get_num_threads())
            run(body, part);
    }
}
