#pragma once

// How the row-partitioned kernels go parallel. When OpenMP runs more than
// one thread (thread mode 0) a kernel forks its own region over the parts
// of a ThreadedRange; when it runs one (thread mode -1) the kernels that can
// split their rows hand the work to a task of the threaded-task framework
// instead. A ThreadedRange turns a row count and the kernel's estimate of
// its multiply-adds into at most eight contiguous parts.

#include <type_traits>

#include "IndexRange.h"

constexpr int kMaxRangeParts = 8;
// The least rows of a part, as every kernel passes it.
constexpr int kRowGrain = 32;

// Ascending costs: below the first one part; each further threshold that a
// cost exceeds allows one more part, up to eight.
extern const double ThreadCostThresholds[7];

// 0 when OpenMP runs more than one thread, -1 when it runs one; positive
// when SetThreadMode forced a part count.
int ThreadMode();
// OpenMP's thread count := max(n, 1). Above 1 the thread mode becomes 0 and
// every OpenMP thread gets its scratch stack; otherwise the mode is -1.
void SetOmpThreads(int n);
// Sets the thread mode alone: negative never splits, 0 splits by cost, and
// a positive mode asks every ThreadedRange for that many parts whatever the
// cost and grain (still at most eight, OpenMP's thread count and one a row).
void SetThreadMode(int mode);

// Splits rows into at most `parts` contiguous parts written to `out` (room
// for eight), laid out in order from row 0: with fewer than parts x grain
// rows the count becomes 1 below grain rows, else rows / grain; then each
// part has rows / parts rows and the first rows % parts parts one more.
// Returns the part count.
int SplitRows(int rows, int parts, IndexRange* out, int grain);

class PartitionedRange {
public:
    virtual ~PartitionedRange() = default;
};

class ThreadedRange : public PartitionedRange {
public:
    // One part (0, rows - 1) when the cost is below the first threshold
    // (unless the thread mode is positive), when the caller runs inside an
    // OpenMP parallel region or when the thread mode is negative; otherwise
    // Partition.
    ThreadedRange(int rows, int grain, double cost, const double* thresholds = ThreadCostThresholds);

    // Parts wanted: 1 + the thresholds the cost exceeds (a positive thread
    // mode: the mode, with the grain ignored), at most the runtime's current
    // maximum of threads; then SplitRows.
    void Partition(int rows, double cost, const double* thresholds, int grain);

    int PartCount() const { return m_count; }
    const IndexRange& Part(int i) const { return m_parts[i]; }

private:
    int m_count = 1;
    IndexRange m_parts[kMaxRangeParts];
};

// Runs body(i) for every part i of the range in one OpenMP region of as many
// threads as parts. Each thread of the region has its scratch stack and
// reports into an error record of its own, whose error reaches the calling
// thread's record when that holds none.
void ForkRangePartsImpl(const ThreadedRange& range, void (*run)(void* body, int part), void* body);

template <class Body>
void ForkRangeParts(const ThreadedRange& range, Body&& body)
{
    ForkRangePartsImpl(
        range, [](void* context, int part) { (*static_cast<std::remove_reference_t<Body>*>(context))(part); },
        const_cast<void*>(static_cast<const void*>(&body)));
}
