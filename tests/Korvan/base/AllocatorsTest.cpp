#include <gtest/gtest.h>

#include "Allocators.h"
#include "BlockHeap.h"
#include "NumericTestData.h"

namespace {

using SizeClass = BlockHeap::SizeClass;

class AllocatorsTest : public NumericTest {};

TEST_F(AllocatorsTest, CheckedBlockUnitsLimit)
{
    EXPECT_EQ(CheckedBlockUnits(2), 64);
    EXPECT_EQ(CheckedBlockUnits(67108863), 2147483616);
    EXPECT_EQ(ErrorCode(), 0);
    for (int units : {67108864, -1}) {
        ResetErrorRecord(CurrentError());
        EXPECT_EQ(CheckedBlockUnits(units), 0) << units;
        EXPECT_EQ(ErrorCode(), 1769) << units;
    }
}

TEST_F(AllocatorsTest, DefaultAllocatorIsTheBlockHeapBySizeClass)
{
    const struct {
        int bytes;
        SizeClass sizeClass;
    } cases[] = {{64, SizeClass::Small}, {4000, SizeClass::Medium}, {100000, SizeClass::Large},
                 {130049, SizeClass::System}};
    for (const auto& c : cases) {
        const long before = BlockHeap::LiveBlocks(c.sizeClass);
        void* block = DefaultAllocator->Allocate(c.bytes);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
        EXPECT_EQ(BlockHeap::LiveBlocks(c.sizeClass), before + 1) << c.bytes;
        DefaultAllocator->Free(block);
        EXPECT_EQ(BlockHeap::LiveBlocks(c.sizeClass), before) << c.bytes;
    }
}

TEST_F(AllocatorsTest, RefusalIsANullWithoutError)
{
    EXPECT_EQ(CrtAllocator->Allocate(-1), nullptr);
    EXPECT_EQ(DefaultAllocator->Allocate(-1), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    void* block = CrtAllocator->Allocate(48);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    CrtAllocator->Free(block);
}

} // namespace
