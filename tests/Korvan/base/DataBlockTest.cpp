#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <thread>

#include "CountingAllocator.h"
#include "DataBlock.h"
#include "DblVector.h"
#include "IntToStr.h"
#include "MatrixError.h"
#include "NumericTestData.h"
#include "SizeGuards.h"
#include "TempStackAllocator.h"

namespace {

class DataBlockTest : public NumericTest {};

TEST_F(DataBlockTest, SizeGuards)
{
    const struct {
        const char* name;
        int (*guard)(int, int);
        int a;
        int b;
        int bytes; // 0: the size error
    } cases[] = {
        {"dbl", [](int n, int) { return CheckedDblBytes(n); }, 268435455, 0, 2147483640},
        {"dbl", [](int n, int) { return CheckedDblBytes(n); }, 268435456, 0, 0},
        {"dbl", [](int n, int) { return CheckedDblBytes(n); }, -1, 0, 0},
        {"int", [](int n, int) { return CheckedIntBytes(n); }, 536870911, 0, 2147483644},
        {"int", [](int n, int) { return CheckedIntBytes(n); }, 536870912, 0, 0},
        {"dbl matrix", CheckedDblMatrixBytes, 65536, 4095, 2146959360},
        {"dbl matrix", CheckedDblMatrixBytes, 65536, 4096, 0},
        {"dbl matrix", CheckedDblMatrixBytes, -1, 1, 0},
        {"int matrix", CheckedIntMatrixBytes, 65536, 8191, 2147221504},
        {"int matrix", CheckedIntMatrixBytes, 65536, 8192, 0},
        {"packed", [](int n, int) { return CheckedPackedSymBytes(n); }, 23169, 0, 2147302920},
        {"packed", [](int n, int) { return CheckedPackedSymBytes(n); }, 23170, 0, 0},
        {"packed", [](int n, int) { return CheckedPackedSymBytes(n); }, 65536, 0, 0},
        {"packed", [](int n, int) { return CheckedPackedSymBytes(n); }, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ResetErrorRecord(CurrentError());
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
        EXPECT_EQ(c.guard(c.a, c.b), c.bytes);
        const bool zeroOrder = c.a == 0;
        EXPECT_EQ(ErrorCode(), c.bytes == 0 && !zeroOrder ? 1769 : 0);
    }
}

TEST_F(DataBlockTest, BitWordCountAndWordCopyPad)
{
    EXPECT_EQ(BitWordCount(0), 0u);
    EXPECT_EQ(BitWordCount(1), 1u);
    EXPECT_EQ(BitWordCount(32), 1u);
    EXPECT_EQ(BitWordCount(33), 2u);
    uint32_t source[20];
    uint32_t dest[32];
    for (int i = 0; i < 20; ++i)
        source[i] = static_cast<uint32_t>(i + 1);
    std::memset(dest, 0xFF, sizeof dest);
    WordCopyPad(dest, 32, source, 20);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(dest[i], i < 20 ? source[i] : 0u) << i;
}

TEST_F(DataBlockTest, BlockSizeIsWholeUnitsPlusHeader)
{
    CountingAllocator allocator;
    for (const auto& [bytes, taken] : {std::pair{1, 64}, {32, 64}, {33, 96}, {64, 96}}) {
        DataBlock* block = nullptr;
        ASSERT_TRUE(DataBlock::Allocate(block, bytes, &allocator));
        EXPECT_EQ(allocator.lastRequest, taken) << bytes;
        EXPECT_EQ(block->capacity, bytes);
        EXPECT_EQ(block->allocator, &allocator);
        EXPECT_EQ(block->refCount.load(), 1);
        EXPECT_EQ(DataBlock::Release(block), 0);
    }
    EXPECT_EQ(allocator.live.load(), 0);
}

TEST_F(DataBlockTest, ZeroBytesAndRefusalGiveTheThreadsEmptyBlock)
{
    CountingAllocator allocator;
    DataBlock* empty = DataBlock::ThreadEmpty();
    const int before = empty->refCount.load();

    DataBlock* block = nullptr;
    EXPECT_TRUE(DataBlock::Allocate(block, 0, &allocator));
    EXPECT_EQ(block, empty);
    DataBlock* negative = nullptr;
    EXPECT_TRUE(DataBlock::Allocate(negative, -8, &allocator));
    EXPECT_EQ(negative, empty);
    DataBlock* shrunk = nullptr;
    ASSERT_TRUE(DataBlock::Allocate(shrunk, 8, &allocator));
    EXPECT_TRUE(DataBlock::Reallocate(shrunk, shrunk->Payload(), 8, -1, 0, nullptr));
    EXPECT_EQ(shrunk, empty);
    EXPECT_EQ(empty->refCount.load(), before + 3);
    DataBlock::Release(negative);
    DataBlock::Release(shrunk);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(allocator.live.load(), 0);

    allocator.refuse = true;
    DataBlock* refused = nullptr;
    EXPECT_FALSE(DataBlock::Allocate(refused, 8, &allocator));
    EXPECT_EQ(refused, empty);
    EXPECT_EQ(ErrorCode(), 4);
    EXPECT_EQ(empty->refCount.load(), before + 2);
    DataBlock::Release(block);
    DataBlock::Release(refused);
    EXPECT_EQ(empty->refCount.load(), before);
}

TEST_F(DataBlockTest, ReallocateShiftsTheKeptValues)
{
    const struct {
        int shiftDoubles;
        int oldCount;
        int newCount;
        int firstSet; // first new position holding an old value
        int firstOld; // the old value it holds
        int copied;
    } cases[] = {
        {2, 5, 7, 2, 0, 5}, {-2, 5, 7, 0, 2, 3}, {0, 5, 3, 0, 0, 3}, {4, 5, 6, 4, 0, 2}, {-6, 5, 4, 0, 0, 0},
        {0, 10, 5, 0, 0, 5}, {-2, 10, 5, 0, 2, 5}, {2, 10, 15, 2, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("shift " + std::to_string(c.shiftDoubles));
        CountingAllocator allocator;
        DataBlock* block = nullptr;
        ASSERT_TRUE(DataBlock::Allocate(block, c.oldCount * 8, &allocator));
        double* old = reinterpret_cast<double*>(block->Payload());
        for (int i = 0; i < c.oldCount; ++i)
            old[i] = 10.0 + i;
        ASSERT_TRUE(DataBlock::Reallocate(block, old, c.oldCount * 8, c.newCount * 8, c.shiftDoubles * 8, nullptr));
        EXPECT_EQ(block->allocator, &allocator) << "the old block's allocator";
        const double* fresh = reinterpret_cast<const double*>(block->Payload());
        for (int k = 0; k < c.copied; ++k)
            EXPECT_EQ(fresh[c.firstSet + k], 10.0 + c.firstOld + k) << k;
        DataBlock::Release(block);
        EXPECT_EQ(allocator.live.load(), 0);
    }
}

TEST_F(DataBlockTest, FailedReallocateKeepsTheOldBlock)
{
    CountingAllocator allocator;
    DataBlock* block = nullptr;
    ASSERT_TRUE(DataBlock::Allocate(block, 16, &allocator));
    DataBlock* old = block;
    allocator.refuse = true;
    EXPECT_FALSE(DataBlock::Reallocate(block, old->Payload(), 16, 32, 0, nullptr));
    EXPECT_EQ(block, old);
    EXPECT_EQ(ErrorCode(), 4);
    DataBlock::Release(block);
    EXPECT_EQ(allocator.live.load(), 0);
}

TEST_F(DataBlockTest, SharedHandlesAndTheLastReleaseOnAnotherThread)
{
    CountingAllocator allocator;
    {
        DblVector a(10, &allocator);
        DblVector copy(a);
        DblVector view = a.SubVector({2, 9, 3});
        EXPECT_EQ(a.Block().Get(), copy.Block().Get());
        EXPECT_EQ(a.Block().Get()->refCount.load(), 3);
        EXPECT_EQ(view.Length(), 3);
        view[1] = 42.0;
        EXPECT_EQ(a[5], 42.0) << "a view writes through to the shared block";
        std::thread([moved = DblVector(a)]() mutable { moved = DblVector(); }).join();
        EXPECT_EQ(a.Block().Get()->refCount.load(), 3);
        EXPECT_EQ(allocator.live.load(), 1);
    }
    EXPECT_EQ(allocator.live.load(), 0);

    DblVector kept(4, &allocator);
    const DblVector emptyHere;
    std::thread([&kept, &emptyHere] {
        DblVector last(kept);
        kept = emptyHere;
    }).join();
    EXPECT_EQ(allocator.live.load(), 0) << "the last handle, released on another thread, freed the block";
}

TEST_F(DataBlockTest, EmptyContainersShareTheThreadsEmptyBlock)
{
    DataBlock* empty = DataBlock::ThreadEmpty();
    const int before = empty->refCount.load();
    {
        DblVector a;
        DblVector b(0);
        IntVector c;
        EXPECT_EQ(a.Block().Get(), empty);
        EXPECT_EQ(b.Block().Get(), empty);
        EXPECT_EQ(c.Block().Get(), empty);
        EXPECT_EQ(empty->refCount.load(), before + 3);
        EXPECT_FALSE(b.OwnsValues());
    }
    EXPECT_EQ(empty->refCount.load(), before);
    DataBlock* other = nullptr;
    std::thread([&other] { other = DataBlock::ThreadEmpty(); }).join();
    EXPECT_NE(other, empty);
}

TEST_F(DataBlockTest, OverLargeVectorKeepsItsLengthOnTheEmptyBlock)
{
    DblVector huge(268435456);
    EXPECT_EQ(ErrorCode(), 1769);
    EXPECT_EQ(huge.Length(), 268435456);
    EXPECT_FALSE(huge.OwnsValues());
    EXPECT_FALSE(huge.HasValues());
    DblVector copy = huge.Clone();
    EXPECT_FALSE(copy.HasValues());
}

TEST_F(DataBlockTest, MatrixErrorKinds)
{
    const struct {
        int kind;
        int code;
        const char* suffix;
    } cases[] = {
        {1, 1769, ""}, {2, 4, ""}, {3, 15, ""}, {4, 15, ""},
        {5, 122, " (Eigenvalue Decomposition)"}, {6, 122, " (Singular Value Decomposition)"}, {7, 500, ""},
        {-1, 500, ""},
    };
    SetErrorText(3, "before", "after");
    MatrixError(kMatrixErrorNone);
    EXPECT_EQ(ErrorCode(), 3) << "kind 0 sets nothing";
    for (const auto& c : cases) {
        // The texts of an earlier error must not survive.
        SetErrorText(3, "before", "after");
        MatrixError(c.kind);
        EXPECT_EQ(ErrorCode(), c.code) << c.kind;
        EXPECT_STREQ(CurrentError().prefix.optr(), "") << c.kind;
        EXPECT_STREQ(CurrentError().suffix.optr(), c.suffix) << c.kind;
        EXPECT_EQ(LastMatrixErrorKind(), c.kind);
    }

    ResetErrorRecord(CurrentError());
    SetError(9191);
    MatrixError(kMatrixErrorEigen);
    EXPECT_EQ(ErrorCode(), 9191) << "a pending 9191 is never overwritten";
}

TEST_F(DataBlockTest, RequestsAboveTheUnitLimitNeverReachTheAllocator)
{
    CountingAllocator allocator;
    allocator.refuse = true;
    DataBlock* empty = DataBlock::ThreadEmpty();

    // 2,147,483,584 bytes are 67,108,862 units plus the header: the largest
    // block, asked of the allocator (which refuses it here).
    DataBlock* largest = nullptr;
    EXPECT_FALSE(DataBlock::Allocate(largest, 2147483584, &allocator));
    EXPECT_EQ(allocator.lastRequest, 2147483616);
    EXPECT_EQ(ErrorCode(), 4);
    EXPECT_EQ(largest, empty);
    DataBlock::Release(largest);

    for (const int bytes : {2147483585, INT_MAX}) {
        ResetErrorRecord(CurrentError());
        allocator.lastRequest = -1;
        DataBlock* block = nullptr;
        EXPECT_FALSE(DataBlock::Allocate(block, bytes, &allocator)) << bytes;
        EXPECT_EQ(ErrorCode(), 1769) << bytes;
        EXPECT_EQ(allocator.lastRequest, -1) << bytes;
        EXPECT_EQ(block, empty) << bytes;
        DataBlock::Release(block);
    }

    allocator.refuse = false;
    ResetErrorRecord(CurrentError());
    DataBlock* block = nullptr;
    ASSERT_TRUE(DataBlock::Allocate(block, 16, &allocator));
    DataBlock* const kept = block;
    reinterpret_cast<double*>(block->Payload())[0] = 3.5;
    allocator.lastRequest = -1;
    EXPECT_FALSE(DataBlock::Reallocate(block, kept->Payload(), 16, 2147483585, 0, nullptr));
    EXPECT_EQ(ErrorCode(), 1769);
    EXPECT_EQ(allocator.lastRequest, -1);
    EXPECT_EQ(block, kept);
    EXPECT_EQ(block->refCount.load(), 1);
    EXPECT_EQ(reinterpret_cast<double*>(block->Payload())[0], 3.5);
    DataBlock::Release(block);
    EXPECT_EQ(allocator.live.load(), 0);
}

TEST_F(DataBlockTest, BlocksOnAScratchStack)
{
    TempStackAllocator stack(4096, nullptr);
    DataBlock* first = nullptr;
    DataBlock* second = nullptr;
    ASSERT_TRUE(DataBlock::Allocate(first, 100, &stack));
    EXPECT_EQ(stack.Top(), 6) << "the block's 5 units and the stack's header unit";
    ASSERT_TRUE(DataBlock::Allocate(second, 32, &stack));
    EXPECT_EQ(stack.Top(), 9);
    EXPECT_EQ(DataBlock::Release(second), 0);
    EXPECT_EQ(DataBlock::Release(first), 0);
    EXPECT_EQ(stack.Top(), 0);
}

TEST_F(DataBlockTest, ToNonNegativeAndIntToStr)
{
    EXPECT_EQ(ToNonNegative(0), 0);
    EXPECT_EQ(ToNonNegative(7), 7);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(ToNonNegative(-1), 0);
    EXPECT_EQ(ErrorCode(), 1769);

    EXPECT_STREQ(IntToStr(INT_MIN).optr(), "-2147483648");
    vstring& first = IntToStr(1);
    EXPECT_STREQ(first.optr(), "1");
    for (int i = 0; i < 95; ++i)
        IntToStr(1000 + i);
    EXPECT_STREQ(first.optr(), "1") << "survives 95 further results";
    IntToStr(7);
    EXPECT_STREQ(first.optr(), "7") << "the 96th further result takes its slot";
}

} // namespace
