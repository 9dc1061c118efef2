// The disk channel under a workfile holds exactly the bytes the in-memory
// channel holds for the same mix of small appends (collected in its
// buffer), large blocks (written directly), rewrites of earlier ranges and
// reads that reach into bytes not written out yet.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "ErrorState.h"
#include "TestSupport.h"
#include "WorkfileChannel.h"
#include "WorkfileFormat.h"

namespace {

TEST(WorkfileFileChannelTest, DiskChannelMatchesMemoryChannel)
{
    ClearError();
    const std::string path = (TestHome() / "channel.bin").string();
    std::filesystem::remove(path);
    auto disk = DiskFileChannel::Open(path, true, false);
    ASSERT_NE(disk, nullptr);
    MemoryChannel memory;

    std::mt19937 rng(7);
    // Sizes around the 1 MiB buffer and its half, where the channel
    // changes how it writes.
    const int64_t sizes[] = {1, 17, 196, 4096, 600000, 524288, 524287, 1048576, 1048577, 3, 2500000, 9};
    for (const int64_t n : sizes) {
        std::vector<unsigned char> block(static_cast<size_t>(n));
        for (auto& b : block)
            b = static_cast<unsigned char>(rng());
        ASSERT_TRUE(disk->Append(block.data(), n)) << n;
        ASSERT_TRUE(memory.Append(block.data(), n));
        // Rewrite a range that may still be in the buffer, then read across
        // the end.
        const int64_t at = memory.Size() / 3;
        const unsigned char patch[5] = {1, 2, 3, 4, static_cast<unsigned char>(n)};
        ASSERT_TRUE(disk->WriteAt(at, patch, 5));
        ASSERT_TRUE(memory.WriteAt(at, patch, 5));
        const int64_t tail = std::min<int64_t>(memory.Size(), 64);
        std::vector<unsigned char> fromDisk(static_cast<size_t>(tail)), fromMemory(static_cast<size_t>(tail));
        ASSERT_TRUE(disk->ReadAt(memory.Size() - tail, tail, fromDisk.data()));
        ASSERT_TRUE(memory.ReadAt(memory.Size() - tail, tail, fromMemory.data()));
        EXPECT_EQ(fromDisk, fromMemory) << n;
    }
    EXPECT_EQ(disk->Size(), memory.Size());
    EXPECT_FALSE(disk->ReadAt(memory.Size() - 1, 2, nullptr));
    ASSERT_TRUE(disk->Close());
    EXPECT_EQ(ErrorCode(), 0);

    auto reader = DiskFileChannel::Open(path, false, false);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->Size(), memory.Size());
    std::vector<unsigned char> all(static_cast<size_t>(memory.Size()));
    ASSERT_TRUE(reader->ReadAt(0, memory.Size(), all.data()));
    EXPECT_TRUE(all == *memory.Memory());
    // A channel opened for reading refuses to write.
    EXPECT_FALSE(reader->Append(all.data(), 1));
    EXPECT_EQ(ErrorCode(), kErrWritingFile);
    ClearError();
}

TEST(WorkfileFileChannelTest, CreatingRefusesAnExistingFileAndMissingFilesFail)
{
    ClearError();
    const std::string path = (TestHome() / "exists.bin").string();
    {
        auto first = DiskFileChannel::Open(path, true, true);
        ASSERT_NE(first, nullptr);
        ASSERT_TRUE(first->Close());
    }
    EXPECT_EQ(DiskFileChannel::Open(path, true, false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrOpeningFile);
    ClearError();
    EXPECT_EQ(DiskFileChannel::Open((TestHome() / "none" / "x.bin").string(), false, false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrOpeningFile);
    ClearError();
}

TEST(WorkfileFileChannelTest, RefusedWriteFailsTheChannelForGood)
{
    ClearError();
    const std::string path = (TestHome() / "refused.bin").string();
    auto disk = DiskFileChannel::Open(path, true, true);
    ASSERT_NE(disk, nullptr);
    const std::vector<unsigned char> big(800000, 5);
    int steps = 0;
    SetWorkfileWriteHook([&steps] { return ++steps < 2; });
    // The first block waits in the buffer; the second sends the buffer out
    // (step 1) and is refused itself (step 2).
    EXPECT_TRUE(disk->Append(big.data(), 800000));
    EXPECT_FALSE(disk->Append(big.data(), 800000));
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(ErrorCode(), kErrWritingFile);
    SetWorkfileWriteHook(nullptr);
    ClearError();
    // Nothing is written after a failure, even when writes are allowed again.
    EXPECT_FALSE(disk->Append(big.data(), 10));
    EXPECT_FALSE(disk->Close());
    ClearError();
}

} // namespace
