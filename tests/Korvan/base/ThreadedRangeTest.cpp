#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <vector>

#include "ErrorState.h"
#include "TempStackAllocator.h"
#include "ThreadedRange.h"

namespace {

// Restores OpenMP's thread count and the thread mode of program start.
class ThreadedRangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = omp_get_max_threads();
        ResetErrorRecord(CurrentError());
    }
    void TearDown() override
    {
        SetOmpThreads(1);
        omp_set_num_threads(m_saved);
        ResetErrorRecord(CurrentError());
    }

private:
    int m_saved = 1;
};

std::vector<int> PartSizes(const IndexRange* parts, int count)
{
    std::vector<int> sizes;
    int next = 0;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(parts[i].first, next) << "parts must follow each other from row 0";
        EXPECT_EQ(parts[i].step, 1);
        sizes.push_back(parts[i].Count());
        next = parts[i].last + 1;
    }
    return sizes;
}

TEST_F(ThreadedRangeTest, SplitRowsHonoursTheGrain)
{
    struct {
        int rows, parts;
        std::vector<int> sizes;
    } const cases[] = {
        {100, 3, {34, 33, 33}},
        {40, 8, {40}},               // 40 < 8 x 32: 40 / 32 = 1 part
        {31, 8, {31}},               // fewer rows than the grain
        {96, 8, {32, 32, 32}},       // 96 / 32 = 3 parts
        {259, 8, {33, 33, 33, 32, 32, 32, 32, 32}},
        {0, 4, {0}},
    };
    for (const auto& c : cases) {
        IndexRange parts[kMaxRangeParts];
        const int count = SplitRows(c.rows, c.parts, parts, kRowGrain);
        EXPECT_EQ(PartSizes(parts, count), c.sizes) << c.rows << " rows, " << c.parts << " parts";
        EXPECT_EQ(parts[count - 1].last, c.rows - 1);
    }
}

TEST_F(ThreadedRangeTest, CostThresholdsSetThePartsUpToTheThreads)
{
    struct {
        int threads, rows;
        double cost;
        std::vector<int> sizes;
    } const cases[] = {
        {4, 100, 5999.0, {100}},                // below the first threshold
        {4, 100, 20000.0, {34, 33, 33}},        // two thresholds exceeded: 3 parts
        {8, 1000, 6000.0, {1000}},              // not strictly above 6000
        {8, 800, 100000.0, {100, 100, 100, 100, 100, 100, 100, 100}},
        {2, 800, 100000.0, {400, 400}},         // capped by the thread count
        {8, 40, 100000.0, {40}},                // too few rows for the grain
    };
    for (const auto& c : cases) {
        SetOmpThreads(c.threads);
        ASSERT_EQ(ThreadMode(), 0);
        const ThreadedRange range(c.rows, kRowGrain, c.cost);
        EXPECT_EQ(PartSizes(&range.Part(0), range.PartCount()), c.sizes) << c.threads << " threads, cost " << c.cost;
    }
}

TEST_F(ThreadedRangeTest, OneThreadModeAndParallelRegionsNeverSplit)
{
    SetOmpThreads(1);
    EXPECT_EQ(ThreadMode(), -1);
    EXPECT_EQ(omp_get_max_threads(), 1);
    EXPECT_EQ(ThreadedRange(1000, kRowGrain, 1e9).PartCount(), 1);

    SetOmpThreads(0);
    EXPECT_EQ(ThreadMode(), -1);
    EXPECT_EQ(omp_get_max_threads(), 1);

    SetOmpThreads(4);
    EXPECT_EQ(ThreadMode(), 0);
    EXPECT_EQ(omp_get_max_threads(), 4);
    std::atomic<int> insideParts{0};
#pragma omp parallel num_threads(2)
    {
        const ThreadedRange inside(1000, kRowGrain, 1e9);
#pragma omp critical
        insideParts = std::max(insideParts.load(), inside.PartCount());
    }
    EXPECT_EQ(insideParts, 1);
}

TEST_F(ThreadedRangeTest, ForkRunsEveryPartOnceWithScratchAndHandsErrorsBack)
{
    SetOmpThreads(4);
    const ThreadedRange range(1000, kRowGrain, 1e9);
    ASSERT_EQ(range.PartCount(), 4);
    std::vector<std::atomic<int>> runs(4);
    std::atomic<int> withScratch{0};
    ForkRangeParts(range, [&](int part) {
        ++runs[static_cast<size_t>(part)];
        if (ThreadScratchIfAny())
            ++withScratch;
        if (part == 2)
            SetError(kErrOutOfMemory);
    });
    for (const auto& count : runs)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(withScratch, 4);
    EXPECT_EQ(ErrorCode(), kErrOutOfMemory);
}

} // namespace
