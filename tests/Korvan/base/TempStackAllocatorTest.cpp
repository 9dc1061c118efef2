#include <gtest/gtest.h>

#include <omp.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "CountingAllocator.h"
#include "TempStackAllocator.h"
#include "ThreadState.h"

namespace {

bool Aligned32(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 32 == 0; }

int Header(void* block) { return *reinterpret_cast<int*>(static_cast<char*>(block) - 32); }

TEST(TempStackAllocatorTest, BlocksTakeAHeaderUnitAndWholePayloadUnits)
{
    struct {
        int bytes, units;
    } const cases[] = {{0, 1}, {1, 2}, {32, 2}, {33, 3}, {64000, 2001}};
    for (const auto& c : cases) {
        TempStackAllocator stack(kThreadScratchBytes, nullptr);
        void* block = stack.Allocate(c.bytes);
        EXPECT_EQ(stack.Top(), c.units) << c.bytes;
        EXPECT_EQ(Header(block), c.units) << c.bytes;
        EXPECT_TRUE(Aligned32(block)) << c.bytes;
        stack.Free(block);
        EXPECT_EQ(stack.Top(), 0) << c.bytes;
    }
}

TEST(TempStackAllocatorTest, ExactFitStaysOnTheStackAndOneByteMoreOverflows)
{
    TempStackAllocator stack(kThreadScratchBytes, nullptr);
    ASSERT_EQ(stack.Capacity(), 8192);

    void* full = stack.Allocate(262112);
    EXPECT_EQ(Header(full), 8192);
    EXPECT_EQ(stack.Top(), 8192);
    // Once the top has moved, even a small block goes to the heap.
    void* small = stack.Allocate(8);
    EXPECT_EQ(Header(small), -2);
    EXPECT_EQ(stack.Top(), 8192);
    stack.Free(small);
    EXPECT_EQ(stack.Top(), 8192);
    stack.Free(full);
    EXPECT_EQ(stack.Top(), 0);

    void* over = stack.Allocate(262113);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(Header(over), -8193);
    EXPECT_EQ(stack.Top(), 0);
    // The overflow block is usable memory of its full size.
    static_cast<char*>(over)[262112] = 1;
    stack.Free(over);
    EXPECT_EQ(stack.Top(), 0);
}

TEST(TempStackAllocatorTest, BlocksComeBackLastInFirstOut)
{
    TempStackAllocator stack(4096, nullptr);
    void* a = stack.Allocate(100);
    const int afterA = stack.Top();
    void* b = stack.Allocate(1000);
    EXPECT_EQ(static_cast<char*>(b), static_cast<char*>(a) + 32 * afterA);
    stack.Free(b);
    EXPECT_EQ(stack.Top(), afterA);
    stack.Free(a);
    EXPECT_EQ(stack.Top(), 0);
    stack.Free(nullptr);
    EXPECT_EQ(stack.Top(), 0);
    EXPECT_EQ(stack.Allocate(-1), nullptr);
}

TEST(TempStackAllocatorTest, ParentSuppliesTheStackAndGetsItBack)
{
    CountingAllocator parent;
    {
        TempStackAllocator stack(1000, &parent);
        EXPECT_EQ(stack.Capacity(), 32);
        EXPECT_EQ(parent.lastRequest, 33 * 32);
        EXPECT_EQ(parent.live, 1);
        void* block = stack.Allocate(64);
        EXPECT_TRUE(Aligned32(block));
        EXPECT_EQ(stack.Top(), 3);
        stack.Free(block);
    }
    EXPECT_EQ(parent.live, 0);

    // Without stack memory every block comes from the default allocator.
    parent.refuse = true;
    TempStackAllocator empty(1000, &parent);
    EXPECT_EQ(empty.Capacity(), 0);
    void* block = empty.Allocate(10);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Header(block), -2);
    empty.Free(block);
}

TEST(TempStackAllocatorTest, EachThreadHasItsOwnScratch)
{
    TempStackAllocator* mine = &ThreadScratch();
    EXPECT_EQ(mine->Capacity(), 8192);
    EXPECT_EQ(ThreadScratchIfAny(), mine);
    // A second init keeps the existing stack.
    InitThreadScratch(1024, nullptr);
    EXPECT_EQ(&ThreadScratch(), mine);

    TempStackAllocator* other = nullptr;
    bool hadNone = false;
    std::thread worker([&] {
        hadNone = ThreadScratchIfAny() == nullptr;
        other = &ThreadScratch();
        FreeThreadScratch();
        hadNone = hadNone && ThreadScratchIfAny() == nullptr;
    });
    worker.join();
    EXPECT_TRUE(hadNone);
    EXPECT_NE(other, mine);
}

TEST(TempStackAllocatorTest, AllOmpThreadsGetAndGiveBackTheirScratch)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(4);
    FreeScratchAllOmpThreads();
    InitScratchAllOmpThreads(kThreadScratchBytes, nullptr);
    std::vector<int> had(4, 0);
#pragma omp parallel num_threads(4)
    had[static_cast<size_t>(omp_get_thread_num())] = ThreadScratchIfAny() != nullptr ? 1 : 0;
    FreeScratchAllOmpThreads();
    std::vector<int> left(4, 1);
#pragma omp parallel num_threads(4)
    left[static_cast<size_t>(omp_get_thread_num())] = ThreadScratchIfAny() != nullptr ? 1 : 0;
    omp_set_num_threads(saved);
    EXPECT_EQ(had, std::vector<int>(4, 1));
    EXPECT_EQ(left, std::vector<int>(4, 0));
}

TEST(TempStackAllocatorTest, ScratchDoublesNestAndUnwind)
{
    TempStackAllocator& stack = ThreadScratch();
    const int top = stack.Top();
    {
        ScratchDoubles a(10);
        ScratchDoubles b(4);
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        EXPECT_TRUE(Aligned32(a.Data()));
        EXPECT_EQ(stack.Top(), top + 4 + 2);
    }
    EXPECT_EQ(stack.Top(), top);
}

} // namespace

TEST(TempStackAllocatorTest, ThreadStateOwnsTheScratchStack)
{
    bool hadNone = false;
    int capacity = 0;
    bool gone = false;
    std::thread worker([&] {
        hadNone = ThreadScratchIfAny() == nullptr;
        InitThreadState();
        TempStackAllocator* made = ThreadScratchIfAny();
        capacity = made ? made->Capacity() : -1;
        // A block taken and given back through the stack leaves it as it was.
        if (made)
            made->Free(made->Allocate(100));
        FreeThreadState();
        gone = ThreadScratchIfAny() == nullptr;
    });
    worker.join();
    EXPECT_TRUE(hadNone);
    EXPECT_EQ(capacity, 8192);
    EXPECT_TRUE(gone);
}
