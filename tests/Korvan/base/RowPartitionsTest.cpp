#include <gtest/gtest.h>

#include <omp.h>

#include <vector>

#include "ThreadedRange.h"

namespace {

// The part counts a kernel gets from its cost, the thread mode and the
// OpenMP threads; restores one-thread mode at the end.
class RowPartitionsTest : public ::testing::Test {
protected:
    void SetUp() override { m_saved = omp_get_max_threads(); }
    void TearDown() override
    {
        SetOmpThreads(1);
        omp_set_num_threads(m_saved);
    }

private:
    int m_saved = 1;
};

std::vector<std::pair<int, int>> Parts(const ThreadedRange& range)
{
    std::vector<std::pair<int, int>> parts;
    for (int i = 0; i < range.PartCount(); ++i)
        parts.emplace_back(range.Part(i).first, range.Part(i).last);
    return parts;
}

TEST_F(RowPartitionsTest, ThreadModeDecidesTheParts)
{
    using P = std::vector<std::pair<int, int>>;
    struct {
        int threads, mode, rows;
        double cost;
        P parts;
    } const cases[] = {
        {8, 0, 100, 20000, {{0, 33}, {34, 66}, {67, 99}}},
        {8, 0, 50, 100000, {{0, 49}}},                          // 50 < 8 x 32
        {8, 4, 10, 1, {{0, 2}, {3, 5}, {6, 7}, {8, 9}}},       // forced: no grain, any cost
        {8, 4, 3, 1e9, {{0, 0}, {1, 1}, {2, 2}}},              // never an empty part
        {2, 0, 1000, 1e9, {{0, 499}, {500, 999}}},             // capped by the threads
        {2, 6, 1000, 1, {{0, 499}, {500, 999}}},
        {8, -1, 1000, 1e9, {{0, 999}}},
    };
    for (const auto& c : cases) {
        SetOmpThreads(c.threads);
        SetThreadMode(c.mode);
        EXPECT_EQ(Parts(ThreadedRange(c.rows, kRowGrain, c.cost)), c.parts)
            << "mode " << c.mode << ", " << c.rows << " rows, cost " << c.cost;
    }
}

TEST_F(RowPartitionsTest, ForcedPartsStayWholeInsideAParallelRegion)
{
    SetOmpThreads(4);
    SetThreadMode(4);
    int inside = 0;
#pragma omp parallel num_threads(2)
    {
#pragma omp single
        inside = ThreadedRange(1000, kRowGrain, 1e9).PartCount();
    }
    EXPECT_EQ(inside, 1);
}

} // namespace
